/*
 * Drives the folder scan calls of the device API against a fake player and checks both directions:
 * what the device is sent and how its answers are read back. The data-driven tests name a call by
 * a ScanCall value, which ScanFixture::call turns into the real request and scanPathOf into the
 * route to answer or inspect. Each test builds its own ScanFixture, so preferences, recorded
 * requests and clock start afresh. startScan must succeed before scan or playback is used, and a
 * route must be set before the call it is meant to answer. Progress queries return a different
 * type and are awaited directly.
 */
#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "fake_device_routes.h"
#include "platform/preferences_plugin.h"
#include "data/models/library/scan_folder_list_response.h"
#include <QRegularExpression>
#include <QtTest>

namespace {
enum class ScanCall { list, snapshot, progress, commandAdd, commandDelete };

// The request bodies expected in sendsRequest_data spell this id out, so a change here must be
// made there too.
const QString kClientId = QStringLiteral("1700000000000000-42");

// Adds preferences to the shared fixture. They are held as a member so that a test can alter them
// after the start, as the language and client id tests do.
struct ScanFixture : ApiTestFixture {
    PreferencesPlugin prefs;

    bool startScan() {
        if (!start()) return false;
        // Both values are stored before fromPreferences is called, and scanSettings is set before
        // makeFamilies. The fixed id makes command bodies predictable, and English keeps folder
        // states as the device wrote them.
        prefs.setValue(QStringLiteral("scan_sync_v2_client_id"), kClientId);
        prefs.setValue(QStringLiteral("language_code"), QStringLiteral("en"));
        scanSettings = ScanSyncSettings::fromPreferences(prefs);
        makeFamilies();
        return true;
    }

    // The list, snapshot or command reply as a record.
    QCoro::Task<ApiResult<ScanFolderListResponse>> call(ScanCall which) {
        // ScanCall::progress must not be passed in: it has no case here and would fall to the
        // default, sending a DELETE command. The last argument of each command is a fixed command
        // id, so the body can be compared with a literal.
        switch (which) {
        case ScanCall::list: return scan->getScanFolderList();
        case ScanCall::snapshot: return scan->getScanFolderListV2();
        case ScanCall::commandAdd: return scan->sendScanSyncV2Command(QStringLiteral("ADD"), QStringLiteral("/mnt/usb/A+B"), 7, QStringLiteral("cmd-1"));
        default: return scan->sendScanSyncV2Command(QStringLiteral("DELETE"), QStringLiteral("/mnt/usb"), std::nullopt, QStringLiteral("cmd-2"));
        }
    }
};

// A reply object with "data" holding the one folder.
QByteArray withFolders(const QByteArray& reply, const QByteArray& folder) {
    // Parses the reply, sets the key and writes it back compactly, so {"code":1,"message":"ok"}
    // becomes an object with code, data and message. An existing "data" is replaced. Text that
    // does not parse gives an empty object, and the result then holds the folder list alone.
    QJsonObject object = QJsonDocument::fromJson(reply).object();
    object.insert(QStringLiteral("data"), QJsonArray{QJsonDocument::fromJson(folder).object()});
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString scanPathOf(ScanCall which) {
    switch (which) {
    case ScanCall::list: return QStringLiteral("/scan/list");
    case ScanCall::snapshot: return QStringLiteral("/scan/v2/snapshot");
    case ScanCall::progress: return QStringLiteral("/scan/progress");
    // Both commands share one route; the operation is told apart in the body, not in the path.
    default: return QStringLiteral("/scan/v2/command");
    }
}

}  // namespace

// Lets QVariant carry the enum through addColumn and QFETCH. The macro specialises a Qt template,
// so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(ScanCall)

class TstApiServiceScan : public QObject {
    Q_OBJECT
private slots:
    // What the device receives from each call of the family.
    void sendsRequest_data() {
        QTest::addColumn<ScanCall>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("folder list") << ScanCall::list << QByteArray("GET") << QStringList{"ip=127.0.0.1"} << QByteArray()
                                     << QByteArray();
        QTest::newRow("snapshot") << ScanCall::snapshot << QByteArray("GET") << QStringList{} << QByteArray() << QByteArray();
        // The plus, space and hash all have a meaning of their own in a URL. Left unescaped, the
        // hash would end the query and the path would arrive cut short.
        QTest::newRow("progress") << ScanCall::progress << QByteArray("GET") << QStringList{"path=/mnt/usb/A+B #1"}
                                  << QByteArray() << QByteArray();
        QTest::newRow("command with generation")
            << ScanCall::commandAdd << QByteArray("POST") << QStringList{}
            << QByteArray(R"({"operation":"ADD","path":"/mnt/usb/A+B","clientId":"1700000000000000-42","clientCommandId":"cmd-1","expectedGeneration":7})")
            << QByteArray("application/json; charset=UTF-8");
        // With std::nullopt the expectedGeneration key is left out altogether rather than sent as
        // null or 0.
        QTest::newRow("command without generation")
            << ScanCall::commandDelete << QByteArray("POST") << QStringList{}
            << QByteArray(R"({"operation":"DELETE","path":"/mnt/usb","clientId":"1700000000000000-42","clientCommandId":"cmd-2"})")
            << QByteArray("application/json; charset=UTF-8");
    }
    void sendsRequest() {
        QFETCH(ScanCall, call);
        QFETCH(QByteArray, method);
        QFETCH(QStringList, query);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        ScanFixture f;
        QVERIFY(f.startScan());
        // Progress has its own result type and cannot go through call(). The answers are dropped
        // in both branches, since this test looks at the request alone.
        if (call == ScanCall::progress) ApiTestFixture::await(f.scan->getScanProgress(QStringLiteral("/mnt/usb/A+B #1")));
        else ApiTestFixture::await(f.call(call));
        // An empty text means that the request matched; otherwise the text becomes the failure
        // message.
        const QString mismatch = requestMismatch(f.player.requests(scanPathOf(call)), method, query, body, contentType);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // How each reply reads; a device's own failure answer is a record, every
    // other failure fails.
    void readsReply_data() {
        QTest::addColumn<ScanCall>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("folders");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("listRevision");
        const QByteArray folder = R"({"folderName":"Music","folderPath":"/mnt/usb/Music","folderScanStatus":"Scanning","songCount":12})";
        // A bare array has no code or message, yet counts as success, with an empty message and
        // revision 0. The same folder is listed twice to show that duplicates are kept.
        QTest::newRow("list: bare list") << ScanCall::list << 200 << '[' + folder + ',' + folder + ']' << true << 2 << QString() << qint64(0);
        QTest::newRow("list: object") << ScanCall::list << 200 << withFolders(R"({"code":1,"message":"ok"})", folder) << true << 1
                                      << "ok" << qint64(0);
        // The device answered properly and said no, so the result is still ok() and carries "busy"
        // in a record whose success is false.
        QTest::newRow("list: device code failure") << ScanCall::list << 200 << QByteArray(R"({"code":0,"message":"busy","data":[]})")
                                                   << false << 0 << "busy" << qint64(0);
        // For the list call the HTTP status outweighs the body: code 1 inside a 500 reply does not
        // make it a success.
        QTest::newRow("list: HTTP 500") << ScanCall::list << 500 << QByteArray(R"({"code":1,"data":[]})") << false << 0 << QString()
                                        << qint64(0);
        QTest::newRow("list: not JSON") << ScanCall::list << 200 << QByteArray("<html>") << false << 0 << QString() << qint64(0);
        // With the language set to English, one bad entry fails the whole list, including the good
        // folder before it. Chinese mode differs, as chineseModeReadsNonObjectEntryAsEmptyFolder
        // shows.
        QTest::newRow("list: entry not an object") << ScanCall::list << 200 << '[' + folder + ",3]" << false << 0 << QString() << qint64(0);
        QTest::newRow("list: name of the wrong type")
            << ScanCall::list << 200 << QByteArray(R"({"code":1,"data":[{"folderName":5}]})") << false << 0 << QString() << qint64(0);
        // Code 202 counts as success here, just as 200 does for a command further down.
        QTest::newRow("snapshot: accepted")
            << ScanCall::snapshot << 200 << withFolders(R"({"code":202,"complete":true,"listRevision":9,"syncEpoch":"e1"})", folder)
            << true << 1 << QString() << qint64(9);
        // Unlike the list call, the snapshot reads the body of an error status, so the device's
        // own message survives a 503.
        QTest::newRow("snapshot: error status with a body is read")
            << ScanCall::snapshot << 503 << QByteArray(R"({"code":503,"message":"indexer busy"})") << false << 0 << "indexer busy"
            << qint64(0);
        QTest::newRow("snapshot: not JSON") << ScanCall::snapshot << 200 << QByteArray("oops") << false << 0 << QString() << qint64(0);
        // A 409 also keeps its body's message, which lets the caller learn why the command was
        // turned down.
        QTest::newRow("command: rejected with a conflict")
            << ScanCall::commandAdd << 409 << QByteArray(R"({"code":409,"errorCode":"STALE_GENERATION","message":"generation moved"})")
            << false << 0 << "generation moved" << qint64(0);
        QTest::newRow("command: accepted with the snapshot")
            << ScanCall::commandDelete << 200 << withFolders(R"({"code":200,"listRevision":4})", folder) << true << 1 << QString()
            << qint64(4);
        QTest::newRow("command: empty body") << ScanCall::commandAdd << 200 << QByteArray() << false << 0 << QString() << qint64(0);
    }
    void readsReply() {
        QFETCH(ScanCall, call);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, success);
        QFETCH(int, folders);
        QFETCH(QString, message);
        QFETCH(qint64, listRevision);
        ScanFixture f;
        QVERIFY(f.startScan());
        f.player.setRoute(call == ScanCall::commandAdd || call == ScanCall::commandDelete ? "POST" : "GET", scanPathOf(call),
                          FakeReply::json(reply, status));
        const ApiResult<ScanFolderListResponse> result = ApiTestFixture::await(f.call(call));
        // Derives whether the call should have succeeded from the other columns. The "device code
        // failure" row has a message, so a record is expected; the "HTTP 500" row has no success,
        // folders or message, so an error is expected. A new failure row must leave all three
        // empty.
        QCOMPARE(result.ok(), success || folders || !message.isEmpty());
        // A failed call is replaced by the default record, so the comparisons below serve both
        // outcomes.
        const ScanFolderListResponse read = result.ok() ? *result : ScanFolderListResponse::defaultValue();
        QCOMPARE(read.success, success);
        QCOMPARE(read.data.size(), folders);
        QCOMPARE(read.message, message);
        QCOMPARE(read.listRevision, listRevision);
        if (!success && folders == 0 && message.isEmpty()) QCOMPARE(read, ScanFolderListResponse::defaultValue());
        if (folders) QCOMPARE(read.data[0].folderScanStatus, QStringLiteral("Scanning"));  // not localised in English
    }

    void localisesFolderStates_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("simplified") << "zh_CN" << "Scanning" << "扫描中";
        // Any case and any suffix after "zh" in these rows selects Chinese, and the traditional
        // tag gets the same simplified wording as the others.
        QTest::newRow("traditional, upper case") << "ZH-Hant" << "Scanned" << "已扫描";
        QTest::newRow("failed") << "zh" << "Failed" << "扫描失败";
        QTest::newRow("scan failed") << "zh" << "Scan Failed" << "扫描失败";
        // The state is matched with its case, unlike the language: lower-case "scanning" is not
        // recognised and passes through unchanged.
        QTest::newRow("other case kept") << "zh" << "scanning" << "scanning";
        QTest::newRow("english") << "en" << "Scanning" << "Scanning";
    }
    void localisesFolderStates() {
        QFETCH(QString, language);
        QFETCH(QString, status);
        QFETCH(QString, shown);
        ScanFixture f;
        QVERIFY(f.startScan());
        // The language changes after startScan has built the settings, so the rows pass only if
        // the preference is read again at the time of the call.
        f.prefs.setValue(QStringLiteral("language_code"), language);
        f.player.setRoute("GET", QStringLiteral("/scan/list"),
                          FakeReply::json(QJsonDocument(QJsonArray{QJsonObject{{"folderName", "M"}, {"folderScanStatus", status}}})
                                              .toJson(QJsonDocument::Compact)));
        const ApiResult<ScanFolderListResponse> read = ApiTestFixture::await(f.scan->getScanFolderList());
        QVERIFY(read.ok() && read->success);
        // value(0) yields a default folder when the list is empty, so the comparison fails cleanly
        // instead of reading past the end.
        QCOMPARE(read->data.value(0).folderScanStatus, shown);
    }

    // In Chinese mode an entry that is not an object becomes an empty folder.
    void chineseModeReadsNonObjectEntryAsEmptyFolder() {
        ScanFixture f;
        QVERIFY(f.startScan());
        f.prefs.setValue(QStringLiteral("language_code"), QStringLiteral("zh"));
        f.player.setRoute("GET", QStringLiteral("/scan/list"), FakeReply::json(R"({"code":1,"data":["x",{"folderName":"M"}]})"));
        const ApiResult<ScanFolderListResponse> read = ApiTestFixture::await(f.scan->getScanFolderList());
        QVERIFY(read.ok() && read->success);
        // The bad entry keeps its place, giving two folders rather than one. This check also ends
        // the test before data[0] is read from an empty list.
        QCOMPARE(read->data.size(), 2);
        QCOMPARE(read->data[0].folderName, QString());
    }

    void picksProgressOfTheFolder_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("picked");  // compact JSON, empty for none
        QTest::addColumn<QString>("progress");   // as text, "-" for none
        // The first entry is another folder and is passed over. The second matches "/mnt/usb" once
        // its slashes are dropped, and the picked object carries the cleaned path. "p" is not a
        // progress key, so no progress is reported.
        QTest::newRow("list entry with a trailing slash")
            << 200 << QByteArray("{\"code\":1,\"data\":[{\"scanPath\":\"/mnt/b\",\"p\":1},{\"scanPath\":\"/mnt/usb//\",\"p\":2}]}")
            << QByteArray("{\"p\":2,\"scanPath\":\"/mnt/usb\"}") << "-";
        // A progress key at the top level wins over the empty "data" list. The whole object is
        // kept, and scanPath and scanProgress are added to it.
        QTest::newRow("progress key: whole object")
            << 200 << QByteArray(R"({"progress":40,"data":[]})")
            << QByteArray(R"({"data":[],"progress":40,"scanPath":"/mnt/usb","scanProgress":40})") << "40";
        // scan_progress is preferred to progress, so "7" is taken and not 40. The added
        // scanProgress keeps the text type it was sent with.
        QTest::newRow("snake case, before progress")
            << 200 << QByteArray(R"({"scan_progress":"7","progress":40})")
            << QByteArray(R"({"progress":40,"scanPath":"/mnt/usb","scanProgress":"7","scan_progress":"7"})") << "7";
        // An object under "data" is taken as the entry itself. It names no folder, so scanPath is
        // filled in from the path asked for, and the outer code is left behind.
        QTest::newRow("data object") << 200 << QByteArray(R"({"code":1,"data":{"scanProgress":3}})")
                                     << QByteArray(R"({"scanPath":"/mnt/usb","scanProgress":3})") << "3";
        QTest::newRow("no entry for the folder") << 200 << QByteArray(R"({"code":1,"data":[{"scanPath":"/other"}]})") << QByteArray() << "-";
        QTest::newRow("HTTP 500") << 500 << QByteArray(R"({"progress":40})") << QByteArray() << "-";
        QTest::newRow("not JSON") << 200 << QByteArray("progress") << QByteArray() << "-";
    }
    void picksProgressOfTheFolder() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, picked);
        QFETCH(QString, progress);
        ScanFixture f;
        QVERIFY(f.startScan());
        f.player.setRoute("GET", QStringLiteral("/scan/progress"), FakeReply::json(reply, status));
        const ApiResult<ScanProgressReply> read = ApiTestFixture::await(f.scan->getScanProgress(QStringLiteral("/mnt/usb")));
        // QJsonObject keeps its keys sorted, so the expected texts list them in that order, upper
        // case before the underscore. A missing entry must give a failed result: an ok one with an
        // empty update would print "{}" and not match.
        QCOMPARE(read.ok() ? QJsonDocument(read->update).toJson(QJsonDocument::Compact) : QByteArray(), picked);
        // Going through QVariant gives numbers and text the same form, so 40 reads "40" and "7"
        // reads "7".
        QCOMPARE(read.ok() && read->hasProgress() ? read->progress.toVariant().toString() : QStringLiteral("-"), progress);
    }

    void progressWithoutDeviceSendsNothing() {
        ScanFixture f;
        QVERIFY(f.startScan());
        // With the device gone the call has to fail before any request goes out. The capture is
        // set up afterwards, just ahead of the call whose log line is checked.
        f.clearDevice();
        LogCapture log;
        QCOMPARE(ApiTestFixture::await(f.scan->getScanProgress(QStringLiteral("/mnt/usb"))).error.kind,
                 ApiError::Kind::EndpointUnavailable);
        QVERIFY(f.player.requests().isEmpty());
        QVERIFY(log.contains(QStringLiteral("[ApiService] 扫描进度查询无法获取设备IP地址")));
    }

    // The client id outlives the service; each command gets a fresh id.
    void clientIdIsKeptAcrossRestarts() {
        ScanFixture f;
        QVERIFY(f.startScan());
        // Removes the id that startScan stored, so the first command has to make one itself and
        // save it.
        f.prefs.remove(QStringLiteral("scan_sync_v2_client_id"));
        ApiTestFixture::await(f.scan->sendScanSyncV2Command(QStringLiteral("RESCAN"), QStringLiteral("/a")));
        // Stands for the service after a restart: new objects over the same preferences and
        // network. The saved id is the link between the two.
        ApiService restarted(&f.network, f.clock, [](const QString&) { return QStringLiteral("127.0.0.1"); });
        restarted.setCurrentDeviceSource(&f.device);
        ScanApi restartedScan(restarted, ScanSyncSettings::fromPreferences(f.prefs));
        ApiTestFixture::await(restartedScan.sendScanSyncV2Command(QStringLiteral("RESCAN"), QStringLiteral("/a")));
        const QList<RecordedRequest> sent = f.player.requests(QStringLiteral("/scan/v2/command"));
        QCOMPARE(sent.size(), 2);
        const QJsonObject first = QJsonDocument::fromJson(sent[0].body).object();
        const QJsonObject second = QJsonDocument::fromJson(sent[1].body).object();
        // At least 16 digits, a dash, then one to ten digits; kClientId has this form too. Client
        // and command ids share it.
        const QRegularExpression idForm(QStringLiteral("^\\d{16,}-\\d{1,10}$"));
        QVERIFY(idForm.match(first.value("clientId").toString()).hasMatch());
        QVERIFY(idForm.match(first.value("clientCommandId").toString()).hasMatch());
        QCOMPARE(second.value("clientId"), first.value("clientId"));
        QCOMPARE(f.prefs.value(QStringLiteral("scan_sync_v2_client_id")).toString(), first.value("clientId").toString());
        QVERIFY(second.value("clientCommandId") != first.value("clientCommandId"));
    }

    // Starting and dropping a folder scan are music commands.
    void scanCommands() {
        ScanFixture f;
        QVERIFY(f.startScan());
        // Gives the player an answer for the music command route, which both calls below need in
        // order to succeed.
        FakeDeviceRoutes::installCommandRoute(f.player);
        QVERIFY(ApiTestFixture::await(f.playback->scanFolder(QStringLiteral("/mnt/usb/A+B"))));
        QVERIFY(ApiTestFixture::await(f.playback->scanDelFolder(QStringLiteral("/mnt/usb"))));
        const QList<RecordedRequest> sent = f.player.requests(QStringLiteral("/music/command"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(musicCommandPairs(sent[0]), (QStringList{"action=scan_folder", "ip=127.0.0.1", "path=/mnt/usb/A+B"}));
        QCOMPARE(musicCommandPairs(sent[1]), (QStringList{"action=scan_del_folder", "ip=127.0.0.1", "path=/mnt/usb"}));
    }

    void timeOuts_data() {
        QTest::addColumn<ScanCall>("call");
        QTest::addColumn<qint64>("receiveMs");
        QTest::newRow("snapshot") << ScanCall::snapshot << qint64(8'000);
        QTest::newRow("command") << ScanCall::commandAdd << qint64(8'000);
        // The list call names the default limit of 60 s, while the two v2 calls give up after 8 s.
        QTest::newRow("folder list: default") << ScanCall::list << qint64(60'000);
    }
    void timeOuts() {
        QFETCH(ScanCall, call);
        QFETCH(qint64, receiveMs);
        ScanFixture f;
        QVERIFY(f.startScan());
        f.player.setDefaultReply(FakeReply::hang());
        // A QCoro task starts running when it is created, so the request is under way before the
        // fake clock is moved.
        auto task = f.call(call);
        QVERIFY(endsAfterFakeTime(f.player, scanPathOf(call), f.clock, task, receiveMs));
        // The task can be moved but not copied; after this line the variable must not be used
        // again.
        QVERIFY(ApiTestFixture::await(std::move(task)).error.isTimeout());
    }
};

// Runs without a GUI application. The moc include below is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TstApiServiceScan)
#include "tst_api_service_scan.moc"
