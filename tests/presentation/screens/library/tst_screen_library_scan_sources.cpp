#include "library_tabs_stage.h"
#include "core/async/clock.h"
#include "presentation/screens/library/scan_sources_tab_controller.h"
#include <QPointer>
#include <QSignalSpy>

// The library's scan-source tab over the real root and a loopback player: the
// scan folders with a live progress strip, their options sheet's commands and
// a failed refresh, as the player receives them; adding a folder of the
// player's storage through the add-folder screen and its picker, down to the
// scan command and the tab's reload.
using QuickItems::findVisible;

class TestScreenLibraryScanSources : public LibraryTabsCases {
    Q_OBJECT

    using Stage = LibraryTabsStage;

    // The sources tab's own reconcile timer, found while the tab shows: its ticks are the one
    // read of the list that neither the test nor the pages ask for.
    static QPointer<ClockTimer> reconcileTimer(Stage& s) {
        QQuickItem* tabItem = s.item("library-sources-tab");
        QObject* tab = tabItem ? tabItem->property("sources").value<QObject*>() : nullptr;
        for (ClockTimer* timer : tab ? tab->findChildren<ClockTimer*>(Qt::FindDirectChildrenOnly) : QList<ClockTimer*>())
            if (timer->intervalMs() == ScanSourcesTabController::kReconcileMs) return timer;
        return nullptr;
    }

private slots:
    void scanSourcesShowProgressAndSendTheirOptions_data() { QmlScreenStage::addWindowSizes(); }
    void scanSourcesShowProgressAndSendTheirOptions() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        s.sources.listFailureStatus = 0;
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.waitFor("home_music_library_card"));
        QVERIFY(s.openSettled("home_music_library_card", "music-management-page"));
        s.player.clearLog();
        QVERIFY(s.openTab(5, "scan-folder-2"));
        QTRY_VERIFY(s.text("music-library-title").endsWith("(3)"));

        // Jazz scans: its progress is polled and drawn along the card's bottom edge.
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/scan/progress") > 0, 10'000);
        QCOMPARE(s.player.requests("/scan/progress").first().queryValue("path"), QString("/mnt/usb/Jazz"));
        QTRY_VERIFY(findVisible(s.item("scan-folder-1"), "scan-folder-progress"));
        QVERIFY(!findVisible(s.item("scan-folder-0"), "scan-folder-progress"));
        QVERIFY(!s.shot("library_scan_sources_" + suffix).isEmpty());

        // Play all songs of Music, within the folder.
        QVERIFY(s.pressIn("scan-folder-0", "scan-folder-more"));
        QVERIFY(s.waitFor("scan-folder-option-play_all"));
        QVERIFY(!s.shot("library_scan_folder_options_" + suffix).isEmpty());
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "scan-folder-option-play_all"));
        QTRY_VERIFY(!s.commands("play_music_all").isEmpty());
        const RecordedRequest play = s.commands("play_music_all").last();
        QCOMPARE(play.queryValue("music_all_type"), QString("scanLibrary"));
        QCOMPARE(play.queryValue("music_path"), QString("/mnt/usb/Music"));
        QCOMPARE(play.queryValue("playback_scope"), QString("LIBRARY"));
        QCOMPARE(play.queryValue("auto_advance_policy"), QString("WITHIN_SCOPE"));
        QTRY_VERIFY(s.text("scan-sources-snack-text").contains("Start playing all songs"));

        // Rescan Music: it shows as scanning at once.
        QTRY_VERIFY(!s.item("scan-folder-option-play_all"));
        QVERIFY(s.pressIn("scan-folder-0", "scan-folder-more"));
        QVERIFY(s.waitFor("scan-folder-option-scan"));
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "scan-folder-option-scan"));
        QTRY_VERIFY(!s.commands("scan_folder").isEmpty());
        QCOMPARE(s.commands("scan_folder").last().queryValue("path"), QString("/mnt/usb/Music"));
        QTRY_COMPARE(findVisible(s.item("scan-folder-0"), "scan-folder-status")->property("text").toString(), QString("Scanning"));
        QTRY_VERIFY(s.text("scan-sources-snack-text").contains("Start scanning: Music"));

        // A refresh the player refuses keeps the rows and says so in red.
        s.sources.listFailureStatus = 500;
        QObject* tab = s.item("library-sources-tab")->property("sources").value<QObject*>();
        QMetaObject::invokeMethod(tab, "refresh");
        QTRY_VERIFY(s.text("scan-sources-snack-text").contains("Refresh failed, showing cached data"));
        QVERIFY(s.item("scan-folder-2"));
        QVERIFY(!s.shot("library_scan_sources_failed_" + suffix).isEmpty());
        s.sources.listFailureStatus = 0;
        QVERIFY(s.leaveLibrary());
    }

    void addingAFolderFromThePlayersStorage_data() { QmlScreenStage::addWindowSizes(); }
    void addingAFolderFromThePlayersStorage() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        s.sources.folders = FakeScanSources().folders;  // the folder added below is not a source yet
        QVERIFY(s.openLibraryTab(size, 5, "scan-folder-2"));
        const QPointer<ClockTimer> reconcile = reconcileTimer(s);
        QVERIFY(reconcile);

        // Backing out of both pages adds nothing and reads nothing again.
        QVERIFY(s.openSettled("music-library-add-source", "add-folder-page"));
        QCOMPARE(s.text("add-folder-root"), QString("Root Directory"));
        QVERIFY(!s.shot("library_add_folder_" + suffix).isEmpty());
        QVERIFY(s.openSettled("add-folder-type-0", "scan-picker-page"));
        QVERIFY(s.waitFor("scan-picker-row-1"));
        QCOMPARE(findVisible(s.item("scan-picker-row-0"), "scan-picker-row-title")->property("text").toString(),
                 QString("Internal Shared Storage"));
        QCOMPARE(s.player.requests("/server/list/folder").last().queryValue("serverType"), QString("local"));
        s.player.clearLog();
        QSignalSpy backingOut(reconcile.data(), &ClockTimer::timeout);
        QVERIFY(s.leave("scan-picker-back", "scan-picker-page"));
        QVERIFY(s.item("add-folder-page"));
        QVERIFY(s.leave("add-folder-back", "add-folder-page"));
        QVERIFY(QuickItems::waitForFrame(s.window));
        // Only the tab's own reconcile may read the list meanwhile, once a tick.
        QVERIFY2(s.player.requestCount("/scan/list") <= backingOut.count(),
                 qPrintable(QStringLiteral("%1 reads, %2 ticks").arg(s.player.requestCount("/scan/list")).arg(backingOut.count())));

        // Into the USB disk, one folder marked and added.
        QVERIFY(s.openSettled("music-library-add-source", "add-folder-page"));
        QVERIFY(s.openSettled("add-folder-type-0", "scan-picker-page"));
        QVERIFY(s.waitFor("scan-picker-row-1"));
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "scan-picker-row-1"));
        QTRY_VERIFY(s.item("scan-picker-crumb-2"));
        QCOMPARE(s.player.requests("/server/list/folder").last().queryValue("folder"), QString("/mnt/usb"));
        QCOMPARE(s.player.requests("/server/list/folder").last().queryValue("serverType"), QString("local_twe"));
        QVERIFY(s.waitFor("scan-picker-row-2"));
        QVERIFY(!findVisible(s.item("scan-picker-row-2"), "scan-picker-mark"));  // a file has no mark
        QVERIFY(!s.item("scan-picker-add"));
        QVERIFY(s.pressIn("scan-picker-row-1", "scan-picker-mark"));
        QVERIFY(s.waitFor("scan-picker-add"));
        QVERIFY(!s.shot("library_scan_folder_picker_" + suffix).isEmpty());
        s.player.clearLog();
        // The player lists the folder it was asked to scan (one it does not list is read for again).
        s.sources.folders.append({"New Rips", "/mnt/usb/New Rips", "已扫描", 0, 0});
        QSignalSpy adding(reconcile.data(), &ClockTimer::timeout);
        QVERIFY(s.click("scan-picker-add"));
        QTRY_VERIFY(!s.commands("scan_folder").isEmpty());
        QCOMPARE(s.commands("scan_folder").size(), 1);
        QCOMPARE(s.commands("scan_folder").first().queryValue("path"), QString("/mnt/usb/New Rips"));
        // Both pages close with the folder and the tab reads its list again, once.
        QTRY_VERIFY2_WITH_TIMEOUT(!s.item("scan-picker-page") && !s.item("add-folder-page"),
                                  qPrintable(QStringLiteral("picker %1, add-folder %2, snack %3")
                                                 .arg(s.item("scan-picker-page") != nullptr)
                                                 .arg(s.item("add-folder-page") != nullptr)
                                                 .arg(s.text("scan-picker-snack-text"))),
                                  10'000);
        QTRY_VERIFY(s.player.requestCount("/scan/list") >= 1);
        // Beside the one read after adding, only the tab's own reconcile, once a tick.
        QVERIFY2(s.player.requestCount("/scan/list") <= 1 + adding.count(),
                 qPrintable(QStringLiteral("%1 reads, %2 ticks").arg(s.player.requestCount("/scan/list")).arg(adding.count())));
        QVERIFY(s.item("library-sources-tab"));
        QVERIFY(s.leaveLibrary());
    }
};

QTEST_MAIN(TestScreenLibraryScanSources)
#include "tst_screen_library_scan_sources.moc"
