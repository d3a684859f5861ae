/*
 * Drives one search state through whole searches and checks what it publishes: result lists, busy
 * flags, error text, generation and change signals. A test starts a search as a detached task,
 * pumps the event loop until the lanes have answered, then compares the state with the call logs
 * of the fakes. Closing a gate in the fake device library keeps a lane in flight, so a test can
 * cancel, clear or repeat the search in the meantime. Every test builds its own stage, so cached
 * answers and history rows do not carry over.
 */
#include "core/async/detached_task.h"
#include "data/repositories/search_history_repository.h"
#include "data/services/search/search_state.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/streaming/streaming_service.h"
#include "fake_clock.h"
#include "fake_search_services.h"
#include "repository_fixture.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// The search state over a fake device library, the test's registered
// streaming services and a real history table.
struct Stage {
    // Declaration order matters: the members below are built from the clock and from one another,
    // and the state, declared last, is destroyed first.
    FakeClock clock;
    FakeSearch::DeviceLibrary device{clock};
    RepositoryFixture repo{clock};
    SearchHistoryRepository history{repo.db, clock};
    StreamingServiceRegistry services;
    SearchState state{device, services, &history, clock};

    // Returns after one event pass, possibly with lanes still running, so a test that expects
    // answers calls settle() before reading the results.
    void search(const QString& keyword, SearchScope scope) {
        Async::startDetached(state.searchMusic(keyword, scope), "test search");
        QCoreApplication::processEvents();
    }
    // Several passes let a coroutine that resumes in one pass post work for the next. The clock
    // moves by zero, so a test that needs two different times has to advance it itself.
    void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        clock.advance(0);
    }
};
// A registered service's search whose check and pages answer as told.
class LaneSearch final : public StreamingSearch {
public:
    // Read anew at each check, so a test can turn the service off between two searches.
    bool usable = true;
    bool pageFails = false;
    // One entry per page request, written before the failure is decided, so a failing page is
    // counted too.
    QStringList asked;
    int firstPage() const override { return 1; }
    QCoro::Task<Outcome<>> checkUsable() override {
        if (usable) co_return Outcome<>{};
        co_return Failure{OutcomeKind::Refused, QStringLiteral("signed out")};
    }
    QCoro::Task<Outcome<StreamingSearchPage>> searchPage(StreamingSearchKind kind, QString keyword, int page,
                                                         int pageSize) override {
        asked.append(QStringLiteral("%1:%2:%3:%4").arg(int(kind)).arg(keyword).arg(page).arg(pageSize));
        if (pageFails) co_return Failure{OutcomeKind::Failed, QStringLiteral("boom")};
        StreamingSearchPage answer;
        // The id is the keyword followed by the kind number: "blue1" proves that the answer came
        // from kind 1 and from the search for "blue".
        answer.hits = {StreamingSearchHit{keyword + QString::number(int(kind)), {}, {}, {}, {}, {}, {}}};
        answer.nextPage = page + 1;
        co_return answer;
    }
};

class LaneService final : public StreamingService {
public:
    // The search is borrowed, not owned: the registry takes the service, while the test keeps the
    // search to change its answers later.
    explicit LaneService(LaneSearch* search) : m_search(search) {}
    QString packageName() const override { return QStringLiteral("com.example.lane"); }
    // The key under which the test looks up the results with streamingLane("lane").
    QString sourceKind() const override { return QStringLiteral("lane"); }
    StreamingSearch* search() override { return m_search; }

private:
    LaneSearch* m_search;
};
}  // namespace

class TestSearchState : public QObject {
    Q_OBJECT
private slots:
    // A registered service's lanes fill under its source kind; an unusable
    // service, or a failing page, leaves no hits, as no service at all.
    void registeredServiceLanes_data() {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<bool>("pageFails");
        QTest::addColumn<bool>("hits");
        QTest::newRow("usable") << true << true << false << true;
        QTest::newRow("unusable") << true << false << false << false;
        QTest::newRow("page fails") << true << true << true << false;
        // Usable stays true here, so the absence of requests can only come from the missing
        // registration.
        QTest::newRow("none registered") << false << true << false << false;
    }
    void registeredServiceLanes() {
        QFETCH(bool, registered);
        QFETCH(bool, usable);
        QFETCH(bool, pageFails);
        QFETCH(bool, hits);
        Stage s;
        LaneSearch search;
        search.usable = usable;
        search.pageFails = pageFails;
        if (registered) QVERIFY(s.services.add(std::make_unique<LaneService>(&search)));
        s.search("blue", SearchScope::All);
        s.settle();
        const auto* lane = s.state.results().streamingLane("lane");
        QCOMPARE(lane != nullptr, hits);
        // Scope All asks for one page of each of the three kinds. The "page fails" row expects 3
        // as well, because its requests were made; an unusable service is stopped at the check and
        // gets 0.
        QCOMPARE(search.asked.size(), registered && usable ? 3 : 0);
        if (!hits) return;
        // Looked up by content, since the order in which the lanes ask is not fixed here.
        QVERIFY(search.asked.contains("0:blue:1:20"));
        QCOMPARE(lane->songs.size(), 1);
        QCOMPARE(lane->albums.first().id, QString("blue1"));
        QCOMPARE(lane->artists.first().id, QString("blue2"));
        QCOMPARE(lane->songsNextPage, std::optional<int>(2));
        // A new keyword drops the old hits before its own answer.
        search.usable = false;
        // With the service now unusable no new answer can replace the old hits, so an empty list
        // proves that the new keyword itself dropped them.
        s.search("green", SearchScope::All);
        s.settle();
        // Fetched again rather than through the earlier pointer. A lane that once had hits is
        // still found, with empty lists, whereas one that never had any is null.
        QVERIFY(s.state.results().streamingLane("lane")->songs.isEmpty());
    }

    // What a service does not offer answers "not available".
    void searchDefaultsAreNotAvailable() {
        // The base class can be used directly: each call has a default that answers with a failure
        // instead of being pure virtual.
        StreamingSearch none;
        const auto usable = QCoro::waitFor(none.checkUsable());
        QVERIFY(!usable);
        QCOMPARE(usable.kind(), OutcomeKind::Unsupported);
        QVERIFY(!QCoro::waitFor(none.searchPage(StreamingSearchKind::Songs, "x", 0, 20)));
        QVERIFY(!QCoro::waitFor(none.playHit({StreamingSearchHit{}}, 0)));
        QVERIFY(!QCoro::waitFor(none.openAlbum({})));
        QVERIFY(!QCoro::waitFor(none.openArtist({})));
        QVERIFY(!QCoro::waitFor(none.showSongSheet({})));
        QVERIFY(!QCoro::waitFor(none.playNext({})));
    }

    void blankKeywordClearsWithoutARequest() {
        Stage s;
        s.search("blue", SearchScope::All);
        s.settle();
        QVERIFY(s.state.hasResults());
        const quint64 before = s.state.generation();
        QSignalSpy changed(&s.state, &SearchState::changed);
        // No settle() follows, as clearing must be complete when this call returns.
        s.search("   ", SearchScope::All);
        QVERIFY(!s.state.hasResults());
        // Clearing counts as one new generation, and as one change signal below, although several
        // fields are reset.
        QCOMPARE(s.state.generation(), before + 1);
        QCOMPARE(s.state.currentQuery(), QString());
        QVERIFY(!s.state.flags().any());
        QCOMPARE(s.device.singlesCalls.size(), 1);
        QCOMPARE(changed.size(), 1);
    }

    void sameKeywordAndScopeInFlightIsIgnored() {
        Stage s;
        // Holds the song lane open so that the second, identical search meets the first one still
        // running.
        s.device.songsGate.close();
        s.search("blue", SearchScope::Singles);
        s.search("blue", SearchScope::Singles);
        s.settle();
        QCOMPARE(s.device.singlesCalls.size(), 1);
        QVERIFY(s.state.flags().singles);
        s.device.songsGate.open();
        s.settle();
        QVERIFY(!s.state.flags().any());
        QCOMPARE(s.state.results().localSongs.size(), 3);
    }

    void singlesAreCachedOnlyAfterAGoodDeviceLane() {
        Stage s;
        s.search("blue", SearchScope::Singles);
        s.settle();
        s.search("blue", SearchScope::Singles);
        s.settle();
        QCOMPARE(s.device.singlesCalls.size(), 1);  // cached

        // A second stage starts with an empty cache, so the good search above cannot answer for
        // this one.
        Stage failing;
        failing.device.songsFail = true;
        failing.search("blue", SearchScope::Singles);
        failing.settle();
        failing.search("blue", SearchScope::Singles);
        failing.settle();
        QCOMPARE(failing.device.singlesCalls.size(), 2);  // searched again
    }

    void keepsTenDeviceSongsAndAsksForTen() {
        Stage s;
        s.device.songCount = 15;
        s.search("blue", SearchScope::Singles);
        s.settle();
        QCOMPARE(s.state.results().localSongs.size(), 10);
        // The limit is checked at both ends: the request asks for ten and the list holds ten,
        // though the fake has 15. The Spotify hit is kept in its own list and does not count
        // towards them.
        QCOMPARE(s.device.singlesCalls, QStringList{"blue|10|0"});
        QCOMPARE(s.state.results().spotifySongs.size(), 1);
    }

    void failedDeviceLaneSetsTheErrorAndKeepsAlbums() {
        Stage s;
        s.device.songsFail = true;
        s.search("blue", SearchScope::All);
        s.settle();
        // Compares the exact text shown to the user, so rewording it in the search state means
        // changing it here too.
        QCOMPARE(s.state.errorMessage(), std::optional<QString>(QStringLiteral("本地歌曲搜索失败，请重试")));
        // Lanes fail independently: the broken song lane costs neither the albums nor the artists.
        QCOMPARE(s.state.results().localAlbums.size(), 2);
        QCOMPARE(s.state.results().localArtists.size(), 2);
        QVERIFY(!s.state.flags().any());
    }

    void laneAfterClearSearchChangesNothing() {
        Stage s;
        s.device.songsGate.close();
        s.device.albumsGate.close();
        s.search("blue", SearchScope::All);
        s.settle();
        s.state.clearSearch();
        // Attached after clearSearch(), so the signals counted are those of the late lanes alone.
        QSignalSpy changed(&s.state, &SearchState::changed);
        s.device.songsGate.open();
        s.device.albumsGate.open();
        s.settle();
        QCOMPARE(changed.size(), 0);
        QVERIFY(!s.state.hasResults());
        QVERIFY(!s.state.errorMessage());
    }

    void newKeywordWithAlbumScopeEmptiesEveryListAndRunsOnlyAlbums() {
        Stage s;
        s.search("blue", SearchScope::All);
        s.settle();
        QVERIFY(!s.state.results().localSongs.isEmpty());
        s.search("green", SearchScope::Albums);
        s.settle();
        // The new keyword empties lists outside its scope as well; otherwise songs for "blue"
        // would stand beside albums for "green".
        QVERIFY(s.state.results().localSongs.isEmpty());
        QVERIFY(s.state.results().localArtists.isEmpty());
        QCOMPARE(s.state.results().localAlbums.size(), 2);
        QCOMPARE(s.device.singlesCalls.size(), 1);
    }

    void cancelKeepsListsAndErrorButClearsFlags() {
        Stage s;
        s.device.songsFail = true;
        // Leaves three lanes in three conditions at the time of the cancel: songs failed, artists
        // answered, albums still running.
        s.device.albumsGate.close();
        s.search("blue", SearchScope::All);
        s.settle();
        QVERIFY(s.state.flags().albums);
        s.state.cancelSearch();
        QVERIFY(!s.state.flags().any());
        // Unlike clearSearch(), cancelling keeps the query, the artists already found and the
        // error.
        QCOMPARE(s.state.currentQuery(), QString("blue"));
        QCOMPARE(s.state.results().localArtists.size(), 2);
        QVERIFY(s.state.errorMessage());
        s.device.albumsGate.open();
        s.settle();
        QVERIFY(s.state.results().localAlbums.isEmpty());  // the cancelled lane's answer is dropped
        // Its kind never completed, so the same keyword searches albums again.
        s.search("blue", SearchScope::Albums);
        s.settle();
        QCOMPARE(s.device.albumCalls.size(), 2);
        QCOMPARE(s.state.results().localAlbums.size(), 2);
    }

    void everyAcceptedSearchIsRecordedOnce() {
        Stage s;
        s.search("blue", SearchScope::All);
        s.settle();
        // Gives the rows different times; settle() does not move the clock, so without this the
        // order of the history would not be determined by time.
        s.clock.advance(1000);
        s.search("green", SearchScope::All);
        s.settle();
        s.clock.advance(1000);
        s.search("blue", SearchScope::All);
        s.settle();
        const auto rows = s.history.getSearchHistory();
        // Three searches with two distinct keywords give two rows: the repeated "blue" is not
        // added again but moves to the front.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.first().keyword, QString("blue"));
    }
};

QTEST_GUILESS_MAIN(TestSearchState)
#include "tst_search_state.moc"
