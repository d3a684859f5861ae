/*
 * Checks how song page loads and the "current playing" query share the device, besides the plain
 * success and failure of a page load. While a page loads, the current playing query is refused; a
 * page load that finds such a query under way waits for it, up to 15 seconds of fake time. The
 * tests therefore depend on the order in which the two tasks are started, and they count requests
 * per route to show which call reached the device.
 */
#include "api_test_fixture.h"
#include "fake_device_routes.h"
#include <QTest>

namespace {
const QString kSongs = QStringLiteral("/music/music_list");
const QString kCurrent = QStringLiteral("/music/current_playlist/current_playing");
}  // namespace

class TestApiServiceLibrary : public QObject {
    Q_OBJECT
private slots:
    void songPageIsLoaded() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kSongs, FakeReply::json(FakeDeviceRoutes::musicListPage(3)));
        const auto page = ApiTestFixture::await(f.library->getMusicList({}, {}, 2, 200));
        QVERIFY(page.ok());
        QCOMPARE(page->data.size(), 3);
        // The counter of active page loads must be back at 0 once the task is done. If it stayed
        // up, the current playing query would go on being refused.
        QCOMPARE(f.api->activeMusicListRequestCount(), 0);
        const RecordedRequest sent = f.player.requests(kSongs).first();
        QCOMPARE(sent.queryValue("page"), QStringLiteral("2"));
        QCOMPARE(sent.queryValue("dataVersion"), QStringLiteral("1"));
        // Looks at the raw target, because sort and format were not given and their names must not
        // appear at all, not even with an empty value.
        QVERIFY(!sent.rawTarget.contains("sortType"));
        QVERIFY(!sent.rawTarget.contains("format"));
        QVERIFY(sent.queryValue("requestId").startsWith(QStringLiteral("music_")));
        QVERIFY(sent.queryValue("requestId").endsWith(QStringLiteral("_2_200")));
        QCOMPARE(QString::fromUtf8(sent.header("x-vsn-request-id")), sent.queryValue("requestId"));
    }

    void songPageFailures_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("truncateTo");
        QTest::addColumn<QString>("error");
        // The body is 1000 spaces, which is not JSON either. The expected message is about length,
        // 800 of 1000 bytes, so the length check has to come before the parsing.
        QTest::newRow("truncated") << QByteArray(1000, ' ') << 800
                                   << "获取音乐列表失败: 音乐列表响应体不完整: received=800, expected=1000";
        // -1 means that the reply is sent whole; the test body cuts it only for values from 0 up.
        QTest::newRow("array body") << QByteArray("[]") << -1 << "获取音乐列表失败: 音乐列表响应不是JSON对象: List";
    }
    void songPageFailures() {
        QFETCH(QByteArray, body);
        QFETCH(int, truncateTo);
        QFETCH(QString, error);
        ApiTestFixture f;
        QVERIFY(f.start());
        FakeReply reply = FakeReply::json(body);
        if (truncateTo >= 0) {
            reply.action = FakeReply::Action::Truncate;
            reply.truncateTo = truncateTo;
        }
        f.player.setRoute("GET", kSongs, reply);
        const auto page = ApiTestFixture::await(f.library->getMusicList({}, {}, 0, 200));
        QVERIFY(!page.ok());
        QCOMPARE(page.error.message, error);
        QCOMPARE(f.api->activeMusicListRequestCount(), 0);
    }

    void currentPlayingIsSkippedWhileAPageLoads() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kSongs, FakeReply::hang());
        f.player.setRoute("GET", kCurrent, FakeReply::json(FakeDeviceRoutes::currentPlaylist(2, 2)));
        CancelToken token;
        auto load = f.library->getMusicList(token, {}, 0, 200);
        // The load must count as active as soon as it is called, before the request has been seen
        // on the route. Otherwise a current playing query could slip in between.
        QVERIFY(f.api->isMusicListRequestActive());
        QVERIFY(!ApiTestFixture::await(f.nowPlaying->getCurrentPlayingMusic(f.player.host())).ok());
        QCOMPARE(f.player.requestCount(kCurrent), 0);
        QVERIFY(f.player.waitForRequest(kSongs));
        // Cancelling ends the hanging load and must also release its hold, so that the second
        // current playing query below is let through.
        token.cancel(QStringLiteral("left the tab"));
        const auto cancelled = ApiTestFixture::await(std::move(load));
        QCOMPARE(cancelled.error.kind, ApiError::Kind::Cancelled);
        QVERIFY(!f.api->isMusicListRequestActive());
        const auto entry = ApiTestFixture::await(f.nowPlaying->getCurrentPlayingMusic(f.player.host()));
        QCOMPARE(entry->playOrder, 0);  // no currentItem: the first entry
        QCOMPARE(f.player.requests(kCurrent).first().queryValue("ip"), f.player.host());
    }

    void pageLoadWaitsForInFlightCurrentPlayingAtMost15s() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kCurrent, FakeReply::hang());
        f.player.setRoute("GET", kSongs, FakeReply::json(FakeDeviceRoutes::musicListPage(1)));
        auto current = f.nowPlaying->getCurrentPlayingMusic({});
        // The first query is still hanging, so a second one fails at once and sends nothing. The
        // request count of 1 at the end confirms it.
        QVERIFY(!ApiTestFixture::await(f.nowPlaying->getCurrentPlayingMusic({})).ok());  // single flight
        auto load = f.library->getMusicList({}, {}, 0, 200);
        QVERIFY(f.player.waitForRequest(kCurrent));
        // 14'000 ms is still inside the wait and no page request may exist. Another 1'001 ms makes
        // 15'001, just past the limit; the hanging query then fails, and the page load goes on and
        // succeeds.
        f.clock.advance(14'000);
        QCOMPARE(f.player.requestCount(kSongs), 0);
        f.clock.advance(1'001);
        QVERIFY(!ApiTestFixture::await(std::move(current)).ok());
        QVERIFY(ApiTestFixture::await(std::move(load)).ok());
        QCOMPARE(f.player.requestCount(kCurrent), 1);
    }

    void cancelWhileWaitingIsACancellation() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kCurrent, FakeReply::hang());
        auto current = f.nowPlaying->getCurrentPlayingMusic({});
        CancelToken token;
        auto load = f.library->getMusicList(token, {}, 0, 200);
        // The load is still waiting for the other query when the token is cancelled. It must end
        // as Cancelled and send no page request.
        token.cancel();
        const auto r = ApiTestFixture::await(std::move(load));
        QCOMPARE(r.error.kind, ApiError::Kind::Cancelled);
        QCOMPARE(f.player.requestCount(kSongs), 0);
        // Lets the hanging query run past its 15 seconds so that its task can be awaited before
        // the test ends.
        f.clock.advance(15'001);
        ApiTestFixture::await(std::move(current));
    }
};

QTEST_GUILESS_MAIN(TestApiServiceLibrary)
#include "tst_api_service_library.moc"
