/*
 * Exercises the two favourites gateways and the availability service without any window. The
 * gateway cases build a Stage, whose loopback player serves canned replies and keeps a request
 * log, so they check both what a page holds and what was asked to get it. The availability cases
 * skip the network: they put ScriptedDeviceLink and a FakeClock under the service, so the test
 * decides when a library read ends and when time passes. Cases with a `_data` twin run once per
 * row, and a row's expected message is compared word for word.
 */
#include "api_test_fixture.h"
#include "core/async/async_latch.h"
#include "fake_favorites_routes.h"
#include "favorite_streaming_stage.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include "features/unified_favorites/data/favorite_device_link.h"
#include "features/unified_favorites/data/local_favorite_source_gateway.h"
#include "features/unified_favorites/data/recent_favorite_source_gateway.h"
#include <QJsonArray>
#include <QJsonObject>
#include "app_playback_hooks.h"
#include <QTest>

// The library's and the recent plays' sources over a loopback player, and
// the availability of every source on the player.
namespace {
// A player link whose app library answers when the test opens `gate`.
struct ScriptedDeviceLink final : FavoriteDeviceLink {
    // Stays null in the availability cases, which set only the clock and the library, so
    // collections() must not be reached there: it dereferences this pointer. Stage::start() fills
    // it for the gateway cases.
    CollectionsApi* api = nullptr;
    bool primary = true;
    std::optional<StreamingAppsResponse> library;
    std::shared_ptr<AsyncLatch> gate;  // none: answers at once
    // Counts reads sent, not reads answered: it goes up before the wait at the gate, so a test can
    // see a read that is still out.
    int reads = 0;
    bool isPrimaryControlAvailable() const override { return primary; }
    CollectionsApi& collections() override { return *api; }
    // The library as it stood when the read went out.
    QCoro::Task<std::optional<StreamingAppsResponse>> readStreamingApps() override {
        ++reads;
        // Copied before the wait, so a test that changes `library` while the gate is shut does not
        // change this answer. The "over a read in flight" row depends on it: the read that went
        // out with "false" still answers "false" after the list has become "true".
        const std::optional<StreamingAppsResponse> answer = library;
        // The clock is dereferenced only when a gate is set and still shut. A test that sets a
        // gate must therefore set `clock` first; one without a gate gets its answer with no wait
        // at all.
        if (gate && !gate->isOpen()) co_await AsyncLatch::wait(gate, *clock, -1);
        co_return answer;
    }
    Clock* clock = nullptr;
};

// The install text is passed on exactly as given, neither trimmed nor lower-cased, because the
// rows below test how "True" and "1" are judged.
StreamingAppsResponse libraryWith(const QList<std::pair<QString, QString>>& apps) {
    StreamingAppsResponse r;
    for (const auto& [name, install] : apps) r.vsnMusicApp.append({name, install});
    return r;
}

// The id must name a defined section, as the result of the lookup is dereferenced without a check.
FavoriteSectionDefinition section(const QString& id) { return *favoriteSectionById(id); }

// The tab of the app's service of `kind`; none for the library.
std::optional<StreamingFavoriteTab> tabOf(const QString& kind) {
    if (kind == u"local") return std::nullopt;
    return FavoriteStreamingStage::appTab(kind);
}
}  // namespace

// Each case builds its own stage or link as a local, so the request logs and read counts start
// from zero and the cases can run in any order or alone.
class TestFavoriteSources : public QObject {
    Q_OBJECT

    struct Stage {
        ApiTestFixture f;
        FakeFavoritesRoutes routes;
        ScriptedDeviceLink link;
        // Declared last so that it is destroyed first: it is built on the link and on the
        // fixture's clock, which have to outlive it.
        std::unique_ptr<DeviceFavoriteAvailabilityService> availability;
        bool start() {
            // On a failed start the service stays null, and the gateways would dereference it.
            // That is why every user wraps start() in QVERIFY, which leaves the test at once.
            if (!f.start()) return false;
            routes.install(f.player);
            link.api = f.collections;
            link.clock = &f.clock;
            availability = std::make_unique<DeviceFavoriteAvailabilityService>(link, f.clock);
            return true;
        }
    };

private slots:
    // The library pages by the device's pages of 100, whatever the preview asks.
    void libraryPages() {
        Stage s;
        QVERIFY(s.start());
        LocalFavoriteSourceGateway local(*s.f.collections, *s.availability);
        s.routes.songs = 100;
        // Asks for a preview of 9 and still expects 100 items: the limit does not shrink the
        // device's page.
        FavoritePageResult songs = ApiTestFixture::await(local.loadSection(section("local_songs"), 9, std::nullopt));
        QVERIFY(songs.page);
        QCOMPARE(songs.page->items.size(), 100);
        // A full page cannot tell whether more songs follow, so a cursor to page 1 is expected and
        // the total stays unknown, even though the fake holds exactly 100. Pages count from 0.
        QCOMPARE(songs.page->nextCursor, FavoritePageCursor::page(1));
        QVERIFY(!songs.page->total);
        QCOMPARE(s.f.player.requests("/music/collect_list").first().queryValue("pageSize"), QString("100"));
        // Only the first two parts of the key are compared; the part after them is the item's own
        // id, as in "local:playlist:4" further down.
        QCOMPARE(songs.page->items.first().stableKey().section(u':', 0, 1), QString("local:song"));

        s.routes.albums = 237;
        const FavoritePageResult albums =
            ApiTestFixture::await(local.loadSection(section("local_albums"), 10, FavoritePageCursor::page(2)));
        QVERIFY(albums.page);
        // Pages 0 and 1 cover 200 of the 237 albums, which leaves 37 for page 2. A page shorter
        // than 100 is the last, so there is no next cursor and the total is known.
        QCOMPARE(albums.page->items.size(), 37);
        QVERIFY(!albums.page->nextCursor);
        QCOMPARE(albums.page->total, 237);
        QCOMPARE(s.f.player.requests("/music/collect_lbums").last().queryValue("page"), QString("2"));
        // A cursor of another kind reads the first page.
        const FavoritePageResult first =
            ApiTestFixture::await(local.loadSection(section("local_albums"), 10, FavoritePageCursor::offset(9)));
        // The 9 of the offset must not leak into the request as a page number. last() is needed
        // because the page 2 request above is in the log for the same path.
        QCOMPARE(s.f.player.requests("/music/collect_lbums").last().queryValue("page"), QString("0"));
        QCOMPARE(first.page->items.first().title, FakeFavoritesRoutes::albumName(0));
    }

    // What each device reply means for a library section.
    void libraryReplies_data() {
        QTest::addColumn<QString>("sectionId");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("failure");  // -1: a page
        QTest::addColumn<QString>("message");
        // Code 200 is a failure for this route, although the app library's reply in
        // libraryFromTheReply carries 200 and is read. The reply has no message, so the gateway's
        // own text is expected; the rows that carry a "message" expect that text instead.
        QTest::newRow("albums code 200") << "local_albums" << QByteArray("/music/collect_lbums")
                                         << QByteArray(R"({"code":200,"data":[]})") << int(FavoriteFailureKind::server)
                                         << u"专辑加载失败"_qs;
        QTest::newRow("artists refused") << "local_artists" << QByteArray("/music/collect_lbums")
                                         << QByteArray(R"({"code":0,"message":"busy","data":[]})")
                                         << int(FavoriteFailureKind::server) << u"busy"_qs;
        // A missing code is accepted for playlists, while the next row shows that a code of -1 is
        // refused.
        QTest::newRow("playlists without code") << "local_playlists" << QByteArray("/music/all/playlists")
                                                << QByteArray(R"({"playlists":[{"playListId":4,"playListName":"Mix","songCount":12}]})")
                                                << -1 << QString();
        QTest::newRow("playlists refused") << "local_playlists" << QByteArray("/music/all/playlists")
                                           << QByteArray(R"({"code":-1,"playlists":[]})") << int(FavoriteFailureKind::server)
                                           << u"歌单加载失败"_qs;
        QTest::newRow("songs refused") << "local_songs" << QByteArray("/music/collect_list")
                                       << QByteArray(R"({"code":0,"message":"no library","data":[]})")
                                       << int(FavoriteFailureKind::server) << u"no library"_qs;
    }
    void libraryReplies() {
        QFETCH(QString, sectionId);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, reply);
        QFETCH(int, failure);
        QFETCH(QString, message);
        Stage s;
        QVERIFY(s.start());
        // Has to follow start(), which installs the stage's usual routes; this puts the row's
        // reply on one path.
        s.f.player.setRoute("GET", QString::fromLatin1(path), FakeReply::json(reply));
        LocalFavoriteSourceGateway local(*s.f.collections, *s.availability);
        const FavoritePageResult r = ApiTestFixture::await(local.loadSection(section(sectionId), 10, std::nullopt));
        // The values below are fixed to the one row that expects a page: playlist 4 with 12 songs.
        // A second row with -1 would need the same reply or columns of its own.
        if (failure < 0) {
            QVERIFY(r.page);
            QCOMPARE(r.page->items.size(), 1);
            QCOMPARE(r.page->total, 1);
            QCOMPARE(r.page->items.first().subtitle, u"12首歌曲"_qs);
            QCOMPARE(r.page->items.first().stableKey(), QString("local:playlist:4"));
            return;
        }
        QVERIFY(!r.page);
        QCOMPARE(int(r.failure.kind), failure);
        QCOMPARE(r.failure.message, message);
    }

    // Recent plays: tokens only; streaming records hidden outside the mainland.
    void recentPages() {
        Stage s;
        QVERIFY(s.start());
        for (int i = 0; i < 5; ++i)
            s.routes.recent.append({i + 1, QStringLiteral("R%1").arg(i), i == 1 ? u"netease"_qs : QString()});
        // Five records at two a page take three requests (2 + 2 + 1), the count checked at the
        // end.
        s.routes.recentPageSize = 2;
        const AppPlaybackHooks hooks;
        RecentFavoriteSourceGateway recent(*s.f.collections, *s.availability, false, {hooks.set, {}, {}});
        const FavoritePageResult refused =
            ApiTestFixture::await(recent.loadSection(section("recent_songs"), 100, FavoritePageCursor::page(1)));
        QVERIFY(!refused.page);
        QCOMPARE(refused.failure.message, u"最近播放分页参数无效"_qs);
        // The refusal comes before any request: a page cursor is turned down by its kind, not by
        // an answer of the player.
        QCOMPARE(s.f.player.requestCount("/music/recently_played"), 0);

        // One load follows the player's pages to the end by itself, so all records arrive together
        // and no cursor is left. R1, the NetEase record, is missing from the result, which makes
        // four titles out of five records.
        const FavoritePageResult all = ApiTestFixture::await(recent.loadSection(section("recent_songs"), 100, std::nullopt));
        QVERIFY(all.page);
        QStringList titles;
        for (const FavoriteItem& i : all.page->items) titles << i.title;
        QCOMPARE(titles, (QStringList{"R0", "R2", "R3", "R4"}));
        QVERIFY(!all.page->nextCursor);
        QCOMPARE(s.f.player.requestCount("/music/recently_played"), 3);
        // The record has no platform, so it plays as a library song although it was listed by the
        // recent plays.
        QCOMPARE(all.page->items.first().playbackSource, FavoriteSource::local);
        QVERIFY(all.page->items.first().isPlayable);
    }

    // Removal needs the record's own id; without it the player is not asked.
    void recentRemovalNeedsTheRecordId() {
        Stage s;
        QVERIFY(s.start());
        const AppPlaybackHooks hooks;
        RecentFavoriteSourceGateway recent(*s.f.collections, *s.availability, true, {hooks.set, {}, {}});
        FavoriteItem item;
        item.source = FavoriteSource::recent;
        item.resourceRef.kind = FavoriteResourceRef::Kind::recentSong;
        item.resourceRef.recordId = 7;
        // Id 7 is set and the removal is refused all the same: a number in recordId is not enough
        // while this flag is false.
        item.resourceRef.isRemovable = false;
        const FavoriteItemRemovalResult r = ApiTestFixture::await(recent.removeItem(item));
        QVERIFY(!r.success);
        QCOMPARE(r.message, u"最近播放记录标识无效"_qs);
        // Looks at the whole log rather than one path, so a lookup sent ahead of the removal would
        // fail the test too.
        QCOMPARE(s.f.player.requests().size(), 0);
    }

    // Whether a source can be used, from the link and the app library.
    void availability_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("appName");
        QTest::addColumn<QString>("install");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        using A = FavoriteAvailabilityStatus;
        QTest::newRow("no device") << false << u"local"_qs << "" << "" << int(A::disconnected) << u"请先连接设备"_qs;
        QTest::newRow("library") << true << u"local"_qs << "" << "" << int(A::available) << QString();
        // This source counts as available although the library lists no app for it, unlike the
        // other streaming sources in these rows.
        QTest::newRow("qq without app") << true << u"qqMusic"_qs << "" << "" << int(A::available) << QString();
        QTest::newRow("netease installed") << true << u"netease"_qs << "网易云音乐" << "true" << int(A::available) << QString();
        // The text is compared with its case: "True" is not "true", so an app that is listed can
        // still count as not installed.
        QTest::newRow("install True") << true << u"netease"_qs << "网易云音乐" << "True" << int(A::uninstalled)
                                      << u"网易云音乐尚未安装"_qs;
        QTest::newRow("install 1") << true << u"kugou"_qs << "酷狗音乐" << "1" << int(A::uninstalled)
                                   << u"RODAZ OvAv尚未安装"_qs;
        // Spaces do not matter, neither around the name nor inside it, as the next row shows with
        // "AppleMusic". The rest of the name must match in full: "Apple Music Classical" merely
        // begins with the name and is a different app.
        QTest::newRow("apple music") << true << u"appleMusic"_qs << " Apple Music " << "true" << int(A::available)
                                     << QString();
        QTest::newRow("applemusic") << true << u"appleMusic"_qs << "AppleMusic" << "true" << int(A::available)
                                    << QString();
        QTest::newRow("classical") << true << u"appleMusic"_qs << "Apple Music Classical" << "true"
                                   << int(A::uninstalled) << u"Apple Music尚未安装"_qs;
    }
    void availability() {
        QFETCH(bool, connected);
        QFETCH(QString, source);
        QFETCH(QString, appName);
        QFETCH(QString, install);
        QFETCH(int, status);
        QFETCH(QString, message);
        FakeClock clock;
        ScriptedDeviceLink link;
        link.clock = &clock;
        link.primary = connected;
        // Filled even for the row without a device, so "disconnected" there comes from the link
        // and not from an empty library. Rows with empty texts get one nameless entry.
        link.library = libraryWith({{appName, install}});
        DeviceFavoriteAvailabilityService service(link, clock);
        const FavoriteAvailability a = QCoro::waitFor(service.check(tabOf(source)));
        QCOMPARE(int(a.status), status);
        QCOMPARE(a.message, message);
        // The connection is judged first; without one the library must not be read.
        if (!connected) QCOMPARE(link.reads, 0);
    }

    // Two checks without a library share one read; when it fails both say so.
    void oneLibraryReadForConcurrentChecks() {
        FakeClock clock;
        ScriptedDeviceLink link;
        link.clock = &clock;
        // `library` is left unset, so the read behind this gate ends without a list, which is how
        // the link reports a failed read.
        link.gate = AsyncLatch::create();
        DeviceFavoriteAvailabilityService service(link, clock);
        std::optional<FavoriteAvailability> first, second;
        // The service, kind and result come in as parameters, not captures, so the coroutine's
        // frame holds them itself. The service and `out` are references and have to outlive the
        // task.
        auto run = [](DeviceFavoriteAvailabilityService& s, QString kind,
                      std::optional<FavoriteAvailability>& out) -> QCoro::Task<> { out = co_await s.check(tabOf(kind)); };
        auto a = run(service, u"netease"_qs, first);
        auto b = run(service, u"appleMusic"_qs, second);
        // A QCoro task runs at once up to its first suspension, so both checks have already asked
        // by now, and the second has joined the first one's read.
        QCOMPARE(link.reads, 1);
        link.gate->open();
        QTRY_VERIFY(first && second);
        QCOMPARE(first->status, FavoriteAvailabilityStatus::error);
        QCOMPARE(second->message, u"暂时无法获取流媒体应用状态"_qs);
        // A player that never answers: the check gives up after 8 s.
        link.gate = AsyncLatch::create();
        std::optional<FavoriteAvailability> late;
        auto c = run(service, u"kugou"_qs, late);
        // Moves the fake clock, so no real seconds pass. It must come after the check has started,
        // since the wait is measured from then, and the gate must be a new one: the opened latch
        // would let the read answer.
        clock.advance(DeviceFavoriteAvailabilityService::kLibraryWaitMs);
        QTRY_VERIFY(late);
        QCOMPARE(late->status, FavoriteAvailabilityStatus::error);
        // The check has given up, but its read may still stand at the gate; opening it lets that
        // read go.
        link.gate->open();
    }

    // Asked again, a check waits for a library read that went out after the ask: the list the
    // player changed since answers, even over a read already in flight then; a read that fails
    // leaves the list held to answer. Asked once, the held list answers at once.
    void askedAgainReadsTheListAnew_data() {
        QTest::addColumn<bool>("readInFlight");
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("reads");
        using A = FavoriteAvailabilityStatus;
        // Counts every read of the case: one by the first check, which fills the held list, and
        // one by the check that asks afresh. The next row adds the background read between them,
        // which makes three.
        QTest::newRow("list changed") << false << false << int(A::available) << 2;
        QTest::newRow("over a read in flight") << true << false << int(A::available) << 3;
        // The failed read changes nothing, so the answer is still "uninstalled" from the list read
        // first.
        QTest::newRow("read fails") << false << true << int(A::uninstalled) << 2;
    }
    void askedAgainReadsTheListAnew() {
        QFETCH(bool, readInFlight);
        QFETCH(bool, readFails);
        QFETCH(int, status);
        QFETCH(int, reads);
        using Read = DeviceFavoriteAvailabilityService::Read;
        FakeClock clock;
        ScriptedDeviceLink link;
        link.clock = &clock;
        link.library = libraryWith({{u"网易云音乐"_qs, u"false"_qs}});
        DeviceFavoriteAvailabilityService service(link, clock);
        QCOMPARE(QCoro::waitFor(service.check(tabOf(u"netease"_qs))).status, FavoriteAvailabilityStatus::uninstalled);
        QCOMPARE(link.reads, 1);
        if (readInFlight) {
            // A check from before the change: the held list answers, its background read still out.
            link.gate = AsyncLatch::create();
            // Returns although the gate is shut, which shows that the held list answered and the
            // check did not wait for its own read.
            QCOMPARE(QCoro::waitFor(service.check(tabOf(u"netease"_qs))).status, FavoriteAvailabilityStatus::uninstalled);
            QCOMPARE(link.reads, 2);
        }
        // Must come after the background read has gone out: that read carries the old list, so
        // "available" can only come from the third one.
        link.library = readFails ? std::nullopt : std::optional(libraryWith({{u"网易云音乐"_qs, u"true"_qs}}));
        std::optional<FavoriteAvailability> answer;
        auto ask = [](DeviceFavoriteAvailabilityService& s, std::optional<FavoriteAvailability>& out) -> QCoro::Task<> {
            out = co_await s.check(tabOf(u"netease"_qs), Read::afresh);
        };
        auto asked = ask(service, answer);
        // Opened only after the fresh ask, so the older read is still out when the ask is made.
        // The read that follows finds the gate open and does not wait.
        if (readInFlight) link.gate->open();
        QTRY_VERIFY(answer);
        QCOMPARE(int(answer->status), status);
        QCOMPARE(link.reads, reads);
    }

    // The app library as the player writes it: only the text "true" counts.
    void libraryFromTheReply() {
        const auto library = DeviceFavoriteAvailabilityService::libraryFromReply(QJsonObject{
            {"code", 200},
            {"data", QJsonObject{{"vsn_music_app", QJsonArray{QJsonObject{{"app_name", "网易云音乐"}, {"install", "True"}},
                                                               QJsonObject{{"app_name", "Apple Music"}, {"install", true}},
                                                               QJsonObject{{"app_name", "酷狗音乐"}, {"install", "true"}}}}}}});
        QVERIFY(library);
        using FavoriteStreamingStage::appTab;
        QVERIFY(!DeviceFavoriteAvailabilityService::isInstalled(*library, appTab(u"netease"_qs)));
        // Here the reply holds the JSON value true, not the text "true", and that does not count
        // as installed.
        QVERIFY(!DeviceFavoriteAvailabilityService::isInstalled(*library, appTab(u"appleMusic"_qs)));
        QVERIFY(DeviceFavoriteAvailabilityService::isInstalled(*library, appTab(u"kugou"_qs)));
    }
};

// No window is needed, but an event loop is: the loopback player and the QTRY checks run on it.
QTEST_GUILESS_MAIN(TestFavoriteSources)
#include "tst_favorite_sources.moc"
