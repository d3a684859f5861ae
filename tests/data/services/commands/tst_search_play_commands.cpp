/*
 * Checks that a search play is only sent for a source the player lists, and that its final result
 * comes from a pushed receipt when one arrives. The capabilities answer is needed first, then the
 * play request, whose reply says no more than that the play was accepted. A receipt with the same
 * request id replaces that provisional result with its own status. Without one, the wait runs out
 * on the test's clock and the provisional result stands.
 */
#include "command_session_fixture.h"
#include "data/services/commands/search_play_commands.h"
#include <QTest>

class TestSearchPlayCommands : public QObject {
    Q_OBJECT
private slots:
    void anAcceptedSearchPlayWaitsForItsReceipt_data() {
        QTest::addColumn<QString>("receipt");  // pushed right after the reply; empty: none
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("playing receipt") << R"({"type":"search_play_state","requestId":"r-1","accepted":true,"status":"playing"})"
                                         << "playing" << true;
        // The receipt overrules the reply: the play was accepted at first, but the final result is
        // a refusal.
        QTest::newRow("error receipt") << R"({"type":"search_play_state","requestId":"r-1","accepted":false,"status":"error"})"
                                       << "error" << false;
        // Id r-9 belongs to another play, so its status is ignored and the result stays at
        // "accepted" from the reply.
        QTest::newRow("another play's receipt") << R"({"type":"search_play_state","requestId":"r-9","accepted":true,"status":"playing"})"
                                                << "accepted" << true;
        QTest::newRow("no receipt in 20 s") << "" << "accepted" << true;
    }
    void anAcceptedSearchPlayWaitsForItsReceipt() {
        QFETCH(QString, receipt);
        QFETCH(QString, status);
        QFETCH(bool, accepted);
        CommandSessionFixture f;
        QVERIFY(f.connect({}, true));
        f.player.setRoute("GET", "/music/search/capabilities",
                          FakeReply::json(R"({"code":200,"data":{"accepted":true,"version":1,"sources":["qqMusic"],)"
                                          R"("searchPlayMessengerConfirmationV1":true}})"));
        // This reply carries the id that a receipt must match, and the status that remains if none
        // does.
        f.player.setRoute("POST", "/music/search/play",
                          FakeReply::json(R"({"code":200,"data":{"accepted":true,"status":"accepted","requestId":"r-1"}})"));
        SearchPlayCommands search(*f.transport, *f.api);
        std::optional<SearchPlayResult> result;
        const QJsonObject item{{"id", "1"}};
        // The item is passed by value, so the coroutine has its own copy while it waits.
        [](SearchPlayCommands& s, QJsonObject hit, std::optional<SearchPlayResult>& out) -> QCoro::Task<> {
            out = co_await s.playSearchSongKeepingQueue(hit, QStringLiteral("r-1"), QStringLiteral("qqMusic"));
        }(search, item, result);
        // The receipt is pushed only after the request has arrived and its reply has settled,
        // which keeps the order of reply first, receipt second.
        QVERIFY(f.player.waitForRequest("/music/search/play"));
        QVERIFY(f.settle());
        if (!receipt.isEmpty()) f.player.pushFrame(receipt);
        QVERIFY(f.settle());
        // Compares both ways: rows with an r-1 receipt, playing or error, must be finished by now,
        // and the other two must still be waiting.
        QVERIFY2(receipt.startsWith(R"({"type":"search_play_state","requestId":"r-1")") == result.has_value(),
                 "only its own receipt ends the wait early");
        // Ends the wait for the rows without a matching receipt; where the result is already set,
        // it must not change.
        f.clock.advance(SearchPlayCommands::kReceiptWaitMs);
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->status, status);
        QCOMPARE(result->accepted, accepted);
    }

    // "spotify" is not among the listed sources, so the call ends with an error code after the
    // capabilities are known, and no play request goes out.
    void aSourceTheDeviceDoesNotListIsRefusedWithoutAPlay() {
        CommandSessionFixture f;
        QVERIFY(f.connect());
        f.player.setRoute("GET", "/music/search/capabilities",
                          FakeReply::json(R"({"code":200,"data":{"accepted":true,"version":1,"sources":["qqMusic"]}})"));
        SearchPlayCommands search(*f.transport, *f.api);
        const SearchPlayResult r = f.await(search.playSearchSongKeepingQueue({}, "r-2", "spotify"));
        QCOMPARE(r.errorCode, QString("unsupported"));
        QCOMPARE(f.player.requests("/music/search/play").size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSearchPlayCommands)
#include "tst_search_play_commands.moc"
