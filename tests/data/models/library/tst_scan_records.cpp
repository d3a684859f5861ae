/*
 * Checks the reading of scanned folders and the rules for following a scan's progress. A reply
 * becomes a list of folder models, each of which can give a progress snapshot; a single report is
 * read straight into a snapshot. The snapshot derives its phase from state, terminal flag and
 * progress, and reduce() decides whether a newly arrived report may replace the current one.
 * Reading is lenient about key names and number forms, but strict about the shape of the reply.
 */
#include "json_fixture.h"
#include "data/models/library/scan_folder_list_response.h"
#include <QTest>

namespace {
// Reads one report the way the progress tests need it, from raw JSON to snapshot.
ScanProgressSnapshot report(const QByteArray& json) { return ScanProgressSnapshot::fromMap(jsonObject(json)); }
}  // namespace

class TestScanRecords : public QObject {
    Q_OBJECT
private slots:
    void readsSnapshotReply() {
        // The two entries use different key names for the same fields, and numbers and booleans
        // also come as text. The epoch on the reply is handed down to an entry that lacks the key,
        // so the first gets "e1".
        const auto r = ScanFolderListResponse::tryFromJson(jsonValue(J(
            {"code":200,"message":"","complete":true,"syncEpoch":"e1","listRevision":"4",
             "data":[{"folderName":"USB","scanPath":"/mnt/usb","folderScanStatus":"Scanned","songCount":120,
                      "itemId":3,"sessionId":"s1","scanState":1,"progress":100,"terminal":"true"},
                     {"scanFile":"NAS","folderPath":"/mnt/nas","syncEpoch":null,"scanProgress":150}]})));
        QVERIFY(r);
        QVERIFY(r->success && r->complete);
        QCOMPARE(r->listRevision, 4);
        QCOMPARE(r->data.size(), 2);
        const auto& usb = r->data[0];
        QCOMPARE(usb.folderPath, QStringLiteral("/mnt/usb"));
        QCOMPARE(usb.folderId, 3);
        QCOMPARE(usb.syncEpoch, QStringLiteral("e1"));
        QVERIFY(usb.scanTerminal);
        QCOMPARE(usb.progressSnapshot().phase(), ScanTaskPhase::completed);
        QCOMPARE(r->data[1].folderName, QStringLiteral("NAS"));
        // A null epoch in the entry blocks the one from the reply; only an absent key inherits it.
        QVERIFY(!r->data[1].syncEpoch);  // key present with null
        QCOMPARE(r->data[1].scanProgress, 100);
        // Writing and reading back must give an equal model. A folder without an id leaves the key
        // out, so that reading it again does not invent one.
        QCOMPARE(ScanFolderModel::tryFromJson(usb.toJson()), usb);
        QVERIFY(!r->data[1].toJson().contains("folderId"));
    }

    void readsBareListAndCodes() {
        // A bare array has no code of its own, so it is read as a success with code 200. An object
        // with code 200 but no list is not a success.
        const auto bare = ScanFolderListResponse::tryFromJson(jsonValue(J([{"folderName":"a"},{"folderName":"b"}])));
        QCOMPARE(bare->data.size(), 2);
        QVERIFY(bare->success);
        QCOMPARE(bare->code, 200);
        const auto text = ScanFolderListResponse::tryFromJson(jsonValue(J({"code":"200"})));
        QCOMPARE(text->code, 200);
        QVERIFY(!text->success);
        // A value that is neither object nor array gives the default reply, whereas the broken
        // lists in the next test give no value at all.
        QCOMPARE(ScanFolderListResponse::tryFromJson(jsonValue("5")), ScanFolderListResponse::defaultValue());
    }

    void rejectsBrokenLists_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("data map") << QByteArray(J({"code":1,"data":{}}));
        // One entry of the wrong type rejects the whole reply; it is not skipped to save the rest.
        QTest::newRow("folder not map") << QByteArray(J({"code":1,"data":[1]}));
        QTest::newRow("message number") << QByteArray(J({"code":1,"message":3,"data":[]}));
        QTest::newRow("path number") << QByteArray(J({"code":1,"data":[{"scanPath":5}]}));
    }
    void rejectsBrokenLists() {
        QFETCH(QByteArray, json);
        QVERIFY(!ScanFolderListResponse::tryFromJson(jsonValue(json)));
    }

    void readsProgressNumbers_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("progress");
        QTest::newRow("over 100") << QByteArray(J({"scanProgress":150})) << 100LL;
        QTest::newRow("negative") << QByteArray(J({"scanProgress":-5})) << 0LL;
        // A fractional number is rounded, 49.5 to 50, but the same value as text is not read as a
        // number and ends at 0.
        QTest::newRow("half rounds up") << QByteArray(J({"progress":49.5})) << 50LL;
        QTest::newRow("real text") << QByteArray(J({"scan_progress":"49.5"})) << 0LL;
    }
    void readsProgressNumbers() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, progress);
        QCOMPARE(report(json).progress, progress);
    }

    void clampsSongCountWithoutOverflow() {
        // The count is capped at 2^31, or 2147483648, one more than a signed 32-bit integer holds.
        // That is why the 1 is widened before the shift.
        QCOMPARE(report(J({"scanNumber":9999999999})).songCount, qint64(1) << 31);
        QCOMPARE(report(J({"musicCount":-3})).songCount, 0);
    }

    void pathsAndNormalisation() {
        // The first path key that is present wins even when it is empty, so "path" is not
        // consulted.
        QCOMPARE(report(J({"scanPath":"","path":"/mnt/usb"})).path, QString());
        const QString a = ScanProgressSnapshot::normalizePath("/mnt/usb/");
        // Outer blanks and all trailing slashes go, so the three spellings compare equal. The root
        // must keep its slash, or it would become an empty path.
        QCOMPARE(ScanProgressSnapshot::normalizePath("  /mnt/usb//  "), a);
        QCOMPARE(ScanProgressSnapshot::normalizePath("/mnt/usb"), a);
        QCOMPARE(ScanProgressSnapshot::normalizePath("/"), QStringLiteral("/"));
    }

    void phases_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ScanTaskPhase>("phase");
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<bool>("inProgress");
        // With no state given, the terminal flag and the progress decide: a finished scan is
        // complete at 100 and failed below it.
        QTest::newRow("terminal 100") << QByteArray(J({"terminal":true,"progress":100})) << ScanTaskPhase::completed << true << false;
        QTest::newRow("terminal 80") << QByteArray(J({"terminal":1,"progress":80})) << ScanTaskPhase::failed << true << false;
        // Progress 100 without the terminal flag is not a completion. It is idle, which is neither
        // terminal nor in progress.
        QTest::newRow("open 100") << QByteArray(J({"progress":100})) << ScanTaskPhase::idle << false << false;
        QTest::newRow("open 10") << QByteArray(J({"progress":10})) << ScanTaskPhase::scanning << false << true;
        QTest::newRow("state 6") << QByteArray(J({"state":6})) << ScanTaskPhase::preparing << false << true;
        // A known state outranks progress: 100 alone would give idle, but state 5 keeps the scan
        // in progress until its end is reported.
        QTest::newRow("state 5") << QByteArray(J({"state":5,"progress":100})) << ScanTaskPhase::stopping << false << true;
        // State 4 makes the report terminal by itself, with no terminal flag.
        QTest::newRow("state 4") << QByteArray(J({"scanState":"4"})) << ScanTaskPhase::interrupted << true << false;
        // An unknown state is ignored and progress decides, as if no state had been sent.
        QTest::newRow("state 9") << QByteArray(J({"state":9,"progress":5})) << ScanTaskPhase::scanning << false << true;
    }
    void phases() {
        QFETCH(QByteArray, json);
        QFETCH(ScanTaskPhase, phase);
        QFETCH(bool, terminal);
        QFETCH(bool, inProgress);
        QCOMPARE(report(json).phase(), phase);
        QCOMPARE(report(json).isTerminal(), terminal);
        QCOMPARE(report(json).isInProgress(), inProgress);
    }

    void reduces_data() {
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QByteArray>("incoming");
        QTest::addColumn<bool>("taken");
        // The current report for the first rows: session s1 has finished at revision 5.
        const QByteArray done = J({"path":"/m","state":1,"sessionId":"s1","revision":5});
        QTest::newRow("no current") << QByteArray() << QByteArray(J({"path":"/m"})) << true;
        QTest::newRow("other folder") << done << QByteArray(J({"path":"/n","state":0,"sessionId":"s2","revision":9})) << false;
        // "/m/" is the same folder as "/m", so the refusal comes from the session. Once finished
        // it cannot run again, even with the higher revision 6.
        QTest::newRow("same session reopens finished") << done << QByteArray(J({"path":"/m/","state":0,"sessionId":"s1","revision":6})) << false;
        QTest::newRow("new session") << done << QByteArray(J({"path":"/m","state":0,"sessionId":"s2","revision":6})) << true;
        // A new session must also carry a newer revision: 1 is behind 5, so this is a late report.
        QTest::newRow("new session, old revision") << done << QByteArray(J({"path":"/m","state":0,"sessionId":"s2","revision":1})) << false;
        // With neither session nor revision there is nothing to order by, and the report is taken
        // even over a finished scan.
        QTest::newRow("unordered incoming") << done << QByteArray(J({"path":"/m","progress":3})) << true;
        const QByteArray stopping = J({"path":"/m","state":5,"sessionId":"s1","revision":5});
        // While a stop is under way, a running report of the same session would undo it and is
        // refused. The row below shows that a final state still gets through.
        QTest::newRow("late progress after stop") << stopping << QByteArray(J({"path":"/m","state":0,"sessionId":"s1","revision":6})) << false;
        QTest::newRow("completion after stop") << stopping << QByteArray(J({"path":"/m","state":1,"sessionId":"s1","revision":6})) << true;
        // Reports with a generation are ordered by epoch, then generation, then revision. A new
        // epoch wins with 1/1 over 3/10, while generation 2 loses to 3 even at revision 99. Equal
        // values are not news.
        const QByteArray v2 = J({"path":"/m","state":0,"generation":3,"revision":10,"syncEpoch":"e1"});
        QTest::newRow("v2 new epoch") << v2 << QByteArray(J({"path":"/m","state":0,"generation":1,"revision":1,"syncEpoch":"e2"})) << true;
        QTest::newRow("v2 same revision") << v2 << QByteArray(J({"path":"/m","state":0,"generation":3,"revision":10,"syncEpoch":"e1"})) << false;
        QTest::newRow("v2 next revision") << v2 << QByteArray(J({"path":"/m","state":0,"generation":3,"revision":11,"syncEpoch":"e1"})) << true;
        QTest::newRow("v2 older generation") << v2 << QByteArray(J({"path":"/m","state":0,"generation":2,"revision":99,"syncEpoch":"e1"})) << false;
        // A report without a generation cannot be placed in that order, so its high revision does
        // not help.
        QTest::newRow("v1 never overrides v2") << v2 << QByteArray(J({"path":"/m","state":1,"sessionId":"x","revision":99})) << false;
    }
    void reduces() {
        QFETCH(QByteArray, current);
        QFETCH(QByteArray, incoming);
        QFETCH(bool, taken);
        // An empty byte array in the table stands for having no current report yet.
        const std::optional<ScanProgressSnapshot> cur =
            current.isEmpty() ? std::nullopt : std::optional(report(current));
        // An empty result means that the incoming report is refused and the current one stays;
        // otherwise the result is the incoming report, unmerged.
        const auto kept = ScanProgressSnapshot::reduce(cur, report(incoming));
        QCOMPARE(kept.has_value(), taken);
        if (taken) QCOMPARE(*kept, report(incoming));
    }

    void copyKeepsNamesAndPaths() {
        ScanFolderModel f;
        f.folderName = "USB";
        f.folderPath = "/mnt/usb";
        f.sourcePath = "/dev/sda1";
        f.scanProgress = 10;
        f.scanTerminal = true;
        f.scanTerminalReason = "cancelled";
        f.syncEpoch = "e1";
        // The second argument lists only the scan fields to change, and those left out are taken
        // from the source model.
        const auto c = f.copyWith("Scanning", {.scanProgress = 50, .scanState = 0});
        QCOMPARE(c.folderScanStatus, QStringLiteral("Scanning"));
        QCOMPARE(c.scanProgress, 50);
        QCOMPARE(c.scanState, 0);
        QCOMPARE(c.folderPath, f.folderPath);
        QCOMPARE(c.sourcePath, f.sourcePath);
        // Comparing with a full copy that differs in one field would expose a scan field that
        // copyWith loses.
        ScanFolderModel statusOnly = f;
        statusOnly.folderScanStatus = "x";
        QCOMPARE(f.copyWith("x"), statusOnly);  // every scan field kept, the terminal reason too
    }

    void textForm() {
        ScanFolderModel f;
        f.folderName = "USB";
        f.folderPath = "/mnt/usb";
        f.folderScanStatus = "Scanned";
        f.songCount = 120;
        QCOMPARE(f.toString(),
                 QStringLiteral("ScanFolderModel(folderName: USB, folderPath: /mnt/usb, scanStatus: Scanned, songCount: 120)"));
    }
};

QTEST_GUILESS_MAIN(TestScanRecords)
#include "tst_scan_records.moc"
