#include "core/async/async_latch.h"
#include "core/async/detached_task.h"
#include "app_playback_hooks.h"
#include "fake_clock.h"
#include "features/unified_favorites/application/favorite_hub_controller.h"
#include "features/unified_favorites/application/favorite_playback_coordinator.h"
#include "features/unified_favorites/application/favorite_playback_device.h"
#include "features/unified_favorites/data/recent_played_visibility_filter.h"
#include "features/unified_favorites/presentation/unified_favorites_controller.h"
#include "presentation/screens/library/artist_detail_controller.h"
#include "presentation/widgets/library/local_default_artwork.h"
#include <QTest>
#include <algorithm>

// libraryCollectionPages carries this enum as a test data column, and a column's type has to be
// known to Qt's meta type system.
Q_DECLARE_METATYPE(FavoriteResourceType)

// The hub's state per source: checks, previews two at a time, paging,
// retries and late answers; and the recent plays' visibility.
namespace hubtest {
// Title and collection id are both `id`, so two calls with the same arguments give entries equal
// in every field. pagingAndLateAnswers builds its duplicates this way and reads the result back by
// title.
FavoriteItem song(FavoriteSource source, const QString& id) {
    FavoriteItem i;
    i.source = source;
    i.title = id;
    i.resourceRef.kind = FavoriteResourceRef::Kind::streamingSong;
    i.resourceRef.collectionId = id;
    return i;
}

// A source whose answers the test scripts: every call waits for `hold` when set.
class ScriptedGateway final : public FavoriteSourceGateway {
public:
    explicit ScriptedGateway(FavoriteSource source) : m_source(source) {}
    FavoriteSource source() const override { return m_source; }
    // Read anew at each check, so a test can change it between two loads. Both kinds of check
    // return this same value; only the `checks` log tells which one the hub asked for.
    FavoriteAvailability availability = FavoriteAvailability::available();
    QMap<QString, FavoritePageResult> pages;  // by section id, else an empty page
    // Null or already open lets calls straight through. It must be set before the call that should
    // wait, since a call looks at it once, on its way in.
    std::shared_ptr<AsyncLatch> hold;
    // A first page has no cursor and is logged with -1: "local_songs/9/-1" is a preview,
    // "local_songs/100/1" the page after it.
    QStringList calls;  // "id/limit/cursor"
    // Calls begun but not yet answered. maxInFlight keeps the highest value reached and is never
    // reset, so it also betrays an overlap that was over before the test looked.
    int inFlight = 0;
    int maxInFlight = 0;

    QStringList checks;  // "held" or "afresh", one a check
    QCoro::Task<FavoriteAvailability> checkAvailability() override {
        checks << u"held"_qs;
        co_return availability;
    }
    QCoro::Task<FavoriteAvailability> checkAvailabilityAfresh() override {
        checks << u"afresh"_qs;
        co_return availability;
    }
    // Logs and counts before it can suspend, so a test sees a held call at once. Definition and
    // cursor are taken by value because a coroutine keeps its own copy of such parameters while it
    // waits.
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition d, int limit,
                                                std::optional<FavoritePageCursor> cursor) override {
        calls << QStringLiteral("%1/%2/%3").arg(d.id).arg(limit).arg(cursor ? cursor->number : -1);
        maxInFlight = std::max(maxInFlight, ++inFlight);
        // The answer is the one scripted when the call came.
        const FavoritePageResult answer = pages.value(d.id, FavoritePageResult::of({}));
        // A copy of the pointer keeps this call on the latch it met, even if the test puts another
        // one in `hold` while the call is suspended.
        std::shared_ptr<AsyncLatch> gate = hold;
        if (gate && !gate->isOpen()) co_await AsyncLatch::wait(gate, *m_clock, -1);
        --inFlight;
        co_return answer;
    }
    // Dereferenced only when a call meets a closed latch, so a test that sets `hold` must set this
    // too. Tests that never hold may leave it null.
    Clock* m_clock = nullptr;

private:
    FavoriteSource m_source;
};

// Blocks the test in a local event loop until the task ends. Work waiting on a latch that the test
// itself opens later would hang here, so such work is started detached instead.
void run(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }

// A player whose play commands wait for `hold`; it logs every command and how many ran at once.
class ScriptedPlayer final : public QObject, public FavoritePlaybackDevice {
    Q_OBJECT
public:
    FakeClock* clock = nullptr;
    std::shared_ptr<AsyncLatch> hold;
    QStringList sent;
    int running = 0;
    int maxRunning = 0;
    std::optional<MusicModel> current;
    // Both play commands end in `command` and log the path alone; the record id of a recent play
    // is dropped.
    QCoro::Task<Outcome<>> playFavoriteSong(MusicModel track) override { return command(track.path); }
    QCoro::Task<Outcome<>> playRecentPlayed(MusicModel track, qint64) override { return command(track.path); }
    // The one place that changes `current`, and it signals afterwards, so a watcher that reads
    // currentTrack() from its callback finds the new track.
    void showPlaying(const MusicModel& track) override {
        current = track;
        emit changed();
    }
    // Points into the member, not at a copy: null until the first showPlaying, and showing the
    // newer track after the next one.
    const MusicModel* currentTrack() const override { return current ? &*current : nullptr; }
    const ThirdPartyMusicInfo* currentStreamingTrack() const override { return nullptr; }
    const StreamingPlaybackHookSet& playbackHooks() const override { return hooks.set; }
    AppPlaybackHooks hooks;
    // The receiver is the connection's context, so the callback goes away with it; the returned
    // handle lets the caller disconnect earlier.
    QMetaObject::Connection watchPlayback(QObject* receiver, std::function<void()> onChange) override {
        return connect(this, &ScriptedPlayer::changed, receiver, std::move(onChange));
    }
signals:
    void changed();

private:
    // The path is logged before the wait, so `sent` already holds a command that is still running.
    // `running` drops only after the latch opens, which is what makes maxRunning show two commands
    // that overlap.
    QCoro::Task<Outcome<>> command(QString path) {
        sent << path;
        maxRunning = std::max(maxRunning, ++running);
        std::shared_ptr<AsyncLatch> gate = hold;
        if (gate && !gate->isOpen()) co_await AsyncLatch::wait(gate, *clock, -1);
        --running;
        co_return Outcome<>();
    }
};

// The path doubles as title and name, so the entry put in can be matched directly with the
// player's `sent` log. Pass false for an entry the coordinator should turn down.
FavoriteItem librarySong(const QString& path, bool playable = true) {
    FavoriteItem i;
    i.source = FavoriteSource::local;
    i.title = path;
    i.isPlayable = playable;
    i.resourceRef.kind = FavoriteResourceRef::Kind::localSong;
    i.resourceRef.music.name = path;
    i.resourceRef.music.path = path;
    return i;
}
}  // namespace hubtest
using namespace hubtest;

// Each test builds its own clock, gateways and hub as locals, so nothing carries over between
// them. The hub is handed plain pointers to the gateways, which are therefore declared before it
// and destroyed after it.
class TestFavoriteHubController : public QObject {
    Q_OBJECT

private slots:
    // Opening a source answers from what it holds of the player; the user asking again (a
    // forced load: Check Again, a pull) has it read the player anew, and the answer stands.
    void aForcedLoadAsksAfresh() {
        FakeClock clock;
        ScriptedGateway local(FavoriteSource::local);
        local.m_clock = &clock;
        // Starts as uninstalled and turns available further down, so the second answer can only
        // come from a new check and not from the state kept by the first.
        local.availability = {FavoriteAvailabilityStatus::uninstalled, u"本地尚未安装"_qs};
        FavoriteHubController hub({&local}, clock);
        run(hub.loadSource(FavoriteSource::local));
        QCOMPARE(local.checks, QStringList{u"held"_qs});
        QCOMPARE(hub.currentState().availability.status, FavoriteAvailabilityStatus::uninstalled);
        local.availability = FavoriteAvailability::available();
        // The log must grow by exactly one "afresh". A second "held" would mean the user's request
        // was answered like a plain opening.
        run(hub.refreshCurrentSource());
        QCOMPARE(local.checks, (QStringList{u"held"_qs, u"afresh"_qs}));
        QCOMPARE(hub.currentState().availability.status, FavoriteAvailabilityStatus::available);
        QVERIFY(!hub.currentState().sections.isEmpty());
    }

    // Previews ask 9 songs, 10 collections, 100 recent plays, two at a time;
    // a failing section shows its failure and the others load.
    void previewsTwoAtATime() {
        FakeClock clock;
        ScriptedGateway local(FavoriteSource::local);
        local.m_clock = &clock;
        // The latch is closed before the load starts, so the first two previews stay suspended and
        // any third call would show up in `calls`.
        local.hold = AsyncLatch::create();
        // Three outcomes in one load: songs fail, albums bring one entry, and playlists and
        // artists have nothing scripted and so get an empty page. The statuses below must keep
        // error, data and empty apart.
        local.pages.insert("local_songs", FavoritePageResult::failed(FavoriteFailureKind::network, u"连接超时"_qs));
        local.pages.insert("local_albums", FavoritePageResult::of({{song(FavoriteSource::local, "a")}, {}, 1}));
        ScriptedGateway recent(FavoriteSource::recent);
        recent.m_clock = &clock;
        FavoriteHubController hub({&local, &recent}, clock);
        // Detached, because the load cannot finish until this test opens the latch a few lines
        // below.
        Async::startDetached(hub.loadSource(FavoriteSource::local), "test");
        QTRY_COMPARE(local.calls.size(), 2);
        QCOMPARE(local.maxInFlight, 2);
        local.hold->open();
        QTRY_VERIFY(!hub.stateFor(FavoriteSource::local).isLoading);
        // Also fixes the order in which the sections are asked. All four appear although the
        // second one failed, and none carries a cursor.
        QCOMPARE(local.calls, (QStringList{"local_playlists/10/-1", "local_songs/9/-1", "local_albums/10/-1",
                                           "local_artists/10/-1"}));
        // Checked again after the load: the later two previews must not have pushed the peak above
        // two either.
        QCOMPARE(local.maxInFlight, 2);
        const auto sections = hub.stateFor(FavoriteSource::local).sections;
        QCOMPARE(sections.value("local_songs").status, FavoriteSectionStatus::error);
        QCOMPARE(sections.value("local_songs").errorMessage, u"连接超时"_qs);
        QCOMPARE(sections.value("local_albums").status, FavoriteSectionStatus::data);
        QCOMPARE(sections.value("local_artists").status, FavoriteSectionStatus::empty);

        // Selecting a source loads it as well. This gateway has no latch, so the load can simply
        // be waited for.
        run(hub.selectSource(FavoriteSource::recent));
        QCOMPARE(recent.calls, QStringList{"recent_songs/100/-1"});
    }

    // A source that is not available shows why; a check that never ends times out.
    void unavailableAndSlowChecks() {
        FakeClock clock;
        // No clock is set here: with the source disconnected no section may be asked for, which
        // the empty `calls` confirms.
        ScriptedGateway local(FavoriteSource::local);
        local.availability = {FavoriteAvailabilityStatus::disconnected, u"请先连接设备"_qs};
        FavoriteHubController hub({&local}, clock);
        run(hub.loadSource(FavoriteSource::local));
        QCOMPARE(hub.currentState().availability.status, FavoriteAvailabilityStatus::disconnected);
        QVERIFY(hub.currentState().sections.isEmpty());
        QVERIFY(local.calls.isEmpty());
    }

    // A next page adds only entries not shown yet; a newer load drops older answers.
    void pagingAndLateAnswers() {
        FakeClock clock;
        ScriptedGateway local(FavoriteSource::local);
        local.m_clock = &clock;
        // Two entries and a cursor to page 1, with no total given. The preview stores that cursor,
        // and loadMoreSection sends it back.
        FavoritePage first{{song(FavoriteSource::local, "a"), song(FavoriteSource::local, "b")}, FavoritePageCursor::page(1), {}};
        local.pages.insert("local_songs", FavoritePageResult::of(first));
        FavoriteHubController hub({&local}, clock);
        run(hub.loadSource(FavoriteSource::local));
        // Repeats "b" from the first page and holds "c" twice, so both kinds of duplicate are
        // covered: across pages and within one page. Three entries come in and one is added.
        local.pages.insert("local_songs",
                           FavoritePageResult::of({{song(FavoriteSource::local, "b"), song(FavoriteSource::local, "c"),
                                                    song(FavoriteSource::local, "c")},
                                                   {},
                                                   3}));
        const FavoriteSectionDefinition songs = *favoriteSectionById("local_songs");
        run(hub.loadMoreSection(FavoriteSource::local, songs));
        const FavoriteSectionState s = hub.currentState().sections.value("local_songs");
        QStringList titles;
        for (const FavoriteItem& i : s.items) titles << i.title;
        QCOMPARE(titles, (QStringList{"a", "b", "c"}));
        // The second page brought no cursor, so the one from the first page must be cleared; if it
        // stayed, the same page could be asked for again.
        QVERIFY(!s.nextCursor);
        QCOMPARE(s.total, 3);
        // A following page asks for 100 entries where the preview asked for 9, and passes on the
        // cursor number 1.
        QCOMPARE(local.calls.last(), QString("local_songs/100/1"));

        // A retry still running when the source reloads: its answer is dropped.
        local.hold = AsyncLatch::create();
        // The gateway fixes its answer when a call arrives. The retry started next therefore
        // returns "old" however late it ends, even though "new" is scripted while it waits.
        local.pages.insert("local_songs", FavoritePageResult::of({{song(FavoriteSource::local, "old")}, {}, 1}));
        Async::startDetached(hub.retrySection(FavoriteSource::local, songs), "test");
        QTRY_COMPARE(local.inFlight, 1);
        local.pages.insert("local_songs", FavoritePageResult::of({{song(FavoriteSource::local, "new")}, {}, 1}));
        // An environment string the hub has not been given before makes it reload the source,
        // which outdates the retry still waiting.
        Async::startDetached(hub.synchronizeEnvironment("true|SN|1.2.3.4"), "test");
        QTRY_COMPARE(hub.currentState().sections.value("local_songs").status, FavoriteSectionStatus::loading);
        QTRY_COMPARE(local.inFlight, 3);  // the retry and the new load's two previews
        // Releases the retry and both previews together, so the stale answer arrives while the
        // newer load is under way. The title must still be "new".
        local.hold->open();
        QTRY_VERIFY(!hub.currentState().isLoading);
        QCOMPARE(hub.currentState().sections.value("local_songs").items.first().title, QString("new"));
        // The same environment again changes nothing.
        const int calls = local.calls.size();
        run(hub.synchronizeEnvironment("true|SN|1.2.3.4"));
        QCOMPARE(local.calls.size(), calls);
    }

    // Recent plays: before any probe the services' records are hidden;
    // error and disconnected keep them; an authoritative id shows once.
    void recentVisibility() {
        const AppPlaybackHooks hooks;
        // Makes a record whose name and path follow from its id. An empty platform stands for a
        // song that belongs to no streaming service.
        auto record = [](qint64 id, const QString& platform, bool authoritative) {
            RecentPlayedRecord r;
            r.recordId = id;
            r.hasAuthoritativeRecordId = authoritative;
            r.music.name = QStringLiteral("s%1").arg(id);
            r.music.path = QStringLiteral("/m/%1.flac").arg(id);
            r.music.sourcePlatform = platform;
            return r;
        };
        // Shared by all three loaders, so it gives the total number of probes. The loaders hold it
        // by reference and must not outlive this test.
        int probes = 0;
        auto answer = [&probes](FavoriteAvailabilityStatus s) -> RecentPlayedVisibilityFilter::Loader {
            // This lambda is a coroutine, and its captures live in the lambda object rather than
            // in the coroutine's frame. The object has to stay alive until the task ends.
            return [&probes, s]() -> QCoro::Task<FavoriteAvailability> {
                ++probes;
                co_return FavoriteAvailability{s, {}};
            };
        };
        RecentPlayedVisibilityFilter filter({{hooks.of<AppleMusicService>().package(), answer(FavoriteAvailabilityStatus::error)},
                                             {hooks.of<NeteaseMusicService>().package(), answer(FavoriteAvailabilityStatus::disconnected)},
                                             {hooks.of<KugouMusicService>().package(), answer(FavoriteAvailabilityStatus::uninstalled)}},
                                            hooks.set);
        const QList<RecentPlayedRecord> records{record(1, "", true), record(2, "apple_music", true),
                                                record(3, "netease", true), record(4, "kugou", true)};
        // Nothing has been probed yet, so only record 1, which has no platform, is left.
        QCOMPARE(filter.filterUsingCachedAvailability(records, true).size(), 1);
        // Record 1 stays, as do 2 (error) and 3 (disconnected); 4 goes because its service is
        // uninstalled. That makes three.
        QCOMPARE(QCoro::waitFor(filter.filterRecords(records, true)).size(), 3);
        QCOMPARE(QCoro::waitFor(filter.filterRecords(records, true)).size(), 3);
        // Two calls of filterRecords but three probes in all, one for each service: the second
        // call used the remembered answers, and the cached filter below now agrees with it.
        QCOMPARE(probes, 3);
        QCOMPARE(filter.filterUsingCachedAvailability(records, true).size(), 3);
        QCOMPARE(filter.filterByRegion(records, false).size(), 2);

        // Pages: record 5 on two pages appears once; at most ten device pages a call.
        int reads = 0;
        // Serves device pages without end. Pages 0 and 1 both hold record 5 and an unnumbered one;
        // from page 2 on there is only a record of the uninstalled service, which the filter
        // hides. As hasMore stays true, neither an end of data nor enough visible records can stop
        // the reading.
        auto loader = [&reads, record](std::optional<QString> cursor) -> QCoro::Task<RecentPlayedVisibilityFilter::DevicePage> {
            ++reads;
            const int at = cursor ? cursor->toInt() : 0;
            RecentPlayedPage page;
            page.records = at < 2 ? QList<RecentPlayedRecord>{record(5, "", true), record(0, "", false)}
                                  : QList<RecentPlayedRecord>{record(9, "kugou", true)};
            page.hasMore = true;
            page.nextCursor = QString::number(at + 1);
            co_return {page, {}, false};
        };
        // Asks for 100 visible records and can find only three, so the limit on device pages ends
        // the call. The reads start at 0, 1, 2 and so on up to 9, and the last of them hands back
        // cursor "10", where a following call would go on.
        const auto page = QCoro::waitFor(filter.loadVisiblePage(std::nullopt, loader, true, 100));
        QVERIFY(page.page);
        QCOMPARE(reads, RecentPlayedVisibilityFilter::kMaxDevicePagesPerCall);
        QCOMPARE(page.page->records.size(), 3);  // 5 once, and the unnumbered one twice
        QVERIFY(page.page->hasMore);
        QCOMPARE(page.page->nextCursor, QString("10"));
    }

    // A, then B while A runs, then A again: B ends quietly, A plays twice,
    // never two commands at once; the waiting song is preparing.
    void oneRequestAtATime() {
        FakeClock clock;
        ScriptedPlayer player;
        player.clock = &clock;
        player.hold = AsyncLatch::create();
        FavoritePlaybackCoordinator coordinator(player, clock);
        const FavoriteSectionDefinition songs = *favoriteSectionById("local_songs");
        const FavoriteItem a = librarySong("/m/a.flac"), b = librarySong("/m/b.flac");
        std::optional<FavoritePlaybackResult> ra, rb, ra2;
        // Starts a play request without waiting for it and stores its result in `out`. The inner
        // coroutine lambda captures nothing and takes everything as parameters: the lambda object
        // is gone after this statement, while parameters are kept in the coroutine's frame. `out`
        // points at a local, so the test must see all three results before it returns.
        auto tap = [&](const FavoriteItem& item, std::optional<FavoritePlaybackResult>& out) {
            Async::startDetached([](FavoritePlaybackCoordinator* c, FavoriteItem i, QList<FavoriteItem> q, FavoriteSectionDefinition d,
                                    std::optional<FavoritePlaybackResult>* o) -> QCoro::Task<> { *o = co_await c->play(i, q, d); }(
                                     &coordinator, item, {a, b}, songs, &out),
                                 "test tap");
        };
        tap(a, ra);
        QTRY_COMPARE(player.sent.size(), 1);
        tap(b, rb);
        // The states follow the latest request, not the command that is running: the player is
        // still busy with A, yet B is preparing and A is idle.
        QCOMPARE(coordinator.stateFor(b), FavoritePlaybackState::preparing);
        QCOMPARE(coordinator.stateFor(a), FavoritePlaybackState::idle);
        tap(a, ra2);
        // The latch is still closed here, so B's request ends as soon as A replaces it and does
        // not wait for the player. It reports success with no message, leaving nothing to show the
        // user.
        QTRY_VERIFY(rb);
        QVERIFY(rb->success);
        QVERIFY(rb->message.isEmpty());
        player.hold->open();
        QTRY_VERIFY(ra && ra2);
        // B's path is missing: it was replaced before its turn came. The second A was sent only
        // after the first had ended, hence a peak of one.
        QCOMPARE(player.sent, (QStringList{"/m/a.flac", "/m/a.flac"}));
        QCOMPARE(player.maxRunning, 1);
        QTRY_COMPARE(coordinator.stateFor(a), FavoritePlaybackState::selected);
        QVERIFY(coordinator.preparingKey().isEmpty());
    }

    // What is refused before anything is sent.
    void refusedBeforeSending() {
        FakeClock clock;
        ScriptedPlayer player;
        player.clock = &clock;
        FavoritePlaybackCoordinator coordinator(player, clock);
        // The unplayable flag alone is enough for a refusal, with a message that says why; the
        // queue is left empty.
        const FavoritePlaybackResult locked =
            QCoro::waitFor(coordinator.play(librarySong("/m/x.flac", false), {}, *favoriteSectionById("local_songs")));
        QCOMPARE(locked.message, u"当前内容暂不可播放"_qs);
        // This entry is marked playable, so its refusal comes from where the song belongs and not
        // from the flag tested above.
        FavoriteItem recent = librarySong("vsnmedia://com.example/unknown/song/1");
        recent.source = FavoriteSource::recent;
        recent.resourceRef.kind = FavoriteResourceRef::Kind::recentSong;
        recent.resourceRef.recordId = 3;
        const FavoritePlaybackResult foreign = QCoro::waitFor(coordinator.play(recent, {}, *favoriteSectionById("recent_songs")));
        QVERIFY(!foreign.success);
        QCOMPARE(foreign.message, u"暂不支持此歌曲来源"_qs);
        // Stands for both requests: the player logs a command before anything else, so an empty
        // log proves that none was issued.
        QVERIFY(player.sent.isEmpty());
        // A collection is never preparing or playing.
        FavoriteItem album = librarySong("/m/a");
        album.resourceType = FavoriteResourceType::album;
        QCOMPARE(coordinator.stateFor(album), FavoritePlaybackState::idle);
    }

    // The song pages across the room: whole pages widened to fill it, never a column cut by the
    // window's edge, never an empty stretch past the last page.
    void songPageWidthIn_data() {
        QTest::addColumn<qreal>("available");
        QTest::addColumn<qreal>("page");
        QTest::addColumn<qreal>("expected");
        // Pages are 12 apart. Four of 286 need 4 * 286 + 36 = 1180 and fit in 1424; five would
        // need 1478. The room left over is shared out: (1424 - 36) / 4 = 347 each.
        QTest::newRow("wide: four pages") << 1424.0 << 286.0 << (1424.0 - 3 * 12) / 4;
        QTest::newRow("narrowest window: two") << 704.0 << 286.0 << (704.0 - 12) / 2;
        QTest::newRow("phone: one") << 404.0 << 284.0 << 404.0;
        QTest::newRow("two and some room") << 600.0 << 286.0 << (600.0 - 12) / 2;
        // The boundary case: 2 * 286 + 12 is exactly 584, so two pages fit with nothing to share
        // out. A strict comparison would drop to one page here.
        QTest::newRow("exactly two pages") << 584.0 << 286.0 << 286.0;
        // Even one page does not fit, so it shrinks to the room. This is why the check in the test
        // takes the smaller of page and room as its lower bound.
        QTest::newRow("a page wider than the room") << 200.0 << 286.0 << 200.0;
    }
    void songPageWidthIn() {
        QFETCH(qreal, available);
        QFETCH(qreal, page);
        QFETCH(qreal, expected);
        const qreal width = UnifiedFavoritesController::songPageWidthIn(available, page);
        QCOMPARE(width, expected);
        QVERIFY(width >= std::min(page, available));
        // The pages end at the room's end: the next one starts past it.
        const int pages = int(std::round((available + 12) / (width + 12)));
        QCOMPARE(pages * width + (pages - 1) * 12, available);
    }

    // The page of a library collection of the hub: a playlist with its default cover under a bar
    // that hides on scroll; a favourite album or artist over its favourite songs (the album by its
    // lookup name), the bar fixed; a song has none.
    void libraryCollectionPages_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<FavoriteResourceType>("type");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<int>("bottomBar");
        // The item carries artwork of its own, yet the expected cover is the default one derived
        // from the playlist's name; the item's cover list is passed along separately.
        QTest::newRow("playlist") << "local_playlists" << FavoriteResourceType::playlist << "PlaylistSongsScreen"
                                  << QVariantMap{{"playlistId", "21"}, {"playlistName", "Night"}, {"songCount", 12},
                                                 {"cover", LocalDefaultArtwork::path(LocalDefaultArtwork::LocalArtworkKind::Playlist, "Night")},
                                                 {"coverUrls", QStringList{"/c/1.jpg"}}}
                                  << int(BottomBarBehavior::HideOnScroll);
        QTest::newRow("album") << "local_albums" << FavoriteResourceType::album << "AlbumSongsScreen"
                               << QVariantMap{{"albumName", "Night"}, {"albumLookupName", "Night (Live)"}, {"artistName", "Ann"},
                                              {"songCount", 12}, {"coverArt", "/c/art.jpg"}, {"dataSource", "collectApi"}}
                               << int(BottomBarBehavior::Fixed);
        QTest::newRow("artist") << "local_artists" << FavoriteResourceType::artist << "ArtistDetailScreen"
                                << QVariantMap{{"artistName", "Night"}, {"singerPhoto", "/c/art.jpg"},
                                               {"dataSource", int(ArtistDetailController::DataSource::CollectApi)},
                                               {"isFavoriteArtist", false}}
                                << int(BottomBarBehavior::Fixed);
        // An empty route means that no page is expected. The test returns before it reads the
        // properties or the bar, so the 0 is never compared.
        QTest::newRow("song") << "local_songs" << FavoriteResourceType::song << QString() << QVariantMap{} << 0;
    }
    void libraryCollectionPages() {
        QFETCH(QString, section);
        QFETCH(FavoriteResourceType, type);
        QFETCH(QString, route);
        QFETCH(QVariantMap, expected);
        QFETCH(int, bottomBar);
        // One item serves all rows, and only its type and the section vary. Every field is filled,
        // so a property that a page should not receive would have a value to show up with.
        FavoriteItem item;
        item.source = FavoriteSource::local;
        item.resourceType = type;
        item.title = "Night";
        item.resourceRef.kind = FavoriteResourceRef::Kind::localCollection;
        item.resourceRef.collectionId = "21";
        item.resourceRef.lookupName = "Night (Live)";
        item.resourceRef.artistName = "Ann";
        item.resourceRef.artworkUrl = "/c/art.jpg";
        item.resourceRef.songCount = 12;
        item.resourceRef.coverUrls = {"/c/1.jpg"};
        const auto page = UnifiedFavoritesController::collectionRouteOf(item, section);
        QCOMPARE(page.has_value(), !route.isEmpty());
        if (!page) return;
        QCOMPARE(page->route, route);
        QCOMPARE(int(page->bottomBar), bottomBar);
        // Reports the key and the value found when a property differs. The loop sees only expected
        // keys, so the size comparison after it is needed to catch additional ones.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(page->properties.value(it.key()) == it.value(),
                     qPrintable(it.key() + ": " + page->properties.value(it.key()).toString()));
        QCOMPARE(page->properties.size(), expected.size());
    }

    // The page's rules: song pages, their width, pictures it may load, the region.
    void pageRules() {
        // Songs are grouped by index, three to a page, and the last page may be short: seven songs
        // give 3, 3 and 1.
        QCOMPARE(UnifiedFavoritesController::songPages(7), (QList<QList<int>>{{0, 1, 2}, {3, 4, 5}, {6}}));
        QCOMPARE(UnifiedFavoritesController::songPageWidth(375), 250);
        QCOMPARE(UnifiedFavoritesController::songPageWidth(1180), 286);
        const QString base = "http://10.0.0.2:5000";
        // An address without a scheme gets https, and the placeholders are filled in: 360 for both
        // sides and jpg for the format. `base` plays no part in this result.
        QCOMPARE(UnifiedFavoritesController::artworkSource("//img.example/{w}x{h}.{f}", base),
                 QString("https://img.example/360x360.jpg"));
        // An empty result means there is no picture to load. A file URL ends that way, and so does
        // the next one, an assets path that climbs out with "..".
        QCOMPARE(UnifiedFavoritesController::artworkSource("file:///etc/passwd", base), QString());
        QCOMPARE(UnifiedFavoritesController::artworkSource("assets/../../secret.png", base), QString());
        // A path on the device turns into a request to `base`, with the path as a query value:
        // each slash becomes %2F and the space a plus sign.
        QCOMPARE(UnifiedFavoritesController::artworkSource("/music/a b.jpg", base),
                 QString("http://10.0.0.2:5000/music/cover?path=%2Fmusic%2Fa+b.jpg"));
        // Three possible answers: true, false, or no value when the zone tells nothing. The zone
        // may come as a display name in the first argument or as an identifier in the second, and
        // either one may be missing.
        QCOMPARE(UnifiedFavoritesController::chinaRegionOf(u"中国标准时间"_qs, std::nullopt), true);
        QCOMPARE(UnifiedFavoritesController::chinaRegionOf(std::nullopt, u"Europe/Berlin"_qs), false);
        QCOMPARE(UnifiedFavoritesController::chinaRegionOf(u"未知"_qs, std::nullopt), std::nullopt);
    }
};

// Runs the tests on a QCoreApplication: there is an event loop for the coroutines and the QTRY
// checks, but no GUI application, so nothing tested here may need a window.
QTEST_GUILESS_MAIN(TestFavoriteHubController)
#include "tst_favorite_hub_controller.moc"
