#include "fake_clock.h"
#include "presentation/screens/library/network_server_browser_controller.h"
#include "presentation/screens/library/network_server_picker_controller.h"
#include "presentation/screens/library/scan_folder_results.h"
#include "scripted_storage_services.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Adding a network folder to scan over scripted services: the server picker's
// list, what a closing page's result means on the way back, and one server's
// folders: the player's relative walk (a name down, "go_back" up, the address
// at the top), the mark, the add with its scan path, and a file's sheet.
namespace {
// Builds one level's answer from (name, path) pairs. The scan path of a folder stays at its
// default here, so a test that needs one sets it on the scripted level afterwards.
FolderListResponse serverLevel(const QList<QPair<QString, QString>>& folders, const QList<QPair<QString, QString>>& files = {}) {
    FolderListResponse r;
    for (const auto& [name, path] : folders) r.folders << FolderItem{.name = name, .path = path};
    for (const auto& [name, path] : files) r.files << FileItem{.name = name, .filesPath = path};
    return r;
}

// Writes its calls into a single list, so the order of begin, add and confirm or cancel can be
// compared as one sequence.
class NetworkScan final : public ScanSourcesServices {
public:
    explicit NetworkScan(Clock& clock) : ScanSourcesServices(clock) {}
    bool ready = true;
    // The untouched default has to count as acceptance: the "added" row never sets it and still
    // expects a confirm.
    Outcome<> answer;
    QStringList calls;

    bool isPrimaryControlAvailable() const override { return ready; }
    // The path comes by value, so the coroutine frame owns its copy and does not depend on the
    // caller's string.
    QCoro::Task<Outcome<>> addFolder(QString path) override {
        calls << "add " + path;
        co_return answer;
    }
    void beginScan(const QString& path) override { calls << "begin " + path; }
    void confirmScan(const QString& path) override { calls << "confirm " + path; }
    void cancelScan(const QString& path) override { calls << "cancel " + path; }
};

// Flattens the crumbs for comparison. A marker wins over the label and is put in angle brackets,
// so a crumb marked root reads "<root>" and cannot be mistaken for a folder named root.
QStringList crumbTexts(const NetworkServerBrowserController& c) {
    QStringList out;
    for (const QVariant& crumb : c.crumbs()) {
        const QVariantMap m = crumb.toMap();
        out << (m.value("marker").toString().isEmpty() ? m.value("label").toString() : "<" + m.value("marker").toString() + ">");
    }
    return out;
}
}  // namespace

class TestNetworkServerScanPages : public QObject {
    Q_OBJECT

    struct BrowserStage {
        // Members are built top to bottom and destroyed in reverse. The clock comes first because
        // the services and the controller take it in their constructors, and the spies come last
        // because they connect to the controller.
        FakeClock fakeClock;
        ScriptedStorage storage{fakeClock};
        NetworkScan scan{fakeClock};
        NetworkServerBrowserController controller{fakeClock};
        QSignalSpy snacks{&controller, &NetworkServerBrowserController::snackRequested};
        QSignalSpy toasts{&controller, &NetworkServerBrowserController::toastRequested};
        QSignalSpy closes{&controller, &NetworkServerBrowserController::closeRequested};
        QSignalSpy added{&controller, &NetworkServerBrowserController::added};
        QSignalSpy sheets{&controller, &NetworkServerBrowserController::fileSheetRequested};
        explicit BrowserStage(const QString& name = "Den NAS", const QString& ip = "10.0.0.5", const QString& type = "NFS") {
            controller.setStorage(&storage);
            controller.setScan(&scan);
            controller.setProperty("serverName", name);
            controller.setProperty("serverIp", ip);
            controller.setProperty("serverType", type);
            // Levels are keyed by what the walk asks for: the address at the top, then bare folder
            // names, not paths. The address key is fixed and does not follow the ip argument.
            // "go_back" has one fixed answer, the music level, which fits a step up from jazz.
            storage.serverFolders["10.0.0.5"] = serverLevel({{"music", "/export/music"}, {"photos", "/export/photos"}});
            storage.serverFolders["music"] = serverLevel({{"jazz", "/export/music/jazz"}}, {{"cover.jpg", "/export/music/cover.jpg"}});
            storage.serverFolders["jazz"] = serverLevel({}, {{"a.FLAC", "/export/music/jazz/a.FLAC"}});
            storage.serverFolders["go_back"] = storage.serverFolders["music"];
        }
        // Lets work that is due now run while no time passes. It belongs after each step that
        // lists, adds, plays or queues, before the result is read.
        void settle() { fakeClock.advance(0); }
        // Keeps the listing requests and drops the other storage calls. The pattern ends at the
        // space, so a request with an empty address still matches.
        QStringList serverCalls() const { return storage.calls.filter(QRegularExpression("^server ")); }
        // The key is the signal's first argument. Check that snack i was raised first, since at()
        // does not accept an index out of range.
        QString snackKey(int i) const { return snacks.at(i).at(0).toString(); }
    };

private slots:
    // The two flags are never both expected: a result means a folder, a server or neither.
    void relaysOnlyAnAddedFolder_data() {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("server");
        QTest::newRow("folder added") << QVariant(QVariantMap{{"folderPath", "/mnt/nfs/h#m"}, {"folderName", "m"}}) << true << false;
        QTest::newRow("a bare true") << QVariant(true) << false << false;
        QTest::newRow("server added") << QVariant(QStringLiteral("serverAdded")) << false << true;
        // The name alone is not enough; the path is what makes a map count as an added folder.
        QTest::newRow("a map without a path") << QVariant(QVariantMap{{"folderName", "m"}}) << false << false;
        QTest::newRow("nothing") << QVariant() << false << false;
    }
    void relaysOnlyAnAddedFolder() {
        QFETCH(QVariant, result);
        QFETCH(bool, folder);
        QFETCH(bool, server);
        QCOMPARE(ScanFolderResults::isFolderAdded(result), folder);
        QCOMPARE(ScanFolderResults::isServerAdded(result), server);
    }

    // One picker goes through all three loads, so the later ones also show that the servers from
    // the first load do not linger.
    void thePickerListsEveryServerOrSaysWhyNot() {
        FakeClock clock;
        ScriptedStorage storage{clock};
        NetworkServerPickerController picker;
        picker.setStorage(&storage);
        // The two entries spell their keys differently, and the second has blank values. Both must
        // be listed, hence the size of 2 below.
        storage.servers = ApiResult<ServerListResponse>::success(
            *ServerListResponse::tryFromJson(QJsonDocument::fromJson(
                R"([{"servername":"Den","serveradd":"10.0.0.5","isLogin":1},{"serverName":"","serverAddress":""}])").array()));
        picker.load();
        clock.advance(0);
        QCOMPARE(picker.servers().size(), 2);
        // The entry names no server type, so NFS here is what the picker falls back to.
        QCOMPARE(picker.servers().at(0).toMap(), (QVariantMap{{"name", "Den"}, {"ip", "10.0.0.5"}, {"serverType", "NFS"}}));
        // A refusal without a message: the error view with an empty text.
        storage.servers = ApiResult<ServerListResponse>::success(*ServerListResponse::tryFromJson(QJsonObject{{"code", 0}}));
        // The outer result is a success and the refusal sits inside the answer, so the picker has
        // to look at both layers.
        picker.load();
        clock.advance(0);
        QVERIFY(picker.failed());
        QCOMPARE(picker.errorText(), QString());
        QVERIFY(picker.servers().isEmpty());
        // No answer at all: the list's own failure text.
        storage.servers = ApiResult<ServerListResponse>::failure(ApiError::make(ApiError::Kind::Other, "HTTP 500"));
        picker.load();
        clock.advance(0);
        // The transport's "HTTP 500" must not reach the page.
        QCOMPARE(picker.errorText(), ServerListResponse::defaultValue().message);
    }

    void walksTheServerAsThePlayerRemembersIt() {
        BrowserStage s;
        s.controller.start();
        s.settle();
        QCOMPARE(crumbTexts(s.controller), (QStringList{"<root>", "Den NAS"}));
        // Row 0 is music at the top level and jazz one level down.
        s.controller.openRow(0);
        s.settle();
        s.controller.openRow(0);
        s.settle();
        QCOMPARE(crumbTexts(s.controller), (QStringList{"<root>", "Den NAS", "music", "jazz"}));
        // The server's crumb from level 3: up twice, the last time by the server's address.
        s.controller.openCrumb(1);
        s.settle();
        // Crumbs are root 0, server 1, music 2, jazz 3. Going from 3 to 1 takes two requests:
        // "go_back" lists music, then the address lists the top. A single settle covers both.
        QCOMPARE(s.serverCalls(), (QStringList{"server 10.0.0.5", "server music", "server jazz", "server go_back",
                                               "server 10.0.0.5"}));
        QCOMPARE(crumbTexts(s.controller), (QStringList{"<root>", "Den NAS"}));
        // The root crumb lies outside the server, so it asks the page to close, at once and
        // without a listing.
        s.controller.openCrumb(0);
        QCOMPARE(s.closes.size(), 1);
    }

    void aFolderThatFailsIsNotEntered() {
        BrowserStage s;
        s.storage.failingServerFolders << "photos";
        s.controller.start();
        s.settle();
        s.controller.openRow(1);
        s.settle();
        QCOMPARE(s.controller.errorKey(), QString("getFolderContentsFailed"));
        // Root and server only: photos gets no crumb because its listing failed.
        QCOMPARE(crumbTexts(s.controller).size(), 2);
        // Retry lists the top level again, by the address.
        s.controller.reload();
        s.settle();
        QCOMPARE(s.serverCalls().last(), QString("server 10.0.0.5"));
        QCOMPARE(s.controller.errorKey(), QString());
    }

    // With no name the server crumb falls back to a marker, and the listing is still requested,
    // with nothing after the space.
    void aServerWithoutNameOrAddress() {
        BrowserStage s("", "", "SMB");
        s.controller.start();
        s.settle();
        QCOMPARE(crumbTexts(s.controller), (QStringList{"<root>", "<server>"}));
        QCOMPARE(s.serverCalls(), QStringList{"server "});
    }

    void addsTheMarkedFolderByItsScanPath_data() {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("snack");
        // The scan path is the server's address, "#" and the folder's name under the mount root,
        // not the folder's own /export/music.
        const QString nfsPath = "/mnt/nfs/10.0.0.5#music";
        QTest::newRow("added") << true << true << QStringList{"begin " + nfsPath, "add " + nfsPath, "confirm " + nfsPath} << "";
        QTest::newRow("refused") << true << false << QStringList{"begin " + nfsPath, "add " + nfsPath, "cancel " + nfsPath}
                                 << "addFolderFailed";
        // The answer would be an acceptance, so the missing player alone decides. The check comes
        // before beginScan, which is why the log stays empty.
        QTest::newRow("no player") << false << true << QStringList{} << "deviceNotConnectedError";
    }
    void addsTheMarkedFolderByItsScanPath() {
        QFETCH(bool, ready);
        QFETCH(bool, accept);
        QFETCH(QStringList, calls);
        QFETCH(QString, snack);
        BrowserStage s;
        s.scan.ready = ready;
        if (!accept) s.scan.answer = Outcome<>::failure(OutcomeKind::Refused);
        s.controller.start();
        s.settle();
        // Marking the same row twice clears it and gives -1; the third call marks it again for the
        // add.
        s.controller.toggleMark(0);
        s.controller.toggleMark(0);
        QCOMPARE(s.controller.markedRow(), -1);
        s.controller.toggleMark(0);
        s.controller.add();
        s.settle();
        QCOMPARE(s.scan.calls, calls);
        // Each row expects exactly one outcome: a snack and no added signal, or the reverse.
        QCOMPARE(s.snacks.size(), snack.isEmpty() ? 0 : 1);
        if (!snack.isEmpty()) QCOMPARE(s.snackKey(0), snack);
        QCOMPARE(s.added.size(), snack.isEmpty() ? 1 : 0);
        if (snack.isEmpty())
            QCOMPARE(s.added.first().at(0).toMap(),
                     (QVariantMap{{"folderPath", "/mnt/nfs/10.0.0.5#music"}, {"folderName", "music"}}));
    }

    void aFolderCarriesItsOwnScanPathDeeperDown() {
        BrowserStage s;
        // Set before the walk, because the level is read when it is opened. The trailing slash is
        // there to be dropped: the result expected below ends in "/jazz".
        s.storage.serverFolders["music"].folders[0].scanPath = "/mnt/nfs/10.0.0.5#music/jazz/";
        s.controller.start();
        s.settle();
        s.controller.openRow(0);
        s.settle();
        // Rows list folders before files, so row 0 is jazz and row 1 is cover.jpg. Opening the
        // picture must leave the mark alone, as the add that follows relies on it.
        s.controller.toggleMark(0);
        s.controller.openRow(1);  // a picture: no sheet
        QCOMPARE(s.snackKey(0), QString("unsupportedFileType"));
        s.controller.add();
        s.settle();
        QCOMPARE(s.added.first().at(0).toMap().value("folderPath").toString(), QString("/mnt/nfs/10.0.0.5#music/jazz"));
    }

    void aMusicFilePlaysFromItsFolderOrJoinsTheQueue() {
        BrowserStage s;
        s.controller.start();
        s.settle();
        s.controller.openRow(0);
        s.settle();
        s.controller.openRow(0);
        s.settle();
        // Third use of row 0: the first two went down into music and jazz, and this one hits
        // a.FLAC, since jazz has no folders. The upper-case extension must still count as music.
        s.controller.openRow(0);
        QCOMPARE(s.sheets.size(), 1);
        s.controller.playFile(0);
        s.settle();
        // The folder is handed over before the file is played, so playback can continue through
        // the folder. The other storage calls are filtered out.
        QCOMPARE(s.storage.calls.filter(QRegularExpression("^(all|play) ")),
                 (QStringList{"all /export/music/jazz /export/music/jazz/a.FLAC", "play /export/music/jazz/a.FLAC"}));
        QVERIFY(s.controller.isHighlighted("/export/music/jazz/a.FLAC"));
        s.controller.queueFile(0);
        s.settle();
        // This filter matches "queue" anywhere in a call, so the comparison also shows that the
        // file was queued once.
        QCOMPARE(s.storage.calls.filter("queue"), QStringList{"queue a.FLAC /export/music/jazz/a.FLAC"});
        QCOMPARE(s.toasts.last(), (QList<QVariant>{QString("addedToPlaylist"), QVariantList{QString("a.FLAC")}}));
    }
};

// Runs on a core application without a GUI. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestNetworkServerScanPages)
#include "tst_network_server_scan_pages.moc"
