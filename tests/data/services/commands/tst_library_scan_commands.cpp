/*
 * Feeds scan progress and folder list replies to LibraryScanCommands and reads the kept state back
 * through its getters. The early tests emit JSON straight from the fixture's router, so no
 * connection is needed. The later ones connect with the "scanSyncV2" feature and script the fake
 * player's routes before a command is started. Hold times and time-outs run on the fixture's
 * clock, which a test moves by hand. The last test checks a static path function and needs no
 * session.
 */
#include "command_session_fixture.h"
#include "data/services/commands/library_scan_commands.h"
#include <QTest>

namespace {
// Malformed JSON gives an empty object rather than an error, so a typo in a literal shows up only
// as a message that changes nothing.
QJsonObject scanJson(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }
}  // namespace

// Qt Test runs each private slot as a test, and a slot named with the suffix _data supplies the
// rows for the slot without it. Rename both together, or the rows are lost.
class TestLibraryScanCommands : public QObject {
    Q_OBJECT
private slots:
    // Legacy progress is ordered only by arrival: a step back is dropped, and
    // an empty completion never seen running is held 800 ms.
    void legacyProgressKeepsTheTrustworthyValue_data() {
        QTest::addColumn<QList<QByteArray>>("messages");  // "+N" advances the clock N ms
        QTest::addColumn<int>("progress");
        QTest::addColumn<bool>("completed");
        // The two messages spell the folder with and without a trailing slash and must still meet
        // in one entry, or the 60 would not be compared with the 80.
        QTest::newRow("60 after 80 is dropped")
            << QList<QByteArray>{R"({"scanPath":"/m/","progress":80})", R"({"scanPath":"/m","progress":60})"} << 80 << false;
        // One millisecond short of the hold, the folder still reads 0 and not completed. The next
        // row adds that millisecond and the same message counts as 100.
        QTest::newRow("empty completion, 799 ms")
            << QList<QByteArray>{R"({"scanPath":"/m","scan_progress":100,"musicCount":0})", "+799"} << 0 << false;
        QTest::newRow("empty completion, 800 ms")
            << QList<QByteArray>{R"({"scanPath":"/m","scan_progress":100,"musicCount":0})", "+800"} << 100 << true;
        // The 40 arrives 400 ms into the hold. The clock then reaches 1200 ms after the
        // completion, so a hold that was still pending would have ended at 800 ms and shown 100.
        QTest::newRow("40 in between cancels it")
            << QList<QByteArray>{R"({"scanPath":"/m","scan_progress":100,"musicCount":0})", "+400",
                                 R"({"scanPath":"/m","scan_progress":40})", "+800"} << 40 << false;
        // A scanNumber of 12 shows that songs were found, so the completion is taken with no clock
        // step at all.
        QTest::newRow("completion with songs is at once")
            << QList<QByteArray>{R"({"scanPath":"/m","progress":100,"scanNumber":12})"} << 100 << true;
        // The 10 comes 1000 ms after the completion, inside the 2 s window, so it is taken as a
        // straggler and not as the start of a new scan.
        QTest::newRow("10 within 2 s of a completion is dropped")
            << QList<QByteArray>{R"({"scanPath":"/m","progress":100,"scanNumber":3})", "+1000",
                                 R"({"scanPath":"/m","progress":10})"} << 100 << true;
    }
    void legacyProgressKeepsTheTrustworthyValue() {
        QFETCH(QList<QByteArray>, messages);
        QFETCH(int, progress);
        QFETCH(bool, completed);
        CommandSessionFixture f;
        LibraryScanCommands scans(*f.transport);
        // Entries are played in order: "+400" loses its plus sign and moves the clock 400 ms, and
        // other text is emitted as a message. Steps therefore add up within a row.
        for (const QByteArray& m : messages) {
            if (m.startsWith('+')) f.clock.advance(m.mid(1).toLongLong());
            else emit f.router.scanProgressMessage(scanJson(m));
        }
        // The two getters are asked with different spellings of the folder, so both have to
        // normalise the trailing slash.
        QCOMPARE(scans.getScanProgress("/m/"), progress);
        QCOMPARE(scans.isScanCompleted("/m"), completed);
    }

    // Ordered snapshots decide by epoch and generation; a cleared path keeps
    // a tombstone that drops the old scan's late messages.
    void aTombstoneDropsTheOldScan() {
        CommandSessionFixture f;
        LibraryScanCommands scans(*f.transport);
        const QByteArray older = R"({"scanPath":"/m","progress":30,"state":0,"revision":2,"sessionId":"s1"})";
        emit f.router.scanProgressMessage(scanJson(older));
        QCOMPARE(scans.getScanProgress("/m"), 30);
        // The entry was stored as "/m" and is cleared as "/m/"; clearing has to find it under
        // either spelling.
        scans.clearScanProgress("/m/");
        // Revision 3 is newer than the 2 seen before, so revision order alone would let it in. It
        // is dropped because it still belongs to session s1, which was cleared.
        emit f.router.scanProgressMessage(
            scanJson(R"({"scanPath":"/m","progress":60,"state":0,"revision":3,"sessionId":"s1"})"));
        QCOMPARE(scans.getScanProgress("/m"), 0);
        // A progress of 0 could also come from a stored entry, so the snapshot itself must be
        // absent.
        QVERIFY(!scans.getScanSnapshot("/m"));
        // A new session passes it and removes it.
        emit f.router.scanProgressMessage(
            scanJson(R"({"scanPath":"/m","progress":5,"state":0,"revision":4,"sessionId":"s2"})"));
        QCOMPARE(scans.getScanProgress("/m"), 5);
    }

    // The event says 50 and the folder list says 55, so reading 55 proves that the value came from
    // the list that the unfamiliar epoch "e2" caused to be read.
    void anotherSyncEpochReadsTheFolderListOnce() {
        CommandSessionFixture f;
        QVERIFY(f.connect({"scanSyncV2"}));
        f.player.setRoute("GET", "/scan/v2/snapshot",
                          FakeReply::json(R"({"code":200,"complete":true,"syncEpoch":"e2","listRevision":3,"data":[
                              {"folderName":"m","folderPath":"/m","scanStatus":"Scanning","songCount":7,"scanSessionId":"s9",
                               "syncEpoch":"e2","scanGeneration":4,"scanRevision":2,"scanState":0,"scanProgress":55}]})"));
        LibraryScanCommands scans(*f.transport);
        const QByteArray v2 = R"({"type":"scan_sync_v2_event","scanPath":"/m","progress":50,"state":0,"revision":2,
                                  "generation":4,"syncEpoch":"e2","sessionId":"s9"})";
        emit f.router.scanProgressMessage(scanJson(v2));
        // The same event is emitted again straight away, before the test waits for a reply, so it
        // must not start a second read of the list.
        emit f.router.scanProgressMessage(scanJson(v2));
        QTRY_COMPARE(scans.getScanProgress("/m"), 55);
        // Settling comes before the count, so that a second request on its way has a chance to
        // arrive and be counted.
        QVERIFY(f.settle());
        QCOMPARE(f.player.requestCount("/scan/v2/snapshot"), 1);
        QCOMPARE(scans.getScanNumberOrNull("/m"), std::optional<qint64>(7));
    }

    // On the snapshot protocol a list or command that never got its answer
    // keeps why (time-out, lost link); a player that answered no is a reply.
    void snapshotFailuresKeepTheirReason_data() {
        QTest::addColumn<int>("how");  // 0 hangs, 1 drops the link, 2 answers no
        QTest::addColumn<int>("listKind");
        QTest::addColumn<int>("commandKind");
        QTest::newRow("timed out") << 0 << int(OutcomeKind::Timeout) << int(OutcomeKind::Timeout);
        QTest::newRow("link lost") << 1 << int(OutcomeKind::Connection) << int(OutcomeKind::Connection);
        // A refused list still counts as an answer: its outcome is ok with kind None, and the
        // refusal sits in the response's success and message. The command turns the same reply
        // into the kind Refused.
        QTest::newRow("player said no") << 2 << int(OutcomeKind::None) << int(OutcomeKind::Refused);
    }
    void snapshotFailuresKeepTheirReason() {
        QFETCH(int, how);
        QFETCH(int, listKind);
        QFETCH(int, commandKind);
        CommandSessionFixture f;
        QVERIFY(f.connect({"scanSyncV2"}));
        // Both routes get the same reply, so the list and the command meet the same failure and
        // differ only in how they report it.
        const FakeReply reply = how == 0   ? FakeReply::hang()
                                : how == 1 ? FakeReply::drop()
                                           : FakeReply::json(R"({"code":409,"message":"generation moved"})");
        f.player.setRoute("GET", "/scan/v2/snapshot", reply);
        f.player.setRoute("POST", "/scan/v2/command", reply);
        LibraryScanCommands scans(*f.transport);

        std::optional<Outcome<ScanFolderListResponse>> list;
        std::optional<Outcome<>> rescan;
        // The object and the result slot are passed as arguments, not captured. The lambda is a
        // temporary that is gone after this statement while its coroutine may still be suspended,
        // and captures would dangle with it.
        [](LibraryScanCommands& c, std::optional<Outcome<ScanFolderListResponse>>& out) -> QCoro::Task<> {
            out = co_await c.getScanFolderListV2();
        }(scans, list);
        [](LibraryScanCommands& c, std::optional<Outcome<>>& out) -> QCoro::Task<> {
            out = co_await c.scanFolderViaWebSocket(QStringLiteral("/m"));
        }(scans, rescan);
        // Both requests must have reached the player before the clock moves, otherwise the advance
        // could pass before a read has begun.
        QVERIFY(f.player.waitForRequest("/scan/v2/snapshot"));
        QVERIFY(f.player.waitForRequest("/scan/v2/command"));
        const auto ended = [&] { return list.has_value() && rescan.has_value(); };
        if (how == 0) {
            // Both read for 8 s. The player sees a request before the app has armed
            // its read timer, which on a busy machine can come after this advance:
            // the clock goes on by 8 s more while a read is still open.
            f.clock.advance(8'000);
            for (int i = 0; i < 10 && !QTest::qWaitFor(ended, 2000); ++i) f.clock.advance(8'000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(ended(), 10'000);
        QCOMPARE(int(list->kind()), listKind);
        if (list->ok()) {
            QVERIFY(!(*list)->success);
            QCOMPARE((*list)->message, QString("generation moved"));
        }
        QCOMPARE(int(rescan->kind()), commandKind);
        if (how == 2) QCOMPARE(rescan->message(), QString("generation moved"));
    }

    void networkScanPaths_data() {
        QTest::addColumn<QStringList>("args");  // folder, share root, explicit, host, type
        QTest::addColumn<QString>("resolved");
        QTest::newRow("explicit wins") << QStringList{"/a", "/", " \\x\\y\\ ", "h", "NFS"} << "/x/y";
        QTest::newRow("SMB keeps the folder") << QStringList{"/share/music/a/", "/share/music", "", "h", "SMB"} << "/share/music/a";
        // The mount name is the trimmed host, a "#" and the last part of the share root; what
        // follows the root in the folder is then appended. The type matches in lower case too.
        QTest::newRow("NFS under the root") << QStringList{"/export/music/a/b", "/export/music/", "", " 10.0.0.2 ", "nfs"}
                                            << "/mnt/nfs/10.0.0.2#music/a/b";
        // With nothing left after the root, the result ends at the mount name, without a trailing
        // slash.
        QTest::newRow("NFS root itself") << QStringList{"/export/music", "/export/music", "", "h", "NFS"} << "/mnt/nfs/h#music";
        QTest::newRow("NFS outside the root") << QStringList{"/other/x", "/export/music", "", "h", "NFS"} << "/other/x";
        // A relative folder is taken as lying under the share root, so "a/b" is appended to the
        // mount name as it is.
        QTest::newRow("NFS relative") << QStringList{"a/b", "/export/music", "", "h", "NFS"} << "/mnt/nfs/h#music/a/b";
        QTest::newRow("already mounted") << QStringList{"/mnt/usb/a", "/export", "", "h", "NFS"} << "/mnt/usb/a";
    }
    void networkScanPaths() {
        QFETCH(QStringList, args);
        QFETCH(QString, resolved);
        QCOMPARE(LibraryScanCommands::resolveNetworkScanPath(args[0], args[1], args[2], args[3], args[4]), resolved);
    }
};

// The guiless main creates a QCoreApplication, which supplies the event loop the waits need
// without a display.
QTEST_GUILESS_MAIN(TestLibraryScanCommands)
#include "tst_library_scan_commands.moc"
