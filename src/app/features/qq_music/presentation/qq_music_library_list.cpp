/*
 * Turns a kind string into a StreamingListRoute, the set of callbacks from which the kit's list
 * page gets its tabs, loads, texts, taps and plays. The helpers in the unnamed namespace keep no
 * state between calls: they take the kind from the route name or a captured copy, and the services
 * from the opening. A load goes through a source's loader to one client call, and its items become
 * rows by qqLibraryRow. A tap goes by the kind and the tab to a play from the list, to a detail
 * page, or to the play of one item alone. Coroutines that use the page hold it by QPointer and
 * check it after each wait, since it may close meanwhile.
 */
#include "features/qq_music/presentation/qq_music_library_list.h"
#include "features/qq_music/presentation/qq_music_own_playlists.h"
#include "core/async/detached_task.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/presentation/qq_music_listing_source.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "features/qq_music/presentation/qq_music_screens.h"
#include "features/qq_music/presentation/qq_music_song_sheet_controller.h"
#include "features/qq_music/qq_music_service.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QLocale>

namespace {
using QqLibraryReply = QqMusicListingSource::Reply;
using QqLibraryLoader = QqMusicListingSource::Loader;
using QqLibraryPaging = QqMusicListingSource::Paging;
using QqLibraryMerged = QqMusicListingSource::MergedPaging;

QqMusicPageServices* qqLibraryServices(const StreamingListOpening& opening) { return opening.servicesOf<QqMusicPageServices>(); }
// Null when the services, the service or the client is absent, so a caller has one pointer to
// test.
QqMusicClient* qqLibraryClient(QqMusicPageServices* s) { return s && s->service() ? s->service()->client() : nullptr; }
QqMusicDeviceControl* qqLibraryControl(QqMusicPageServices* s) {
    return s && s->service() ? s->service()->deviceControl() : nullptr;
}
// Takes all that follows the first slash: "QqMusicLibraryPage/liked" gives "liked". route() writes
// the name in that form, so the two must change together. A name without a slash gives an empty
// kind, which equals none of the kinds compared here.
QString qqLibraryKind(const StreamingListController& page) {
    return page.route().section(u'/', 1);
}
// Takes the Chinese wording itself, where qqLibraryMessage takes a catalogue key. Numbers and
// captions are already filled in by the callers, so what arrives here is the finished sentence.
QString qqLibraryUi(const QString& localeName, const QString& text) {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(localeName)), text);
}
QString qqLibraryUiError(const QString& localeName, const QString& text) {
    return localizeUiError(UiTextContext::forLocale(QLocale(localeName)), text);
}
QString qqLibraryMessage(const QString& localeName, const QString& key, const QVariantList& args = {}) {
    return MessageCatalogue::lookup(QLocale(localeName)).message(key, args);
}
// The shown tab's listing (the page builds one a tab).
QqMusicListingSource* qqShownListing(const StreamingListController* page) {
    // Null without a page, without a list, or when the rows come from another type of source, so
    // callers test the result before use. Once there is a list, its rows() must not be null.
    return page && page->list() ? dynamic_cast<QqMusicListingSource*>(page->list()->rows()->source()) : nullptr;
}

// A client call that reads one page, as the list's loader.
template <class Call>
QqLibraryLoader qqLibraryLoader(QPointer<QqMusicPageServices> services, Call call) {
    // A lambda's captures live in the lambda object, not in the coroutine's frame, so services and
    // call are used before the wait and not after it. page and cursor are parameters by value and
    // stay in the frame, which keeps cursor valid for a client call that takes it by reference.
    return [services, call](int page, QString cursor) -> QCoro::Task<Outcome<QqLibraryReply>> {
        // Looked up at each load, not when the sources are built, so a client that comes or goes
        // between two loads is noticed. Without one the load fails as NotConnected.
        QqMusicClient* client = qqLibraryClient(services);
        if (!client) co_return Failure{OutcomeKind::NotConnected, QStringLiteral("加载失败")};
        const Outcome<QqMusicSearchPageData> read = co_await call(*client, page, cursor);
        if (!read.ok()) co_return read.failure();
        co_return QqLibraryReply{read.value(), {}};
    };
}

// A library item as the list's row: a song plays from its row (its identity the row's id),
// a card opens its page; an own playlist's row names its folder for the delete.
StreamingRow qqLibraryRow(const QqMusicItem& item) {
    StreamingRow row = QqMusicRows::songRow(item, item.isPlayable(), std::nullopt);
    // value() gives a copy of the record, so the folder set on it reaches the row only because the
    // record is stored back below.
    auto record = row.record.value<QqMusicRowRecord>();
    record.folderId = QqMusicSongSheetController::playlistFolderId(item);
    row.record = QVariant::fromValue(record);
    return row;
}

std::unique_ptr<QqMusicListingSource> qqLibrarySource(QqLibraryLoader loader, QqMusicListingRules::ItemKey key) {
    return std::make_unique<QqMusicListingSource>(std::move(loader), std::move(key), qqLibraryRow);
}

// One source a tab, in tab order. That order is written three times: here, in the tab keys and row
// styles of route(), and in qqLibraryTabKind. A change to one needs the same change in the others,
// or a tab shows one thing and opens another. An unknown kind yields no sources.
std::vector<std::unique_ptr<StreamingPageSource>> qqLibrarySources(const QString& kind, const StreamingListOpening& opening) {
    using C = QqMusicClient;
    // Each loader keeps its own copy of this guarded pointer, so a load after the services are
    // destroyed finds null instead of a dangling address.
    const QPointer<QqMusicPageServices> s = qqLibraryServices(opening);
    const auto library = QqMusicListingRules::libraryItemKey, purchased = QqMusicListingRules::purchasedItemKey;
    // Held by the concrete type because the paging setters below are called on it; the base
    // pointers are made at the end.
    std::vector<std::unique_ptr<QqMusicListingSource>> made;
    if (kind == u"collected") {
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](C& c, int p, const QString&) { return c.getCollectedPlaylists(p); }), library));
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](C& c, int p, const QString&) { return c.getCollectedAlbums(p); }), library));
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](C& c, int p, const QString&) { return c.getCollectedAudiobooks(p); }), library));
    } else if (kind == u"purchased") {
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](C& c, int p, const QString&) { return c.getPurchasedSongs(p); }), purchased));
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](C& c, int p, const QString&) { return c.getPurchasedAlbums(p); }), purchased));
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](C& c, int p, const QString&) { return c.getPurchasedAudiobooks(p); }), purchased));
        for (auto& source : made) source->setMergedPaging(QqLibraryMerged::replyWithoutCursor);
    } else if (kind == u"playlists") {
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](C& c, int p, const QString&) { return c.getMinePlaylists(p, 20); }), library));
    } else if (kind == u"liked") {
        // Liked songs are chained by cursor. The page number serves only to recognise the first
        // page, which is asked for without a cursor even if one was passed in, so a reload starts
        // from the top.
        made.push_back(qqLibrarySource(
            qqLibraryLoader(s, [](C& c, int p, const QString& cursor) { return c.getLikedSongs(p == 0 ? QString() : cursor); }),
            QqMusicListingRules::songCollectionItemKey));
        // Goes with the loader above: it tells page 0 from the rest and otherwise needs the cursor
        // of the page before.
        made.front()->setPaging(QqLibraryPaging::byCursor);
    } else if (kind == u"recent") {
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](C& c, int, const QString&) { return c.getRecentSongs(); }),
                                       QqMusicListingRules::songCollectionItemKey));
        // The client call takes no page number, so asking for a second page would read the same
        // songs again.
        made.front()->setPaging(QqLibraryPaging::onePage);
    } else if (kind == u"audiobooks") {
        const QqMusicLibraryGiven g = opening.values<QqMusicLibraryGiven>();
        // Any listingKind other than "rank" is read as a category.
        const bool rank = g.listingKind == u"rank";
        const qint64 rankId = g.rankId;
        const qint64 category = g.categoryId;
        const qint64 subCategory = g.subCategoryId;
        // The ids are captured by value, since the loader runs long after this function has
        // returned. A rank ignores the page number and gives the same call for each page; a
        // category passes it on.
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [=](C& c, int p, const QString&) {
                                           return rank ? c.getAudiobookRank(rankId) : c.getAudiobookCategory(category, subCategory, p);
                                       }),
                                       QqMusicListingRules::audiobookListingKey));
        made.front()->setMergedPaging(QqLibraryMerged::countMerged);
    } else if (kind == u"followed") {
        // Singers come in a data type of their own, so qqLibraryLoader does not fit. The paging
        // fields are copied over and each singer becomes an item, after which the list treats the
        // page like the others. As there, the captured services are read before the wait.
        made.push_back(qqLibrarySource(
            [s](int page, QString) -> QCoro::Task<Outcome<QqLibraryReply>> {
                QqMusicClient* client = qqLibraryClient(s);
                if (!client) co_return Failure{OutcomeKind::NotConnected, QStringLiteral("加载失败")};
                const Outcome<QqMusicFollowedArtistData> read = co_await client->getFollowedArtists(page);
                if (!read.ok()) co_return read.failure();
                const QqMusicFollowedArtistData& d = read.value();
                QqMusicSearchPageData out;
                out.page = d.page;
                out.pageSize = d.pageSize;
                out.totalCount = d.totalCount;
                out.hasMore = d.hasMore;
                out.nextPage = d.nextPage;
                for (const QqMusicArtist& a : d.items) out.items.append(QqMusicListingRules::artistAsItem(a));
                co_return QqLibraryReply{out, {}};
            },
            QqMusicListingRules::followedArtistKey));
    }
    // A vector of derived pointers does not convert to a vector of base pointers, so each one is
    // moved over singly, keeping the order.
    std::vector<std::unique_ptr<StreamingPageSource>> sources;
    for (auto& source : made) sources.push_back(std::move(source));
    return sources;
}

// What the shown tab holds: "song", "album", "playlist" or "audiobook" in a tabbed kind, else the kind.
QString qqLibraryTabKind(const QString& kind, int tab) {
    // For "collected", tab 1 gives "album". A tab outside 0 to 2 gives an empty string, not an
    // error.
    if (kind == u"collected") return QStringList{"playlist", "album", "audiobook"}.value(tab);
    if (kind == u"purchased") return QStringList{"song", "album", "audiobook"}.value(tab);
    return kind;
}

QString qqLibraryTitle(const StreamingListController& page) {
    const QString kind = qqLibraryKind(page);
    const QString locale = page.localeName();
    // With 50 rows loaded and a reported total of 132 the count is 132; with a total of 0 it is
    // 50. Without a listing or a page it is 0. The followed, liked and recent titles show it.
    const QqMusicListingSource* shown = qqShownListing(&page);
    // The larger of the rows loaded and the total the player reports.
    const int count = shown && shown->page() ? int(qMax<qint64>(shown->page()->items.size(), shown->page()->totalCount)) : 0;
    if (kind == u"collected") return qqLibraryUi(locale, QStringLiteral("我的收藏"));
    if (kind == u"purchased") return qqLibraryUi(locale, QStringLiteral("已购内容"));
    if (kind == u"playlists") return qqLibraryUi(locale, QStringLiteral("自建歌单"));
    // The title given by whoever opened the page, shown as it came and empty without an opening.
    if (kind == u"audiobooks") return page.opening() ? page.opening()->values<QqMusicLibraryGiven>().title : QString();
    // The count goes in before the text is localised, so the lookup sees, say, 关注歌手(12).
    if (kind == u"followed") return qqLibraryUi(locale, QStringLiteral("关注歌手(%1)").arg(count));
    // The words of the mine tab's shortcut that opened the page, in the user's language.
    const QString name = kind == u"liked" ? qqLibraryMessage(locale, QStringLiteral("qqMusicMineLiked"))
                                          : qqLibraryUi(locale, QStringLiteral("最近播放"));
    // Chinese sets the bracket right against the name, as in 最近播放(12); other languages get a space
    // before it. "liked" and "recent" reach this point, and so would an unknown kind, under the
    // recent name.
    const QString opening = locale.startsWith(u"zh") ? QStringLiteral("(") : QStringLiteral(" (");
    return name + opening + QString::number(count) + u')';
}

QString qqLibraryEmptyText(const StreamingListController& page) {
    const QString kind = qqLibraryKind(page);
    const QString locale = page.localeName();
    // The tab's key is put into the sentence and the whole is then localised: tab 1, with the key
    // 专辑, gives 暂无专辑收藏. Without a list the first tab's key is used.
    if (kind == u"collected")
        return qqLibraryUi(locale, QStringLiteral("暂无%1收藏").arg(page.tabKeys().value(page.list() ? page.list()->tab() : 0)));
    if (kind == u"playlists") return qqLibraryUi(locale, QStringLiteral("暂无自建歌单"));
    if (kind == u"audiobooks") return qqLibraryUi(locale, QStringLiteral("暂时没有推荐内容，下拉刷新试试"));
    return {};  // a blank area that a pull reloads
}

// An item of a card grid that is neither a page nor a singer plays alone, after the sign-in read.
QCoro::Task<> qqLibraryPlayItem(QPointer<StreamingListController> page, QqMusicItem item) {
    // Copied, so that the services can still be reached after a wait without going through the
    // page. The page must have its opening and its list when the coroutine starts, as neither is
    // tested.
    const StreamingListOpening opening = *page->opening();
    Clock& clock = page->list()->feedback()->clock();
    const Outcome<> check = co_await StreamingListPage::signInWithin(QqMusicRows::checkSignIn(qqLibraryServices(opening)), clock);
    if (!page) co_return;
    if (!check.ok()) {
        // A cancelled check ends without a message; other failures are told to the user.
        if (check.kind() == OutcomeKind::Cancelled) co_return;
        page->tell(StreamingFailureText::signInMessage(check.failure(), page->localeName()));
        co_return;
    }
    // Fetched after the sign-in wait, as the device control found before it might be gone by now.
    QqMusicDeviceControl* control = qqLibraryControl(qqLibraryServices(opening));
    if (!control) co_return;
    // The empty queue and default options are what make the item play alone, in contrast to
    // qqLibraryPlayRow, which hands over the list.
    const Outcome<> answer = co_await QqMusicListingRules::play(*control, item, {}, {});
    if (!page || answer) co_return;
    // A refusal carries its own words, which are localised as an error; the other failures are
    // worded from the failure itself.
    page->tell(answer.kind() == OutcomeKind::Refused ? qqLibraryUiError(page->localeName(), answer.message())
                                                     : StreamingFailureText::message(answer.failure(), page->localeName()));
}

void qqLibraryOpenItem(StreamingListController& page, const QqMusicItem& item, bool collected) {
    // Spaces and case are ignored, so " Album " counts as "album". An audiobook shares the album
    // detail page. A type that is neither one of the detail types nor "artist", an empty one
    // included, falls through to a play.
    const QString type = item.resourceType.trimmed().toLower();
    QString detail;
    if (type == u"playlist") detail = QStringLiteral("playlist");
    else if (type == u"album" || type == u"audiobook") detail = QStringLiteral("album");
    else if (type == u"rank") detail = QStringLiteral("rank");
    if (!detail.isEmpty())
        return page.openPage(QStringLiteral("QqMusicContentDetailPage"),
                             {{"item", item.raw.toVariantMap()}, {"detailKind", detail}, {"initiallyCollected", collected}});
    // singerId is preferred, with the item's own id as the fallback when that is empty.
    if (type == u"artist")
        return page.openPage(QStringLiteral("QqMusicArtistDetailPage"),
                             {{"artist", QVariantMap{{"id", item.singerId.isEmpty() ? item.id : item.singerId},
                                                     {"name", item.title}, {"mid", item.singerMid},
                                                     {"artworkUrl", item.artworkUrl}, {"resourceId", item.resourceId}}},
                              {"initiallyFollowed", false}});
    // Nobody waits for this play, so it runs detached. The coroutine takes the page as a QPointer
    // and the item by value, as both references may end before it does.
    Async::startDetached(qqLibraryPlayItem(&page, item), "qq library open");
}

// A row's tap: play, open its page, or nothing for a song that cannot play.
void qqLibraryOpenRow(StreamingListController& page, const StreamingRow&, int row) {
    const QqMusicListingSource* shown = qqShownListing(&page);
    if (!shown) return;
    const QqMusicItem item = shown->itemAt(row);
    // The detail pages are opened with the item's raw data, so an item without any ends the tap
    // here, songs included.
    if (item.raw.isEmpty()) return;
    const QString kind = qqLibraryKind(page);
    const QString tabKind = qqLibraryTabKind(kind, page.list()->tab());
    // Purchased songs are caught by their tab's kind, the two untabbed song lists by the kind
    // itself. The return stands outside the playability test, so a song that cannot play does not
    // go on to the page branches below.
    if (tabKind == u"song" || kind == u"liked" || kind == u"recent") {
        // Listed, but not started by a tap.
        if (item.isPlayable()) page.list()->play(row);
        return;
    }
    // The singers here come from the followed list, so the page starts out as followed, while
    // qqLibraryOpenItem starts it as not followed.
    if (kind == u"followed")
        return page.openPage(QStringLiteral("QqMusicArtistDetailPage"),
                             {{"artist", QVariantMap{{"id", item.id}, {"name", item.title}, {"mid", item.singerMid},
                                                     {"artworkUrl", item.artworkUrl}, {"resourceId", item.resourceId}}},
                              {"initiallyFollowed", true}});
    if (kind == u"playlists")
        return page.openPage(QStringLiteral("QqMusicContentDetailPage"),
                             {{"item", item.raw.toVariantMap()}, {"detailKind", "playlist"}, {"initiallyCollected", false}});
    if (kind == u"collected") return qqLibraryOpenItem(page, item, true);
    // Purchased albums open the album page whatever their resource type says. Purchased audiobooks
    // and the audiobook listing go on to the last line, where the type decides.
    if (kind == u"purchased" && tabKind == u"album")
        return page.openPage(QStringLiteral("QqMusicContentDetailPage"),
                             {{"item", item.raw.toVariantMap()}, {"detailKind", "album"}, {"initiallyCollected", true}});
    qqLibraryOpenItem(page, item, false);
}

// The kind and the opening are taken by value because the coroutine may outlive its caller.
// Everything read from the listing is read before the wait; after it the listing is not touched,
// as it may have gone with the page.
QCoro::Task<Outcome<>> qqLibraryPlayRow(QString kind, StreamingListOpening opening, int row) {
    QPointer<StreamingListController> page = opening.owner;
    QqMusicDeviceControl* control = qqLibraryControl(qqLibraryServices(opening));
    const QqMusicListingSource* shown = qqShownListing(page);
    if (!control || !shown) co_return Failure{OutcomeKind::NotConnected, {}};
    QqMusicPageRules::PlayOptions options;
    QList<QqMusicItem> queue;
    // A recent song is played with the recentSource flag and an empty queue. The other kinds send
    // the loaded rows and the place in them: a tap on row 4 of 30 sends 30 items with
    // selectedIndex 4. Rows not loaded yet are not in that queue.
    if (kind == u"recent") {
        options.recentSource = true;
    } else {
        queue = shown->items();
        options.selectedIndex = row;
    }
    Outcome<> answer = co_await QqMusicListingRules::play(*control, shown->itemAt(row), queue, options);
    // With the page closed the result is Cancelled, even if the player accepted the song.
    if (!page) co_return Failure{OutcomeKind::Cancelled, {}};
    co_return answer;
}

// An unliked song leaves the liked list at once; a later pull shows what the player says.
void qqLibraryDropUnliked(StreamingListPage& list, const QqMusicItem& song) {
    // The liked kind has no tabs, so its single list is number 0.
    auto* source = dynamic_cast<QqMusicListingSource*>(list.rowsOf(0)->source());
    if (!source) return;
    // Must use the same key function as the liked source was built with, or the song is not found.
    // The source and the row model are both trimmed because a tap looks its item up in the source
    // by row number, and a row left in one of them would shift the songs after it. The sheet's
    // answer and songFavoriteChanged both lead here, so the same song can arrive twice.
    for (int row : source->removeKey(QqMusicListingRules::songCollectionItemKey(song))) list.rowsOf(0)->removeRow(row);
}

StreamingListAside qqLibraryAttach(const QString& kind, StreamingListPage& list, const StreamingListOpening& opening) {
    std::shared_ptr<StreamingSongActions> sheet = QqMusicRows::followOnList(list, opening);
    QqMusicPageServices* services = qqLibraryServices(opening);
    QqMusicScreens* screens = services && services->service() ? services->service()->screens() : nullptr;
    // The list is the connection's context object, so Qt drops the connection when the list is
    // destroyed, which keeps the captured reference valid. A newly liked song is not inserted;
    // without the screens object, the sheet's answer remains as the way to drop a song.
    if (kind == u"liked" && screens)
        QObject::connect(screens, &QqMusicScreens::songFavoriteChanged, &list, [&list](const QVariantMap& song, bool liked) {
            if (!liked) qqLibraryDropUnliked(list, QqMusicItem::fromJson(QJsonObject::fromVariantMap(song)));
        });
    // Own playlists alone get the extra object beside the list; the sheet is passed out in the
    // result for every kind.
    return {kind == u"playlists" ? new QqMusicOwnPlaylists(list, opening) : nullptr, std::move(sheet)};
}
}  // namespace

namespace QqMusicLibraryList {
// The callbacks below capture the kind by value, since the route is used after this call has
// returned. Those handed the page read the kind back from the name set here.
StreamingListRoute route(const QString& kind) {
    StreamingListRoute r;
    r.name = QStringLiteral("QqMusicLibraryPage/") + kind;
    r.servicesType = &QqMusicPageServices::staticMetaObject;
    r.givenType = &QqMusicLibraryGiven::staticMetaObject;
    if (kind == u"collected") {
        // These captions stay untranslated in the route; tabTitle and the empty text localise them
        // when shown, in the page's language.
        r.tabKeys = {QStringLiteral("歌单"), QStringLiteral("专辑"), QStringLiteral("听书")};
        r.tabRowStyles = {StreamingRowStyle::Card, StreamingRowStyle::Card, StreamingRowStyle::SmallCard};
    } else if (kind == u"purchased") {
        r.tabKeys = {QStringLiteral("单曲"), QStringLiteral("专辑"), QStringLiteral("听书")};
        r.tabRowStyles = {StreamingRowStyle::Song, StreamingRowStyle::Card, StreamingRowStyle::SmallCard};
    }
    // A tabbed kind takes its first tab's style: Card for "collected", Song for "purchased".
    // "liked" and "recent" have no tab styles, so value() falls back to Song.
    r.rowStyle = kind == u"playlists"    ? StreamingRowStyle::Playlist
                 : kind == u"audiobooks" ? StreamingRowStyle::SmallCard
                 : kind == u"followed"   ? StreamingRowStyle::Singer
                 : r.tabRowStyles.value(0, StreamingRowStyle::Song);
    r.sources = [kind](const StreamingListOpening& opening) { return qqLibrarySources(kind, opening); };
    r.signIn = [](StreamingListOpening opening) { return QqMusicRows::checkSignIn(qqLibraryServices(opening)); };
    r.playRow = [kind](StreamingListOpening opening, StreamingRow, int row) { return qqLibraryPlayRow(kind, std::move(opening), row); };
    r.attach = [kind](StreamingListPage& list, const StreamingListOpening& opening) { return qqLibraryAttach(kind, list, opening); };
    r.title = qqLibraryTitle;
    r.emptyText = qqLibraryEmptyText;
    r.tabTitle = [](const StreamingListController& page, int tab) { return qqLibraryUi(page.localeName(), page.tabKeys().value(tab)); };
    r.openRow = qqLibraryOpenRow;
    if (kind == u"liked") {
        // The liked list's songs are liked: their sheet need not ask; one unliked leaves the list.
        r.sheetRow = [](const StreamingListOpening&, StreamingRow row) {
            row.favourite = true;
            return row;
        };
        // The answer may come after the page has closed, so both the owner and its list are
        // tested. The song is rebuilt from the JSON in the row's record, which is enough to work
        // out its key. Nothing is awaited here; the co_return is what makes the lambda a coroutine
        // that yields a Task.
        r.sheetAnswered = [](StreamingListOpening opening, StreamingRow row, StreamingSongSheetAnswer answer) -> QCoro::Task<> {
            if (answer.favourite == false && opening.owner && opening.owner->list())
                qqLibraryDropUnliked(*opening.owner->list(), QqMusicItem::fromJson(row.record.value<QqMusicRowRecord>().item));
            co_return;
        };
    }
    return r;
}
}  // namespace QqMusicLibraryList
#include "moc_qq_music_library_list.cpp"
