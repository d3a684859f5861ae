/*
 * Runs the folder calls of the API against a fake HTTP device and checks both the request that
 * goes out and the record or error that comes back. Most tests are table driven: a `_data` slot
 * fills the rows, and the slot of the same name starts a fresh ApiTestFixture, awaits one call and
 * compares the result with the row. A test that needs a certain reply must set the route before it
 * starts the call. Retries and timeouts run on the fixture's fake clock, so those tests first wait
 * for the state they need and then move the time themselves.
 */
#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "fake_device_routes.h"
#include "data/models/library/folder_continuation_preview_response.h"
#include "data/models/library/folder_list_response.h"
#include "data/models/library/scan_music_list_response.h"
#include <QRegularExpression>
#include <QtTest>

namespace {

// A song page of the scan folder listing with the given extra members.
QByteArray scanMusicPage(int songs, const QJsonObject& extra = {}) {
    // Starts from the shared song page and lays the extra members over it. QJsonObject::insert
    // replaces an existing key, so an extra can also override a member of the base page. With no
    // extras the page keeps its content, which is how the rows for older devices get a reply
    // without "browseMode".
    QJsonObject page = QJsonDocument::fromJson(FakeDeviceRoutes::musicListPage(songs)).object();
    for (auto it = extra.begin(); it != extra.end(); ++it) page.insert(it.key(), it.value());
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

// Builds the one query that the scan tests share. Page 2 and size 200 come back in the expected
// parameters and in the "_2_200" ending of the request id, so changing them here means changing
// the rows and the pattern too.
FolderApi::ScanMusicListQuery scanQuery(bool hierarchy, const QString& sortType) {
    FolderApi::ScanMusicListQuery q;
    q.folderName = QStringLiteral("My Music");
    q.folderPath = QStringLiteral("/mnt/usb/My Music");
    q.page = 2;
    q.pageSize = 200;
    q.hierarchyMode = hierarchy;
    q.sortType = sortType;
    // The `||` binds tighter than `?:`, so the token is set for a hierarchy query or a sorted one,
    // and a flat unsorted query gets an empty string. The plus sign is deliberate input: the rows
    // expect "tok+1" back, so a plus that turned into a space would fail them.
    q.pageToken = hierarchy || !sortType.isEmpty() ? QStringLiteral("tok+1") : QString();
    return q;
}

const QString kFolderList = QStringLiteral("/server/list/folder");
const QString kScanMusic = QStringLiteral("/scan/music/list");
const QString kPreview = QStringLiteral("/music/folder_continuation_preview");

}  // namespace

// The class keeps no members. Each slot makes its own fixture, so a route, clock position or bound
// device cannot leak from one row to the next.
class TstApiServiceFolders : public QObject {
    Q_OBJECT
private slots:
    void folderListQuery_data() {
        QTest::addColumn<QStringList>("arguments");  // folder, serverName, serverIp, serverType
        QTest::addColumn<QStringList>("query");
        QTest::newRow("go_back wins over a folder") << QStringList{"/mnt/a", "go_back", "", ""}
                                                    << QStringList{"ip=127.0.0.1", "folder=go_back"};
        QTest::newRow("folder and type") << QStringList{"/mnt/usb/A+B", "", "", "local_twe"}
                                         << QStringList{"ip=127.0.0.1", "folder=/mnt/usb/A+B", "serverType=local_twe"};
        QTest::newRow("server address before name") << QStringList{"", "NAS", "192.168.1.5", "smb"}
                                                    << QStringList{"ip=127.0.0.1", "folder=192.168.1.5", "serverType=smb"};
        QTest::newRow("server name only") << QStringList{"", "NAS", "", ""} << QStringList{"ip=127.0.0.1", "folder=NAS"};
        QTest::newRow("nothing") << QStringList{"", "", "", ""} << QStringList{"ip=127.0.0.1"};
    }
    void folderListQuery() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, query);
        ApiTestFixture f;
        QVERIFY(f.start());
        // The answer is dropped because this test looks at the request alone. The list index order
        // must match the column comment: folder, name, address, type.
        ApiTestFixture::await(f.folders->getFolderList({arguments[0], arguments[1], arguments[2], arguments[3]}));
        const QList<RecordedRequest> seen = f.player.requests(kFolderList);
        // The count is compared before `seen[0]` is read. QCOMPARE returns from the slot on a
        // mismatch, so an empty list does not reach the index access.
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].method, QByteArray("GET"));
        QCOMPARE(queryPairs(seen[0]), query);
    }

    void folderListReply_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("message");
        // The reply has no "message", yet the row expects one: the success text is filled in when
        // the device sends none. "entries" is folders plus files, here 1 + 1 = 2.
        QTest::newRow("listing") << 200
                                 << QByteArray(R"({"isSuccess":true,"folders":[{"foldersname":"A","path":"/a"}],"files":[{"filesname":"x.flac","filesPath":"/a/x.flac"}]})")
                                 << true << 2 << "获取成功";
        // The device reports this failure inside an HTTP 200 answer, so the call itself succeeds
        // and the device's own message must come through unchanged.
        QTest::newRow("device failure") << 200 << QByteArray(R"({"isSuccess":false,"message":"未挂载","errorCode":"not_mounted"})")
                                        << false << 0 << "未挂载";
        QTest::newRow("HTTP 502") << 502 << QByteArray("{}") << false << 0 << "获取文件夹列表失败";
        QTest::newRow("a list") << 200 << QByteArray("[]") << false << 0 << "获取文件夹列表失败";
        // One entry with a number as its path makes the whole listing fail; the bad entry is not
        // skipped to return the rest.
        QTest::newRow("bad folder entry") << 200 << QByteArray(R"({"folders":[{"path":5}]})") << false << 0 << "获取文件夹列表失败";
    }
    void folderListReply() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, success);
        QFETCH(int, entries);
        QFETCH(QString, message);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kFolderList, FakeReply::json(reply, status));
        const ApiResult<FolderListResponse> result = ApiTestFixture::await(f.folders->getFolderList({QStringLiteral("/a")}));
        // The device's own failure is a record; HTTP and format failures fail.
        QCOMPARE(result.ok(), success || message != "获取文件夹列表失败");
        // A failed call has no record, so the default one stands in. It carries success false, no
        // entries and the general failure text, which lets the same three comparisons serve
        // successful and failed rows.
        const FolderListResponse read = result.ok() ? *result : FolderListResponse::defaultValue();
        QCOMPARE(read.isSuccess, success);
        QCOMPARE(read.folders.size() + read.files.size(), entries);
        QCOMPARE(read.message, message);
    }

    void scanMusicListRequest_data() {
        QTest::addColumn<bool>("hierarchy");
        QTest::addColumn<QString>("sortType");
        QTest::addColumn<QStringList>("query");  // without the request id
        // A flat, unsorted request carries neither "browseMode" nor "pageToken"; the hierarchy row
        // below differs by just those two parameters at the end.
        QTest::newRow("flat") << false << QString()
                              << QStringList{"scan_folder=My Music", "scan_path=/mnt/usb/My Music", "ip=127.0.0.1", "page=2",
                                             "pageSize=200"};
        QTest::newRow("hierarchy") << true << QString()
                                   << QStringList{"scan_folder=My Music", "scan_path=/mnt/usb/My Music", "ip=127.0.0.1", "page=2",
                                                  "pageSize=200", "browseMode=hierarchy", "pageToken=tok+1"};
        // Sorting changes the meaning of two parameters. The folder name moves into a JSON text
        // inside "scan_folder", and "browseMode" is "hierarchy" even though the caller asked for a
        // flat list; the wish for a flat list survives as "displayMode" in that JSON.
        QTest::newRow("sorted, flat display")
            << false << "NAME_DESC"
            << QStringList{R"(scan_folder={"_scanSortProtocol":"v1","name":"My Music","displayMode":"flat","sortType":"NAME_DESC"})",
                           "scan_path=/mnt/usb/My Music", "ip=127.0.0.1", "page=2", "pageSize=200", "browseMode=hierarchy",
                           "sortType=NAME_DESC", "pageToken=tok+1"};
    }
    void scanMusicListRequest() {
        QFETCH(bool, hierarchy);
        QFETCH(QString, sortType);
        QFETCH(QStringList, query);
        ApiTestFixture f;
        QVERIFY(f.start());
        ApiTestFixture::await(f.folders->getScanMusicList(scanQuery(hierarchy, sortType)));
        const QList<RecordedRequest> seen = f.player.requests(kScanMusic);
        QCOMPARE(seen.size(), 1);
        QStringList pairs = queryPairs(seen[0]);
        // The request id holds a part that differs from run to run, so it is taken off before the
        // exact comparison. This also requires it to be the last parameter: in any other place the
        // remaining list would not match the row.
        const QString requestId = pairs.takeLast();
        QCOMPARE(pairs, query);
        // The digits in the middle are left open, while the tail must be the page and page size of
        // the query, 2 and 200.
        QVERIFY2(QRegularExpression(QStringLiteral("^requestId=scan_music_\\d+_2_200$")).match(requestId).hasMatch(),
                 qPrintable(requestId));
        // `mid(10)` cuts off "requestId=", which is ten characters long, so the header must repeat
        // the very id sent in the query.
        QCOMPARE(seen[0].header("x-vsn-request-id"), requestId.mid(10).toUtf8());
        QCOMPARE(seen[0].header("accept"), QByteArray("application/json"));
        QCOMPARE(seen[0].header("accept-encoding"), QByteArray("identity"));
        QCOMPARE(seen[0].header("connection").toLower(), QByteArray("keep-alive"));
    }

    void scanMusicListReply_data() {
        QTest::addColumn<bool>("hierarchy");
        QTest::addColumn<QString>("sortType");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<int>("songs");
        QTest::addColumn<QString>("message");
        const QString failed = QStringLiteral("获取音乐列表失败");
        QTest::newRow("flat page") << false << QString() << 200 << scanMusicPage(3) << qint64(200) << 3 << "success";
        // A hierarchy answer is accepted here because the reply repeats "browseMode":"hierarchy".
        // The folder, the next token and the "hasMore" flag are checked separately in the test
        // body.
        QTest::newRow("hierarchy page")
            << true << QString() << 200
            << scanMusicPage(1, {{"browseMode", "hierarchy"},
                                 {"folders", QJsonArray{QJsonObject{{"name", "Live"}, {"path", "/mnt/usb/My Music/Live"}, {"musicCount", 4}}}},
                                 {"nextPageToken", "t2"},
                                 {"hasMore", true}})
            << qint64(200) << 1 << "success";
        // The device sends one song but does not repeat the browse mode. The answer becomes a
        // record with code -1 and no songs, so a flat page is not shown as a folder view.
        QTest::newRow("device without hierarchy") << true << QString() << 200 << scanMusicPage(1) << qint64(-1) << 0
                                                  << "设备端版本不支持文件夹显示，请更新设备服务和文件管理器";
        // The browse mode matches, but the reply names NAME_ASC where CREATED_ASC was asked for. A
        // page in the wrong order is turned down just like one from a device that cannot sort.
        QTest::newRow("device without sorting")
            << false << "CREATED_ASC" << 200 << scanMusicPage(1, {{"browseMode", "hierarchy"}, {"sortType", "NAME_ASC"}}) << qint64(-1) << 0
            << "设备端版本不支持扫描库排序，请更新设备服务和文件管理器";
        // The body is a valid page on purpose: the HTTP status alone must make the call fail.
        QTest::newRow("HTTP 500") << false << QString() << 500 << scanMusicPage(1) << qint64(-1) << 0 << failed;
        QTest::newRow("not JSON") << false << QString() << 200 << QByteArray("<html>") << qint64(-1) << 0 << failed;
        QTest::newRow("empty body") << false << QString() << 200 << QByteArray() << qint64(-1) << 0 << failed;
        QTest::newRow("song row of the wrong type")
            << false << QString() << 200 << QByteArray(R"({"code":200,"message":"ok","data":[{"name":7}]})") << qint64(-1) << 0 << failed;
    }
    void scanMusicListReply() {
        QFETCH(bool, hierarchy);
        QFETCH(QString, sortType);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(qint64, code);
        QFETCH(int, songs);
        QFETCH(QString, message);
        // Taken from the default record and not typed again, so the check below separates the rows
        // by the same text that a failed call shows.
        const QString failed = ScanMusicListResponse::defaultValue().message;
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kScanMusic, FakeReply::json(reply, status));
        const ApiResult<ScanMusicListResponse> result =
            ApiTestFixture::await(f.folders->getScanMusicList(scanQuery(hierarchy, sortType)));
        // An older device's code -1 answer is a record; HTTP and format failures fail.
        QCOMPARE(result.ok(), message != failed);
        const ScanMusicListResponse read = result.ok() ? *result : ScanMusicListResponse::defaultValue();
        QCOMPARE(read.code, code);
        QCOMPARE(read.data.size(), songs);
        QCOMPARE(read.message, message);
        // The row for a device without hierarchy expects 0 songs and is skipped here; the one row
        // that passes both conditions is the full hierarchy page.
        if (hierarchy && songs) {
            QCOMPARE(read.folders.size(), 1);
            QCOMPARE(read.nextPageToken, QStringLiteral("t2"));
            QVERIFY(read.hasMore);
        }
    }

    // Two busy answers are retried after 200 ms and 400 ms; a third is not.
    void busyDeviceIsRetriedTwice_data() {
        QTest::addColumn<int>("busyAnswers");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("songs");
        // Both rows end at three requests: the first try and two retries. What differs is the
        // third answer, a page with 2 songs or another 503.
        QTest::newRow("two busy, then the page") << 2 << 3 << 2;
        QTest::newRow("three busy") << 3 << 3 << 0;
    }
    void busyDeviceIsRetriedTwice() {
        QFETCH(int, busyAnswers);
        QFETCH(int, requests);
        QFETCH(int, songs);
        ApiTestFixture f;
        QVERIFY(f.start());
        int answered = 0;
        f.player.setRouteHandler("GET", kScanMusic, [&](const RecordedRequest&) {
            // The post-increment counts each request after comparing it. With busyAnswers = 2 the
            // requests numbered 0 and 1 get 503 and number 2 gets the page; with 3 all three get
            // 503.
            return answered++ < busyAnswers ? FakeReply::withStatus(503) : FakeReply::json(scanMusicPage(2));
        });
        auto task = f.folders->getScanMusicList(scanQuery(false, {}));
        // The pause before retry n is n x 200 ms of fake time.
        for (int retry = 1; retry <= 2; ++retry) {
            // The clock may move only once the retry timer is set. Waiting for a due time exactly
            // 200 or 400 ms ahead proves the length of the pause and also keeps `advance` from
            // running before there is a timer to fire.
            QTRY_VERIFY(f.clock.nextDueMs() == f.clock.nowMs() + 200 * retry);
            // Before the clock moves, the count must still equal the number of tries so far, which
            // shows that the retry really waits for the pause.
            QCOMPARE(f.player.requestCount(kScanMusic), retry);
            f.clock.advance(200 * retry);
            QTRY_COMPARE(f.player.requestCount(kScanMusic), retry + 1);
        }
        const ApiResult<ScanMusicListResponse> read = ApiTestFixture::await(std::move(task));
        // Read after the task has ended, so a fourth request made after the last 503 would be
        // counted here.
        QCOMPARE(f.player.requestCount(kScanMusic), requests);
        QCOMPARE(read.ok() ? read->data.size() : 0, songs);
        if (!read.ok()) QCOMPARE(read.error.status, 503);
        const QList<RecordedRequest> seen = f.player.requests(kScanMusic);
        QCOMPARE(seen[2].queryValue("requestId"), seen[0].queryValue("requestId"));  // one id for the call
    }

    void scanMusicListHeadTimesOutWithinBudget() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // The route accepts the request and gives no answer, so only the time limit can end the
        // call.
        f.player.setRoute("GET", kScanMusic, FakeReply::hang());
        LogCapture log;
        auto task = f.folders->getScanMusicList(scanQuery(false, {}));
        // The task goes in without being moved, because its result is still needed on the next
        // line. 60'000 is fake time in milliseconds, so the test does not wait a real minute.
        QVERIFY(endsAfterFakeTime(f.player, kScanMusic, f.clock, task, 60'000));
        QVERIFY(ApiTestFixture::await(std::move(task)).error.isTimeout());
        QVERIFY(log.contains(QStringLiteral("获取扫描文件夹音乐列表失败: ")));
    }

    void continuationPreview_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("previewStatus");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("logged");
        // An empty "logged" column means that the log is not checked for this row.
        QTest::newRow("preview")
            << 200
            << QByteArray(R"({"code":1,"data":{"version":1,"status":"ok","context_key":"k","current_path":"/a/1.flac","track_id":0,"folder_path":"/a","files":["2.flac","3.flac"],"total_count":2}})")
            << qint64(1) << "ok" << 2 << QString();
        // 404 is logged as a device that lacks the feature, while 500 and an unreadable body are
        // logged as failures. The caller gets a failed result in all three cases.
        QTest::newRow("unsupported") << 404 << QByteArray("{}") << qint64(0) << "unavailable" << 0
                                     << "[ApiService] folder continuation preview unsupported: HTTP 404";
        QTest::newRow("server error") << 500 << QByteArray("{}") << qint64(0) << "unavailable" << 0
                                      << "[ApiService] folder continuation preview failed: ";
        QTest::newRow("not an object") << 200 << QByteArray("[1]") << qint64(0) << "unavailable" << 0
                                       << "[ApiService] folder continuation preview failed: ";
    }
    void continuationPreview() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(qint64, code);
        QFETCH(QString, previewStatus);
        QFETCH(int, files);
        QFETCH(QString, logged);
        ApiTestFixture f;
        QVERIFY(f.start());
        // The spy must exist before the call, since it records only signals sent after it was
        // connected. The count of zero at the end shows that not even the 404 row raises a
        // compatibility notice.
        QSignalSpy notices(f.api.get(), &ApiService::apiCompatibilityEvent);
        f.player.setRoute("GET", kPreview, FakeReply::json(reply, status));
        LogCapture log;
        const ApiResult<FolderContinuationPreviewResponse> result =
            ApiTestFixture::await(f.folders->getFolderContinuationPreview());
        QCOMPARE(result.ok(), previewStatus != "unavailable");
        // For a failed result the fallback record is asked for directly. Passing false gives code
        // 0, status "unavailable" and no files, as the failure rows expect.
        const FolderContinuationPreviewResponse read =
            result.ok() ? *result : FolderApi::folderContinuationPreviewAnswer(false);
        QCOMPARE(read.code, code);
        QCOMPARE(read.data.status, previewStatus);
        QCOMPARE(read.data.files.size(), files);
        if (!logged.isEmpty()) QVERIFY2(log.contains(logged), qPrintable(log.lines().join(u'\n')));
        QCOMPARE(notices.size(), 0);
    }

    void continuationPreviewAfterDeviceChangeIsStale() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kPreview, FakeReply::hang());
        auto task = f.folders->getFolderContinuationPreview();
        // The device may change only after the request has arrived. Otherwise the call could start
        // against the new device, and there would be no old answer to turn down.
        QVERIFY(f.player.waitForRequest(kPreview));
        f.bindDevice({QStringLiteral("Other"), QStringLiteral("127.0.0.254"), 5000, QStringLiteral("sn-2")});
        // Moves the clock to the preview's five-second limit so that the hanging request can end.
        // The error must still be StaleEndpoint and not a timeout: the change of device takes
        // precedence.
        f.clock.advance(5'000);
        const ApiResult<FolderContinuationPreviewResponse> result = ApiTestFixture::await(std::move(task));
        QCOMPARE(result.error.kind, ApiError::Kind::StaleEndpoint);
        // Passing true gives the stale record, which differs from the unavailable one in having
        // code 1.
        const FolderContinuationPreviewResponse read = FolderApi::folderContinuationPreviewAnswer(true);
        QCOMPARE(read.code, 1);
        QCOMPARE(read.data.version, 1);
        QCOMPARE(read.data.status, QStringLiteral("stale"));
    }

    void continuationPreviewIsBoundAtFiveSeconds() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kPreview, FakeReply::hang());
        LogCapture log;
        auto task = f.folders->getFolderContinuationPreview();
        QVERIFY(endsAfterFakeTime(f.player, kPreview, f.clock, task, 5'000));
        QVERIFY(ApiTestFixture::await(std::move(task)).error.isTimeout());
        QVERIFY(log.contains(QStringLiteral("[ApiService] folder continuation preview timed out")));
    }
};

// The guiless main uses QCoreApplication, so the test runs without a display. The moc include
// after it is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstApiServiceFolders)
#include "tst_api_service_folders.moc"
