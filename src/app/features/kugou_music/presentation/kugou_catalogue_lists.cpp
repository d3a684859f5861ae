/*
 * Builds the list routes for the songs or albums of a category or a singer. A small Kind value,
 * copied into the callbacks of a route, picks the service call, the texts and the play action.
 * Pages are fetched from the catalogue and mapped to streaming rows, whose record keeps what the
 * row's own fields can't hold; playing and the song sheet turn such rows back into tracks and
 * pages. The aside created in attach holds the chosen sort order, which fetchPage reads before its
 * request and compares again afterwards.
 */
#include "features/kugou_music/presentation/kugou_catalogue_lists.h"
#include "core/async/detached_task.h"
#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_device_records.h"
#include "features/kugou_music/data/kugou_device_track_factories.h"
#include "features/kugou_music/data/kugou_row_record.h"
#include "features/kugou_music/presentation/kugou_account_check.h"
#include "features/kugou_music/presentation/kugou_collection_page_controller.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QSet>

namespace KugouCatalogueLists {

PlayList playListFrom(const QList<StreamingRow>& loaded, int tapped) {
    // Songs without an id are left out, so the start counts only the songs sent.
    PlayList out;
    for (int i = 0; i < loaded.size(); ++i) {
        if (loaded.at(i).id.trimmed().isEmpty()) continue;
        // The start is the number of songs kept so far. With ids "a", "" and "c" and the third row
        // tapped (2), the second is skipped and the start becomes 1, the place of "c" in what is
        // sent.
        if (i == tapped) out.start = int(out.rows.size());
        out.rows.append(loaded.at(i));
    }
    // When no loaded song has an id, the tapped one is sent by itself, so the list is empty only
    // if the tapped position is out of range too.
    if (out.rows.isEmpty() && tapped >= 0 && tapped < loaded.size()) out.rows.append(loaded.at(tapped));
    return out;
}

QString categoryListTitle(const QString& name, bool albums) {
    // A blank name becomes the general word for a category, so the title still reads as a whole:
    // "分类热门歌曲".
    const QString shown = name.trimmed().isEmpty() ? QStringLiteral("分类") : name.trimmed();
    return shown + (albums ? QStringLiteral("专辑精选") : QStringLiteral("热门歌曲"));
}

QString singerListTitle(const QString& name, bool albums) {
    return name + (albums ? QStringLiteral("的专辑") : QStringLiteral("的歌曲"));
}

QStringList sortLabels(bool albums) {
    // The order of the labels is part of the request: a label's position is the sort index, and
    // fetchPage sends it plus one. The third album label, index 2, goes out as 3, so moving a
    // label changes what the service is asked for.
    return albums ? QStringList{QStringLiteral("发布时间"), QStringLiteral("专辑音质"), QStringLiteral("热度")}
                  : QStringList{QStringLiteral("最热"), QStringLiteral("最新")};
}

bool songsHaveMore(int page, qint64 total, int loaded) {
    // Pages count from 1 here. With a page size of 30 and a total of 65, page 2 gives 60 < 65 and
    // there is more, while page 3 gives 90 and ends the list. Without a total, a full page is
    // taken as a sign of another. The product is widened to 64 bits before it is compared.
    return total > 0 ? qint64(page) * kPageSize < total : loaded >= kPageSize;
}

StreamingRow categorySongRow(const KugouCategorySongDto& s) {
    const QString album = s.albumName.trimmed();
    // The record carries what the track and the pages opened from this row need later. The quality
    // is kept raw here, because the row itself holds only the label made for display. The art
    // label is the album, or the song's name when there is no album.
    const KugouRowRecord record{.singer = s.singerName.trimmed(),
                                .singerId = s.singerId.trimmed(),
                                .album = album,
                                .albumId = s.albumId.trimmed(),
                                .rawQuality = s.qualityLabel,
                                .duration = s.duration,
                                .artLabel = album.isEmpty() ? s.songName.trimmed() : album};
    // The id is trimmed, so a blank one becomes empty; openRow and playListFrom rely on that to
    // spot songs that lack one.
    return {.id = s.songId.trimmed(),
            .title = s.songName.trimmed(),
            .subtitle = record.singer,
            .cover = s.coverUrl.trimmed(),
            .quality = KugouCollectionPageController::albumQualityLabel(s.qualityLabel),
            .record = record.toVariant()};
}

StreamingRow singerSongRow(const KugouSingerSongDto& s) {
    // No singer id or duration goes into this record; singerSheetRow adds the page's own singer id
    // before the sheet opens.
    const KugouRowRecord record{
        .singer = s.singerName.trimmed(), .album = s.albumName.trimmed(), .albumId = s.albumId.trimmed(), .rawQuality = s.qualityLabel};
    return {.id = s.songId.trimmed(),
            .title = s.songName.trimmed().isEmpty() ? QStringLiteral("-") : s.songName.trimmed(),
            .subtitle = record.singer,
            .cover = s.coverUrl.trimmed(),
            .quality = KugouCollectionPageController::albumQualityLabel(s.qualityLabel),
            .record = record.toVariant()};
}

StreamingRow albumRow(const KugouCatalogueAlbumDto& a, const QString& separator) {
    return KugouPageActions::albumRow(a.albumId, a.albumName, a.singerName, a.coverUrl, a.qualityLabel, a.publishTime,
                                      a.publishYear, a.intro, separator);
}

namespace {
// A song row back as the catalogue's song it was made from.
template <class Song>
Song songOf(const StreamingRow& row) {
    // Only fields that both song types share are set, so one template serves both. Anything
    // particular to one type has to be added by the caller, as categoryTrack does with the
    // duration.
    const KugouRowRecord record = KugouRowRecord::of(row.record);
    Song song;
    song.songId = row.id;
    song.songName = row.title;
    song.singerName = record.singer;
    song.albumName = record.album;
    song.coverUrl = row.cover;
    song.qualityLabel = record.rawQuality;
    return song;
}
}  // namespace

KugouDeviceTrack categoryTrack(const StreamingRow& row) {
    KugouCategorySongDto song = songOf<KugouCategorySongDto>(row);
    song.duration = KugouRowRecord::of(row.record).duration;
    return KugouDeviceTracks::fromCategorySong(song);
}

KugouDeviceTrack singerTrack(const StreamingRow& row) { return KugouDeviceTracks::fromSingerSong(songOf<KugouSingerSongDto>(row)); }

QCoro::Task<KugouPageActions::Opening> categorySheetOpening(KugouMineServices::Links links, StreamingRow song,
                                                           StreamingSongSheetAnswer answered) {
    // Each path that opens nothing returns an empty opening, which show later ignores, so callers
    // need no separate case for a missing sheet or another choice.
    if (!links.sheet) co_return KugouPageActions::Opening{};
    const KugouRowRecord row = KugouRowRecord::of(song.record);
    if (answered.chosen == StreamingSongSheetChoice::kAlbum) co_return KugouPageActions::albumPageOfSong(song);
    if (answered.chosen != StreamingSongSheetChoice::kArtist) co_return KugouPageActions::Opening{};
    // The singer picked in the sheet, else the song's own.
    const KugouSongSingerDto picked = links.sheet->chosenSinger();
    // An id or a name alone is enough to count as picked. If both are empty, the singer id and
    // name stored with the song are used.
    const bool wasPicked = !picked.id.isEmpty() || !picked.name.isEmpty();
    co_return wasPicked ? co_await KugouPageActions::singerPage(links.home, picked.id, picked.name, picked.imageUrl)
                        : co_await KugouPageActions::singerPage(links.home, row.singerId, row.singer, {});
}

QCoro::Task<KugouPageActions::Opening> singerSheetOpening(KugouMineServices::Links links, StreamingRow song,
                                                         StreamingSongSheetAnswer answered, SingerPage singerPage) {
    using Opening = KugouPageActions::Opening;
    if (!links.sheet) co_return Opening{};
    const KugouRowRecord row = KugouRowRecord::of(song.record);
    const QString singer = row.singer;
    if (answered.chosen == StreamingSongSheetChoice::kArtist) {
        // A song of this singer, or the one its picker chose: another name is looked up.
        const QString picked = links.sheet->chosenSinger().name;
        const QString name = picked.isEmpty() ? singer.trimmed() : picked;
        // The name is compared with both the shown and the given name of the page's singer,
        // ignoring case: on a page for "Abc", picking "ABC" gives the hint and doesn't open the
        // same singer again. An empty name gives the hint as well, since there is nothing to look
        // up.
        if (name.isEmpty() || name.compare(singerPage.shown, Qt::CaseInsensitive) == 0
            || name.compare(singerPage.name.trimmed(), Qt::CaseInsensitive) == 0)
            co_return Opening{.hint = singerPage.here};
        // Only the name is passed on, with the id left empty, so the singer has to be found by
        // name.
        co_return co_await KugouPageActions::singerPage(links.home, {}, name, {});
    }
    if (answered.chosen != StreamingSongSheetChoice::kAlbum) co_return Opening{};
    // The album page is keyed by its id, so a song without one gets a message in place of a route.
    if (row.albumId.isEmpty()) co_return Opening{.hint = QStringLiteral("专辑信息缺失，暂时无法打开")};
    co_return Opening{.route = QStringLiteral("KugouAlbumDetailPage"),
                      .properties = {{"albumId", row.albumId}, {"albumTitle", row.album}, {"albumImagePath", song.cover},
                                     {"artistName", singer.isEmpty() ? singerPage.shown : singer}, {"qualityLabel", row.rawQuality},
                                     {"publishTime", QString()}, {"intro", QString()}, {"albumExtraId", QString()}}};
}

KugouDeviceCard categoryCard(const QString& id, const QString& songId, const QString& title, const QString& image) {
    KugouDeviceCard card;
    card.category = card.resourceType = QStringLiteral("category");
    // The category's id fills both id fields, while the song goes in its own field, so the card
    // stands for the category and still names the song that was tapped.
    card.id = card.extCategoryId = id;
    card.extSongId = songId;
    card.title = title;
    card.imageUrl = image;
    return card;
}

namespace {
using Opening = StreamingListOpening;

KugouMineServices* servicesOf(const Opening& opening) { return opening.servicesOf<KugouMineServices>(); }
KugouMineServices::Links linksOf(const Opening& opening) {
    KugouMineServices* services = servicesOf(opening);
    // Without services an empty set of links comes back, so callers test the one link they need
    // and not the services.
    return services ? services->links() : KugouMineServices::Links{};
}
KugouCatalogueListAside* asideOf(const StreamingListController* page) {
    // Null for a missing page and for an aside of another type alike; fetchPage then works with
    // sort index 0.
    return page ? qobject_cast<KugouCatalogueListAside*>(page->aside()) : nullptr;
}

// Whose list it is, and which of its two.
struct Kind {
    bool singer = false;
    bool albums = false;
    QString id(const Opening& o) const {
        return (singer ? o.values<KugouSingerListGiven>().singerId : o.values<KugouCategoryListGiven>().categoryId).trimmed();
    }
    QString rawName(const Opening& o) const {
        return singer ? o.values<KugouSingerListGiven>().singerName : o.values<KugouCategoryListGiven>().categoryName;
    }
    // The name a play and a sheet go by, as the page names the one it is of.
    QString shownName(const Opening& o) const {
        const QString name = rawName(o).trimmed();
        if (!name.isEmpty()) return name;
        if (!singer) return QStringLiteral("分类");
        return albums ? QStringLiteral("歌手") : QStringLiteral("歌手详情");
    }
    QString missing() const { return singer ? QStringLiteral("歌手信息错误") : QStringLiteral("分类信息错误"); }
};

void show(StreamingListController* page, const KugouPageActions::Opening& opening) {
    // Callers arrive here after an await, when the page may already be closed. A route wins over a
    // hint, and an opening with neither does nothing.
    if (!page) return;
    if (!opening.route.isEmpty()) page->openPage(opening.route, opening.properties);
    else if (!opening.hint.isEmpty()) page->tell(opening.hint);
}

// Page `index` (from 0) of the list, in the singer's chosen order; a page that answers after a
// newer order was chosen, or after the page went, is dropped.
QCoro::Task<Outcome<StreamingPage>> fetchPage(Kind kind, Opening opening, QPointer<StreamingListController> page, int index) {
    KugouCatalogueService* catalogue = linksOf(opening).catalogue;
    const QString id = kind.id(opening);
    // A missing id or catalogue is refused before any request, with the text for the kind of list.
    if (id.isEmpty() || !catalogue) co_return Outcome<StreamingPage>::failure(OutcomeKind::Refused, kind.missing());
    const int number = index + 1;
    const KugouCatalogueListAside* aside = asideOf(page);
    // The order is copied before the first await, as it is the only way to tell afterwards whether
    // the answer still belongs to what the user sees.
    const int sort = aside ? aside->sortIndex() : 0;
    // The aside is looked up again through the weak page pointer, because the one read above may
    // have been deleted during the await. Each branch has to ask this right after its await,
    // before it touches the page. A category has no order to choose, so only the page's life
    // counts there.
    const auto gone = [&] { return !page || (kind.singer && (asideOf(page) ? asideOf(page)->sortIndex() : 0) != sort); };
    // The failure keeps its kind: the list words it as every streaming list does.
    const auto failed = [](const Failure& failure) { return Outcome<StreamingPage>(failure); };
    const auto cancelled = [] { return Outcome<StreamingPage>::failure(OutcomeKind::Cancelled); };
    StreamingPage out;
    if (kind.albums) {
        // The two calls take their arguments in a different order: the singer's takes the page
        // number before the id, the category's the id before the number. The sort index counts
        // from 0 and the request from 1.
        const auto read = kind.singer ? co_await catalogue->fetchSingerAlbums(number, id, kPageSize, sort + 1)
                                      : co_await catalogue->fetchCategoryAlbums(id, number, kPageSize);
        if (gone()) co_return cancelled();
        if (!read) co_return failed(read.failure());
        for (const KugouCatalogueAlbumDto& a : *read) out.rows << albumRow(a, QStringLiteral(" · "));
        // Albums come without a total, so a full page promises another. A list that ends exactly
        // on a full page costs one more read, which comes back empty and ends it.
        out.hasMore = read->size() >= kPageSize;
        co_return Outcome<StreamingPage>::success(std::move(out));
    }
    if (!kind.singer) {
        const auto read = co_await catalogue->fetchCategorySongs(id, number, kPageSize);
        if (gone()) co_return cancelled();
        if (!read) co_return failed(read.failure());
        for (const KugouCategorySongDto& s : *read) out.rows << categorySongRow(s);
        out.hasMore = out.rows.size() >= kPageSize;
        co_return Outcome<StreamingPage>::success(std::move(out));
    }
    const auto read = co_await catalogue->fetchSingerHotSongsPayload(number, id, kPageSize, sort + 1);
    if (gone()) co_return cancelled();
    if (!read) co_return failed(read.failure());
    // A song already listed (same id) is shown once; songs without an id always are.
    QSet<QString> seen;
    // The first page starts with nothing seen, so a reload isn't filtered against the rows it
    // replaces. Later pages are checked against the rows already in the list.
    if (const StreamingListPage* list = index > 0 ? page->list() : nullptr)
        for (int i = 0; i < list->rows()->rowCount(); ++i)
            if (const QString held = list->rows()->rowAt(i)->id; !held.isEmpty()) seen.insert(held);
    for (const KugouSingerSongDto& s : read->songs) {
        const QString songId = s.songId.trimmed();
        // Ids are added as the loop goes, so a song repeated within one answer is caught as well
        // as one from an earlier page.
        if (!songId.isEmpty() && seen.contains(songId)) continue;
        if (!songId.isEmpty()) seen.insert(songId);
        out.rows << singerSongRow(s);
    }
    // The songs received are counted, not the rows kept. Without a total, a full page with one
    // repeat would otherwise look short and end the list too early.
    out.hasMore = songsHaveMore(number, read->total, int(read->songs.size()));
    co_return Outcome<StreamingPage>::success(std::move(out));
}

std::vector<std::unique_ptr<StreamingPageSource>> sources(Kind kind, const Opening& opening) {
    std::vector<std::unique_ptr<StreamingPageSource>> out;
    // The page is captured weakly, so a fetch can find out that it has gone. The source is pushed
    // into the vector because a unique_ptr can't be copied out of an initializer list.
    out.push_back(std::make_unique<KugouListSource>(
        kPageSize, [kind, opening, page = QPointer<StreamingListController>(opening.owner)](int index) {
            return fetchPage(kind, opening, page, index);
        }));
    return out;
}

QCoro::Task<Outcome<>> checkSignIn(Opening opening) {
    // The account check lives in the aside, so without one there is nobody to ask and a default
    // outcome is returned.
    if (KugouCatalogueListAside* aside = asideOf(opening.owner)) co_return co_await aside->account().signedIn();
    co_return Outcome<>();
}

// A category's song plays the loaded list from it, in the category's card.
QCoro::Task<Outcome<>> playCategoryRow(Opening opening, StreamingRow row, int position) {
    const Kind kind;
    KugouMusicDeviceControlService* device = linksOf(opening).device;
    if (!device) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const KugouDeviceTrack tapped = categoryTrack(row);
    const QString id = kind.id(opening);
    const QString name = kind.shownName(opening);
    // The rows are taken before the await, so a page loaded or a sort chosen meanwhile doesn't
    // alter what is sent. Without an owner the list is the tapped row alone, and position 0 below
    // matches it.
    const QList<StreamingRow> loaded = opening.owner && opening.owner->list() ? opening.owner->list()->rows()->rows()
                                                                               : QList<StreamingRow>{row};
    const PlayList list = playListFrom(loaded, opening.owner ? position : 0);
    QList<KugouDeviceTrack> tracks;
    for (const StreamingRow& r : list.rows) tracks.append(categoryTrack(r));
    // The start index refers to the filtered list from playListFrom, not to the row's place on the
    // page. The card names the tapped song.
    const auto reply = co_await device->playTrackList(tracks, list.start, KugouDeviceSource{QStringLiteral("category"), id, name, {}},
                                                      categoryCard(id, tapped.id, name, {}));
    co_return KugouMusicDeviceControlService::playAnswer(reply, QStringLiteral("歌曲播放失败"));
}

// A singer's song plays alone, in the singer's card.
QCoro::Task<Outcome<>> playSingerRow(Opening opening, StreamingRow row, int) {
    const Kind kind{.singer = true};
    KugouMusicDeviceControlService* device = linksOf(opening).device;
    if (!device) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const QString id = kind.id(opening);
    const QString name = kind.rawName(opening);
    const KugouDeviceTrack track = singerTrack(row);
    const KugouDeviceSource source{QStringLiteral("singer"), id, name, {}};
    const auto reply = co_await device->playTrackList({track}, 0, source, KugouDeviceCard::singer(id, name, name, {}, track.id), name, {});
    co_return KugouMusicDeviceControlService::playAnswer(reply, QStringLiteral("歌曲播放失败"));
}

StreamingRow categorySheetRow(const Opening&, StreamingRow song) {
    song.subtitle = KugouRowRecord::of(song.record).singer;
    return song;
}

StreamingRow singerSheetRow(const Opening& opening, StreamingRow song) {
    KugouRowRecord record = KugouRowRecord::of(song.record);
    // The songs of a singer's list carry no singer id of their own, so the page's id is written
    // into the record for the sheet to use.
    record.singerId = Kind{.singer = true}.id(opening);
    song.subtitle = record.singer;
    song.record = record.toVariant();
    return song;
}

QCoro::Task<> categorySheetAnswered(Opening opening, StreamingRow song, StreamingSongSheetAnswer answered) {
    // Taken before the await, since looking up a singer can take longer than the page stays open;
    // show ignores a pointer that has become null.
    QPointer<StreamingListController> page(opening.owner);
    const KugouPageActions::Opening opened = co_await categorySheetOpening(linksOf(opening), std::move(song), std::move(answered));
    show(page, opened);
}

QCoro::Task<> singerSheetAnswered(Opening opening, StreamingRow song, StreamingSongSheetAnswer answered) {
    const Kind kind{.singer = true};
    QPointer<StreamingListController> page(opening.owner);
    const KugouPageActions::Opening opened =
        co_await singerSheetOpening(linksOf(opening), std::move(song), std::move(answered),
                                    {kind.shownName(opening), kind.rawName(opening), QStringLiteral("已在歌手歌曲页")});
    show(page, opened);
}

// A song row plays (a song the service gave no id is said, not sent); an album row opens its page.
void openRow(Kind kind, StreamingListController& page, const StreamingRow& row, int index) {
    // The kind is tested first, because the missing-id message below speaks of a song and would be
    // wrong for an album.
    if (kind.albums) return show(&page, KugouPageActions::albumPage(row));
    if (row.id.isEmpty()) return page.tell(QStringLiteral("歌曲信息缺失，暂时无法播放"));
    page.list()->play(index);
}

StreamingListAside attach(Kind kind, StreamingListPage& list, const Opening& opening) {
    KugouMineServices* services = servicesOf(opening);
    StreamingListController* page = opening.owner;
    const QString shown = kind.shownName(opening);
    const QString id = kind.id(opening);
    // The first value is the singer the sheet falls back to when an album row names none: the
    // page's singer, or the plain word for an album in a category. The other three say where a
    // play started from.
    KugouCatalogueListAside::AlbumSheet albums =
        kind.singer ? KugouCatalogueListAside::AlbumSheet{shown, QStringLiteral("singer_album"), id, shown + QStringLiteral("的专辑")}
                    : KugouCatalogueListAside::AlbumSheet{QStringLiteral("专辑"), QStringLiteral("category_album"), id,
                                                          shown + QStringLiteral("专辑精选")};
    // The page is the aside's parent and deletes it, so the plain pointer returned below isn't
    // owned by the caller. A category passes no sort labels, so chooseSort turns down each index
    // and the order stays at 0.
    auto* aside = new KugouCatalogueListAside(*page, list, services, kind.singer ? sortLabels(kind.albums) : QStringList{},
                                              std::move(albums));
    // These pages have no mini player: a play's words and a sign-in come from the list.
    QObject::connect(&list, &StreamingListPage::said, page, &StreamingListController::tell);
    // The page is the connection's context, so the lambda with its plain page pointer can't run
    // after the page is destroyed.
    QObject::connect(&list, &StreamingListPage::signInAsked, page,
                     [page] { page->openPage(QStringLiteral("KugouLoginPage"), {}); });
    KugouListMarks::follow(list, services ? services->rootPieces().music : nullptr, &list);
    return {aside, {}};
}

StreamingListRoute route(const QString& name, Kind kind) {
    StreamingListRoute r{.name = name,
                         .servicesType = &KugouMineServices::staticMetaObject,
                         .givenType = kind.singer ? &KugouSingerListGiven::staticMetaObject : &KugouCategoryListGiven::staticMetaObject,
                         .emptyKey = kind.albums ? QStringLiteral("暂无专辑") : QStringLiteral("暂无歌曲"),
                         .rowStyle = kind.albums ? StreamingRowStyle::Album : StreamingRowStyle::Song};
    // The callbacks capture the kind by value, as the route is used long after this function has
    // returned.
    r.sources = [kind](const Opening& opening) { return sources(kind, opening); };
    r.signIn = checkSignIn;
    // The callbacks chosen by kind have matching signatures, so a change to one singer or category
    // version has to be made to the other too.
    r.playRow = kind.singer ? playSingerRow : playCategoryRow;
    r.attach = [kind](StreamingListPage& list, const Opening& opening) { return attach(kind, list, opening); };
    r.title = [kind](const StreamingListController& page) {
        const Opening* opening = page.opening();
        const QString name = opening ? kind.rawName(*opening) : QString();
        // A singer's title is put together from the name as given and returned without passing
        // through the text catalogue.
        if (kind.singer) return singerListTitle(name, kind.albums);
        // The name is put in the reader's language on its own first: glued to the list's words it is
        // no text the catalogue knows, and its pattern would keep the raw name ("母带 Hot Songs").
        const UiTextContext context = UiTextContext::forLocale(QLocale(page.localeName()));
        const QString shown = localizeHardcodedUiText(context, kind.shownName(opening ? *opening : Opening{}));
        return localizeHardcodedUiText(context, categoryListTitle(shown, kind.albums));
    };
    r.openRow = [kind](StreamingListController& page, const StreamingRow& row, int index) { openRow(kind, page, row, index); };
    r.sheetRow = kind.singer ? singerSheetRow : categorySheetRow;
    r.sheetAnswered = kind.singer ? singerSheetAnswered : categorySheetAnswered;
    return r;
}

}  // namespace

StreamingListRoute categoryList(const QString& name, bool albums) { return route(name, {.albums = albums}); }
StreamingListRoute singerList(const QString& name, bool albums) { return route(name, {.singer = true, .albums = albums}); }
}  // namespace KugouCatalogueLists

// The owner is the parent, and the account check and album sheet are children of this object, so
// they all go together. The album sheet is handed the account check, which therefore has to be
// initialised first.
KugouCatalogueListAside::KugouCatalogueListAside(StreamingListController& owner, StreamingListPage& list,
                                                 KugouMineServices* services, QStringList sortLabels, AlbumSheet albums)
    : QObject(&owner),
      m_owner(&owner),
      m_list(&list),
      m_services(services),
      m_account(new KugouAccountCheck(this)),
      m_albumMore(new KugouAlbumMore(m_account, this)),
      m_sortLabels(std::move(sortLabels)),
      m_albums(std::move(albums)) {
    m_account->useAuth(services ? services->links().auth : nullptr);
}

KugouCatalogueListAside::~KugouCatalogueListAside() = default;

void KugouCatalogueListAside::chooseSort(int index) {
    // The current order is ignored, so tapping it again doesn't throw away the pages already
    // loaded.
    if (index < 0 || index >= m_sortLabels.size() || index == m_sort || !m_list) return;
    // The new index has to be stored before the reload, since fetchPage reads it when it starts.
    // Storing it also makes requests still under way see a different order on return and drop
    // their answers.
    m_sort = index;
    emit sortChanged();
    // Rows of the old order are removed at once, so they don't stay on screen under the new label
    // while its first page loads.
    m_list->rows()->clear();
    m_list->reload();
}

void KugouCatalogueListAside::openAlbumMore(int row) {
    // The row is copied into the coroutine, because a pointer into the model may not survive a
    // reload while the sheet is open.
    if (const StreamingRow* album = m_list ? m_list->rows()->rowAt(row) : nullptr)
        Async::startDetached(runAlbumSheet(*album), "kugou catalogue album sheet");
}

QCoro::Task<> KugouCatalogueListAside::runAlbumSheet(StreamingRow album) {
    QPointer<KugouCatalogueListAside> self(this);
    if (!m_services) co_return;
    // Links and singer are read before the sheet opens, while this object is known to exist.
    const KugouMineServices::Links links = m_services->links();
    const QString singer = KugouRowRecord::of(album.record).singer;
    const QString said = co_await m_albumMore->open({links.sheet, links.device, links.favorites}, album,
                                                    singer.isEmpty() ? m_albums.singer : singer,
                                                    {m_albums.sourceType, m_albums.sourceId, m_albums.sourceName, {}});
    // The weak pointer is tested first: if this object was destroyed while the sheet was open,
    // even reading m_owner would touch freed memory. An empty answer means there is nothing to
    // tell.
    if (self && m_owner && !said.isEmpty()) m_owner->tell(said);
}
#include "moc_kugou_catalogue_lists.cpp"
