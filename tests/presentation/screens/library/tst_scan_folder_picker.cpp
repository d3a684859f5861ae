#include "presentation/screens/library/scan_folder_picker_controller.h"
#include "fake_clock.h"
#include <QSignalSpy>
#include <QTest>

// The storage folder picker over scripted services: the breadcrumb walk (a
// level that fails is not entered), the mark, and adding a folder: what the
// player is asked, what lands in the scan tab's copy of the list, and what
// the page closes with.
namespace {
// Each path is the parent, a slash and the name, so "usb" under "/mnt" becomes "/mnt/usb". That
// string is also the key under which the next level has to be scripted.
FolderListResponse listing(const QStringList& folders, const QString& parent, const QStringList& files = {}) {
    FolderListResponse r;
    for (const QString& name : folders) r.folders << FolderItem{.name = name, .path = parent + "/" + name};
    for (const QString& name : files) r.files << FileItem{.name = name, .filesPath = parent + "/" + name};
    return r;
}

// The status differs from the "Scanning" the tests pass in, so an entry that was rewritten can be
// told from one left alone.
ScanFolderModel cachedFolder(const QString& name, const QString& path, qint64 songs) {
    ScanFolderModel f;
    f.folderName = name;
    f.folderPath = path;
    f.folderScanStatus = QStringLiteral("已扫描");
    f.songCount = songs;
    return f;
}

class ScriptedStorage final : public StorageBrowseServices {
public:
    QHash<QString, FolderListResponse> levels;
    // Folders whose listing is refused. Tests can add to it halfway through a walk.
    QSet<QString> failing;
    QStringList asked;  // "serverType folder"
    // The cache is keyed by this serial, so a test that prepares or reads cached folders has to
    // use the same one.
    QString serial = QStringLiteral("SN1");

    QString currentDeviceSn() const override { return serial; }
    QCoro::Task<ApiResult<FolderListResponse>> folderList(QString serverType, QString folder) override {
        // Logged before the refusal check, so refused requests show up too.
        asked << serverType + " " + folder;
        // The call itself succeeds and the answer inside it says no. The controller must read
        // isSuccess and show the message that came with it.
        if (failing.contains(folder)) {
            FolderListResponse refused;
            refused.isSuccess = false;
            refused.message = QStringLiteral("no such folder");
            co_return ApiResult<FolderListResponse>::success(refused);
        }
        // A folder with no script gets a default listing, which passes as an empty level and not
        // as a failure. Rock relies on this.
        co_return ApiResult<FolderListResponse>::success(levels.value(folder));
    }
};

class ScriptedScan final : public ScanSourcesServices {
public:
    // The page's clock; nothing here waits on it.
    FakeClock ownClock;
    ScriptedScan() : ScanSourcesServices(ownClock) {}
    bool ready = true;
    bool accept = true;
    QStringList calls;
    // Folder lists by device serial. A save replaces the whole list for its serial, so whoever
    // adds a folder has to pass the existing ones along.
    QHash<QString, QList<ScanFolderModel>> cache;

    bool isPrimaryControlAvailable() const override { return ready; }
    QCoro::Task<Outcome<>> addFolder(QString path) override {
        calls << "add " + path;
        co_return accept ? Outcome<>::success() : Outcome<>::failure(OutcomeKind::Refused);
    }
    QList<ScanFolderModel> cachedFolders(const QString& serial) const override { return cache.value(serial); }
    bool saveFolders(const QString& serial, const QList<ScanFolderModel>& folders) override {
        cache.insert(serial, folders);
        return true;
    }
    void beginScan(const QString& path) override { calls << "begin " + path; }
    void confirmScan(const QString& path) override { calls << "confirm " + path; }
    void cancelScan(const QString& path) override { calls << "cancel " + path; }
};

// The page before and the storages both have an empty path, so the first real folder is at index
// 2.
QStringList crumbPaths(const ScanFolderPickerController& c) {
    QStringList out;
    for (const QVariant& crumb : c.crumbs()) out << crumb.toMap().value("path").toString();
    return out;
}
}  // namespace

class TestScanFolderPicker : public QObject {
    Q_OBJECT

    struct Stage {
        // The picker holds pointers to both services. Declared after them, it is destroyed first
        // and never outlives them.
        ScriptedStorage storage;
        ScriptedScan scan;
        ScanFolderPickerController picker;
        Stage() {
            storage.levels.insert("", listing({"usb"}, "/mnt"));
            // Three rows, folders first: Jazz 0, Rock 1, cover.jpg 2. The row numbers in the tests
            // depend on this order.
            storage.levels.insert("/mnt/usb", listing({"Jazz", "Rock"}, "/mnt/usb", {"cover.jpg"}));
            storage.levels.insert("/mnt/usb/Jazz", listing({"Live"}, "/mnt/usb/Jazz"));
            picker.setStorage(&storage);
            picker.setScan(&scan);
            // The status text an added folder is given in the cache.
            picker.setProperty("scanningText", QStringLiteral("Scanning"));
        }
        // Runs the event loop until loading ends, for at most two seconds. It returns false on a
        // timeout, so the result belongs in a QVERIFY.
        bool settled() { return QTest::qWaitFor([&] { return !picker.loading(); }, 2000); }
        // True means that nothing is loading any more, not that the level was entered: a refused
        // level returns true as well. Check the crumbs or the error text for the outcome.
        bool enter(int row) {
            picker.openRow(row);
            return settled();
        }
    };

private slots:
    void walksTheLevelsAlongTheCrumbs() {
        Stage s;
        s.picker.start();
        QVERIFY(s.settled());
        // The storages are asked for as "local"; the levels below them use "local_twe".
        QCOMPARE(s.storage.asked, QStringList{"local "});
        QCOMPARE(s.picker.crumbs().size(), 2);
        QVERIFY(!s.picker.goBack());  // the storages: the back arrow closes the page

        QVERIFY(s.enter(0));
        QVERIFY(s.enter(1));  // Rock is listed empty
        // mid(1) skips the opening request for the storages.
        QCOMPARE(s.storage.asked.mid(1), (QStringList{"local_twe /mnt/usb", "local_twe /mnt/usb/Rock"}));
        QCOMPARE(crumbPaths(s.picker), (QStringList{"", "", "/mnt/usb", "/mnt/usb/Rock"}));
        QVERIFY(s.picker.empty());

        // One level up lists the crumb before the last.
        QVERIFY(s.picker.goBack());
        QVERIFY(s.settled());
        QCOMPARE(s.storage.asked.last(), QString("local_twe /mnt/usb"));
        QCOMPARE(crumbPaths(s.picker), (QStringList{"", "", "/mnt/usb"}));
        QCOMPARE(s.picker.model()->rowCount(), 3);

        // A file row is no way down.
        s.storage.asked.clear();
        // Row 2 is cover.jpg. The log was cleared just before, so a single stray request would
        // show.
        s.picker.openRow(2);
        QVERIFY(s.settled());
        QVERIFY(s.storage.asked.isEmpty());

        // Crumb 1 is the storages, crumb 0 the page before.
        QVERIFY(s.enter(0));
        QVERIFY(s.picker.openCrumb(1));
        QVERIFY(s.settled());
        QCOMPARE(s.storage.asked.last(), QString("local "));
        QCOMPARE(s.picker.crumbs().size(), 2);
        // False hands the step to the page, just as goBack does at the top.
        QVERIFY(!s.picker.openCrumb(0));
    }

    void aLevelThatFailsIsNotEntered() {
        Stage s;
        s.picker.start();
        QVERIFY(s.settled() && s.enter(0));
        // Refused only after /mnt/usb has been listed, so there is a shown level to fall back to.
        s.storage.failing.insert("/mnt/usb/Jazz");
        QVERIFY(s.enter(0));
        QCOMPARE(s.picker.errorText(), QString("no such folder"));
        QCOMPARE(crumbPaths(s.picker), (QStringList{"", "", "/mnt/usb"}));
        // Retry lists the level that was shown before.
        s.picker.retry();
        QVERIFY(s.settled());
        // Jazz is still refused at this point. Retry succeeds because it asks for /mnt/usb, the
        // last level that was entered.
        QCOMPARE(s.storage.asked.last(), QString("local_twe /mnt/usb"));
        QVERIFY(s.picker.errorText().isEmpty());
        QCOMPARE(s.picker.model()->rowCount(), 3);
    }

    void theMarkMovesAndEveryLoadClearsIt() {
        Stage s;
        s.picker.start();
        QVERIFY(s.settled() && s.enter(0));
        // Row 2 is a file and files cannot be marked, so the mark stays at -1.
        s.picker.toggleMark(2);  // a file
        QCOMPARE(s.picker.markedRow(), -1);
        s.picker.toggleMark(0);
        // There is one mark at a time: marking row 1 takes it from row 0, and marking row 1 again
        // clears it.
        s.picker.toggleMark(1);
        QCOMPARE(s.picker.markedRow(), 1);
        s.picker.toggleMark(1);
        QCOMPARE(s.picker.markedRow(), -1);
        s.picker.toggleMark(0);
        // Without the clearing, the mark on row 0 would carry over from Jazz to Live, a different
        // folder.
        QVERIFY(s.enter(0));
        QCOMPARE(s.picker.markedRow(), -1);
    }

    void addingAFolder_data() {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("snack");
        QTest::newRow("accepted") << true << true
                                  << QStringList{"begin /mnt/usb/Jazz", "add /mnt/usb/Jazz", "confirm /mnt/usb/Jazz"}
                                  << QString();
        QTest::newRow("refused") << true << false
                                 << QStringList{"begin /mnt/usb/Jazz", "add /mnt/usb/Jazz", "cancel /mnt/usb/Jazz"}
                                 << QString("addFolderFailed");
        // The scan would accept, so the missing player alone decides, before anything is logged.
        QTest::newRow("no player") << false << true << QStringList{} << QString("deviceNotConnectedError");
    }
    void addingAFolder() {
        QFETCH(bool, ready);
        QFETCH(bool, accept);
        QFETCH(QStringList, calls);
        QFETCH(QString, snack);
        Stage s;
        s.scan.ready = ready;
        s.scan.accept = accept;
        // One folder is known beforehand, so an accepted add must give two entries and a rejected
        // one must leave one.
        s.scan.cache.insert("SN1", {cachedFolder("Music", "/mnt/usb/Music", 40)});
        QSignalSpy added(&s.picker, &ScanFolderPickerController::added);
        QSignalSpy snacks(&s.picker, &ScanFolderPickerController::snackRequested);
        s.picker.start();
        QVERIFY(s.settled() && s.enter(0));
        s.picker.toggleMark(0);
        s.picker.add();
        // settled() watches loading, not adding, so the end of an add needs its own wait.
        QTRY_VERIFY(!s.picker.adding());
        QCOMPARE(s.scan.calls, calls);
        if (snack.isEmpty()) {
            QCOMPARE(added.size(), 1);
            QCOMPARE(added.first().first().toMap(),
                     (QVariantMap{{"folderPath", "/mnt/usb/Jazz"}, {"folderName", "Jazz"}}));
            const QList<ScanFolderModel> cached = s.scan.cache.value("SN1");
            QCOMPARE(cached.size(), 2);
            // A new folder goes to the end of the list, which is why last() finds it.
            QCOMPARE(cached.last().folderName, QString("Jazz"));
            QCOMPARE(cached.last().folderScanStatus, QString("Scanning"));
        } else {
            QCOMPARE(added.size(), 0);
            QCOMPARE(snacks.last().first().toString(), snack);
            // Only an accepted folder is written down; the mark stays for another try.
            QCOMPARE(s.scan.cache.value("SN1").size(), 1);
            QCOMPARE(s.picker.markedRow(), 0);
        }
    }

    // Each row is merged into the same list: Music at /a with 40 songs, then Old at /o with 3.
    void theCacheTakesTheFolderInPlace_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("songs");
        QTest::newRow("new") << "Jazz" << "/b" << QStringList{"Music", "Old", "Jazz"} << QList<qint64>{40, 3, 0};
        // The path /a is already listed, so the entry keeps its place and its 40 songs and takes
        // the new name.
        QTest::newRow("known keeps its count") << "Music 2" << "/a" << QStringList{"Music 2", "Old"} << QList<qint64>{40, 3};
        // A name made of spaces counts as blank, and the path /b is shown in its place.
        QTest::newRow("blank name is the path") << "  " << "/b" << QStringList{"Music", "Old", "/b"} << QList<qint64>{40, 3, 0};
        // "/a/" is not "/a": the trailing slash makes it a new folder, appended with 0 songs.
        QTest::newRow("paths compare exactly") << "A" << "/a/" << QStringList{"Music", "Old", "A"} << QList<qint64>{40, 3, 0};
    }
    void theCacheTakesTheFolderInPlace() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, songs);
        const QList<ScanFolderModel> out = ScanFolderPickerController::withAddedFolder(
            {cachedFolder("Music", "/a", 40), cachedFolder("Old", "/o", 3)}, name, path, "Scanning");
        QStringList gotNames;
        QList<qint64> gotSongs;
        for (const ScanFolderModel& f : out) {
            gotNames << f.folderName;
            gotSongs << f.songCount;
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotSongs, songs);
        // Looked up by path, because the name may have been replaced. A known folder must go back
        // to the scanning status as well.
        const auto added = std::find_if(out.cbegin(), out.cend(), [&](const ScanFolderModel& f) { return f.folderPath == path; });
        QVERIFY(added != out.cend());
        QCOMPARE(added->folderScanStatus, QString("Scanning"));
    }

    void internalStorageIsNamedAsSuch() {
        FolderListResponse r = listing({"内部共享存储空间", "usb"}, "/storage");
        // listing() would build the path from the name, so it is replaced with Android's path for
        // shared storage. The plain usb row is the counterexample.
        r.folders[0].path = "/storage/emulated/0";
        const QList<QVariantMap> rows = ScanFolderPickerController::rowsOf(r);
        QCOMPARE(rows.at(0).value("internal").toBool(), true);
        QCOMPARE(rows.at(1).value("internal").toBool(), false);
    }
};

// Creates the application object that the waits above need to process events.
QTEST_MAIN(TestScanFolderPicker)
#include "tst_scan_folder_picker.moc"
