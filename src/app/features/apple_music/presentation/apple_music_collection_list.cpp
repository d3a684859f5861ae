/*
 * Builds the routes of the Apple Music collection pages, a set of callbacks per kind for loading,
 * signing in, playing, opening and naming a page. A load runs from sources through fetchPage to
 * fetchItems or the library's songs, and itemsPage or songsPage turns the records into rows. The
 * reads of one list share a Reading, with the keys shown so far and a generation number. Index 0
 * starts a list: it raises the generation, clears the keys and, for the library, asks for the
 * login. Each row carries its record, so playing or opening it needs no second lookup.
 */
#include "features/apple_music/presentation/apple_music_collection_list.h"
#include "core/log/log_categories.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "features/apple_music/data/apple_music_browse.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "features/apple_music/data/apple_music_library.h"
#include "features/apple_music/data/apple_music_rankings.h"
#include "features/apple_music/data/apple_music_row_record.h"
#include "features/apple_music/presentation/apple_music_card_rules.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "features/apple_music/presentation/apple_music_page_song_actions.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/apple_music/presentation/apple_music_section_controller.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QLocale>
#include <QPointer>

namespace AppleMusicCollectionList {
namespace {
using Items = AppleMusicApiClient::Result<QList<AppleMusicItem>>;

// An empty success rather than a failure: itemsPage makes no rows of it and reports no further
// page, so the list simply ends.
Items noItems() { return Items::success(QList<AppleMusicItem>{}); }

void log(const QString& line) { qCDebug(lcUi).noquote() << QStringLiteral("[AppleMusicPage] ") + line; }

AppleMusicScreens* screensOf(const StreamingListOpening& opening) { return opening.servicesOf<AppleMusicScreens>(); }

// Null when the opening brings no screens. sources, playRow, attach and nearEndOf test for that,
// and checkSignIn passes it on as it is.
AppleMusicClients* clientsOf(const StreamingListOpening& opening) {
    AppleMusicScreens* screens = screensOf(opening);
    return screens ? screens->clients() : nullptr;
}

// Songs counts as library too: both need the user token, use the library's words for a missing
// login and page on near the end.
bool library(Kind kind) { return kind == Kind::Library || kind == Kind::Songs; }

// attach asks this before it starts a read. fetchItems sends a ranking key it has no branch for to
// the new releases, so without this test an unknown tab would have its own items replaced by
// those. "ranking_hot_albums" reaches the new releases by that same last line.
bool requestsRanking(const QString& sectionKey) {
    const QString key = sectionKey.trimmed();
    return key == u"ranking_city" || key == u"ranking_artists" || key == u"ranking_weekly" ||
           key == u"ranking_hot_playlists" || key == u"ranking_hot_albums";
}

AppleMusicCollectionGiven givenOf(const StreamingListOpening& opening) {
    return opening.values<AppleMusicCollectionGiven>();
}

StreamingRow rowOf(const AppleMusicItem& item) {
    const QString subtitle = item.subtitle.trimmed();
    // A substring test, so "songs" and "library-songs" both count. openCard uses the same test,
    // and the two must agree: the row's id is the player's song exactly when a click plays it.
    const bool song = item.type.toLower().contains(u"song");
    AppleMusicRowRecord record;
    record.item = item;
    // A song card is known by the song the player plays; another card by its entry.
    return {.id = song ? item.resolvedSongId() : item.dedupKey(),
            .title = item.title,
            .subtitle = subtitle.isEmpty() ? AppleMusicCardRules::badgeText(item) : subtitle,
            .cover = AppleMusicCardRules::artworkSource(item.artworkUrl),
            .record = QVariant::fromValue(record)};
}

StreamingRow rowOf(const AppleMusicTrackItem& track) {
    AppleMusicRowRecord record;
    record.letter = trackLetter(track.title);
    record.duration = track.durationText;
    // A track is marked only when its playability is known. With playabilityKnown false it stays
    // playable whatever the other two flags say; once it is known, either flag being false marks
    // it.
    record.unplayable = track.playabilityKnown && (!track.isPlayable || !track.hasPlayParameters);
    record.track = track;
    // The queue form is made with the row, so the record holds both it and the track it came from.
    record.queued = AppleMusicDeviceHandOver::queueTrackOf(track);
    return {.id = track.resolvedSongId(),
            .title = track.title,
            .subtitle = trackSubtitle(track),
            .cover = AppleMusicCardRules::artworkSource(track.artworkUrl),
            .record = QVariant::fromValue(record)};
}

// What one page's reads share: its inputs, its readers and the keys shown so far. Shared with
// the reads in flight, so a page closed while it loads goes first.
struct Reading {
    Kind kind = Kind::Home;
    QString sectionKey, title, genreId, collectionType;
    // Weak pointers, because a read can outlast both objects. They turn null when the object is
    // destroyed, and fetchPage tests them again after its waits.
    QPointer<AppleMusicScreens> screens;
    QPointer<StreamingListController> page;
    // These three stay null when the opening had no clients; fetchPage tests browse for all of
    // them, since sources sets them together.
    std::shared_ptr<AppleMusicBrowse> browse;
    std::shared_ptr<AppleMusicRankings> rankings;
    std::shared_ptr<AppleMusicLibrary> library;
    QSet<QString> seen;  // this list's keys so far: a repeat on a later page is left out
    // Raised by each read of index 0. A read remembers the number it began with and compares it
    // when its answer arrives.
    quint64 generation = 0;
};

// Picks the request by kind and key and awaits it. The shared pointer is taken by value, so the
// coroutine's own copy keeps the Reading alive while a request is out, even after the page has
// gone.
QCoro::Task<Items> fetchItems(std::shared_ptr<Reading> r, int offset) {
    if (r->kind == Kind::Home) {
        const QString key = r->sectionKey.trimmed();
        if (key == u"home_personalized") {
            // One page only: a later offset asks nothing.
            if (offset > 0) co_return noItems();
            co_return co_await r->browse->getHomePersonalizedRecommendations(kPageSize);
        }
        if (key == u"home_recommend_topic") co_return co_await r->browse->getHomeTopicRecommendations(kPageSize, offset);
        if (key == u"home_hot_artist") co_return co_await r->browse->getHomeHotArtists(kPageSize, offset);
        if (key == u"home_hot_song") co_return co_await r->browse->getHomeHotSongs(kPageSize, QStringLiteral("cn"), offset);
        if (key == u"home_new_publish") co_return co_await r->browse->getHomeNewReleases(kPageSize, offset);
        // Tried after the fixed keys. A key that is neither fixed nor a style key has nothing to
        // ask and gives an empty list.
        const QString genre = extractStyleGenreId(key);
        if (!genre.isEmpty()) co_return co_await r->browse->getGenreSectionContent(genre, r->title, kPageSize, offset);
        co_return noItems();
    }
    // One request of up to 80 items. The offset is not passed on, which fits itemsPage reporting
    // no further page for a genre.
    if (r->kind == Kind::Genre) co_return co_await r->browse->getGenreSectionContent(r->genreId, r->title, kGenreLimit);
    if (r->kind == Kind::Ranking) {
        // The ranking requests take no offset either: whatever index is asked, they would read the
        // first 25 again, so a ranking must stay one page.
        const QString key = r->sectionKey.trimmed();
        if (key == u"ranking_city") co_return co_await r->rankings->getRankingCityCharts(kPageSize);
        if (key == u"ranking_artists") co_return co_await r->browse->getHomeHotArtists(kPageSize);
        if (key == u"ranking_weekly") co_return co_await r->rankings->getRankingWeekly(kPageSize);
        if (key == u"ranking_hot_playlists") co_return co_await r->browse->getHomeTopicRecommendations(kPageSize);
        co_return co_await r->browse->getHomeNewReleases(kPageSize);
    }
    // Strict reads: a cut connection is a failure to show with Retry, not an empty library.
    if (r->collectionType == u"recentAdded") co_return co_await r->library->getLibraryRecentlyAdded(offset);
    if (r->collectionType == u"playlists") co_return co_await r->library->libraryItems(u"playlists"_qs, kPageSize, offset);
    if (r->collectionType == u"albums") co_return co_await r->library->libraryItems(u"albums"_qs, kPageSize, offset);
    // Reached by each collectionType not named above, the blank one included: the artists are the
    // default collection.
    co_return co_await r->library->libraryArtistsWithArtwork(kPageSize, offset);
}

// Turns one answer into rows and decides whether the list goes on. It writes to the shared seen
// set, so it must run only for answers of the current generation; fetchPage checks that just
// before the call.
StreamingPage itemsPage(Reading& r, int index, const QList<AppleMusicItem>& page) {
    // A reload shows the same items again. Without this, their keys would still be in seen and the
    // reloaded list would come out empty.
    if (index == 0) r.seen.clear();
    StreamingPage out;
    if (r.kind == Kind::Home) {
        for (const AppleMusicItem& item : page) {
            // Home goes by dedupKey and not by freshById, so an item with a blank id can still be
            // shown; freshById would drop it.
            const QString key = item.dedupKey();
            if (r.seen.contains(key)) continue;
            r.seen.insert(key);
            out.rows.append(rowOf(item));
        }
        // Counts what was fetched, not what was kept: 25 items with 3 repeats give 22 rows and the
        // list still goes on, while 24 items end it.
        out.hasMore = page.size() >= kPageSize;
    } else if (r.kind == Kind::Library) {
        for (const AppleMusicItem& item : freshById(page, r.seen)) out.rows.append(rowOf(item));
        // Counts the rows left after repeats and blank ids are dropped. A full page of ids already
        // shown therefore gives 0 rows and ends the list, where home would go on.
        out.hasMore = out.rows.size() >= kPageSize;
    } else {
        // A genre or a ranking is shown as it came, repeats included, and ends after this page.
        for (const AppleMusicItem& item : page) out.rows.append(rowOf(item));
        out.hasMore = false;
    }
    return out;
}

// The songs follow the library's rule: repeats and blank ids are left out, and the list goes on
// only after a page of 25 new songs.
StreamingPage songsPage(Reading& r, int index, const QList<AppleMusicTrackItem>& page) {
    if (index == 0) r.seen.clear();
    StreamingPage out;
    for (const AppleMusicTrackItem& track : freshById(page, r.seen)) out.rows.append(rowOf(track));
    out.hasMore = out.rows.size() >= kPageSize;
    return out;
}

QString kindName(Kind kind) {
    switch (kind) {
    case Kind::Home: return QStringLiteral("home");
    case Kind::Genre: return QStringLiteral("genre");
    case Kind::Ranking: return QStringLiteral("ranking");
    case Kind::Library: return QStringLiteral("library");
    case Kind::Songs: return QStringLiteral("songs");
    }
    // Reached only by a value outside the enum, as the switch has a case for each kind.
    return {};
}

// Reads one page: checks the connection, asks the login for a library's first page, sends the
// request, then checks that the page still exists and that the list is still the current one
// before any shared state is changed.
QCoro::Task<Outcome<StreamingPage>> fetchPage(std::shared_ptr<Reading> r, int index) {
    AppleMusicClients* clients = r->screens ? r->screens->clients() : nullptr;
    if (!clients || !r->browse) co_return Failure{OutcomeKind::NotConnected, {}, 0};
    // A reload starts a new list: a later page of the older one changes nothing here.
    const quint64 generation = index == 0 ? ++r->generation : r->generation;
    if (index == 0 && library(r->kind)) {
        // The library's first page asks the player's login first: the user's token comes with it.
        (void)co_await clients->deviceControl.login();
        // The page or the screens may have been destroyed during the login. The raw clients
        // pointer came from the screens, so it must not be used before this test.
        if (!r->page || !r->screens) co_return Failure{OutcomeKind::Cancelled, {}, 0};
        // The login's own answer is dropped; what counts is whether a user token is there
        // afterwards. Later pages skip this step, and nearEndOf asks for the token before it lets
        // them start.
        if (!clients->tokens.hasMusicUserToken()) {
            log(QStringLiteral("collection %1 failed: no user token").arg(kindName(r->kind)));
            co_return AppleMusicApiClient::noUserToken();
        }
    }
    // Index 0 reads from 0, index 1 from 25, index 2 from 50. It counts positions in the service's
    // list, not rows shown, so dropped repeats do not shift it.
    const int offset = index * kPageSize;
    // Captures by reference, which holds because it is called only inside this coroutine, whose
    // frame keeps the locals alive across the waits.
    const auto failed = [&](const Failure& failure) -> Outcome<StreamingPage> {
        log(QStringLiteral("collection %1 page %2 failed: %3")
                .arg(kindName(r->kind)).arg(index).arg(AppleMusicApiClient::describe(failure)));
        // A failed later page of a home list is also told in a message of its own. A first page's
        // failure is not told here; it is just returned, as are the other kinds' failures.
        if (index > 0 && r->kind == Kind::Home && r->page) {
            const QString words = StreamingFailureText::message(failure, r->page->localeName());
            r->page->tell(QStringLiteral("加载更多失败: ") + words);
        }
        return failure;
    };
    if (r->kind == Kind::Songs) {
        const auto page = co_await r->library->librarySongs(kPageSize, offset);
        // Tested before the answer itself: with the page gone there is nobody to show rows or a
        // failure to.
        if (!r->page) co_return Failure{OutcomeKind::Cancelled, {}, 0};
        if (!page) co_return failed(page.failure());
        // Say page 2 was asked in generation 1 and a reload has raised the number to 2. The late
        // answer is dropped as an empty page before songsPage can put its ids into seen, which
        // would hide those songs from the new list.
        if (generation != r->generation) co_return StreamingPage{};
        co_return songsPage(*r, index, *page);
    }
    // The same checks in the same order as for the songs: page gone, read failed, list replaced,
    // and only then the rows.
    const Items page = co_await fetchItems(r, offset);
    if (!r->page) co_return Failure{OutcomeKind::Cancelled, {}, 0};
    if (!page) co_return failed(page.failure());
    if (generation != r->generation) co_return StreamingPage{};
    co_return itemsPage(*r, index, *page);
}

// Makes the page's one source. The Reading is filled here once from what the opener handed over,
// and the source's callback holds it, so the pages of this list share its seen keys and
// generation.
std::vector<std::unique_ptr<StreamingPageSource>> sources(Kind kind, const StreamingListOpening& opening) {
    auto r = std::make_shared<Reading>();
    r->kind = kind;
    const AppleMusicCollectionGiven given = givenOf(opening);
    r->sectionKey = given.sectionKey;
    r->title = given.title;
    r->genreId = given.genreId;
    r->collectionType = given.collectionType;
    r->screens = screensOf(opening);
    r->page = opening.owner;
    // Without clients the readers stay null and the page is still built; its first read then
    // answers NotConnected, which the list can show.
    if (AppleMusicClients* clients = clientsOf(opening)) {
        r->browse = std::make_shared<AppleMusicBrowse>(clients->client);
        r->rankings = std::make_shared<AppleMusicRankings>(clients->client);
        r->library = std::make_shared<AppleMusicLibrary>(clients->client);
    }
    std::vector<std::unique_ptr<StreamingPageSource>> pages;
    // Each call passes a copy of the shared pointer to fetchPage, so a read in flight does not
    // depend on this callback staying alive.
    pages.push_back(std::make_unique<AppleMusicPageSource>([r](int index) { return fetchPage(r, index); }));
    return pages;
}

QCoro::Task<Outcome<>> checkSignIn(StreamingListOpening opening) { return AppleMusicListRoad::checkSignIn(clientsOf(opening)); }

// A card's or a row's one song, handed to the player alone.
QCoro::Task<Outcome<>> playRow(StreamingListOpening opening, StreamingRow row, int) {
    AppleMusicClients* clients = clientsOf(opening);
    const std::optional<AppleMusicRowRecord> record = AppleMusicRowRecord::of(row);
    // A missing connection and a row without a record give the same answer. A record with neither
    // a track nor an item has nothing to play and counts as cancelled.
    if (!clients || !record) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    if (!record->track && !record->item) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    // A track wins over an item. The library's songs carry a track and the cards carry an item, so
    // one method serves both kinds of row.
    const auto reply = record->track ? co_await clients->deviceControl.playSingleFromTrack(*record->track, {})
                                     : co_await clients->deviceControl.playSingleFromItem(*record->item);
    co_return AppleMusicListRoad::playAnswer(reply, QStringLiteral("播放失败，请稍后重试"));
}

// A song card plays; an album, a playlist or an artist opens its page.
void openCard(StreamingListController& page, const StreamingRow& row, int index) {
    const std::optional<AppleMusicRowRecord> record = AppleMusicRowRecord::of(row);
    // A row that carries a track and no item has no page to open, so nothing happens.
    if (!record || !record->item) return;
    // Goes through the list's own play and not straight to playRow.
    if (record->item->type.toLower().contains(u"song")) return page.list()->play(index);
    const QString route = AppleMusicSectionController::routeOfItem(*record->item);
    // An item without a route is left alone: the click does nothing.
    if (!route.isEmpty()) page.openPage(route, AppleMusicSectionController::routeProperties(*record->item));
}

// The page's song sheet (with its snack) over the page's own song entries, and the row sheet
// the kit opens on it; the entries stay as long as the row sheet.
struct PageSheet {
    explicit PageSheet(AppleMusicSongSheets& sheet) : rows(sheet) {}
    // Declared before rows on purpose: members are destroyed in reverse order, so the row sheet
    // goes before the entries it is used with.
    std::unique_ptr<AppleMusicPageSongActions> actions;
    AppleMusicRowSheet rows;
};

// Sets up what stands beside the list: the song sheet, the marks, the messages and, for a ranking,
// the rows it starts with. It returns the sheet and the song actions, which together keep the
// PageSheet alive.
StreamingListAside attach(Kind kind, StreamingListPage& list, const StreamingListOpening& opening) {
    AppleMusicScreens* screens = screensOf(opening);
    // The opening's owner is the parent and deletes the sheet; PageSheet only refers to it.
    auto* sheet = new AppleMusicSongActionsController(opening.owner);
    QObject::connect(&list, &StreamingListPage::said, opening.owner, &StreamingListController::tell);
    AppleMusicListRoad::useMarks(list, screens, &list);
    // The route callback below may be called after the page is destroyed, so it holds a weak
    // pointer and tests it instead of capturing the owner itself.
    QPointer<StreamingListController> page = opening.owner;
    auto own = std::make_shared<PageSheet>(*sheet);
    // Without clients the entries stay null, and the row sheet is still handed back.
    if (AppleMusicClients* clients = clientsOf(opening))
        own->actions = AppleMusicPageSongActions::attachedTo(*sheet, *clients, [page](const QString& route, const QVariantMap& properties) {
            if (page) page->openPage(route, properties);
        });
    // A full load that fails empties the list for its failure; the ranking keeps what it shows.
    list.rows()->setEmptiesOnFailedReload(kind != Kind::Ranking);
    if (kind == Kind::Ranking) {
        // The tab's items at once; the ranking's own request replaces them, and one that fails keeps them.
        QList<StreamingRow> held;
        const AppleMusicCollectionGiven given = givenOf(opening);
        for (const QVariant& v : given.items) held.append(rowOf(itemFromMap(v.toMap())));
        // A tab with a request of its own shows the held rows while it reads. For another key the
        // held rows are final and no read is started here.
        if (requestsRanking(given.sectionKey)) list.rows()->reloadShowing(held);
        else list.rows()->setRows(held);
    }
    // The returned pointer points at rows but shares ownership of the whole PageSheet, so the
    // entries live as long as the kit holds the song actions.
    return {sheet, std::shared_ptr<StreamingSongActions>(own, &own->rows)};
}

// A home or genre page with a blank title gets a general one, and the songs page has a fixed name.
// A ranking or a library collection shows the handed title as it is, even when it is empty.
QString titleOf(Kind kind, const StreamingListController& page) {
    const QString title = page.opening() ? givenOf(*page.opening()).title : QString();
    if (kind == Kind::Home) return title.trimmed().isEmpty() ? QStringLiteral("二级页面") : title;
    if (kind == Kind::Genre) return title.trimmed().isEmpty() ? QStringLiteral("音乐类型") : title;
    if (kind == Kind::Songs) return QStringLiteral("歌曲");
    return title;
}

QString errorOf(Kind kind, const StreamingListController& page) {
    // Both library and songs replace the message for NotSignedIn, the failure kind of a missing
    // login; every other failure keeps the state's message.
    const StreamingLoadState* state = page.list()->state();
    // The library's own words for a player that handed no user token over.
    const QString words = library(kind) && state->failure().kind == OutcomeKind::NotSignedIn
                              ? QStringLiteral("缺少 Music-User-Token，请先完成设备登录")
                              : state->message();
    return (kind == Kind::Ranking ? QStringLiteral("内容加载失败: ") : QStringLiteral("加载失败: ")) + words;
}

bool nearEndOf(Kind kind, const StreamingListController& page, double remaining) {
    // A negative distance counts as 0, which is the end itself. With 200 pixels left a library
    // list may read on (limit 220) and a home list may not yet (limit 180).
    if (qMax(0.0, remaining) > (kind == Kind::Home ? kHomeNearEnd : kLibraryNearEnd)) return false;
    if (kind == Kind::Home) return true;
    // The library pages go on only with the tokens of their first load.
    AppleMusicClients* clients = page.opening() ? clientsOf(*page.opening()) : nullptr;
    // fetchPage looks for the token at index 0 only, so this test keeps later pages from being
    // asked once the token is gone.
    return clients && clients->tokens.hasMusicUserToken();
}

QString routeName(Kind kind) {
    switch (kind) {
    case Kind::Home: return QStringLiteral("AppleMusicHomeCollectionPage");
    case Kind::Genre: return QStringLiteral("AppleMusicGenreCollectionPage");
    case Kind::Ranking: return QStringLiteral("AppleMusicRankingCollectionPage");
    case Kind::Library: return QStringLiteral("AppleMusicLibraryCollectionPage");
    case Kind::Songs: return QStringLiteral("AppleMusicLibrarySongsPage");
    }
    return {};
}
}  // namespace

// The only place where the callbacks are tied to a kind. They capture it by value because the
// route outlives this call.
StreamingListRoute route(Kind kind) {
    StreamingListRoute r{
        .name = routeName(kind),
        .servicesType = &AppleMusicScreens::staticMetaObject,
        .givenType = &AppleMusicCollectionGiven::staticMetaObject,
        .emptyKey = kind == Kind::Songs ? QStringLiteral("暂无歌曲") : QStringLiteral("暂无内容"),
        .rowStyle = kind == Kind::Songs ? StreamingRowStyle::Song : StreamingRowStyle::Card,
        .sources = [kind](const StreamingListOpening& opening) { return sources(kind, opening); },
        .signIn = checkSignIn,
        .playRow = playRow,
        .attach = [kind](StreamingListPage& list, const StreamingListOpening& opening) { return attach(kind, list, opening); },
        .title = [kind](const StreamingListController& page) { return titleOf(kind, page); },
        .errorText = [kind](const StreamingListController& page) { return errorOf(kind, page); },
    };
    // A songs page gets no openRow, since its rows carry tracks and openCard works on items.
    if (kind != Kind::Songs) r.openRow = openCard;
    // Home and the library page on as the list nears its end; a genre and a ranking are one page.
    if (kind == Kind::Home || library(kind))
        r.nearEnd = [kind](const StreamingListController& page, double remaining) { return nearEndOf(kind, page, remaining); };
    return r;
}

// Cuts the prefix, then a trailing number if there is one. "home_style_21_3" leaves "21_3"; its
// last underscore is at 2 and the tail "3" is all digits, so the first two characters are the
// result.
QString extractStyleGenreId(const QString& key) {
    const QLatin1String prefix("home_style_");
    if (!key.startsWith(prefix)) return {};
    const QString rest = key.mid(prefix.size()).trimmed();
    if (rest.isEmpty()) return {};
    const qsizetype i = rest.lastIndexOf(u'_');
    // No underscore (-1) or one in front (0) means there is no genre to cut a number from: "21" is
    // given back whole.
    if (i <= 0) return rest;
    const QString tail = rest.mid(i + 1);
    // The tail must be non-empty and made only of the digits 0 to 9. "pop_rock" has the tail
    // "rock" and stays whole, so an id with its own underscore is not cut.
    bool digits = !tail.isEmpty();
    for (const QChar c : tail) digits = digits && c >= u'0' && c <= u'9';
    return digits ? rest.left(i) : rest;
}

// Keeps the order of the input. Of two items with the same key the earlier one stays, even if the
// later one holds more details.
QList<AppleMusicItem> dedupeItems(const QList<AppleMusicItem>& items) {
    QList<AppleMusicItem> out;
    QSet<QString> seen;
    for (const AppleMusicItem& item : items) {
        const QString key = item.dedupKey();
        if (seen.contains(key)) continue;
        seen.insert(key);
        out.append(item);
    }
    return out;
}

// Reads the item maps handed to a ranking page. A missing key gives an empty text or false, except
// for the two cases below.
AppleMusicItem itemFromMap(const QVariantMap& m) {
    AppleMusicItem item;
    item.id = m.value("id").toString();
    // A map without a type keeps the type a new item starts with instead of blanking it.
    item.type = m.value("type", item.type).toString();
    item.title = m.value("title").toString();
    item.subtitle = m.value("subtitle").toString();
    item.artworkUrl = m.value("artworkUrl").toString();
    item.url = m.value("url").toString();
    item.typeLabel = m.value("typeLabel").toString();
    item.releaseDate = m.value("releaseDate").toString();
    item.playableSongId = m.value("playableSongId").toString();
    item.sourceStorefront = m.value("sourceStorefront").toString();
    item.playabilityKnown = m.value("playabilityKnown").toBool();
    item.hasPlayParameters = m.value("hasPlayParameters").toBool();
    // A missing value counts as playable, so a map that says nothing about playability does not
    // mark its item as unplayable.
    item.isPlayable = m.value("isPlayable", true).toBool();
    return item;
}

// The artist falls back to the track's subtitle when it is blank. With the album "Blue" and no
// artist, a subtitle "Ann" gives "Blue · Ann"; if both are blank too, the album stands alone.
QString trackSubtitle(const AppleMusicTrackItem& track) {
    const QString artist = track.artistName.trimmed().isEmpty() ? track.subtitle.trimmed() : track.artistName.trimmed();
    const QString album = track.albumName.trimmed();
    if (!album.isEmpty() && !artist.isEmpty()) return album + QStringLiteral(" · ") + artist;
    return artist.isEmpty() ? album : artist;
}

// The sign shown in place of a cover. The title is trimmed first, so " Hello" gives "H" and not a
// space; a blank title gives the note.
QString trackLetter(const QString& title) {
    const QString t = title.trimmed();
    return t.isEmpty() ? QStringLiteral("♪") : t.left(1);
}
}  // namespace AppleMusicCollectionList
#include "moc_apple_music_collection_list.cpp"
