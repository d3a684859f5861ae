/*
 * Builds the route that the streaming kit's list page runs for the account's Kugou lists, and the
 * aside that keeps one opening's state. KugouMineLists::over() fills the route with one page
 * source per tab, plus the hooks for sign-in, play, sheet and row taps. A load goes from the
 * source to fetchPage(), which takes over the player's login, reads the service that fits the
 * kind, turns the answer into rows and reports the total to the aside. The aside holds totals,
 * login flags and accounts by tab index, and for liked songs it also follows the sheet and the
 * player to drop a song that is unfavourited. Coroutines here hold a QPointer and test it after an
 * await before they touch the page again, since the page can close meanwhile.
 */
#include "features/kugou_music/presentation/kugou_mine_lists.h"
#include "core/async/detached_task.h"
#include "data/models/streaming/third_party_music_info.h"
#include "features/kugou_music/application/kugou_name_lookup.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_mine_account_service.h"
#include "features/kugou_music/data/kugou_music_home_service.h"
#include "features/kugou_music/data/kugou_recent_plays.h"
#include "features/kugou_music/data/kugou_row_record.h"
#include "features/kugou_music/domain/kugou_playback_hooks.h"
#include "features/kugou_music/presentation/kugou_account_check.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/music_provider.h"

using KugouMineKind = KugouMinePaging::Kind;

namespace {
KugouMineServices* servicesOf(const StreamingListOpening& opening) { return opening.servicesOf<KugouMineServices>(); }

// Gives empty links when the services are gone, so callers test the single link they need and not
// the services as well.
KugouMineServices::Links linksOf(const StreamingListOpening& opening) {
    KugouMineServices* services = servicesOf(opening);
    return services ? services->links() : KugouMineServices::Links{};
}

// Null for a null page and for an aside of another type. The hooks receive just the kit's
// controller, so this cast is their way back to the per-tab state.
KugouMineListAside* asideOf(const StreamingListController* page) {
    return page ? qobject_cast<KugouMineListAside*>(page->aside()) : nullptr;
}

// The two kinds whose rows are songs. The answer decides whether a route gets Play All, the song
// sheet and the player's marks, so a new kind of songs has to be added here too.
bool listsSongs(KugouMineKind kind) { return kind == KugouMineKind::favoriteSongs || kind == KugouMineKind::recentPlays; }

QString uiText(const QString& text, const QString& localeName) {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(localeName)), text);
}

// A message of nothing but spaces counts as none and gives way to the fallback.
QString failureText(const QString& message, const QString& fallback) {
    const QString t = message.trimmed();
    return t.isEmpty() ? fallback : t;
}

// A favourites read keeps only whether an answer came: none is a connection the kit words as such.
Failure failureOf(const StreamingFavoriteFailure& failure) {
    // The read's own kind: an unavailable service is said as such, not as a refusal.
    if (failure.cause) return *failure.cause;
    // Without a cause the transport flag alone picks the kind. The message travels along in both
    // cases.
    return Failure{failure.transport ? OutcomeKind::Connection : OutcomeKind::Refused, failure.message};
}

// An account list pages by the platform's page number, which a page that carried nothing does not advance.
class KugouMineSource final : public StreamingPageSource {
public:
    using Fetch = std::function<QCoro::Task<Outcome<StreamingPage>>(int page)>;
    KugouMineSource(int pageSize, Fetch fetch) : m_pageSize(pageSize), m_fetch(std::move(fetch)) {}
    int pageSize() const override { return m_pageSize; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString cursor) override {
        // Index 0 reads page 1 whatever the cursor says, so a reload starts over. Later the cursor
        // is the page number that fetchPage() wrote: "3" reads page 3, and a page that did not
        // advance leaves its own number there, to be read again.
        return m_fetch(index == 0 || cursor.isEmpty() ? 1 : cursor.toInt());
    }

private:
    int m_pageSize;
    Fetch m_fetch;
};

// The placeholder for a missing singer goes into the subtitle only. The record keeps the trimmed
// original, empty if there was none, because the player's track, the sheet and the name lookup
// read the singer from there and must not get the placeholder as a name.
StreamingRow songRow(const QString& id, const QString& name, const QString& singer, const QString& singerId,
                     const QString& album, const QString& albumId, const QString& cover, const QString& quality,
                     qint64 duration, const QString& extraId) {
    const QString shownSinger = singer.trimmed().isEmpty() ? QStringLiteral("未知歌手") : singer.trimmed();
    const KugouRowRecord record{.singer = singer.trimmed(),
                                .singerId = singerId.trimmed(),
                                .album = album.trimmed(),
                                .albumId = albumId.trimmed(),
                                .duration = duration,
                                .extraId = extraId.trimmed()};
    return {.id = id.trimmed(),
            .title = name.trimmed().isEmpty() ? QStringLiteral("-") : name.trimmed(),
            .subtitle = KugouMinePaging::joinNonEmpty({shownSinger, album}),
            .cover = cover.trimmed(),
            .quality = KugouScreenRules::normalizeQualityLabel(quality),
            .record = record.toVariant()};
}

// Albums and singers arrive in the same type but make different rows. An album gets singers and a
// song count as subtitle, with a count of 12 shown as "12首" and a count below 1 left out. A singer
// gets avatar text and a colour instead, and no subtitle.
StreamingRow collectionRow(const KugouFavoriteCollection& c, bool album) {
    const QString name = c.name.trimmed().isEmpty() ? QStringLiteral("-") : c.name.trimmed();
    if (album) {
        const QString singers = c.singerNames.trimmed().isEmpty() ? QStringLiteral("未知歌手") : c.singerNames;
        return {.id = c.id.trimmed(),
                .title = name,
                .subtitle = KugouMinePaging::joinNonEmpty(
                    {singers, c.songCount >= 1 ? QString::number(c.songCount) + QStringLiteral("首") : QString()}),
                .cover = c.image.trimmed(),
                .quality = KugouScreenRules::normalizeQualityLabel(c.qualityLabel),
                .record = KugouRowRecord{.singer = c.singerNames.trimmed(),
                                         .rawQuality = c.qualityLabel,
                                         .extraId = c.extraId.trimmed(),
                                         .count = c.songCount}
                              .toVariant()};
    }
    // The colour is keyed by id, so a changed name alters the avatar's text but not its colour
    // key. The name stands in only when the id is blank.
    const QString key = c.id.trimmed().isEmpty() ? name : c.id.trimmed();
    return {.id = c.id.trimmed(),
            .title = name,
            .cover = c.image.trimmed(),
            .record = KugouRowRecord{.avatarText = KugouScreenRules::avatarText(name),
                                     .avatarColor = KugouScreenRules::avatarColor(key).name(QColor::HexArgb)}
                          .toVariant()};
}

// Page `page` (from 1) of tab `tab`'s list, under the login the player holds.
QCoro::Task<Outcome<StreamingPage>> fetchPage(QPointer<StreamingListController> owner, StreamingListOpening opening, int tab,
                                              KugouMineKind kind, int page) {
    using Page = Outcome<StreamingPage>;
    // The aside is a child of the page's controller, so it goes when the page does. This one
    // pointer therefore tells, after each await below, whether there is still a list to fill.
    QPointer<KugouMineListAside> self(asideOf(owner));
    if (!self) co_return Page::failure(OutcomeKind::Cancelled);
    const KugouMineServices::Links links = linksOf(opening);
    const int size = KugouMinePaging::pageSize(kind);
    // Rows the tab already holds, counted before the read. Page 1 replaces the list and so counts
    // from 0. With 60 rows held, a later page that brings 30 gives 90 held in the answer below.
    const int offset = page > 1 ? self->list().rowsOf(tab)->rowCount() : 0;
    // Taken before the first await and whatever the kind, though only the recent plays pass it on
    // to their read.
    const bool force = self->takeForce();
    QList<StreamingRow> rows;
    KugouMinePaging::Answer answer;
    // The order of the test matters: without an auth service takeLogin() is not called, so the
    // tab's one chance is kept for a later load. The restore comes before the sync, and both come
    // before the sign-in check below, which would otherwise judge a login not yet taken over.
    if (links.auth && self->takeLogin(tab)) {
        // The account's lists read under the login the player holds, asked once per list.
        co_await self->account(tab).restore();
        if (!self) co_return Page::failure(OutcomeKind::Cancelled);
        co_await links.auth->syncAuthFromDevice();
        if (!self) co_return Page::failure(OutcomeKind::Cancelled);
    }
    // Signed out (a switched account, say): the page offers the sign-in, made in this app, not an empty list.
    if (links.auth && page == 1 && !links.auth->hasUserAuth()) co_return Page::failure(OutcomeKind::NotSignedIn);
    // Both services are required whatever the kind, although a single read uses just one of them.
    if (!links.home || !links.recent) {
        co_return Page::failure(OutcomeKind::NotConfigured);
    } else if (kind == KugouMineKind::favoriteSongs) {
        const auto read = co_await links.home->fetchMineFavoriteSongs(page, size);
        if (!self) co_return Page::failure(OutcomeKind::Cancelled);
        if (!read) co_return Page(failureOf(read.error()));
        for (const KugouFavoriteSong& s : read->items)
            rows.append(songRow(s.songId, s.name, s.singer, {}, s.albumName, {}, s.image, s.qualityLabel, s.duration, s.extraId));
        // The three numbers are what this page carried, how many rows the tab will hold with it,
        // and the platform's total. next() works out from them whether there is more and whether
        // the page number moves on.
        answer = {int(read->items.size()), offset + int(rows.size()), read->total};
    } else if (kind == KugouMineKind::recentPlays) {
        // This read takes no page number or size, so the rows held are the rows of this answer
        // alone and no offset is added.
        const auto read = co_await links.recent->fetchMineRecentPlayedSongs(force);
        if (!self) co_return Page::failure(OutcomeKind::Cancelled);
        if (!read) co_return Page(read.failure());
        for (const KugouMineRecentSongDto& s : read->songs)
            rows.append(songRow(s.songId, s.songName, s.singerName, s.singerId, s.albumName, s.albumId, s.coverUrl,
                                s.qualityLabel, s.duration, {}));
        answer = {int(read->songs.size()), int(rows.size()), read->total};
    } else if (kind == KugouMineKind::selfPlaylists || kind == KugouMineKind::savedPlaylists) {
        const auto read = co_await links.home->fetchMinePlaylists(kind == KugouMineKind::selfPlaylists, page, size, false);
        if (!self) co_return Page::failure(OutcomeKind::Cancelled);
        if (!read) co_return Page(read.failure());
        for (const KugouMinePlaylistDto& p : read->playlists)
            rows.append({.id = p.playlistId.trimmed(),
                         .title = p.name.trimmed().isEmpty() ? QStringLiteral("我的歌单") : p.name.trimmed(),
                         .subtitle = p.intro,
                         .cover = p.coverUrl.trimmed(),
                         .record = KugouRowRecord{.extraId = p.playlistExtraId.trimmed(), .count = qMax<qint64>(0, p.songCount)}
                                       .toVariant()});
        // The platform's own count for the page wins when it is at least 1, and the list's size is
        // the fallback. If the platform reports 30 items and 28 playlists come through, the page
        // counts as 30, while the rows held grow by 28.
        const int pageRows = read->pageItemCount >= 1 ? read->pageItemCount : int(read->playlists.size());
        answer = {pageRows, offset + int(rows.size()), read->total};
    } else {
        const bool albums = kind == KugouMineKind::favoriteAlbums;
        const auto read = co_await (albums ? links.home->fetchMineFavoriteAlbumList(page, size)
                                           : links.home->fetchMineFavoriteSingerList(page, size));
        if (!self) co_return Page::failure(OutcomeKind::Cancelled);
        if (!read) co_return Page(failureOf(read.error()));
        for (const KugouFavoriteCollection& c : read->items) rows.append(collectionRow(c, albums));
        answer = {int(read->items.size()), offset + int(rows.size()), read->total};
    }
    const KugouMinePaging::Step step = KugouMinePaging::next(kind, answer);
    StreamingPage out;
    out.rows = std::move(rows);
    // A liked song is a favourite until its sheet says otherwise.
    if (kind == KugouMineKind::favoriteSongs)
        for (StreamingRow& row : out.rows) row.favourite = true;
    out.hasMore = step.hasMore;
    // After page 2 the cursor is "3" if the step advances, else "2" again. KugouMineSource turns
    // it back into a number for the next load.
    out.nextCursor = QString::number(step.advancesPage ? page + 1 : page);
    out.total = int(step.total);
    // The aside gets the full 64-bit total, while the kit's page takes it as int. No await lies
    // between the last test of self and this call, so the pointer still holds.
    self->setTotal(tab, step.total);
    co_return Page::success(std::move(out));
}

// The shown list's songs from `row` on (Play All: from its first song), as the player queues them.
QCoro::Task<Outcome<>> playFrom(StreamingListOpening opening, KugouMineKind kind, int row) {
    // A device that is not null came from these services, so services can be used further down
    // without another test.
    KugouMineServices* services = servicesOf(opening);
    KugouMusicDeviceControlService* device = services ? services->links().device : nullptr;
    if (!device || !opening.owner || !opening.owner->list()) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const bool liked = kind == KugouMineKind::favoriteSongs;
    QList<KugouDeviceTrack> tracks;
    // An index into tracks, not into the rows, since rows without an id are skipped. With the ids
    // "", "a", "b", a tap on row 2 queues a and b and starts at 1, while row 0 starts at 0 with a.
    int start = -1;
    // A reference into the live model, read only before the await. The tracks are copies, so the
    // list may change while the player answers.
    const QList<StreamingRow>& held = opening.owner->list()->rows()->rows();
    for (int i = 0; i < held.size(); ++i) {
        const StreamingRow& r = held.at(i);
        if (r.id.isEmpty()) continue;
        // Play All starts at the first song there is.
        if (i == row || (row == 0 && start < 0)) start = int(tracks.size());
        const KugouRowRecord record = KugouRowRecord::of(r.record);
        KugouDeviceTrack t;
        t.id = r.id;
        t.title = r.title;
        t.artist = record.singer;
        t.album = record.album;
        t.coverUrl = r.cover;
        t.qualityLabel = r.quality;
        t.duration = record.duration;
        // Songs of the liked list go to the player already marked as favourites. For recent plays
        // the flag is left at its default, as the list does not know it.
        if (liked) t.collect = true;
        tracks.append(t);
    }
    // No track matched: the list has no song with an id, or the tapped row, other than row 0, has
    // none or lies outside the list. Nothing is sent to the player.
    if (start < 0) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    if (liked) KugouPageActions::rememberLiked(services->rootPieces().music, tracks.at(start).id);
    const KugouDeviceSource source =
        liked ? KugouDeviceSource{QStringLiteral("favorite_song"), QStringLiteral("favorite_song"), QStringLiteral("收藏歌曲"), {}}
              : KugouDeviceSource{QStringLiteral("recent_play"), QStringLiteral("recent_play"), QStringLiteral("最近播放"), {}};
    QPointer<KugouMusicDeviceControlService> sender(device);
    const auto reply = co_await device->playTrackList(tracks, start, source);
    // The service may be gone by the time the await returns, and the play then ends as cancelled
    // instead of being worded as a failure.
    if (!sender) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    co_return KugouMusicDeviceControlService::playAnswer(reply, QStringLiteral("歌曲播放失败"));
}

// A row's tap: an album's, a singer's or a playlist's page, or the song's play.
void openRow(StreamingListController& page, const StreamingRow& shown, int index) {
    // The kind comes from the shown tab and not from the route, because own and saved playlists
    // can share one page and open differently.
    KugouMineListAside* aside = asideOf(&page);
    if (!aside) return;
    const KugouMineKind kind = aside->shownKind();
    const KugouRowRecord r = KugouRowRecord::of(shown.record);
    const QString id = shown.id;
    switch (kind) {
    case KugouMineKind::favoriteAlbums:
        if (id.isEmpty()) return page.tell(QStringLiteral("专辑信息缺失，暂时无法打开"));
        // Goes through openChanging() so that the list's reload mark is set while the page opens.
        // The singer's page and an own playlist's page are opened the same way.
        aside->openChanging(page, QStringLiteral("KugouAlbumDetailPage"),
                            {{"albumId", id}, {"albumTitle", shown.title}, {"albumImagePath", shown.cover},
                             {"artistName", r.singer}, {"qualityLabel", shown.quality}, {"albumExtraId", r.extraId}});
        return;
    case KugouMineKind::favoriteSingers:
        if (id.isEmpty()) return page.tell(QStringLiteral("歌手信息缺失，暂时无法打开"));
        aside->openChanging(page, QStringLiteral("KugouSingerDetailPage"),
                            {{"singerId", id}, {"singerName", shown.title}, {"imageUrl", shown.cover}});
        return;
    case KugouMineKind::selfPlaylists:
    case KugouMineKind::savedPlaylists: {
        if (id.isEmpty()) return page.tell(StreamingFailureText::catalogueText(QStringLiteral("kugouPlaylistIdInvalid"), page.localeName()));
        const bool saved = kind == KugouMineKind::savedPlaylists;
        // The source values belong to the playlist page and differ from the tab modes of modeOf():
        // an own playlist is "selfBuilt" here but "self" there.
        const QVariantMap properties{{"playlistId", id}, {"playlistExtraId", r.extraId}, {"playlistTitle", shown.title},
                                     {"coverUrl", shown.cover}, {"songCount", r.count},
                                     {"source", saved ? QStringLiteral("favorite") : QStringLiteral("selfBuilt")}};
        // Only the own playlist's page can change this list (a rename, a removal).
        if (saved) page.openPage(QStringLiteral("KugouPlaylistDetailPage"), properties);
        else aside->openChanging(page, QStringLiteral("KugouPlaylistDetailPage"), properties);
        return;
    }
    case KugouMineKind::favoriteSongs:
    case KugouMineKind::recentPlays:
        if (id.isEmpty()) return page.tell(QStringLiteral("歌曲信息缺失，暂时无法播放"));
        // Asks the kit's list page for the play instead of calling playFrom() directly, so the kit
        // can keep its pending play. The route's playRow hook is what leads to playFrom().
        page.list()->play(index);
        return;
    }
}

// Works on its own copy of the row, so the list keeps its subtitle with the album while the sheet
// shows the singer alone. A liked song offers its album in any case, a recent play only if it has
// an album id or an album name.
StreamingRow sheetRow(KugouMineKind kind, StreamingRow song) {
    KugouRowRecord record = KugouRowRecord::of(song.record);
    song.subtitle = record.singer;
    // A liked song's album is found by its name when the row has no id.
    record.offersAlbum = kind == KugouMineKind::favoriteSongs || !record.albumId.isEmpty() || !record.album.isEmpty();
    song.record = record.toVariant();
    return song;
}

// The sheet's singer or album: its page, found by its name first when the row has no id.
QCoro::Task<> sheetAnswered(StreamingListOpening opening, StreamingRow song, StreamingSongSheetAnswer answered) {
    // The opening is held by value for the whole coroutine, and this pointer is tested after each
    // lookup, before the page is told or asked to open anything.
    QPointer<StreamingListController> page(opening.owner);
    const KugouRowRecord row = KugouRowRecord::of(song.record);
    const KugouMineServices::Links links = linksOf(opening);
    KugouSongSheet* sheet = links.sheet;
    KugouMusicHomeService* home = links.home;
    const QString singer = row.singer;
    const QString albumId = row.albumId;
    const QString chosen = answered.chosen;
    if (chosen == StreamingSongSheetChoice::kArtist) {
        const KugouSongSingerDto picked = sheet ? sheet->chosenSinger() : KugouSongSingerDto{};
        // A singer picked in the sheet counts as soon as it has an id or a name, and then replaces
        // the row's id as well. If the pick has a name but no id, the row's id is not used, as it
        // may belong to another singer of the song; the name is looked up instead.
        const bool wasPicked = !picked.id.isEmpty() || !picked.name.isEmpty();
        QString id = wasPicked ? picked.id : row.singerId;
        QString name = wasPicked ? picked.name : singer;
        QString image = picked.imageUrl;
        // Liked songs are built without a singer id, so unless the sheet's pick has one they come
        // through this lookup. A miss leaves the id empty and ends in the message below.
        if (id.isEmpty()) {
            const auto hit = co_await KugouNameLookup::findSinger(home, name);
            if (!page) co_return;
            if (hit) std::tie(id, name, image) = std::tie(hit->id, hit->name, hit->image);
        }
        if (id.isEmpty()) page->tell(QStringLiteral("歌手信息缺失，暂时无法打开"));
        else page->openPage(QStringLiteral("KugouSingerDetailPage"), {{"singerId", id}, {"singerName", name}, {"imageUrl", image}});
    } else if (chosen == StreamingSongSheetChoice::kAlbum) {
        // With a known id these three values are all the album page gets. A lookup replaces the
        // whole map, so title and singer then come from the hit and not from the row.
        QVariantMap album{{"albumId", albumId}, {"albumTitle", row.album}, {"artistName", singer}};
        if (albumId.isEmpty()) {
            const auto hit = co_await KugouNameLookup::findAlbum(home, row.album, singer);
            if (!page) co_return;
            if (hit)
                album = {{"albumId", hit->id}, {"albumTitle", hit->name}, {"albumImagePath", hit->cover},
                         {"artistName", hit->singer}, {"qualityLabel", hit->quality}, {"publishTime", hit->publishTime},
                         {"intro", hit->intro}};
        }
        // Tests the map and not albumId, because a hit puts its id only in the map.
        if (album.value("albumId").toString().isEmpty()) page->tell(QStringLiteral("专辑信息缺失，暂时无法打开"));
        else page->openPage(QStringLiteral("KugouAlbumDetailPage"), album);
    }
}

// Only the playlists have a mode. The other kinds give an empty one, which firstTab never matches.
QString modeOf(KugouMineKind kind) {
    switch (kind) {
    case KugouMineKind::selfPlaylists: return QStringLiteral("self");
    case KugouMineKind::savedPlaylists: return QStringLiteral("favorite");
    default: return {};
    }
}

// The opener's total for a tab: the playlists' own and saved counts, else its one.
qint64 givenTotal(const KugouMineListGiven& given, KugouMineKind kind) {
    // These counts stand until a tab's first page is read, when fetchPage() replaces them through
    // setTotal().
    if (kind == KugouMineKind::selfPlaylists) return given.selfTotal;
    if (kind == KugouMineKind::savedPlaylists) return given.favoriteTotal;
    return given.initialTotal;
}
}  // namespace

// One aside serves one opening and is owned by its controller through the QObject parent. The list
// of kinds must not be empty, since its first entry is read without a test here and in
// loadMoreDistance().
KugouMineListAside::KugouMineListAside(StreamingListPage& list, QList<Kind> kinds, const StreamingListOpening& opening)
    : QObject(opening.owner), m_list(list), m_kinds(std::move(kinds)), m_opening(opening) {
    const KugouMineServices* services = servicesOf(opening);
    const KugouMineServices::Links links = services ? services->links() : KugouMineServices::Links{};
    m_music = services ? services->rootPieces().music : nullptr;
    // Totals, login flags and accounts are filled in step, one entry per kind, so the tab index
    // fits all three. An entry added to one must be added to the others.
    for (const Kind kind : m_kinds) {
        m_totals << givenTotal(opening.values<KugouMineListGiven>(), kind);
        m_loginTaken << false;
        auto* account = new KugouAccountCheck(this);
        account->useAuth(links.auth);
        m_accounts << account;
    }
    connect(&list, &StreamingListPage::said, this, &KugouMineListAside::tell);
    connect(&list, &StreamingListPage::signInAsked, this, [this] {
        if (m_opening.owner) m_opening.owner->openPage(QStringLiteral("KugouLoginPage"), {});
    });
    // The first kind speaks for the whole page in the wiring below, so kinds that share a page
    // must want the same signals.
    const Kind first = m_kinds.first();
    // A pull that fails over the rows keeps them; the playlists and singers also say why, once.
    if (!listsSongs(first) && first != Kind::favoriteAlbums)
        for (int tab = 0; tab < list.tabCount(); ++tab)
            connect(list.rowsOf(tab)->state(), &StreamingLoadState::reloadFailed, this, &KugouMineListAside::tell);
    // The player's marks on the songs' lists only.
    KugouListMarks::follow(list, listsSongs(first) ? m_music.data() : nullptr, this);
    // From here on only the liked songs are served, the one list a song has to leave when it is
    // unfavourited.
    if (first != Kind::favoriteSongs) return;
    if (links.sheet)
        connect(links.sheet, &KugouSongSheet::songFavoriteChanged, this, [this](const QString& songId, bool favorite) {
            if (!favorite) removeSong(songId);
        });
    // A confirmed tap: the player's word on its song from then on is what a later unfavourite turns.
    connect(list.feedback(), &StreamingPlayFeedback::changed, this, [this] { m_reported = playerReport(); });
    // Taken before the connection to the player, so the first track change already has an earlier
    // report to be compared with.
    m_reported = playerReport();
    if (m_music) connect(m_music, &MusicProvider::appTrackChanged, this, [this] { dropUnfavoritedTrack(); });
}

KugouMineListAside::~KugouMineListAside() = default;

QStringList KugouMineListAside::tabModes() const {
    QStringList modes;
    for (const Kind kind : m_kinds) modes << modeOf(kind);
    return modes;
}

// Goes by the first kind, so all tabs of a page share one distance. The singers and both songs'
// lists fall through to 220.
int KugouMineListAside::loadMoreDistance() const {
    const Kind first = m_kinds.first();
    if (first == Kind::favoriteAlbums) return 240;
    if (first == Kind::selfPlaylists || first == Kind::savedPlaylists) return 320;
    return 220;
}

KugouMineListAside::Kind KugouMineListAside::shownKind() const { return kindOf(m_list.tab()); }

// An unknown tab is ignored and an equal total stays silent, so further pages that report the same
// total do not make the bound texts refresh.
void KugouMineListAside::setTotal(int tab, qint64 total) {
    if (tab < 0 || tab >= m_totals.size() || m_totals.at(tab) == total) return;
    m_totals[tab] = total;
    emit changed();
}

// True once per tab, then false. The flag is set on asking and not when the login has arrived, so
// a second load that starts during the first one's await does not restore again.
bool KugouMineListAside::takeLogin(int tab) {
    if (tab < 0 || tab >= m_loginTaken.size() || m_loginTaken.at(tab)) return false;
    m_loginTaken[tab] = true;
    return true;
}

// The mark is up only while openPage() runs, so whoever reads it has to do so within that call.
// Once this returns, other routes open without it.
void KugouMineListAside::openChanging(StreamingListController& page, const QString& route, const QVariantMap& properties) {
    m_reloads = true;
    page.openPage(route, properties);
    m_reloads = false;
}

void KugouMineListAside::tell(const QString& text) {
    if (m_opening.owner) m_opening.owner->tell(text);
}

void KugouMineListAside::refresh() {
    // Set before reload(), as the fetch that follows takes it. For any other kind it is cleared,
    // so a pull there leaves no force behind.
    m_force = shownKind() == Kind::recentPlays;
    m_list.reload();
}

void KugouMineListAside::createPlaylist(const QString& name) {
    const QString accepted = KugouScreenRules::acceptedPlaylistName(name);
    // Refused without a word on another tab, while a creation is running, or when the rules leave
    // nothing of the name. A QCoro task starts at once, so runCreate() has raised m_creating
    // before a second tap can get here.
    if (shownKind() != Kind::selfPlaylists || m_creating || accepted.isEmpty()) return;
    Async::startDetached(runCreate(accepted), "kugou mine create playlist");
}

QCoro::Task<> KugouMineListAside::runCreate(QString name) {
    // The name is a parameter by value because the coroutine outlives its caller's string. After
    // the await no member may be touched until self has been tested.
    QPointer<KugouMineListAside> self(this);
    KugouMineAccountService* mine = linksOf(m_opening).mine;
    if (!mine) co_return;
    m_creating = true;
    emit changed();
    const auto created = co_await mine->createMinePlaylist(name);
    if (!self) co_return;
    // Lowered before the outcome is looked at, so a failure allows another try just as a success
    // does.
    m_creating = false;
    emit changed();
    if (!created) {
        tell(failureText(created.message(), QStringLiteral("新建歌单失败")));
        co_return;
    }
    tell(QStringLiteral("歌单创建成功"));
    // Reloads the tab that makingTab() names and not the shown one, which may have changed while
    // the request ran.
    m_list.rowsOf(makingTab())->reload();
}

std::optional<KugouMinePaging::FavoriteReport> KugouMineListAside::playerReport() const {
    // While a tapped play is pending the player may still report the song before it, so its word
    // is not taken yet.
    if (!m_music || !m_list.feedback()->pendingId().isEmpty()) return std::nullopt;
    const std::optional<ThirdPartyMusicInfo>& current = m_music->state().app.thirdPartyMusicInfo;
    const KugouPlaybackHooks hooks;
    if (!current || !hooks.ownsTrack(*current)) return std::nullopt;
    // A track without an id gives no report, since two reports could not be matched to one song.
    const QString id = hooks.songId(*current).value_or(QString()).trimmed();
    if (id.isEmpty()) return std::nullopt;
    return KugouMinePaging::FavoriteReport{id, current->collect};
}

void KugouMineListAside::dropUnfavoritedTrack() {
    // Stores the new report and hands back the old one in one step. It comes before the test for
    // an empty list, so the record stays current even with no rows. From song a liked to song a
    // not liked, a is dropped; from a liked to b not liked, nothing is, because the song differs.
    const std::optional<KugouMinePaging::FavoriteReport> before = std::exchange(m_reported, playerReport());
    StreamingRowModel* rows = m_list.rowsOf(0);
    if (rows->rowCount() == 0) return;
    const QString id = KugouMinePaging::unfavoritedBetween(before, m_reported);
    // The row is looked for first because removeSong() reloads the list for an id it does not
    // find, and a playing song outside the loaded rows should not cause that.
    if (!id.isEmpty() && rows->indexOfId(id) >= 0) removeSong(id);
}

// Works on tab 0, as only the liked songs' wiring leads here. The id is trimmed to match the rows,
// whose ids songRow() trimmed. A song with no row may still be on a page not loaded, so the list
// is read again instead of guessing the total.
void KugouMineListAside::removeSong(const QString& songId) {
    StreamingRowModel* rows = m_list.rowsOf(0);
    const int row = rows->indexOfId(songId.trimmed());
    if (row < 0) {
        rows->reload();
        return;
    }
    // Lowers the total along with the row: 41 becomes 40, and 0 stays 0 instead of turning
    // negative.
    if (m_totals.at(0) > 0) setTotal(0, m_totals.at(0) - 1);
    rows->removeRow(row);
}

namespace KugouMineLists {
// Fills in a route the caller has begun; fields not set here stay as given. The order of the kinds
// is the order of the tabs, and there must be at least one. The hooks capture the kinds by value
// because they run long after this call has returned.
StreamingListRoute over(const QList<KugouMinePaging::Kind>& kinds, StreamingListRoute route) {
    route.servicesType = &KugouMineServices::staticMetaObject;
    route.givenType = &KugouMineListGiven::staticMetaObject;
    route.sources = [kinds](const StreamingListOpening& opening) {
        std::vector<std::unique_ptr<StreamingPageSource>> sources;
        for (int tab = 0; tab < kinds.size(); ++tab) {
            const KugouMineKind kind = kinds.at(tab);
            // Each source remembers its own tab and kind, so a load that ends after a tab switch
            // still reports to the tab it was made for. The owner is a QPointer, which fetchPage()
            // tests before use.
            sources.push_back(std::make_unique<KugouMineSource>(
                KugouMinePaging::pageSize(kind),
                [owner = QPointer<StreamingListController>(opening.owner), opening, tab, kind](int page) {
                    return fetchPage(owner, opening, tab, kind, page);
                }));
        }
        return sources;
    };
    route.signIn = [](StreamingListOpening opening) -> QCoro::Task<Outcome<>> {
        KugouMineListAside* aside = asideOf(opening.owner);
        // This hook is a plain function that returns a task, so it cannot co_return itself. The
        // small coroutine, called on the spot, wraps a default outcome in a task for a page
        // without an aside.
        if (!aside) return []() -> QCoro::Task<Outcome<>> { co_return Outcome<>(); }();
        return aside->account(aside->list().tab()).signedIn();
    };
    const KugouMineKind first = kinds.first();
    // The row handed over is not needed: playFrom() reads the shown list again and queues the
    // songs around the index.
    route.playRow = [first](StreamingListOpening opening, StreamingRow, int index) { return playFrom(std::move(opening), first, index); };
    if (listsSongs(first)) {
        // Row 0 stands for Play All here, which playFrom() starts at the first song with an id,
        // even if that is not the first row.
        route.playList = [first](StreamingListOpening opening) { return playFrom(std::move(opening), first, 0); };
        route.sheetRow = [first](const StreamingListOpening&, StreamingRow row) { return sheetRow(first, std::move(row)); };
        route.sheetAnswered = sheetAnswered;
    }
    route.attach = [kinds](StreamingListPage& list, const StreamingListOpening& opening) {
        // The raw pointer is not leaked, as the constructor makes the opening's controller its
        // parent.
        StreamingListAside aside{new KugouMineListAside(list, kinds, opening), nullptr};
        KugouMineServices* services = servicesOf(opening);
        // The service keeps the sheet's actions; the page only borrows them.
        if (listsSongs(kinds.first()) && services && services->sheetActions())
            aside.songActions = std::shared_ptr<StreamingSongActions>(services->sheetActions(), [](StreamingSongActions*) {});
        return aside;
    };
    route.openRow = openRow;
    route.firstTab = [kinds](const StreamingListOpening& opening) {
        const QString mode = opening.values<KugouMineListGiven>().initialMode;
        // For own and saved playlists in this order, "favorite" opens tab 1. An empty or unknown
        // mode falls back to tab 0.
        for (int tab = 0; tab < kinds.size(); ++tab)
            if (!mode.isEmpty() && modeOf(kinds.at(tab)) == mode) return tab;
        return 0;
    };
    return route;
}

// The total replaces %1 before the text is localised, so the localiser sees the finished words
// with the number in them. Without an aside the mark is left in place.
StreamingListRoute::Words shown(const QString& text) {
    return [text](const StreamingListController& page) {
        const KugouMineListAside* aside = asideOf(&page);
        QString words = text;
        if (aside) words.replace(QStringLiteral("%1"), QString::number(aside->totalOf(page.list()->tab())));
        return uiText(words, page.localeName());
    };
}

// For words from the catalogue: the total goes in as the message's argument instead of replacing
// %1 in a text. Without an aside it counts as 0.
StreamingListRoute::Words counted(const QString& key) {
    return [key](const StreamingListController& page) {
        const KugouMineListAside* aside = asideOf(&page);
        const qint64 total = aside ? aside->totalOf(page.list()->tab()) : 0;
        return UiTextContext::forLocale(QLocale(page.localeName())).catalogueOrEnglish().message(key, {total});
    };
}

// Uses the total of the tab asked for, not of the shown one, so each title keeps its own count. A
// tab beyond the keys looks up an empty key, because value() does not fail out of range.
QString tabTitle(const StreamingListController& page, int tab) {
    const KugouMineListAside* aside = asideOf(&page);
    const qint64 total = aside ? aside->totalOf(tab) : 0;
    const UiTextContext context = UiTextContext::forLocale(QLocale(page.localeName()));
    return localizeHardcodedUiText(context, context.catalogueOrEnglish().message(page.tabKeys().value(tab), {total}));
}
}  // namespace KugouMineLists
#include "moc_kugou_mine_lists.cpp"
