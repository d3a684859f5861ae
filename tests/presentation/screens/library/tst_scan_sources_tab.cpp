/*
 * Drives a ScanSourcesTabController through start-up, device changes, commands and progress
 * pushes, and checks what it shows and what it asks for. Each Stage joins one controller to
 * ScriptedScanSources, which answers from public fields and records what it was asked, and to a
 * FakeClock that moves only when a test advances it. A test sets the fields that shape the first
 * answer, calls start(), then acts through the controller or emits scanProgress on the services.
 * Results show in rows, content state, the saved cache and signal spies. Answers come through
 * coroutines, so many checks wait with QTRY macros, while plain comparisons hold the controller to
 * an immediate effect.
 */
#include "fake_clock.h"
#include "presentation/screens/library/scan_sources_tab_controller.h"
#include <QCoroFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The scan-sources tab over scripted services and the fake clock: the copy
// shown before the player answers, failed and incomplete answers, the
// 15-second window of a rescan, progress pushes, the 2 s poll and the 5 s
// reading of the list, and which answer may land under which serial.
namespace {
// The defaults describe a finished folder, so a test names a status only when it matters. The
// status text is compared literally: 已扫描 is scanned, 扫描中 scanning and 已失效 invalid.
ScanFolderModel folder(const QString& name, const QString& path, const QString& status = QStringLiteral("已扫描"),
                       qint64 songs = 10) {
    ScanFolderModel f;
    f.folderName = name;
    f.folderPath = path;
    f.folderScanStatus = status;
    f.songCount = songs;
    return f;
}

// success and complete are separate on purpose: an answer with success true and complete false
// counts as failed only while supportsScanSyncV2() is true.
ScanFolderListResponse listOf(const QList<ScanFolderModel>& folders, bool success = true, bool complete = true) {
    ScanFolderListResponse r;
    r.success = success;
    r.complete = complete;
    r.data = folders;
    return r;
}

// Overrides read the public fields when they are called, so a test can change an answer between
// two requests. Requests are recorded even when they are set to fail.
class ScriptedScanSources final : public ScanSourcesServices {
public:
    FakeClock& clock;
    // The base is built before the clock member is bound, so it gets the parameter c and not the
    // member. The clock is held by reference and must outlive this object.
    explicit ScriptedScanSources(FakeClock& c) : ScanSourcesServices(c), clock(c) {}

    bool ready = true;
    bool v2 = false;
    ScanFolderListResponse answer = listOf({folder("Music", "/a")});
    // While set, list reads wait for the test.
    bool holdLists = false;
    // In request order, oldest first, and never shortened, so the size also tells how many reads
    // have been held. QPromise cannot be copied; the shared pointer lets the list and the waiting
    // coroutine own the same one.
    QList<std::shared_ptr<QPromise<ScanFolderListResponse>>> heldLists;
    // Set: the list request itself fails so (no answer of the player's).
    std::optional<OutcomeKind> listFailure;
    // The kind every folder command fails with; none: they go through.
    std::optional<OutcomeKind> commandFailure;
    QHash<QString, QList<ScanFolderModel>> cache;
    // Counts requests, not answers: failed and held reads are included.
    int listReads = 0;
    // Commands and scan marks share one log, so their relative order can be checked. Progress
    // requests go to polled instead and cannot disturb that order.
    QStringList calls;
    QStringList polled;
    bool progressOk = true;
    bool pending = false;

    bool isPrimaryControlAvailable() const override { return ready; }
    bool supportsScanSyncV2() const override { return v2; }
    qint64 nowMs() const override { return clock.nowMs(); }
    // Timers and nowMs() come from the same clock, so one advance() moves both the intervals and
    // the time the controller reads.
    std::unique_ptr<ClockTimer> createTimer(QObject* parent) override { return clock.createTimer(parent); }
    // listFailure is tested first and so wins over holdLists: a read set to fail is never held.
    QCoro::Task<Outcome<ScanFolderListResponse>> folderList() override {
        ++listReads;
        if (listFailure) co_return Outcome<ScanFolderListResponse>::failure(*listFailure, "timed out");
        // A copy: the task's return would move from the member.
        if (!holdLists) co_return Outcome<ScanFolderListResponse>::success(ScanFolderListResponse(answer));
        auto promise = std::make_shared<QPromise<ScanFolderListResponse>>();
        promise->start();
        heldLists << promise;
        // The wait ends when the test calls finish(); addResult() alone does not resume it, and
        // the result must be added before finishing.
        co_return Outcome<ScanFolderListResponse>::success(co_await promise->future());
    }
    // value() returns an empty list for an unknown serial without inserting it. Using operator[]
    // on a mutable hash would create the key and spoil the checks on which serials were saved.
    QList<ScanFolderModel> cachedFolders(const QString& serial) const override { return cache.value(serial); }
    bool saveFolders(const QString& serial, const QList<ScanFolderModel>& folders) override {
        cache.insert(serial, folders);
        return true;
    }
    static Outcome<> of(bool ok) { return ok ? Outcome<>::success() : Outcome<>::failure(OutcomeKind::Refused); }
    // Each failure kind carries the same text, "no answer", so a test can tell whether the
    // controller passed the text on or left it out.
    Outcome<> command() const {
        return commandFailure ? Outcome<>::failure(*commandFailure, "no answer") : Outcome<>::success();
    }
    QCoro::Task<Outcome<>> rescan(QString path) override {
        // Logged before the outcome is chosen, so a failing rescan still appears in calls.
        calls << "rescan " + path;
        co_return command();
    }
    QCoro::Task<Outcome<>> removeFolder(QString path) override {
        calls << "remove " + path;
        co_return command();
    }
    QCoro::Task<Outcome<>> playFolder(QString name, QString path) override {
        calls << "play " + name + " " + path;
        co_return command();
    }
    QCoro::Task<Outcome<>> requestProgress(QString path) override {
        polled << path;
        co_return of(progressOk);
    }
    // These three only log. A scanning status seen after a rescan is therefore the controller's
    // own doing, not a push from the services.
    void beginScan(const QString& path) override { calls << "begin " + path; }
    void confirmScan(const QString& path) override { calls << "confirm " + path; }
    void clearProgress(const QString& path) override { calls << "clear " + path; }
    bool isCommandPending(const QString&) const override { return pending; }
};
}  // namespace

// Every test builds its own Stage, so no cache, counter or clock time carries over between cases
// or data rows.
class TestScanSourcesTab : public QObject {
    Q_OBJECT

    struct Stage {
        FakeClock clock;
        // Members are destroyed in reverse order: the spies go first, then the tab, then the
        // services it points to, and the clock last. Keep this order when adding members.
        ScriptedScanSources services{clock};
        ScanSourcesTabController tab;
        QSignalSpy snacks{&tab, &ScanSourcesTabController::snackRequested};
        QSignalSpy refreshAll{&tab, &ScanSourcesTabController::refreshAllRequested};
        QSignalSpy counts{&tab, &ScanSourcesTabController::sourceCountChanged};
        // start() is left to the test, which can first fill the cache, hold the reads or choose a
        // failure.
        Stage() {
            tab.setServices(&services);
            tab.setDeviceSn("SN1");
        }
        // Runs the event loop until the state leaves Loading, and returns false on timeout. With
        // cached rows the state is List from the start, so a true result does not then prove that
        // the player has answered.
        bool settled() {
            return QTest::qWaitFor([&] { return tab.contentState() != ScanSourcesTabController::ContentState::Loading; });
        }
        // Reads the variant maps of folders() rather than rows(). A row out of range gives an
        // empty string instead of failing an index check.
        QString status(int row) const { return tab.folders().value(row).toMap().value("folderScanStatus").toString(); }
        // The signal's arguments are the message key, its text argument and the error flag, in
        // that order; only the keys are gathered here.
        QStringList snackKeys() const {
            QStringList out;
            for (const auto& s : snacks) out << s.at(0).toString();
            return out;
        }
    };

private slots:
    void normalisesPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("normal");
        QTest::newRow("trailing slash") << "/a/" << "/a";
        // Blanks at both ends go as well as the three closing slashes.
        QTest::newRow("several") << " /mnt/usb/music/// " << "/mnt/usb/music";
        QTest::newRow("root stays") << "/" << "/";
        // Stripping has to stop at one character, or the root would become an empty path.
        QTest::newRow("root with more slashes") << "///" << "/";
    }
    void normalisesPaths() {
        QFETCH(QString, path);
        QFETCH(QString, normal);
        QCOMPARE(ScanSourcesTabController::normalizePath(path), normal);
    }

    void cachedRowsShowBeforeTheAnswerAndStayWhenItFails() {
        Stage s;
        s.services.cache.insert("SN1", {folder("Cached", "/c")});
        s.services.holdLists = true;
        s.tab.start();
        // Not a waiting check: the cached row has to be there as soon as start() returns, while
        // the read is still held.
        QCOMPARE(s.tab.contentState(), ScanSourcesTabController::ContentState::List);
        QCOMPARE(s.tab.rows().first().folderName, QString("Cached"));
        QTRY_COMPARE(s.services.heldLists.size(), 1);
        // A refused answer with an empty list: taking over its data would wipe the cached row.
        s.services.heldLists.first()->addResult(listOf({}, false));
        s.services.heldLists.first()->finish();
        QTRY_COMPARE(s.snackKeys(), QStringList{"refreshFailedShowCache"});
        QCOMPARE(s.snacks.first().at(2).toBool(), true);  // red
        QCOMPARE(s.tab.rows().first().folderName, QString("Cached"));
    }

    // With rows listed, a request that timed out says so apart from a player
    // that answered no; with nothing listed either shows the error view.
    void aTimedOutListIsANetworkError_data() {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<QString>("snack");
        QTest::newRow("rows listed") << true << "networkErrorShowCache";
        QTest::newRow("nothing listed") << false << "";
    }
    void aTimedOutListIsANetworkError() {
        QFETCH(bool, cached);
        QFETCH(QString, snack);
        Stage s;
        if (cached) s.services.cache.insert("SN1", {folder("Cached", "/c")});
        // The request itself fails here, unlike an answer with success false, which gives
        // refreshFailedShowCache in the test above.
        s.services.listFailure = OutcomeKind::Timeout;
        s.tab.start();
        QVERIFY(s.settled());
        QTRY_COMPARE(s.tab.contentState(), cached ? ScanSourcesTabController::ContentState::List
                                                  : ScanSourcesTabController::ContentState::Error);
        QCOMPARE(s.snackKeys(), snack.isEmpty() ? QStringList{} : QStringList{snack});
    }

    // A command the player turned down or that could not be sent has its own
    // text; one that broke off on the way names the error.
    void aFailedCommandSaysHowItFailed_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<OutcomeKind>("kind");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QString>("argument");
        // The argument is empty although command() supplies "no answer" here too, so the
        // controller must drop that text for a refused or unsent command.
        QTest::newRow("rescan refused") << "scan" << OutcomeKind::Refused << "scanCommandFailed" << "";
        QTest::newRow("rescan not sent") << "scan" << OutcomeKind::Connection << "scanCommandFailed" << "";
        QTest::newRow("rescan timed out") << "scan" << OutcomeKind::Timeout << "scanOperationFailed" << "no answer";
        QTest::newRow("play refused") << "play_all" << OutcomeKind::Refused << "playFailed" << "";
        QTest::newRow("play broke off") << "play_all" << OutcomeKind::Failed << "operationFailedWithError" << "no answer";
        QTest::newRow("remove refused") << "delete" << OutcomeKind::Refused << "deleteCommandFailed" << "";
        QTest::newRow("remove timed out") << "delete" << OutcomeKind::Timeout << "deleteOperationFailed" << "no answer";
    }
    void aFailedCommandSaysHowItFailed() {
        QFETCH(QString, option);
        QFETCH(OutcomeKind, kind);
        QFETCH(QString, snack);
        QFETCH(QString, argument);
        Stage s;
        s.services.answer = listOf({folder("Music", "/a")});
        s.tab.start();
        QVERIFY(s.settled());
        s.services.commandFailure = kind;
        s.tab.chooseOption(option, "/a");
        QTRY_COMPARE(s.snackKeys(), QStringList{snack});
        QCOMPARE(s.snacks.first().at(1).toString(), argument);
        QCOMPARE(s.snacks.first().at(2).toBool(), true);
        QCOMPARE(s.tab.rows().size(), 1);  // nothing removed
    }

    void failedAnswersWithNothingListedShowTheError_data() {
        QTest::addColumn<bool>("v2");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("error");
        QTest::newRow("legacy failure") << false << false << true << true;
        QTest::newRow("v2 incomplete") << true << true << false << true;
        // The same incomplete answer as the row above, but without v2 the complete flag is ignored
        // and the folder is listed.
        QTest::newRow("legacy, complete not asked") << false << true << false << false;
    }
    void failedAnswersWithNothingListedShowTheError() {
        QFETCH(bool, v2);
        QFETCH(bool, success);
        QFETCH(bool, complete);
        QFETCH(bool, error);
        Stage s;
        s.services.v2 = v2;
        // Even the failed answers carry a folder, so the error view also shows that their data was
        // not used.
        s.services.answer = listOf({folder("Music", "/a")}, success, complete);
        s.tab.start();
        QVERIFY(s.settled());
        QCOMPARE(s.tab.contentState(), error ? ScanSourcesTabController::ContentState::Error
                                             : ScanSourcesTabController::ContentState::List);
        QVERIFY(s.snacks.isEmpty());
    }

    void aKnownEmptyLibraryShowsTheEmptyViewAtOnce() {
        Stage s;
        // The read stays open, so the empty view can only come from the known count of 0. The
        // second stage is the counterpart: no count is known and it stays in Loading.
        s.services.holdLists = true;
        s.tab.setKnownSourceCount(0);
        s.tab.start();
        QCOMPARE(s.tab.contentState(), ScanSourcesTabController::ContentState::Empty);
        Stage unknown;
        unknown.services.holdLists = true;
        unknown.tab.start();
        QCOMPARE(unknown.tab.contentState(), ScanSourcesTabController::ContentState::Loading);
    }

    void anOldDevicesAnswerNeverLandsUnderTheNewSerial() {
        Stage s;
        s.services.holdLists = true;
        s.tab.start();
        QTRY_COMPARE(s.services.heldLists.size(), 1);
        // The first read is still open when the serial changes. The change must start a read of
        // its own, held at index 1.
        s.tab.setDeviceSn("SN2");
        QTRY_COMPARE(s.services.heldLists.size(), 2);
        s.services.heldLists.at(1)->addResult(listOf({folder("New", "/n")}));
        s.services.heldLists.at(1)->finish();
        QTRY_COMPARE(s.tab.contentState(), ScanSourcesTabController::ContentState::List);
        // The old answer arrives last, when it could overwrite the new rows.
        s.services.heldLists.at(0)->addResult(listOf({folder("Old", "/o")}));
        s.services.heldLists.at(0)->finish();
        QTRY_VERIFY(s.services.cache.contains("SN2"));
        s.clock.advance(0);
        QCOMPARE(s.tab.rows().first().folderName, QString("New"));
        QCOMPARE(s.services.cache.value("SN2").first().folderName, QString("New"));
        // The late answer is dropped altogether, not filed under the serial it was asked for.
        QVERIFY(!s.services.cache.contains("SN1"));
    }

    void aRescanShowsScanningAtOnceForFifteenSeconds() {
        Stage s;
        // Without this the list is not read periodically, and the later return to 已扫描 depends on
        // such a reading.
        s.tab.setActive(true);
        s.tab.start();
        QVERIFY(s.settled());
        QCOMPARE(s.status(0), QString("已扫描"));
        s.tab.chooseOption("scan", "/a");
        QCOMPARE(s.status(0), QString("扫描中"));
        QTRY_COMPARE(s.snackKeys(), QStringList{"startScanning"});
        QCOMPARE(s.snacks.first().at(1).toString(), QString("Music"));
        // begin comes before the command and confirm after it has succeeded. Only the first three
        // entries are compared, so later marks do not matter.
        QCOMPARE(s.services.calls.mid(0, 3), (QStringList{"begin /a", "rescan /a", "confirm /a"}));
        // The player still lists the folder as scanned: the tab's own rescan wins for 15 s, polled every 2 s.
        QVERIFY(s.tab.isPolling());
        const int polls = int(s.services.polled.size());
        s.clock.advance(2'000);
        QCOMPARE(s.services.polled.size(), polls + 1);
        // Now 2 + 12 = 14 s after the rescan. The readings due at 5 s and 10 s get 已扫描 from the
        // script, yet the row must still say scanning.
        s.clock.advance(12'000);
        QCOMPARE(s.status(0), QString("扫描中"));
        s.clock.advance(6'000);  // the reading at 20 s finds it scanned
        QTRY_COMPARE(s.status(0), QString("已扫描"));
        QTRY_VERIFY(!s.tab.isPolling());
        const int after = int(s.services.polled.size());
        s.clock.advance(10'000);
        QCOMPARE(s.services.polled.size(), after);  // nothing scans: no poll
    }

    void finishedPushReloadsOnceAndTellsTheLibrary() {
        Stage s;
        s.tab.setRefreshCounter(4);
        s.tab.start();
        QVERIFY(s.settled());
        const int reads = s.services.listReads;
        emit s.services.scanProgress("/a/", 40, QVariant(), 7);
        QCOMPARE(s.status(0), QString("扫描中"));
        QCOMPARE(s.tab.rows().size(), 1);  // "/a/" is "/a"
        // Changed before the final push, because that push sets off the reload that has to find
        // the finished folder.
        s.services.answer = listOf({folder("Music", "/a", "已扫描", 30)});
        emit s.services.scanProgress("/a", 100, QVariant(), 30);
        QTRY_COMPARE(s.refreshAll.size(), 1);
        QCOMPARE(s.services.listReads, reads + 1);
        QCOMPARE(s.status(0), QString("已扫描"));
        // The library page raises its counter once; that reload was the tab's own.
        s.tab.setRefreshCounter(5);
        s.clock.advance(0);
        QCOMPARE(s.services.listReads, reads + 1);
        // The step from 4 to 5 was absorbed; that allowance is used up, so 5 to 6 reads the list
        // again and gives reads + 2.
        s.tab.setRefreshCounter(6);
        QTRY_COMPARE(s.services.listReads, reads + 2);
    }

    void aPushForAnUnlistedFolderAddsARow() {
        Stage s;
        s.services.answer = listOf({folder("Music", "/a")});
        s.tab.start();
        QVERIFY(s.settled());
        QTRY_COMPARE(s.tab.rows().size(), 1);
        // Written straight to the cache after the list was loaded, so /x has a saved name but no
        // row yet.
        s.services.cache["SN1"] << folder("Cached Name", "/x");
        emit s.services.scanProgress("/x", 10, QVariant(), QVariant());
        emit s.services.scanProgress("/mnt/usb/Jazz/", 10, QVariant(), QVariant());
        emit s.services.scanProgress("/y", 10, QString(" Reported "), QVariant());
        QCOMPARE(s.tab.rows().size(), 4);
        // New rows follow in order of arrival. /x takes its cached name, the Jazz folder has
        // neither a cached nor a reported name and uses the last part of its path, and /y uses the
        // reported name with its blanks trimmed.
        QCOMPARE(s.tab.rows().at(1).folderName, QString("Cached Name"));
        QCOMPARE(s.tab.rows().at(2).folderName, QString("Jazz"));
        QCOMPARE(s.tab.rows().at(3).folderName, QString("Reported"));
    }

    void readsTheListEveryFiveSecondsOnlyWhileActive() {
        Stage s;
        s.tab.start();
        QVERIFY(s.settled());
        const int reads = s.services.listReads;
        // Long enough for two readings if the tab were active.
        s.clock.advance(10'000);
        QCOMPARE(s.services.listReads, reads);  // not selected
        s.tab.setActive(true);
        QTRY_COMPARE(s.services.listReads, reads + 1);  // at once on return
        s.clock.advance(5'000);
        QTRY_COMPARE(s.services.listReads, reads + 2);
        s.tab.setActive(false);
        s.clock.advance(15'000);
        QCOMPARE(s.services.listReads, reads + 2);
        QVERIFY(s.snacks.isEmpty());  // silent reads never show a snack bar
    }

    void optionsSendTheirCommands() {
        Stage s;
        s.services.answer = listOf({folder("Music", "/a"), folder("Jazz", "/j")});
        s.tab.start();
        QVERIFY(s.settled());
        s.tab.chooseOption("play_all", "/j");
        QTRY_COMPARE(s.snackKeys(), QStringList{"startPlayingAllSongs"});
        // The option passed only a path; the name Jazz was looked up in the listed rows.
        QCOMPARE(s.services.calls, QStringList{"play Jazz /j"});
        s.tab.chooseOption("delete", "/a/");
        QTRY_COMPARE(s.tab.rows().size(), 1);
        QCOMPARE(s.counts.last().first().toInt(), 1);
        QCOMPARE(s.services.cache.value("SN1").size(), 1);
        QCOMPARE(s.snackKeys().last(), QString("deletedFolder"));
        // With no connection the scan ends before beginScan or rescan is called, so the log stays
        // at three entries.
        s.services.ready = false;
        s.tab.chooseOption("scan", "/j");
        QCOMPARE(s.snackKeys().last(), QString("deviceNotConnectedError"));
        QCOMPARE(s.services.calls.size(), 3);  // play, remove, clear
    }

    void onlyAFolderRecordCountsAsAdded_data() {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<int>("reloads");
        QTest::newRow("folder record") << QVariant(QVariantMap{{"folderPath", "/new"}, {"folderName", "new"}}) << 1;
        QTest::newRow("bare true") << QVariant(true) << 0;
        QTest::newRow("backed out") << QVariant() << 0;
    }
    void onlyAFolderRecordCountsAsAdded() {
        QFETCH(QVariant, result);
        QFETCH(int, reloads);
        Stage s;
        s.tab.start();
        QVERIFY(s.settled());
        const int reads = s.services.listReads;
        s.tab.folderAdded(result);
        QTRY_COMPARE(s.refreshAll.size(), reloads);
        s.clock.advance(0);
        // One expected number serves both checks: a folder record asks for one refresh of the
        // library and reads the list once, anything else does neither.
        QCOMPARE(s.services.listReads, reads + reloads);
    }

    void tapsOnScanningOrInvalidFoldersToast() {
        Stage s;
        s.services.answer = listOf({folder("Gone", "/g", "已失效"), folder("Busy", "/b", "扫描中"), folder("Ok", "/o")});
        s.tab.start();
        QVERIFY(s.settled());
        QCOMPARE(s.tab.tapResult("/g"), QString("musicFileInvalid"));
        // The closing slash is normalised before the row is looked up, so /b/ finds /b.
        QCOMPARE(s.tab.tapResult("/b/"), QString("folderScanning"));
        QCOMPARE(s.tab.tapResult("/o"), QString("open"));
    }
};

// Runs with a QCoreApplication: there is an event loop for the coroutines but no GUI, so the
// controller must not come to need a QGuiApplication.
QTEST_GUILESS_MAIN(TestScanSourcesTab)
#include "tst_scan_sources_tab.moc"
