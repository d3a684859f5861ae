/*
 * Runs the per-platform search lanes directly over four fake services, without the search state
 * above them. A test scripts a fake's login and answers, runs the coroutine to its end with
 * finish(), and checks both the result and the fake's counters, which show how many checks,
 * refreshes and searches it took. Page calls report an error to the caller, while the Kugou and
 * Apple song lanes return a plain list and the Kugou and QQ lanes hand the next page back through
 * a pointer. The last test pumps the loop itself, because its task ends only when the fake clock
 * moves.
 */
#include "core/async/detached_task.h"
#include "data/services/search/streaming_search_lanes.h"
#include "fake_clock.h"
#include "fake_search_services.h"
#include <QJsonDocument>
#include <QTest>

namespace {
struct Stage {
    FakeClock clock;
    FakeSearch::Apple apple;
    FakeSearch::NetEase netease;
    FakeSearch::Kugou kugou;
    FakeSearch::Qq qq;
    // Built from the fakes above, so it must stay the last member.
    StreamingSearchLanes lanes{{apple, netease, kugou, qq}, clock};
};

// Runs a task to its end; the fakes answer at once.
template <class T>
T finish(QCoro::Task<T> task) {
    std::optional<T> out;
    // Task and target are passed as parameters, which are kept in the coroutine frame; captures
    // would live in the lambda object instead.
    auto run = [](QCoro::Task<T> task, std::optional<T>* out) -> QCoro::Task<> { *out = co_await std::move(task); };
    Async::startDetached(run(std::move(task), &out), "test");
    for (int i = 0; i < 20 && !out; ++i) QCoreApplication::processEvents();
    return *out;
}

// Text that is not a JSON object yields an empty object rather than an error.
QJsonObject json(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

// Separates what the service sent from what survived filtering: rawPage(5, 4) reports five raw
// entries but holds four songs, with ids "1" to "4".
KugouSearchService::Page rawPage(int raw, int kept) {
    KugouSearchService::Page page;
    page.rawCount = raw;
    for (int i = 0; i < kept; ++i) page.songs.append(StreamingSearchTrack{QString::number(i + 1), {}, "t"});
    return page;
}
using KugouAnswer = Expected<KugouSearchService::Page, KugouSearchService::Failure>;
// The failure that makes the lanes refresh the login and fetch once more; its text is what the
// caller sees if that does not help.
KugouAnswer expired() { return KugouAnswer::failure({true, "auth expired"}); }
}  // namespace

class TestStreamingSearchLanes : public QObject {
    Q_OBJECT
private slots:
    void neteaseLoginShapes_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("loggedIn");
        // A success code alone is not a login: a token is needed too. With a token, a missing code
        // is accepted, but a code of 0 is not.
        QTest::newRow("code 200 without token") << R"({"code":"200"})" << false;
        QTest::newRow("token in data only") << R"({"data":{"accessToken":"x"}})" << true;
        QTest::newRow("token, code 0") << R"({"code":0,"access_token":"x"})" << false;
        QTest::newRow("token, code 200") << R"({"code":200,"access_token":"x"})" << true;
        // A login flag can veto a token. It may be a boolean, a number or text, at the top level
        // or inside data, so "no" counts as false and 1 as true.
        QTest::newRow("token, is_login text false") << R"({"accessToken":"x","is_login":"no"})" << false;
        QTest::newRow("token, data isLogin 1") << R"({"data":{"access_token":"x","isLogin":1}})" << true;
        QTest::newRow("token, data isLogin false") << R"({"data":{"access_token":"x","isLogin":false}})" << false;
        QTest::newRow("no reply") << "" << false;
    }
    void neteaseLoginShapes() {
        QFETCH(QString, reply);
        QFETCH(bool, loggedIn);
        Stage s;
        // The "no reply" row leaves the fake's login reply as it starts out.
        if (!reply.isEmpty()) s.netease.loginReply = json(reply.toUtf8());
        // Two different ids, to show which goes where: id "7" becomes the path and songId "70" the
        // music id.
        s.netease.cards = {json(R"({"id":"7","title":"Song","songId":"70"})")};
        const auto page = finish(s.lanes.searchNeteaseSongsPage("blue", 20, 0));
        QCOMPARE(page.ok(), loggedIn);
        // A refused login ends the call before any search is sent.
        QCOMPARE(s.netease.searches, loggedIn ? 1 : 0);
        if (loggedIn) {
            QCOMPARE(page->first().musicId, std::optional<QString>("70"));
            QCOMPARE(page->first().path, QString("7"));
        } else {
            QCOMPARE(page.error(), QString("NetEase Music login is unavailable"));
        }
    }

    void kugouExpiryRefreshesOnceAndRetriesOnce() {
        Stage s;
        // Answers are used in order: the first fetch expires, the one after the refresh succeeds.
        s.kugou.answers = {expired(), KugouAnswer::success(rawPage(2, 2))};
        const auto page = finish(s.lanes.searchKugouSongsPage("blue", 1, 20));
        QVERIFY(page.ok());
        QCOMPARE(page->items.size(), 2);
        QCOMPARE(page->items.first().path, QString("external_com.vessany.kugouhifi:1"));
        QCOMPARE(s.kugou.refreshes, 1);
        QCOMPARE(s.kugou.fetches, 2);
        QCOMPARE(s.kugou.requestIds, QStringList({"req-1", "req-1"}));  // the retry is the same request
    }

    void kugouSecondExpiryIsFinal() {
        Stage s;
        // The one scripted answer serves both fetches, so the retry expires as well. Two fetches
        // and one refresh show that it does not start another round.
        s.kugou.answers = {expired()};
        const auto page = finish(s.lanes.searchKugouSongsPage("blue", 1, 20));
        QVERIFY(!page.ok());
        QCOMPARE(s.kugou.refreshes, 1);
        QCOMPARE(s.kugou.fetches, 2);
    }

    void kugouFailedRefreshKeepsTheFirstError() {
        Stage s;
        s.kugou.answers = {expired()};
        // The refresh comes back not logged in, so there is no second fetch, and the caller gets
        // the message of the expiry rather than one about the login.
        s.kugou.refreshed = KugouSearchService::LoginState{true, false};
        const auto page = finish(s.lanes.searchKugouSongsPage("blue", 1, 20));
        QCOMPARE(page.error(), QString("auth expired"));
        QCOMPARE(s.kugou.fetches, 1);
    }

    void kugouNotLoggedInSearchesNothing() {
        Stage s;
        s.kugou.login = KugouSearchService::LoginState{true, false};
        const auto page = finish(s.lanes.searchKugouAlbumsPage("blue", 1, 20));
        QCOMPARE(page.error(), QString("RODAZ OvAv search is unavailable"));
        QCOMPARE(s.kugou.fetches, 0);
    }

    void kugouContinuationFollowsTheRawCount_data() {
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("next");  // -1: none
        // Continuation depends on what the service sent, not on what was kept. Three raw entries
        // that were all filtered out still lead to page 2, since later pages may hold usable
        // songs; zero raw entries mean the end.
        QTest::newRow("all filtered out") << 3 << 0 << 2;
        QTest::newRow("some kept") << 5 << 4 << 2;
        QTest::newRow("nothing at all") << 0 << 0 << -1;
    }
    void kugouContinuationFollowsTheRawCount() {
        QFETCH(int, raw);
        QFETCH(int, kept);
        QFETCH(int, next);
        Stage s;
        s.kugou.answers = {KugouAnswer::success(rawPage(raw, kept))};
        // Starts at a value no row expects, so a lane that never wrote it would fail even the row
        // that expects none.
        std::optional<int> nextPage = 99;
        const auto songs = finish(s.lanes.kugouSongsLane("blue", [] { return true; }, &nextPage));
        QCOMPARE(songs.size(), kept);
        QCOMPARE(nextPage, next < 0 ? std::nullopt : std::optional<int>(next));
    }

    void staleSearchLeavesTheContinuationAlone() {
        Stage s;
        // Three raw entries would normally set the next page to 2, so an empty value shows that
        // the stale search wrote nothing.
        s.kugou.answers = {KugouAnswer::success(rawPage(3, 3))};
        std::optional<int> nextPage;
        // The callback tells the lane whether its search is still the current one; false stands
        // for a search that has been replaced.
        finish(s.lanes.kugouSongsLane("blue", [] { return false; }, &nextPage));
        QVERIFY(!nextPage);
    }

    void qqSearchesOnlyWhenLoggedIn_data() {
        // The status travels through the table as an int and is cast back to the enum in the test.
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("searches");
        using S = QqMusicSearchService::LoginStatus;
        QTest::newRow("logged in") << int(S::LoggedIn) << 3;
        QTest::newRow("logged out") << int(S::LoggedOut) << 0;
        QTest::newRow("consent required") << int(S::ConsentRequired) << 0;
        QTest::newRow("unavailable") << int(S::Unavailable) << 0;
        QTest::newRow("failed") << int(S::Failed) << 0;
    }
    void qqSearchesOnlyWhenLoggedIn() {
        QFETCH(int, status);
        QFETCH(int, searches);
        Stage s;
        s.qq.status = QqMusicSearchService::LoginStatus(status);
        // More results after page 0 make the next page 1, but only a logged-in search gets far
        // enough to report it.
        s.qq.page.hasMore = true;
        s.qq.page.page = 0;
        s.qq.page.items = {json(R"({"id":"1"})")};
        // The three lanes of one search share one access check.
        auto access = s.lanes.qqAccessCheck();
        std::optional<int> songsNext, albumsNext, artistsNext;
        auto current = [] { return true; };
        using K = QqMusicSearchService::Kind;
        const auto songs = finish(s.lanes.qqLane(K::Songs, "blue", access, current, &songsNext));
        finish(s.lanes.qqLane(K::Albums, "blue", access, current, &albumsNext));
        finish(s.lanes.qqLane(K::Artists, "blue", access, current, &artistsNext));
        // Holds in every row: a refusal is shared between the lanes just like a login.
        QCOMPARE(s.qq.checks, 1);
        QCOMPARE(s.qq.searches, searches);
        // Being logged out is not an error for the lane: it succeeds with an empty list and no
        // next page.
        QVERIFY(songs.ok());
        QCOMPARE(songs->size(), searches ? 1 : 0);
        QCOMPARE(songsNext, searches ? std::optional<int>(1) : std::nullopt);
    }

    void appleShowsOnlyPlayableTracks() {
        Stage s;
        s.apple.token = "dev";
        auto track = [](QString id, QString playable, bool known, bool canPlay, bool params) {
            StreamingSearchTrack t;
            t.id = id;
            t.playableId = playable;
            // Padded on purpose; the name checked below has its spaces trimmed.
            t.title = " Blue ";
            t.playabilityKnown = known;
            t.playable = canPlay;
            t.hasPlayParameters = params;
            return t;
        };
        s.apple.tracks = {track("1", "", false, false, false),   // unknown: shown
                          track("", "", false, false, false),    // no id
                          track("3", "", true, false, true),     // known unplayable
                          track("4", "", true, true, false),     // no play parameters
                          track("5", "55", true, true, true)};   // playable id wins
        const auto page = finish(s.lanes.searchAppleSongsPage("blue", 10, 0));
        QVERIFY(page.ok());
        // Of the five tracks the first and the last remain. Unknown playability is let through,
        // while a track known to be unplayable, or playable but without play parameters, is
        // dropped.
        QCOMPARE(page->size(), 2);
        // Without a playable id the path falls back to the track's own id.
        QCOMPARE(page->at(0).path, QString("applemusic:song:1"));
        QCOMPARE(page->at(1).path, QString("applemusic:song:55"));
        QCOMPARE(page->at(1).name, QString("Blue"));
        QCOMPARE(page->at(1).sourcePlatform, QString("com.vessany.vsnapplemusic"));
    }

    void appleWithoutATokenEndsEmpty() {
        Stage s;
        const auto page = finish(s.lanes.searchAppleSongsPage("blue", 10, 0));
        QCOMPARE(page.error(), QString("Apple Music developer token is unavailable"));
        // The same missing token is an error for the page call but an empty list for the lane, and
        // neither sends a search.
        QVERIFY(finish(s.lanes.appleSongsLane("blue")).isEmpty());
        QCOMPARE(s.apple.songSearches, 0);
    }

    void checksRunOneAtATime() {
        // A NetEase login that never answers holds the queue until its 3 s limit.
        struct SlowNetEase final : NetEaseSearchService {
            // Must be set before the first lane runs, as deviceLogin() uses it straight away.
            Clock* clock = nullptr;
            QCoro::Task<std::optional<QJsonObject>> deviceLogin() override {
                // Far longer than the limit, so after an advance of 3 s only the limit can have
                // ended the wait, not the login itself.
                co_await clock->sleep(60'000);
                co_return std::nullopt;
            }
            bool adoptDeviceLogin(const std::optional<QJsonObject>&) override { return false; }
            QCoro::Task<Expected<QList<QJsonObject>, QString>> search(Kind, QString, int, int) override {
                co_return Expected<QList<QJsonObject>, QString>::success({});
            }
        };
        FakeClock clock;
        FakeSearch::Apple apple;
        SlowNetEase netease;
        netease.clock = &clock;
        FakeSearch::Kugou kugou;
        FakeSearch::Qq qq;
        StreamingSearchLanes lanes({apple, netease, kugou, qq}, clock);
        std::optional<int> next;
        bool neteaseDone = false, kugouDone = false;
        // Both lambdas capture by reference, so they and the flags have to outlive the detached
        // tasks; the wait at the end makes sure both have finished.
        auto runNetease = [&]() -> QCoro::Task<> {
            co_await lanes.neteaseSongsLane("blue");
            neteaseDone = true;
        };
        auto runKugou = [&]() -> QCoro::Task<> {
            co_await lanes.kugouSongsLane("blue", [] { return true; }, &next);
            kugouDone = true;
        };
        // Started first so that it is at the head of the queue when the Kugou lane asks for its
        // own check.
        Async::startDetached(runNetease(), "netease");
        Async::startDetached(runKugou(), "kugou");
        QCoreApplication::processEvents();
        QCOMPARE(kugou.checks, 0);  // waits behind the NetEase login
        // Reaches the limit exactly. The NetEase lane then ends, its place in the queue is freed
        // and the Kugou check runs, once.
        clock.advance(3'000);
        QTRY_VERIFY(neteaseDone && kugouDone);
        QCOMPARE(kugou.checks, 1);
    }
};

QTEST_GUILESS_MAIN(TestStreamingSearchLanes)
#include "tst_streaming_search_lanes.moc"
