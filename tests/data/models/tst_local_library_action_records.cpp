/*
 * Checks the words exchanged with the device for library actions and the parsing of its replies.
 * Enum values are compared with their wire text, then receipts, task states and batch results are
 * read from JSON. Album receipts turn odd input into a status, whereas task and batch replies
 * throw JsonTypeError when certain fields have the wrong type.
 */
#include "json_rules.h"
#include "local_album_action.h"
#include "local_album_action_result.h"
#include "local_library_all_task_status.h"
#include "local_library_batch_action.h"
#include "local_library_batch_response.h"
#include <QJsonDocument>
#include <QTest>

namespace {
QJsonObject json(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }
}

class TestLocalLibraryActionRecords : public QObject {
    Q_OBJECT
private slots:
    void wireValues() {
        // The wire word differs from the enum name here. In the batch enum "remove" means taking
        // out of the library and "delete_files" is a separate action, so the two sets of words
        // must not be mixed.
        QCOMPARE(requestValue(LocalAlbumAction::remove), QString("delete"));
        QCOMPARE(requestValue(LocalAlbumAction::assign), QString("assign"));
        QCOMPARE(wireValue(LocalLibraryBatchAction::removeFromLibrary), QString("remove"));
        QCOMPARE(wireValue(LocalLibraryBatchAction::createPlaylist), QString("create_playlist"));
        QVERIFY(localLibraryBatchActionFromWire("delete_files") == LocalLibraryBatchAction::deleteFiles);
        QCOMPARE(textOf(LocalLibraryBatchAction::deleteFiles), QString("LocalLibraryBatchAction.deleteFiles"));
    }

    void albumReceipts_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("unknown");
        // An unknown outcome overrides a status that would otherwise look like success.
        QTest::newRow("dispatched but unknown") << R"({"status":"DISPATCHED","outcomeUnknown":true})" << "DISPATCHED" << false << true;
        // PENDING implies an unknown outcome without the reply saying so.
        QTest::newRow("pending") << R"({"status":"PENDING"})" << "PENDING" << false << true;
        // With no status given, the reason takes its place, and NO_CHANGE counts as success.
        QTest::newRow("reason used") << R"({"reason":"NO_CHANGE"})" << "NO_CHANGE" << true << false;
        // This message together with a numeric code 0 means that the device does not know the
        // request. Two rows down the code is text, and the same message gives UNAVAILABLE.
        QTest::newRow("unknown route") << R"({"code":0,"message":"Unknown request path"})" << "UNSUPPORTED_VERSION" << false << false;
        QTest::newRow("other message") << R"({"code":0,"message":"x"})" << "UNAVAILABLE" << false << false;
        QTest::newRow("code as text") << R"({"code":"0","message":"Unknown request path"})" << "UNAVAILABLE" << false << false;
        QTest::newRow("numeric status") << R"({"status":42})" << "42" << false << false;
    }
    void albumReceipts() {
        QFETCH(QString, reply);
        QFETCH(QString, status);
        QFETCH(bool, success);
        QFETCH(bool, unknown);
        const auto r = LocalAlbumActionResult::fromJson(json(reply));
        QCOMPARE(r.status, status);
        QCOMPARE(r.isSuccess(), success);
        QCOMPARE(r.outcomeUnknown, unknown);
    }

    void taskStatus() {
        const auto s = LocalLibraryAllTaskStatus::fromJson(json(R"({"code":1,"taskId":7,"state":"partial","total":10.8,"playlistId":3})"));
        // A partial result is final, so polling can stop. The numeric task id becomes text, and
        // the total of 10.8 is cut to 10.
        QVERIFY(s.success && s.terminal());
        QCOMPARE(s.taskId, QString("7"));
        QCOMPARE(s.total, 10);
        QCOMPARE(s.playlistId, 3);
        QVERIFY(!LocalLibraryAllTaskStatus::fromJson(json(R"({"state":"running"})")).terminal());
        // A missing state does not count as finished.
        QVERIFY(!LocalLibraryAllTaskStatus::fromJson(json(R"({})")).terminal());
        // A count sent as text is an error here, not converted.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, LocalLibraryAllTaskStatus::fromJson(json(R"({"failed":"2"})")));
    }

    void batchReplies() {
        const auto r = LocalLibraryBatchResponse::fromJson(json(R"({"code":200,"revisionAfter":9,
            "outcomes":[{"index":0,"success":true},{"index":1,"success":false,"reason":"missing","outcomeUnknown":true}]})"));
        QVERIFY(r.success);
        QCOMPARE(r.revisionAfter, 9);
        QCOMPARE(r.outcomes.size(), 2);
        QCOMPARE(r.outcomes[1], (LocalLibraryBatchOutcome{1, false, "missing", true}));
        // The batch code must be a number; "200" as text is not success.
        QVERIFY(!LocalLibraryBatchResponse::fromJson(json(R"({"code":"200"})")).success);
        // An outcomes value that is not a list gives an empty list. Inside a list the reader is
        // strict: the wrong type for success, a fractional index or an entry that is not an object
        // makes the whole reply fail.
        QVERIFY(LocalLibraryBatchResponse::fromJson(json(R"({"code":1,"outcomes":{}})")).outcomes.isEmpty());
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, LocalLibraryBatchResponse::fromJson(json(R"({"outcomes":[{"index":0,"success":"true"}]})")));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, LocalLibraryBatchResponse::fromJson(json(R"({"outcomes":[{"index":0.5,"success":true}]})")));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, LocalLibraryBatchResponse::fromJson(json(R"({"outcomes":[3]})")));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, LocalLibraryBatchResponse::fromJson(json(R"({"playlistId":"4"})")));
    }
};

QTEST_GUILESS_MAIN(TestLocalLibraryActionRecords)
#include "tst_local_library_action_records.moc"
