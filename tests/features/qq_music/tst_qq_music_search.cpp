/*
 * Runs three search lanes at once against a fake client and counts how many access checks and
 * searches reach it. Each lane waits for checkUsable and calls searchLane only if that succeeds,
 * and all lanes go through one QqMusicSearch. After dropPendingRequests a further check must reach
 * the client again.
 */
#include "core/async/detached_task.h"
#include "data/services/search/streaming_search_checks.h"
#include "fake_clock.h"
#include "fake_qq_music_search.h"
#include "features/qq_music/application/qq_music_search.h"
#include <QJsonDocument>
#include <QTest>

namespace {
QJsonObject json(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }
}  // namespace

// QQ Music's search lanes: only while the player is signed in, with one access check per search.
class TestQqMusicSearch : public QObject {
    Q_OBJECT
private slots:
    void searchesOnlyWhenLoggedIn_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("searches");
        using S = QqMusicSearchService::LoginStatus;
        QTest::newRow("logged in") << int(S::LoggedIn) << 3;
        QTest::newRow("logged out") << int(S::LoggedOut) << 0;
        QTest::newRow("consent required") << int(S::ConsentRequired) << 0;
        QTest::newRow("unavailable") << int(S::Unavailable) << 0;
        QTest::newRow("failed") << int(S::Failed) << 0;
    }
    void searchesOnlyWhenLoggedIn() {
        QFETCH(int, status);
        QFETCH(int, searches);
        FakeClock clock;
        FakeSearch::Qq client;
        StreamingSearchChecks checks(clock);
        QqMusicSearch search(client, checks);
        client.status = QqMusicSearchService::LoginStatus(status);
        client.page.hasMore = true;
        client.page.page = 0;
        client.page.items = {json(R"({"id":"1"})")};
        // The three lanes of one search start together, as the search state starts them.
        std::optional<Outcome<StreamingSearchPage>> lanes[3];
        // A coroutine lambda's captures live in the lambda object, not in the coroutine, so lane
        // is a named local; a temporary would be gone when a lane resumes.
        auto lane = [&search](StreamingSearchKind kind, std::optional<Outcome<StreamingSearchPage>>* out) -> QCoro::Task<> {
            const Outcome<> usable = co_await search.checkUsable();
            if (!usable) {
                *out = Failure{usable.kind(), usable.message()};
                co_return;
            }
            *out = co_await search.searchLane(kind, "blue", 20);
        };
        Async::startDetached(lane(StreamingSearchKind::Songs, &lanes[0]), "songs");
        Async::startDetached(lane(StreamingSearchKind::Albums, &lanes[1]), "albums");
        Async::startDetached(lane(StreamingSearchKind::Artists, &lanes[2]), "artists");
        // A refused lane stores a Failure, so this wait also ends for the statuses that search
        // nothing.
        QTRY_VERIFY(lanes[0] && lanes[1] && lanes[2]);
        // Three lanes asked, yet the client saw one check: they share its answer.
        QCOMPARE(client.checks, 1);
        QCOMPARE(client.searches, searches);
        const Outcome<StreamingSearchPage>& songs = *lanes[0];
        QCOMPARE(songs.ok(), searches > 0);
        if (songs.ok()) {
            QCOMPARE(songs->hits.size(), 1);
            // The client's page 0 says there is more, so the next page is 0 + 1.
            QCOMPARE(songs->nextPage, std::optional<int>(1));
        }
        // The next search checks anew.
        search.dropPendingRequests();
        QVERIFY(QCoro::waitFor(search.checkUsable()).ok() == (searches > 0));
        QCOMPARE(client.checks, 2);
    }
};

// Nothing here draws, so the event loop of a core application is enough.
QTEST_GUILESS_MAIN(TestQqMusicSearch)
#include "tst_qq_music_search.moc"
