/*
 * Drives KugouMusicSearch against a scripted client and checks both what a search returns and what
 * it cost. The single-lane tests build a fresh Stage, script its answers or login state, run one
 * search through finish(), then read the client's counters for fetches and refreshes. Two tests
 * work on time instead: they keep the shared check queue busy and move a fake clock by hand to let
 * the Kugou search through. The last one builds the search with no client at all.
 */
#include "core/async/detached_task.h"
#include "data/services/search/search_state.h"
#include "data/services/search/streaming_search_checks.h"
#include "data/services/search/streaming_search_hits.h"
#include "fake_clock.h"
#include "fake_apple_music_search.h"
#include "fake_kugou_search.h"
#include "fake_netease_search.h"
#include "fake_qq_music_search.h"
#include "search_streaming_fakes.h"
#include "features/kugou_music/application/kugou_music_search.h"
#include "features/netease_music/application/netease_music_search.h"
#include <QTest>

namespace {
// Member order matters: checks is built from clock, and search from client and checks, so each
// must be declared after what it uses. Each test makes its own Stage, so counters start afresh.
struct Stage {
    FakeClock clock;
    FakeSearch::Kugou client;
    StreamingSearchChecks checks{clock};
    KugouMusicSearch search{client, checks};
};

// Runs a task to its end; the fakes answer at once.
template <class T>
T finish(QCoro::Task<T> task) {
    std::optional<T> out;
    // The lambda captures nothing and takes the task and the result pointer as parameters, which
    // live in the coroutine frame, so it stays valid while suspended. The loop below then gives
    // queued events up to 20 turns. Nothing here moves a fake clock, so a task that waits for
    // clock time does not belong in this helper.
    auto run = [](QCoro::Task<T> task, std::optional<T>* out) -> QCoro::Task<> { *out = co_await std::move(task); };
    Async::startDetached(run(std::move(task), &out), "test");
    for (int i = 0; i < 20 && !out; ++i) QCoreApplication::processEvents();
    return *out;
}

// The two counts are set apart on purpose: raw is what the service reported, kept is how many
// songs are on the page. Songs get the ids "1" to kept, which is why the first path in the tests
// ends in ":1".
KugouSearchService::Page rawPage(int raw, int kept) {
    KugouSearchService::Page page;
    page.rawCount = raw;
    for (int i = 0; i < kept; ++i) page.songs.append(StreamingSearchTrack{QString::number(i + 1), {}, "t"});
    return page;
}
using KugouAnswer = Outcome<KugouSearchService::Page>;
KugouAnswer expired() { return Failure{OutcomeKind::LoginExpired, "auth expired"}; }
}  // namespace

// Kugou's search lanes: the sign-in check, the expired authorisation's one
// refresh and retry, and where its pages go on.
class TestKugouMusicSearch : public QObject {
    Q_OBJECT
private slots:
    void expiryRefreshesOnceAndRetriesOnce() {
        Stage s;
        // The first fetch meets the expiry, the refresh follows, and the second fetch gets the
        // page of two songs: two fetches, one refresh.
        s.client.answers = {expired(), KugouAnswer::success(rawPage(2, 2))};
        const auto page = finish(s.search.songsPage("blue", 1, 20));
        QVERIFY(page.ok());
        QCOMPARE(page->items.size(), 2);
        QCOMPARE(page->items.first().path, QString("external_com.vessany.kugouhifi:1"));
        QCOMPARE(s.client.refreshes, 1);
        QCOMPARE(s.client.fetches, 2);
        QCOMPARE(s.client.requestIds, QStringList({"req-1", "req-1"}));  // the retry is the same request
    }

    void secondExpiryIsFinal() {
        Stage s;
        s.client.answers = {expired()};
        const auto page = finish(s.search.songsPage("blue", 1, 20));
        QVERIFY(!page.ok());
        // These counts are the bound on retrying: a search that refreshed on every expiry would
        // push both higher and might never end.
        QCOMPARE(s.client.refreshes, 1);
        QCOMPARE(s.client.fetches, 2);
    }

    void failedRefreshKeepsTheFirstError() {
        Stage s;
        s.client.answers = {expired()};
        // The same state given as the login in the next test yields NotSignedIn. As the refresh's
        // result it stops the retry, so there is one fetch and its "auth expired" message is the
        // one reported.
        s.client.refreshed = KugouSearchService::LoginState{true, false};
        const auto page = finish(s.search.songsPage("blue", 1, 20));
        QCOMPARE(page.message(), QString("auth expired"));
        QCOMPARE(s.client.fetches, 1);
    }

    void notLoggedInSearchesNothing() {
        Stage s;
        s.client.login = KugouSearchService::LoginState{true, false};
        const auto page = finish(s.search.albumsPage("blue", 1, 20));
        QCOMPARE(page.kind(), OutcomeKind::NotSignedIn);
        // Zero fetches shows that the login is checked before the client is asked for a page.
        QCOMPARE(s.client.fetches, 0);
    }

    void continuationFollowsTheRawCount_data() {
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("next");  // -1: none
        // Three raw results with none kept must still lead to page 2; going by the kept count
        // would end the lane early. Three is also fewer than the 20 asked for, so a short page
        // does not end it either. Only the row with a raw count of 0 has no next page.
        QTest::newRow("all filtered out") << 3 << 0 << 2;
        QTest::newRow("some kept") << 5 << 4 << 2;
        QTest::newRow("nothing at all") << 0 << 0 << -1;
    }
    void continuationFollowsTheRawCount() {
        QFETCH(int, raw);
        QFETCH(int, kept);
        QFETCH(int, next);
        Stage s;
        s.client.answers = {KugouAnswer::success(rawPage(raw, kept))};
        const auto lane = finish(s.search.searchLane(StreamingSearchKind::Songs, "blue", 20));
        QVERIFY(lane.ok());
        QCOMPARE(lane->hits.size(), kept);
        // Turns the column's -1 back into an empty optional, so the last row expects no value
        // rather than page -1.
        QCOMPARE(lane->nextPage, next < 0 ? std::nullopt : std::optional<int>(next));
        if (kept) QCOMPARE(StreamingSearchHits::songOf(lane->hits.first()).path, QString("external_com.vessany.kugouhifi:1"));
    }

    // A superseded search leaves where the lane goes on as it was.
    void staleSearchLeavesTheContinuationAlone() {
        FakeClock clock;
        FakeSearch::DeviceLibrary device{clock};
        FakeSearch::Streaming streaming{clock};
        streaming.lane<KugouMusicService>().client.answers = {KugouAnswer::success(rawPage(3, 3))};
        SearchState state{device, streaming.registry, nullptr, clock};
        // A check ahead in the queue holds the lane until the search is gone.
        Clock& held = clock;
        // Takes the queue's turn for 1,000 ms of fake time. The search started next waits behind
        // it, is cancelled while waiting, and gets its turn only once the clock is advanced.
        Async::startDetached(streaming.checks.run<bool>("hold", [&held]() -> QCoro::Task<bool> {
            co_await held.sleep(1'000);
            co_return true;
        }), "hold");
        Async::startDetached(state.searchMusic("blue", SearchScope::Singles), "test search");
        state.cancelSearch();
        clock.advance(1'000);
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        // Keeps the test from passing for nothing: a lane that never asked would leave no next
        // page either. The answer has three raw results, which would otherwise set page 2.
        QCOMPARE(streaming.lane<KugouMusicService>().client.fetches, 1);  // the lane did ask
        const auto* lane = state.results().streamingLane("kugou");
        QVERIFY(!lane || !lane->songsNextPage);
    }

    void checksRunOneAtATime() {
        // A NetEase login that never answers holds the queue until its 3 s limit.
        struct SlowNetEase final : NetEaseSearchService {
            Clock* clock = nullptr;
            QCoro::Task<std::optional<QJsonObject>> deviceLogin() override {
                co_await clock->sleep(60'000);
                co_return std::nullopt;
            }
            bool adoptDeviceLogin(const std::optional<QJsonObject>&) override { return false; }
            QCoro::Task<Outcome<QList<QJsonObject>>> search(Kind, QString, int, int) override {
                co_return QList<QJsonObject>();
            }
        };
        FakeClock clock;
        // Both searches share this one queue; with a queue each, Kugou's check would not wait for
        // NetEase's.
        StreamingSearchChecks checks(clock);
        SlowNetEase netease;
        netease.clock = &clock;
        FakeSearch::Kugou kugou;
        NeteaseMusicSearch neteaseSearch(netease, checks);
        KugouMusicSearch kugouSearch(kugou, checks);
        bool neteaseDone = false, kugouDone = false;
        // A lambda coroutine reaches its captures through the closure object, so the closure has
        // to outlive the suspended coroutine. Here both are named locals that last until the test
        // ends.
        auto runNetease = [&]() -> QCoro::Task<> {
            co_await neteaseSearch.searchLane(StreamingSearchKind::Songs, "blue", 20);
            neteaseDone = true;
        };
        auto runKugou = [&]() -> QCoro::Task<> {
            co_await kugouSearch.searchLane(StreamingSearchKind::Songs, "blue", 20);
            kugouDone = true;
        };
        Async::startDetached(runNetease(), "netease");
        Async::startDetached(runKugou(), "kugou");
        QCoreApplication::processEvents();
        QCOMPARE(kugou.checks, 0);  // waits behind the NetEase login
        // The login sleeps 60,000 ms, so after 3,000 ms only the queue's limit can have released
        // NetEase's turn, and with it Kugou's.
        clock.advance(3'000);
        QTRY_VERIFY(neteaseDone && kugouDone);
        QCOMPARE(kugou.checks, 1);
    }

    // Without a client the service is not available: no check passes, no page comes.
    void withoutAClientNothingIsAvailable() {
        KugouMusicSearch none;
        const auto usable = QCoro::waitFor(none.checkUsable());
        QCOMPARE(usable.kind(), OutcomeKind::Unsupported);
        QVERIFY(!QCoro::waitFor(none.searchPage(StreamingSearchKind::Songs, "blue", 1, 20)));
    }
};

// No window is needed, only the QCoreApplication whose events finish() processes. The .moc include
// below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestKugouMusicSearch)
#include "tst_kugou_music_search.moc"
