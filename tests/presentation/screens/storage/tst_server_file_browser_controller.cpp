/*
 * Drives ServerFileBrowserController against a scripted storage service and compares the recorded
 * request strings, the breadcrumb and the emitted signals after each move. A test fills
 * serverFolders with the listings to return, keyed by what the controller is expected to ask for,
 * then opens the stage and makes its moves. Time is a fake clock: a move that needs an answer is
 * followed by an advance, and results are read after that. Each test has its own Stage, so nothing
 * carries over between tests or data rows.
 */
#include "fake_clock.h"
#include "scripted_storage_services.h"
#include "presentation/screens/storage/server_file_browser_controller.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The server browser's moves over a scripted player: what each level asks
// for (address, name, relative folder, full path, "go_back"), which moves
// change the breadcrumb, and which file plays with which folder.
namespace {
// Builds a successful listing from name and path pairs, in the order given. isSuccess is left at
// its default, and the other folder fields stay empty.
FolderListResponse level(QList<QPair<QString, QString>> folders, QList<QPair<QString, QString>> files = {}) {
    FolderListResponse r;
    for (const auto& [name, path] : folders) r.folders.append(FolderItem{name, path, {}, {}, {}, {}});
    for (const auto& [name, path] : files) r.files.append(FileItem{name, path});
    return r;
}
// A reply that arrives but refuses the listing. The controller shows its own error key for it, not
// this message.
FolderListResponse failedServerListing() {
    FolderListResponse r;
    r.isSuccess = false;
    r.message = "denied";
    return r;
}
}  // namespace

class TestServerFileBrowserController : public QObject {
    Q_OBJECT

    struct Stage {
        // The order of these members matters: storage and controller are built with the clock, and
        // the tester and spies with the controller. Destruction runs the other way, so the
        // controller goes before the storage it was given.
        FakeClock clock;
        ScriptedStorage storage{clock};
        ServerFileBrowserController controller{clock};
        // Watches the row model through every move of a test and reports inconsistent model
        // signals as test failures.
        QAbstractItemModelTester tester{controller.model(), QAbstractItemModelTester::FailureReportingMode::QtTest};
        QSignalSpy toasts{&controller, &ServerFileBrowserController::toastRequested};
        QSignalSpy closes{&controller, &ServerFileBrowserController::closeRequested};

        // Service and properties are set before start(), which asks for the root listing.
        // Advancing by zero then delivers the reply without real waiting.
        void open(const QString& ip = "10.0.0.2", const QString& name = "NAS") {
            controller.setServices(&storage);
            controller.setProperty("serverIp", ip);
            controller.setProperty("serverName", name);
            controller.setProperty("serverType", "SMB");
            controller.start();
            clock.advance(0);
        }
        // Finds the first row with this name in the level now shown, or -1. Row numbers belong to
        // one level, so look them up again after each move.
        int rowOf(const QString& name) const {
            for (int i = 0; i < controller.model()->rowCount(); ++i)
                if (controller.model()->rowAt(i).value("name") == name) return i;
            return -1;
        }
        // The row from rowOf() is passed on unchecked, so the name has to be in the current
        // listing.
        void enter(const QString& name) {
            controller.openFolder(rowOf(name));
            clock.advance(0);
        }
        QStringList crumbNames() const {
            QStringList out;
            for (const QVariant& c : controller.crumbs()) out << c.toMap().value("name").toString();
            return out;
        }
        QString lastToast() const { return toasts.isEmpty() ? QString() : toasts.last().at(0).toString(); }
    };

private slots:
    void theRootAsksByAddressOrName_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("call");
        QTest::newRow("address") << "10.0.0.2" << "server 10.0.0.2";
        QTest::newRow("no address") << "" << "server NAS";
    }
    void theRootAsksByAddressOrName() {
        QFETCH(QString, ip);
        QFETCH(QString, call);
        // No folder is scripted, since only the request, the title and the crumbs are compared.
        Stage s;
        s.open(ip);
        QCOMPARE(s.storage.calls, QStringList{call});
        QCOMPARE(s.controller.title(), QString("NAS"));
        QCOMPARE(s.crumbNames(), (QStringList{"", "NAS"}));
    }

    void foldersAreEnteredByNameUntilAMoveLandsOnAMount() {
        Stage s;
        const QString music = "/mnt/smb/10.0.0.2/Music";
        s.storage.serverFolders["10.0.0.2"] = level({{"Music", music}});
        // Music and A are each scripted twice, under the bare name and under the full path. Both
        // give the same content, so only the recorded call tells which form the controller used.
        s.storage.serverFolders["Music"] = level({{"A", music + "/A"}});
        s.storage.serverFolders["A"] = level({}, {{"a.flac", music + "/A/a.flac"}});
        s.storage.serverFolders[music] = level({{"A", music + "/A"}});
        s.storage.serverFolders[music + "/A"] = level({}, {{"a.flac", music + "/A/a.flac"}});
        s.open();
        s.enter("Music");
        s.enter("A");
        QCOMPARE(s.storage.calls, (QStringList{"server 10.0.0.2", "server Music", "server A"}));
        QCOMPARE(s.crumbNames(), (QStringList{"", "NAS", "Music", "A"}));
        // Up goes by full path first; it lands on a mount, so folders go by path from now on.
        s.controller.goBack();
        s.clock.advance(0);
        QCOMPARE(s.storage.calls.last(), "server " + music);
        QCOMPARE(s.crumbNames(), (QStringList{"", "NAS", "Music"}));
        s.enter("A");
        QCOMPARE(s.storage.calls.last(), "server " + music + "/A");
        QCOMPARE(s.controller.title(), QString("A"));
    }

    void upFromAnEmptyDirectListingGoesBack() {
        Stage s;
        s.storage.serverFolders["10.0.0.2"] = level({{"Jazz", "/share/Jazz"}});
        s.storage.serverFolders["Jazz"] = level({{"Live", "/share/Jazz/Live"}});
        s.storage.serverFolders["Live"] = level({}, {{"x.flac", "/share/Jazz/Live/x.flac"}});
        // /share/Jazz is deliberately not a key here, so the direct request for the parent brings
        // no entries and the controller falls back to "go_back", which returns the content of
        // Jazz.
        s.storage.serverFolders["go_back"] = level({{"Live", "/share/Jazz/Live"}});
        s.open();
        s.enter("Jazz");
        s.enter("Live");
        s.storage.calls.clear();
        s.controller.goBack();
        s.clock.advance(0);
        // From /share/Jazz/Live the parent path is /share/Jazz. Both requests go out within one
        // advance, and the crumbs drop a single level, not one per request.
        QCOMPARE(s.storage.calls, (QStringList{"server /share/Jazz", "server go_back"}));
        QCOMPARE(s.crumbNames(), (QStringList{"", "NAS", "Jazz"}));
        QCOMPARE(s.controller.errorKey(), QString());
        // To the root: always by address; up once more closes the page.
        s.controller.goBack();
        s.clock.advance(0);
        QCOMPARE(s.storage.calls.last(), QString("server 10.0.0.2"));
        QCOMPARE(s.crumbNames(), (QStringList{"", "NAS"}));
        QCOMPARE(s.closes.size(), 0);
        // Closing needs no reply from the player, so the signal is checked without advancing the
        // clock.
        s.controller.goBack();
        QCOMPARE(s.closes.size(), 1);
    }

    void aFailedEntryChangesNothing() {
        Stage s;
        s.storage.serverFolders["10.0.0.2"] = level({{"Jazz", "/share/Jazz"}, {"Locked", "/share/Locked"}});
        s.storage.serverFolders["Locked"] = failedServerListing();
        s.open();
        s.enter("Locked");
        // The error is set while the crumbs and title still name the root: a level is only taken
        // over once its listing has succeeded.
        QCOMPARE(s.controller.errorKey(), QString("getFolderContentsFailed"));
        QCOMPARE(s.crumbNames(), (QStringList{"", "NAS"}));
        QCOMPARE(s.controller.title(), QString("NAS"));
        // Retry lists the level shown, by address.
        s.storage.calls.clear();
        s.controller.reload();
        s.clock.advance(0);
        QCOMPARE(s.storage.calls, QStringList{"server 10.0.0.2"});
        QCOMPARE(s.controller.errorKey(), QString());
    }

    void theFirstCrumbsLeaveOrReturnToTheRoot() {
        Stage s;
        s.storage.serverFolders["10.0.0.2"] = level({{"Jazz", "/share/Jazz"}});
        s.storage.serverFolders["Jazz"] = level({{"Live", "/share/Jazz/Live"}});
        s.storage.serverFolders["Live"] = level({});
        s.open();
        s.enter("Jazz");
        s.enter("Live");
        // Crumb 0 leaves the browser and crumb 1 is the server's root, so this jumps up two
        // levels, from Live past Jazz, with the root asked for by address.
        s.controller.openCrumb(1);
        s.clock.advance(0);
        QCOMPARE(s.storage.calls.last(), QString("server 10.0.0.2"));
        QCOMPARE(s.crumbNames(), (QStringList{"", "NAS"}));
        s.controller.openCrumb(0);
        QCOMPARE(s.closes.size(), 1);
    }

    void aTappedFilePlaysWithItsFolder_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("toast");
        QTest::newRow("audio") << "b.flac" << QStringList{"all /mnt/smb/a /mnt/smb/a/b.flac", "play /mnt/smb/a/b.flac"} << "";
        // With no slash in the file's path, the folder cannot come from it. The call still names
        // /mnt/smb/a, the path the root listing gave for the folder that was entered.
        QTest::newRow("no folder part") << "c.flac" << QStringList{"all /mnt/smb/a c.flac", "play c.flac"} << "";
        // This row and the next are turned down before anything is sent, each with its own toast.
        QTest::newRow("not audio") << "cover.jpg" << QStringList{} << "unsupportedFileType";
        QTest::newRow("no path") << "d.flac" << QStringList{} << "fullPathEmptyCannotPlay";
    }
    void aTappedFilePlaysWithItsFolder() {
        QFETCH(QString, file);
        QFETCH(QStringList, calls);
        QFETCH(QString, toast);
        Stage s;
        s.storage.serverFolders["10.0.0.2"] = level({{"a", "/mnt/smb/a"}});
        s.storage.serverFolders["a"] = level(
            {}, {{"b.flac", "/mnt/smb/a/b.flac"}, {"c.flac", "c.flac"}, {"cover.jpg", "/mnt/smb/a/cover.jpg"}, {"d.flac", ""}});
        s.open();
        s.enter("a");
        s.storage.calls.clear();
        s.controller.tapFile(s.rowOf(file));
        s.clock.advance(0);
        QCOMPARE(s.storage.calls, calls);
        QCOMPARE(s.lastToast(), toast);
        // Only the b.flac row expects a highlight; the other rows check that tapping another file
        // does not light this path.
        QCOMPARE(s.controller.isHighlighted("/mnt/smb/a/b.flac"), file == "b.flac");
        // The highlight is temporary: it is gone once 5,000 ms have passed on the fake clock.
        s.clock.advance(5'000);
        QVERIFY(!s.controller.isHighlighted("/mnt/smb/a/b.flac"));
    }

    void aMenuOpenedOnAnotherPlayerSendsNothing() {
        Stage s;
        s.storage.serverFolders["10.0.0.2"] = level({}, {{"b.flac", "/s/b.flac"}});
        s.open();
        s.controller.menuOpened();
        // The serial number has to change after menuOpened(), which is when the controller notes
        // the player the menu belongs to. Both menu actions are then refused, although the row
        // itself still exists.
        s.storage.sn = "SN-2";
        s.storage.calls.clear();
        s.controller.menuPlay(s.rowOf("b.flac"));
        s.controller.menuPlayNext(s.rowOf("b.flac"));
        s.clock.advance(0);
        QVERIFY(s.storage.calls.isEmpty());
        QCOMPARE(s.lastToast(), QString("localLibraryDeviceChanged"));
    }
};

QTEST_MAIN(TestServerFileBrowserController)
#include "tst_server_file_browser_controller.moc"
