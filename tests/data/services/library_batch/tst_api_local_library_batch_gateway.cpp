/*
 * Runs the batch gateway against a fake player, from loading library pages to submitting batches
 * and following device tasks. Pages pass through a real MusicRepository, while batch and task
 * calls are checked by the recorded requests and the parsed results. Two tests put a batch task on
 * top of the gateway to show that errors and task IDs survive the whole path. The gateway and its
 * storage are built once, but routes and the request log are cleared before each test, so every
 * test has to set the routes it needs.
 */
#include "data/services/library_batch/api_local_library_batch_gateway.h"
#include "api_test_fixture.h"
#include "data/repositories/music_repository.h"
#include "repository_fixture.h"
#include "data/services/media_sync/device_artwork_service.h"
#include "data/services/library_batch/device_local_library_batch_task.h"
#include "platform/preferences_plugin.h"
#include <QJsonDocument>
#include <QtTest>

class TestApiLocalLibraryBatchGateway : public QObject {
    Q_OBJECT

    ApiTestFixture fx;
    // Each of these three uses the one before it. Members are destroyed in reverse order, so the
    // gateway goes first and the storage last.
    std::unique_ptr<RepositoryFixture> storage;
    std::unique_ptr<MusicRepository> music;
    std::unique_ptr<ApiLocalLibraryBatchGateway> gateway;

    static FakeReply libraryPage(const char* songs, int code = 1) {
        // The song text is inserted as raw JSON, so it must be a valid value by itself. It is
        // filled in last, which keeps a percent sign in it from being taken for a placeholder.
        return FakeReply::json(QStringLiteral(R"({"code":%1,"message":"ok","data":%2})").arg(code).arg(songs).toUtf8());
    }

private slots:
    void init() {
        // Tests that read requests(...).first() rely on the log being empty at their start.
        fx.player.clearRoutes();
        fx.player.clearLog();
    }
    void initTestCase() {
        QVERIFY(fx.start());
        storage = std::make_unique<RepositoryFixture>(fx.clock);
        music = std::make_unique<MusicRepository>(fx.library, &storage->db, &storage->preferences);
        gateway = std::make_unique<ApiLocalLibraryBatchGateway>(*fx.api, *music, *fx.libraryActions);
    }

    void pagesComeThroughTheMusicRepository() {
        fx.player.setRoute("GET", "/music/music_list",
                           libraryPage(R"([{"name":"a","path":"/m/a.flac"},{"name":"b","path":"/m/b.flac"}])"));
        const auto page = fx.await(gateway->loadPage(2, "NAME_ASC", "flac"));
        QVERIFY(page.ok());
        QCOMPARE(page->size(), 2);
        QCOMPARE(page->at(1).path, QStringLiteral("/m/b.flac"));
        const RecordedRequest request = fx.player.requests("/music/music_list").first();
        QCOMPARE(request.queryValue("page"), QStringLiteral("2"));
        // The caller does not pass a page size; 200 is set below loadPage(). Page number and sort
        // type are forwarded unchanged.
        QCOMPARE(request.queryValue("pageSize"), QStringLiteral("200"));
        QCOMPARE(request.queryValue("sortType"), QStringLiteral("NAME_ASC"));
    }

    // A page that cannot be read is never passed on as a shorter page.
    void unreadablePageFailsTheLoad_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // The second row has a path but no name. That one bad row fails the page, although the
        // first row is readable.
        QTest::newRow("unreadable row")
            << QByteArray(R"({"code":1,"data":[{"name":"a","path":"/m/a.flac"},{"path":"/m/b.flac"}]})") << 200;
        QTest::newRow("code not 1") << QByteArray(R"({"code":0,"message":"busy","data":[]})") << 200;
        QTest::newRow("data not a list") << QByteArray(R"({"code":1,"data":{"list":[]}})") << 200;
        QTest::newRow("http error") << QByteArray() << 500;
    }
    void unreadablePageFailsTheLoad() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        fx.player.setRoute("GET", "/music/music_list", FakeReply::json(body, status));
        const auto page = fx.await(gateway->loadPage(0, {}, {}));
        QVERIFY(!page.ok());
        // All four causes end in the same error text, so callers cannot tell a busy player from a
        // malformed list by it.
        QCOMPARE(page.error.toString(), QStringLiteral("library_load_failed"));
    }

    void selectionOverAnUnreadablePageIsALoadFailure() {
        fx.player.setRoute("GET", "/music/music_list",
                           libraryPage(R"([{"name":"a","path":"/m/a.flac"},{"path":"/m/b.flac"}])"));
        PreferencesPlugin prefs;
        LocalLibraryBatchTask::Options o;
        o.gateway = gateway.get();
        o.preferences = &prefs;
        o.clock = &fx.clock;
        // The selected song is the row that cannot be read. If the page were passed on without it,
        // the song would seem to have left the library; the task has to report the load failure
        // instead and post no batch.
        o.selection.selectedKeys = {"/m/b.flac"};
        auto task = LocalLibraryBatchTask::create(o);
        fx.await(task->run({}));
        QVERIFY(!task->complete());
        QCOMPARE(task->lastReason(), QStringLiteral("library_load_failed"));
        QVERIFY(fx.player.requests("/music/library/batch").isEmpty());
    }

    void identityFollowsTheDevice() {
        QCOMPARE(gateway->deviceSn(), QStringLiteral("SN-1"));
        // The identity ends in the base URL, so the same serial number at another address gives a
        // different identity.
        QVERIFY(gateway->deviceIdentity().endsWith("|" + fx.api->baseUrl()));
    }

    void refusalStatusesBecomeReasons_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("400") << 400 << "INVALID_ARGUMENT";
        QTest::newRow("403") << 403 << "PERMISSION_DENIED";
        QTest::newRow("405") << 405 << "UNSUPPORTED_VERSION";
        QTest::newRow("413") << 413 << "PAYLOAD_TOO_LARGE";
    }
    void refusalStatusesBecomeReasons() {
        QFETCH(int, status);
        QFETCH(QString, reason);
        fx.player.setRoute("GET", "/music/library/batch/task/status", FakeReply::withStatus(status));
        const auto result = fx.await(gateway->getAllTask("t-1"));
        // A refusal is still an answer: the call itself is ok, and success=false with a reason
        // carries the rejection. The reason is derived from the HTTP status, for example 413
        // becomes PAYLOAD_TOO_LARGE.
        QVERIFY(result.ok());
        QVERIFY(!result->success);
        QCOMPARE(result->reason, reason);
        QCOMPARE(fx.player.requests("/music/library/batch/task/status").first().queryValue("taskId"),
                 QStringLiteral("t-1"));
    }

    void rejectedBodyIsReadAsTheStatus() {
        fx.player.setRoute("POST", "/music/library/batch/task/retry",
                           FakeReply::json(R"({"code":0,"reason":"TASK_NOT_FOUND","taskId":"t-2"})", 404));
        const auto result = fx.await(gateway->retryAllTask("t-2"));
        QVERIFY(result.ok());
        QCOMPARE(result->reason, QStringLiteral("TASK_NOT_FOUND"));
        QCOMPARE(fx.player.requests("/music/library/batch/task/retry").first().body, QByteArray(R"({"taskId":"t-2"})"));
    }

    void deviceTaskRunsAgainstThePlayer() {
        PreferencesPlugin prefs;
        LocalLibraryBatchTask::Options o;
        o.gateway = gateway.get();
        o.preferences = &prefs;
        o.clock = &fx.clock;
        o.selection.allExcept = true;
        MusicModel song;
        song.path = "/m/a b.flac";
        o.selection.songs = {song};
        // The handler returns the clientCommandId as the taskId, because the task accepts a status
        // only under the ID it sent. The state is already "succeeded", so the run ends with the
        // create reply and needs no polling.
        fx.player.setRouteHandler("POST", "/music/library/batch/task", [](const RecordedRequest& r) {
            const QJsonObject request = QJsonDocument::fromJson(r.body).object();
            return FakeReply::json(QJsonDocument(QJsonObject{{"code", 1},
                                                             {"taskId", request.value("clientCommandId")},
                                                             {"state", "succeeded"},
                                                             {"succeeded", 1},
                                                             {"total", 1}})
                                       .toJson());
        });
        DeviceLocalLibraryBatchTask task(o);
        fx.await(task.run({}));
        QVERIFY2(task.complete(), qPrintable(task.lastReason()));
        QCOMPARE(fx.player.requests("/music/library/batch/task").size(), 1);
        // A finished task removes its stored entry, which is kept under the serial number of the
        // device.
        QVERIFY(!prefs.contains("libraryAllTask:sn:SN-1"));
    }

    void submitPostsTheBatch() {
        fx.player.setRoute("POST", "/music/library/batch",
                           FakeReply::json(R"({"code":1,"outcomes":[{"index":0,"success":true}]})"));
        LocalLibraryBatchRequest batch;
        batch.action = "favorite";
        batch.clientCommandId = "c-1";
        MusicModel song;
        song.path = "/m/x.flac";
        batch.tracks = {song};
        const auto result = fx.await(gateway->submit(batch));
        QVERIFY(result.ok() && result->success);
        QCOMPARE(result->outcomes.size(), 1);
        // The body must equal toJsonText() byte for byte, so the gateway may not reformat or
        // reorder the batch.
        QCOMPARE(fx.player.requests("/music/library/batch").first().body, batch.toJsonText());
    }

    void artworkComesFromThePlayer() {
        // The reply helper is used here just to deliver bytes; they are not JSON and must come
        // back unchanged.
        fx.player.setRoute("GET", "/music/cover", FakeReply::json("PNGDATA"));
        DeviceArtworkService artwork(DeviceArtworkService::forApi(*fx.api, fx.clock));
        // The song path is percent-encoded inside the query, while the route is registered without
        // any query.
        const QString url = fx.api->baseUrl() + "/music/cover?path=%2Fa.flac";
        QVERIFY(artwork.isDeviceCoverUrl(url));
        const auto bytes = fx.await(artwork.load(url));
        // A failed load gives no value. The empty fallback turns that into a failed comparison
        // instead of an access to a missing value.
        QCOMPARE(bytes.value_or(QByteArray()), QByteArray("PNGDATA"));
    }
};

QTEST_GUILESS_MAIN(TestApiLocalLibraryBatchGateway)
#include "tst_api_local_library_batch_gateway.moc"
