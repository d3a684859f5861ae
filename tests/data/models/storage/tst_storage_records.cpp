/*
 * Checks how replies about folders, servers and favourites are read, and what comes back when they
 * are malformed. The records differ in how they fail: fromJson gives a default or failure value
 * and may log a warning, while tryFromJson may give no result, so the tests call value() only
 * where one is expected. They also differ in how they read success, so a rule found for one record
 * need not hold for the next.
 */
#include "data/models/library/file_favorite_browse_response.h"
#include "data/models/library/file_favorite_play_response.h"
#include "data/models/library/file_favorites_response.h"
#include "data/models/library/folder_list_response.h"
#include "core/json/json_reader.h"
#include "data/models/storage/server_list_response.h"
#include "data/models/storage/server_operation_response.h"
#include "json_fixture.h"
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

namespace {
// Wraps the text in a list and takes the first element, so that a bare number or string such as 5
// can be read as a value too.
QJsonValue value(const QString& text) { return QJsonDocument::fromJson(("[" + text + "]").toUtf8()).array().at(0); }
}

class TestStorageRecords : public QObject {
    Q_OBJECT
private slots:
    void folderListSuccess_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("explicit_");
        QTest::newRow("no key") << R"({})" << true << false;
        // The key isSuccess counts as present even when it is null, so success:false is not looked
        // at and the default of true stands.
        QTest::newRow("isSuccess null hides success") << R"({"isSuccess":null,"success":false})" << true << false;
        QTest::newRow("padded FALSE") << R"({"success":"  FALSE "})" << false << true;
        QTest::newRow("number 0") << R"({"success":0})" << false << true;
        QTest::newRow("other word") << R"({"success":"maybe"})" << true << false;
        QTest::newRow("text 1") << R"({"isSuccess":"1"})" << true << true;
    }
    void folderListSuccess() {
        QFETCH(QString, reply);
        QFETCH(bool, success);
        QFETCH(bool, explicit_);
        const auto r = FolderListResponse::fromJson(jsonObject(reply));
        QCOMPARE(r.isSuccess, success);
        QCOMPARE(r.hasExplicitSuccess, explicit_);
        QCOMPARE(r.message, QString("获取成功"));
    }

    void folderEntries() {
        // A null foldersname gives way to name, and mountedPath fills scanPath. The empty object
        // is kept as an entry with the default name.
        const auto r = FolderListResponse::fromJson(jsonObject(R"({"folders":[{"foldersname":null,"name":"USB","mountedPath":"/mnt/u","isScan":true},{}],
            "files":[{"name":"a.flac","filesPath":"/mnt/u/a.flac"}],"errorCode":"webdav_not_configured"})"));
        QCOMPARE(r.folders.size(), 2);
        QCOMPARE(r.folders[0].name, QString("USB"));
        QCOMPARE(r.folders[0].scanPath, QString("/mnt/u"));
        QCOMPARE(r.folders[0].isScan, std::optional<bool>(true));
        QCOMPARE(r.folders[1].name, QString("未知文件夹"));
        QCOMPARE(r.files[0].name, QString("a.flac"));
        QVERIFY(r.isWebDavNotConfigured());
        QVERIFY(!r.isEmpty());
        QCOMPARE(r.folders[1].toString(), QString("FolderItem{name: 未知文件夹, path: , scanPath: , availableString: null, totalString: null, isScan: null}"));
    }

    // One value of the wrong type is enough to turn the whole reply into the failure value, even
    // inside a single folder.
    void malformedFolderListIsTheFailureValue_data() {
        QTest::addColumn<QString>("reply");
        QTest::newRow("message a number") << R"({"message":5})";
        QTest::newRow("folder not an object") << R"({"folders":["x"]})";
        QTest::newRow("folders not a list") << R"({"folders":{}})";
        QTest::newRow("isScan text") << R"({"folders":[{"isScan":"true"}]})";
    }
    void malformedFolderListIsTheFailureValue() {
        QFETCH(QString, reply);
        // Must come before the call that logs. The test also fails if the warning does not appear,
        // and the pattern covers just the fixed start of the message.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[FolderListResponse\\] 解析文件夹列表响应失败: "));
        const auto r = FolderListResponse::fromJson(jsonObject(reply));
        QCOMPARE(r, FolderListResponse::defaultValue());
        QVERIFY(!r.isSuccess);
        QCOMPARE(r.message, QString("获取文件夹列表失败"));
    }

    void serverLists_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("count");
        QTest::newRow("bare list") << R"([{"serverName":"  ","servername":" nas ","serverAddress":"10.0.0.2"}])" << true << "获取服务器列表成功" << 1;
        QTest::newRow("code 1 no data") << R"({"code":1})" << true << "" << 0;
        QTest::newRow("isSuccess true") << R"({"isSuccess":true,"message":"ok","data":[{}]})" << true << "ok" << 1;
        // A bare number or text is not refused but gives a failure reply, which is why value() can
        // be called for every row.
        QTest::newRow("number") << "5" << false << "获取服务器列表失败" << 0;
        QTest::newRow("text") << R"("x")" << false << "获取服务器列表失败" << 0;
    }
    void serverLists() {
        QFETCH(QString, reply);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(int, count);
        const auto r = ServerListResponse::tryFromJson(value(reply)).value();
        QCOMPARE(r.success, success);
        QCOMPARE(r.message, message);
        QCOMPARE(r.data.size(), count);
    }

    void serverEntries() {
        // The serverName of blanks is passed over and servername is used, trimmed to "nas".
        const auto s = ServerListResponse::tryFromJson(value(R"([{"serverName":"  ","servername":" nas ","isLogin":1}])")).value().data[0];
        QCOMPARE(s.servername, QString("nas"));
        QCOMPARE(s.serverType, QString("NFS"));
        QCOMPARE(s.toString(), QString("ServerModel(servername: nas, serveradd: , isLogin: 1, serverType: NFS)"));
        // isLogin must be a whole number: neither the text "1" nor 1.5 is accepted.
        QVERIFY(!ServerModel::tryFromJson(jsonObject(R"({"isLogin":"1"})")));
        QVERIFY(!ServerModel::tryFromJson(jsonObject(R"({"isLogin":1.5})")));
        QVERIFY(!ServerListResponse::tryFromJson(value(R"({"data":[1]})")));
    }

    void serverOperation() {
        QCOMPARE(ServerOperationResponse::fromJson(jsonObject(R"({"code":1,"data":true})")).isSuccess, true);
        QCOMPARE(ServerOperationResponse::fromJson(jsonObject(R"({})")), (ServerOperationResponse{0, "", false, false}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[ServerOperationResponse\\] 解析服务器操作响应失败: "));
        // A code sent as text is malformed here and gives the failure value, while the empty
        // object above gives plain zero and false values.
        QCOMPARE(ServerOperationResponse::fromJson(jsonObject(R"({"code":"1"})")), ServerOperationResponse::defaultValue());
    }

    void fileFavorites() {
        // The 3 is skipped because it is no object, and the id in text becomes the number 7. The
        // text "1" in isSuccess does not count as success here, unlike in the folder list.
        const auto r = FileFavoritesResponse::tryFromJson(jsonObject(R"({"isSuccess":"1","items":[3,{"id":"7","sourceLabel":"  "}]})")).value();
        QVERIFY(!r.isSuccess);
        QCOMPARE(r.items.size(), 1);
        QCOMPARE(r.items[0].id, 7);
        QCOMPARE(r.items[0].sourceType, QString("LOCAL"));
        QVERIFY(!r.items[0].sourceLabel);
        // A null isSuccess lets success decide, the opposite of the folder list.
        QVERIFY(FileFavoritesResponse::tryFromJson(jsonObject(R"({"isSuccess":null,"success":1})")).value().isSuccess);
        QVERIFY(FileFavoritesResponse::tryFromJson(jsonObject(R"({"success":"TRUE"})")).value().isSuccess);
        // Case is ignored but blanks are not trimmed.
        QVERIFY(!FileFavoritesResponse::tryFromJson(jsonObject(R"({"success":" true"})")).value().isSuccess);
        QVERIFY(!FileFavoritesResponse::tryFromJson(jsonObject(R"({"items":"x"})")));
    }

    void browseAndPlay() {
        // hasMore is true for 2, so a number need not be 1. A cursor of blanks counts as none, and
        // files sent as null give an empty list.
        const auto page = FileFavoriteBrowseResponse::tryFromJson(jsonObject(R"({"success":true,"nextCursor":"  ",
            "folders":[{"name":"A","nodeRef":"n1"}],"files":null,"hasMore":2})")).value();
        QVERIFY(page.isSuccess && page.hasMore);
        QVERIFY(!page.nextCursor);
        QCOMPARE(page.folders[0].nodeRef, QString("n1"));
        QVERIFY(page.files.isEmpty());
        QCOMPARE(FileFavoritePlayResponse::fromJson(jsonObject(R"({"success":1,"message":"ok"})")), (FileFavoritePlayResponse{true, "ok"}));
        QCOMPARE(FileFavoriteBrowseResponse::error().isSuccess, false);
    }
};

QTEST_GUILESS_MAIN(TestStorageRecords)
#include "tst_storage_records.moc"
