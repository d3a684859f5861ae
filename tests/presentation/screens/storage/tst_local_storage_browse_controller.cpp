/*
 * Runs LocalStorageBrowseController over a ScriptedStorage that maps folder paths to listings,
 * both on one FakeClock, so timers and delayed answers move only when a test advances it.
 * Stage::open() starts the controller and delivers the first listing; from there a test taps rows,
 * opens crumbs or uses the menu, then compares model, signals and call log. The log holds texts
 * such as "list" with a folder, "all" with a folder and file, and "play" with a file. Several
 * tests clear it after opening, so that only their own requests remain. Changing storage.sn stands
 * for a switch to another player.
 */
#include "fake_clock.h"
#include "scripted_storage_services.h"
#include "presentation/screens/storage/local_storage_browse_controller.h"
#include <QSignalSpy>
#include <QTest>

// The storage browser's rules over a scripted player on the test's clock:
// the USB watch, which play finishes, the highlight's life, the player a menu
// was opened on, a folder that cannot be listed, and a big folder paged.
namespace {
// Item paths are the folder, a slash and the name, so the folder must be passed without a trailing
// slash. The tests build their map keys in the same way, which lets a tapped row find its listing
// or delay.
FolderListResponse localListing(const QString& folder, QStringList subfolders, QStringList files) {
    FolderListResponse r;
    for (const QString& f : subfolders) r.folders.append(FolderItem{f, folder + "/" + f, {}, {}, {}, {}});
    for (const QString& f : files) r.files.append(FileItem{f, folder + "/" + f});
    return r;
}
FolderListResponse failedLocalListing(const QString& message) {
    FolderListResponse r;
    r.isSuccess = false;
    r.message = message;
    return r;
}
}  // namespace

class TestLocalStorageBrowseController : public QObject {
    Q_OBJECT

    struct Stage {
        FakeClock clock;
        ScriptedStorage storage{clock};
        // The controller gets the clock as well, because the USB watch and the end of the
        // highlight are timers of its own.
        LocalStorageBrowseController controller{clock};
        QSignalSpy closes{&controller, &LocalStorageBrowseController::closeRequested};
        QSignalSpy toasts{&controller, &LocalStorageBrowseController::toastRequested};

        // The properties must be set before start(), which lists storagePath. advance(0) delivers
        // that listing without using up any time, so a test can count the watch interval from
        // zero.
        void open(const QString& path) {
            controller.setServices(&storage);
            controller.setProperty("storageName", "Disk");
            controller.setProperty("storagePath", path);
            controller.start();
            clock.advance(0);
        }
        // Searches only the rows the model has handed out so far, and gives -1 when the name is
        // not among them. Folder listings have to be delivered before a row is looked up.
        int rowOf(const QString& name) const {
            for (int i = 0; i < controller.model()->rowCount(); ++i)
                if (controller.model()->rowAt(i).value("name") == name) return i;
            return -1;
        }
        QStringList toastKeys() const {
            QStringList out;
            for (const QList<QVariant>& t : toasts) out << t.at(0).toString();
            return out;
        }
    };

private slots:
    void watchesAUsbDiskFromOpening_data() {
        // The watch checks every three seconds, so nine seconds give checks at 3000, 6000 and 9000
        // ms. The internal storage cannot be unplugged and is not watched.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("checksIn9s");
        QTest::newRow("usb disk") << "/storage/ABCD-1234" << 3;
        QTest::newRow("internal storage") << "/storage/emulated/0" << 0;
    }
    void watchesAUsbDiskFromOpening() {
        QFETCH(QString, path);
        QFETCH(int, checksIn9s);
        Stage s;
        s.storage.folders[path] = localListing(path, {"Jazz"}, {"a.flac"});
        s.open(path);
        QCOMPARE(s.storage.calls, QStringList{"list " + path});
        // One millisecond short of the first check. The next step of 6001 ms completes the nine
        // seconds.
        s.clock.advance(2'999);
        QCOMPARE(s.storage.volumeChecks(), 0);
        s.clock.advance(6'001);
        QCOMPARE(s.storage.volumeChecks(), checksIn9s);
        QCOMPARE(s.closes.size(), 0);
    }

    void closesOnlyWhenTheDiskIsReallyGone() {
        Stage s;
        const QString usb = "/storage/ABCD-1234";
        s.storage.folders[usb] = localListing(usb, {}, {"a.flac"});
        s.open(usb);
        // A failedLocalListing check proves nothing.
        s.storage.failVolumeChecks = true;
        s.clock.advance(3'000);
        QCOMPARE(s.storage.volumeChecks(), 1);
        QCOMPARE(s.closes.size(), 0);
        // Still there, written with backslashes.
        s.storage.failVolumeChecks = false;
        // The comparison has to treat both kinds of separator alike, otherwise a disk that is
        // still plugged in would close the page.
        s.storage.volumes = {"\\storage\\ABCD-1234"};
        s.clock.advance(3'000);
        QCOMPARE(s.closes.size(), 0);
        // The check succeeds and the disk is not in its answer; only this combination closes the
        // page.
        s.storage.volumes = {"/storage/emulated/0"};
        s.clock.advance(3'000);
        QCOMPARE(s.closes.size(), 1);
        // True tells the receiver that the disk is gone. Leaving through the root crumb sends
        // false.
        QCOMPARE(s.closes.first().first().toBool(), true);
        // Nothing more is asked once the page is closing.
        s.clock.advance(9'000);
        // One check for each of the three steps above. The nine seconds since then would have
        // added three more had the watch kept running.
        QCOMPARE(s.storage.volumeChecks(), 3);
        QVERIFY(!s.controller.isWatchingStorage());
    }

    void aFailedListingOfAGoneDiskClosesThePage() {
        Stage s;
        const QString usb = "/storage/ABCD-1234";
        s.storage.folders[usb] = localListing(usb, {"Jazz"}, {});
        s.storage.folders[usb + "/Jazz"] = failedLocalListing("no such folder");
        s.open(usb);
        s.storage.volumes = {};
        s.controller.openFolder(s.rowOf("Jazz"));
        // No time passes here, so the three-second watch cannot be what closes the page. The
        // failed listing itself has to trigger a look at the volumes.
        s.clock.advance(0);
        QCOMPARE(s.closes.size(), 1);
        QCOMPARE(s.closes.first().first().toBool(), true);
    }

    void aFolderThatCannotBeListedIsNotEntered() {
        Stage s;
        const QString root = "/storage/emulated/0";
        s.storage.folders[root] = localListing(root, {"Jazz"}, {});
        s.storage.folders[root + "/Jazz"] = failedLocalListing("Folder not readable");
        s.open(root);
        s.controller.openFolder(s.rowOf("Jazz"));
        s.clock.advance(0);
        // The two crumbs are the step before the storage and the storage itself. Jazz is not
        // added, because a folder gets its crumb only when its listing succeeds.
        QCOMPARE(s.controller.crumbs().size(), 2);
        QCOMPARE(s.controller.errorText(), QString("Folder not readable"));
        QCOMPARE(s.closes.size(), 0);
        // Retry lists the folder the last crumb names.
        s.storage.calls.clear();
        s.controller.reload();
        s.clock.advance(0);
        // Jazz was never entered, so the reload goes to the root, and its success clears the
        // error.
        QCOMPARE(s.storage.calls, QStringList{"list " + root});
        QCOMPARE(s.controller.errorText(), QString());
        // With only the two first steps the back arrow leaves the page.
        QVERIFY(!s.controller.goBack());
    }

    void entersAndLeavesFolders() {
        Stage s;
        const QString root = "/storage/emulated/0";
        s.storage.folders[root] = localListing(root, {"Jazz"}, {"x.flac"});
        s.storage.folders[root + "/Jazz"] = localListing(root + "/Jazz", {"Live"}, {"b.flac"});
        s.storage.folders[root + "/Jazz/Live"] = localListing(root + "/Jazz/Live", {}, {"c.flac"});
        s.open(root);
        s.controller.openFolder(s.rowOf("Jazz"));
        // The answer must be in before the next line, since rowOf("Live") looks at the rows of
        // Jazz.
        s.clock.advance(0);
        s.controller.openFolder(s.rowOf("Live"));
        s.clock.advance(0);
        // The step before the storage, the storage, Jazz and Live.
        QCOMPARE(s.controller.crumbs().size(), 4);
        QCOMPARE(s.controller.model()->rowAt(0).value("path").toString(), root + "/Jazz/Live/c.flac");
        // A middle crumb goes straight back to its folder.
        s.controller.openCrumb(1);
        s.clock.advance(0);
        QCOMPARE(s.controller.crumbs().size(), 2);
        QCOMPARE(s.storage.calls.last(), "list " + root);
        QVERIFY(s.rowOf("x.flac") >= 0);
        // The root crumb closes the page without a result.
        s.controller.openCrumb(0);
        QCOMPARE(s.closes.size(), 1);
        QCOMPARE(s.closes.first().first().toBool(), false);
    }

    // A tap takes two steps: an "all" request for the folder and file, then "play" once that is
    // answered. The answer for a.flac comes after 1000 ms, when b.flac has long been tapped, so
    // its second step must not follow.
    void onlyTheLatestPlayFinishes() {
        Stage s;
        const QString root = "/storage/emulated/0";
        s.storage.folders[root] = localListing(root, {}, {"a.flac", "b.flac", "c.jpg"});
        s.storage.playAllDelayMs[root + "/a.flac"] = 1'000;
        s.open(root);
        s.storage.calls.clear();
        s.controller.tapFile(s.rowOf("a.flac"));
        s.controller.tapFile(s.rowOf("b.flac"));
        s.clock.advance(1'000);
        QCOMPARE(s.storage.calls, (QStringList{"all " + root + " " + root + "/a.flac", "all " + root + " " + root + "/b.flac",
                                              "play " + root + "/b.flac"}));
        QVERIFY(s.controller.isHighlighted(root + "/b.flac"));
        QVERIFY(!s.controller.isHighlighted(root + "/a.flac"));
        // A file that is no audio sends nothing.
        s.storage.calls.clear();
        s.controller.tapFile(s.rowOf("c.jpg"));
        // Refused on the spot: the toast is there without the clock moving.
        QCOMPARE(s.toastKeys(), QStringList{"unsupportedFileType"});
        QVERIFY(s.storage.calls.isEmpty());
    }

    void theHighlightLastsFiveSecondsUnlessThePlayerReportsTheFile() {
        Stage s;
        const QString root = "/storage/emulated/0";
        const QString b = root + "/b.flac";
        s.storage.folders[root] = localListing(root, {}, {"b.flac"});
        s.open(root);
        s.controller.tapFile(0);
        s.clock.advance(4'999);
        QVERIFY(s.controller.isHighlighted(b));
        // The highlight ends at exactly 5000 ms: it still stands after 4999 and is gone one
        // millisecond later.
        s.clock.advance(1);
        QVERIFY(!s.controller.isHighlighted(b));
        // Created only now, so the spy misses the changes from the tap and from the highlight
        // running out. The single signal counted below belongs to the player's report.
        QSignalSpy changed(&s.controller, &LocalStorageBrowseController::highlightChanged);
        s.storage.reportPlaying(b);
        QCOMPARE(changed.size(), 1);
        QVERIFY(s.controller.isHighlighted(b));
    }

    void aMenuActsOnlyOnThePlayerItWasOpenedOn_data() {
        QTest::addColumn<bool>("playNext");
        QTest::newRow("play") << false;
        QTest::newRow("play next") << true;
    }
    void aMenuActsOnlyOnThePlayerItWasOpenedOn() {
        QFETCH(bool, playNext);
        Stage s;
        const QString root = "/storage/emulated/0";
        s.storage.folders[root] = localListing(root, {}, {"b.flac"});
        s.open(root);
        s.storage.calls.clear();
        s.controller.menuOpened();
        // The switch falls between opening the menu and choosing from it. menuOpened() has to
        // remember the player, and the choice is compared with the one in use now.
        s.storage.sn = "SN-2";
        playNext ? s.controller.menuPlayNext(0) : s.controller.menuPlay(0);
        s.clock.advance(0);
        QCOMPARE(s.toastKeys(), QStringList{"localLibraryDeviceChanged"});
        QVERIFY(s.storage.calls.isEmpty());
        // On the same player the action goes out, bound to it.
        s.controller.menuOpened();
        playNext ? s.controller.menuPlayNext(0) : s.controller.menuPlay(0);
        s.clock.advance(0);
        // The play-next entry names the player it was sent for, the play entry does not. Only the
        // last entry is compared, because a play can have an "all" request before it.
        QCOMPARE(s.storage.calls.last(), playNext ? "next " + root + "/b.flac SN-2" : "play " + root + "/b.flac");
    }

    void playNextSaysWhatThePlayerAnswered_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("toast");
        QTest::newRow("queued") << int(OutcomeKind::None) << "playNextSuccess";
        QTest::newRow("no play-next") << int(OutcomeKind::Unsupported) << "playNextUnsupported";
        // A cancelled request gives the same toast as a menu that was opened on another player.
        QTest::newRow("player switched") << int(OutcomeKind::Cancelled) << "localLibraryDeviceChanged";
        QTest::newRow("no player") << int(OutcomeKind::NotConnected) << "deviceNotConnectedError";
        QTest::newRow("refused") << int(OutcomeKind::Refused) << "playNextFailed";
    }
    void playNextSaysWhatThePlayerAnswered() {
        QFETCH(int, kind);
        QFETCH(QString, toast);
        Stage s;
        const QString root = "/storage/emulated/0";
        s.storage.folders[root] = localListing(root, {}, {"b.flac"});
        // None stands for no failure, so that row keeps the scripted outcome as it is.
        if (kind != int(OutcomeKind::None)) s.storage.nextOutcome = Outcome<>::failure(OutcomeKind(kind));
        s.open(root);
        s.controller.menuOpened();
        s.controller.menuPlayNext(0);
        s.clock.advance(0);
        QCOMPARE(s.toastKeys(), QStringList{toast});
    }

    void aPlayStoppedByAPlayerSwitchIsNotFinished() {
        Stage s;
        const QString root = "/storage/emulated/0";
        s.storage.folders[root] = localListing(root, {}, {"b.flac"});
        s.storage.playAllDelayMs[root + "/b.flac"] = 500;
        s.open(root);
        s.controller.tapFile(0);
        // The "all" request is out and its answer still 500 ms away when the player changes, so
        // the check has to be made again before the second step.
        s.storage.sn = "SN-2";
        s.clock.advance(500);
        QCOMPARE(s.toastKeys(), QStringList{"localLibraryDeviceChanged"});
        // The first request had already gone out and stays in the log; only "play" entries must be
        // missing.
        QVERIFY(s.storage.calls.filter("play ").isEmpty());
        QVERIFY(!s.controller.isHighlighted(root + "/b.flac"));
    }

    // One folder and 450 files make 451 rows, handed out 200 at a time: 200, 400, then the last
    // 51.
    void aBigFolderReachesTheViewAPageAtATime() {
        Stage s;
        const QString root = "/storage/emulated/0";
        QStringList files;
        for (int i = 0; i < 450; ++i) files << QString("t%1.flac").arg(i);
        s.storage.folders[root] = localListing(root, {"A"}, files);
        s.open(root);
        PagedListModel* model = s.controller.model();
        QCOMPARE(model->rowCount(), 200);
        QCOMPARE(model->rowAt(0).value("folder").toBool(), true);
        model->fetchMore({});
        model->fetchMore({});
        QCOMPARE(model->rowCount(), 451);
        QVERIFY(!model->hasMore());
        // The folder takes row 0, which shifts each file by one, so t449.flac is at row 450.
        // Sorting the names as plain text would put t99.flac last.
        QCOMPARE(model->rowAt(450).value("name").toString(), QString("t449.flac"));
    }
};

QTEST_GUILESS_MAIN(TestLocalStorageBrowseController)
#include "tst_local_storage_browse_controller.moc"
