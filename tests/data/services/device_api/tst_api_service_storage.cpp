/*
 * Checks the storage calls of the device API against a fake player: network folders, favourites,
 * WebDAV, VeLink and CD playback. runStorageCall makes the call named by a StorageCall value and
 * sums up the answer as one line of text, so replies of many types can share one table of expected
 * outcomes. storageMethodOf and storagePathOf give the matching route, and all three must agree
 * for each value. Tests start the fixture, set a route or default reply, run the call, then
 * compare the summary or the recorded request. A last group makes sure that server passwords stay
 * out of logs and error texts.
 */
#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "data/models/playback/current_cd_play_response.h"
#include "data/models/playback/current_cd_tracks_response.h"
#include "data/models/library/file_favorite_browse_response.h"
#include "data/models/library/file_favorite_play_response.h"
#include "data/models/library/file_favorites_response.h"
#include "data/models/storage/server_list_response.h"
#include "data/models/storage/server_operation_response.h"
#include <QRegularExpression>
#include <QtTest>

namespace {
// A new value needs a case in storagePathOf and runStorageCall, otherwise its path and summary
// come out empty. In storageMethodOf it counts as POST unless it is listed there.
enum class StorageCall {
    serverList,
    login,
    addAnonymous,
    addWithPassword,
    favorites,
    browseRoot,
    browsePage,
    playFavorite,
    webDav,
    veLinkPlay,
    cdTracks,
    cdPlay,
};

// The ampersand and plus are there on purpose: unescaped, the first would split the query and the
// second could be read as a space. Several replies below contain this text literally and must be
// changed along with it.
const QString kPassword = QStringLiteral("s3cr&t+pw");

QByteArray storageMethodOf(StorageCall c) {
    switch (c) {
    // Login is a GET like the plain reads, so its password travels in the query.
    case StorageCall::serverList:
    case StorageCall::login:
    case StorageCall::favorites:
    case StorageCall::cdTracks: return "GET";
    default: return "POST";
    }
}

QString storagePathOf(StorageCall c) {
    // Has no default case, so a compiler can warn about a value that was forgotten. The return
    // below covers values outside the enum.
    switch (c) {
    case StorageCall::serverList: return QStringLiteral("/server/list");
    case StorageCall::login: return QStringLiteral("/server/login/folder");
    case StorageCall::addAnonymous:
    case StorageCall::addWithPassword: return QStringLiteral("/server/add/folder");
    case StorageCall::favorites: return QStringLiteral("/server/favorites");
    case StorageCall::browseRoot:
    case StorageCall::browsePage: return QStringLiteral("/server/favorites/browse");
    case StorageCall::playFavorite: return QStringLiteral("/server/favorites/play");
    case StorageCall::webDav: return QStringLiteral("/server/webdav/play");
    case StorageCall::veLinkPlay: return QStringLiteral("/server/velink/play");
    case StorageCall::cdTracks: return QStringLiteral("/music/cd/current-tracks");
    case StorageCall::cdPlay: return QStringLiteral("/music/cd/play");
    }
    return {};
}

// Built outside the coroutine: GCC 12 rejects braced lists inside them.
QStringList webDavPaths() { return {QStringLiteral("/dav/a.flac"), QStringLiteral("/dav/b.flac")}; }

QString storageFlag(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

// The record a caller relying on the old failure value reads.
template <class T>
T orElse(const ApiResult<T>& result, T fallback) {
    // Drops the error, leaving just the fallback record. A branch that needs the error text must
    // take it from the result itself, as the CD branches do.
    return result.ok() ? *result : fallback;
}

// Runs one call and sums up what it answered.
QCoro::Task<QString> runStorageCall(StorageApi& api, StorageCall c) {
    // The coroutine holds api by reference and does not copy it, so the fixture that owns it must
    // outlive the task.
    switch (c) {
    case StorageCall::serverList: {
        const ServerListResponse r = orElse(co_await api.getServerList(), ServerListResponse::defaultValue());
        // The message is filled in last, so a percent sign with a digit in the device's text
        // cannot be taken for one of the other markers.
        co_return QStringLiteral("success=%1 servers=%2 message=%3").arg(storageFlag(r.success)).arg(r.data.size()).arg(r.message);
    }
    case StorageCall::login:
    case StorageCall::addAnonymous:
    case StorageCall::addWithPassword: {
        ApiResult<ServerOperationResponse> answer;
        if (c == StorageCall::login)
            answer = co_await api.loginServerFolder(QStringLiteral("192.168.1.5"), false, kPassword, QStringLiteral("alice"));
        else if (c == StorageCall::addAnonymous)
            answer = co_await api.addServerFolder(QStringLiteral("192.168.1.5"), true, std::nullopt, QStringLiteral("guest"));
        else
            answer = co_await api.addServerFolder(QStringLiteral("192.168.1.5"), false, kPassword, QStringLiteral("alice"));
        // orElse would throw away the error text and hide a leaked password. Returning that text
        // as the outcome lets serverPasswordNeverReachesTheLog see it and fail.
        if (!answer.ok() && answer.error.message.contains(kPassword)) co_return answer.error.message;
        const ServerOperationResponse r = orElse(answer, ServerOperationResponse::defaultValue());
        // Passing several texts to one arg() replaces them in a single pass, so nothing inside the
        // message is expanded again.
        co_return QStringLiteral("code=%1 data=%2 success=%3 message=%4").arg(r.code).arg(storageFlag(r.data), storageFlag(r.isSuccess), r.message);
    }
    case StorageCall::favorites: {
        const FileFavoritesResponse r = orElse(co_await api.getFileFavorites(), FileFavoritesResponse::error());
        co_return QStringLiteral("success=%1 items=%2 browse=%3 play=%4")
            .arg(storageFlag(r.isSuccess))
            .arg(r.items.size())
            .arg(storageFlag(r.browseSupported), storageFlag(r.playSupported));
    }
    case StorageCall::browseRoot:
    case StorageCall::browsePage: {
        ApiResult<FileFavoriteBrowseResponse> answer;
        // The root call leaves out node and cursor; the page call gives both, with a space and a
        // plus that need escaping in the query.
        if (c == StorageCall::browseRoot) answer = co_await api.browseFileFavorite(QStringLiteral("fav-1"));
        else answer = co_await api.browseFileFavorite(QStringLiteral("fav-1"), QStringLiteral("node 9"), QStringLiteral("c+2"));
        const FileFavoriteBrowseResponse r = orElse(answer, FileFavoriteBrowseResponse::error());
        // A missing next cursor is printed as "none", which keeps it apart from an empty one.
        co_return QStringLiteral("success=%1 folders=%2 files=%3 more=%4 cursor=%5")
            .arg(storageFlag(r.isSuccess))
            .arg(r.folders.size())
            .arg(r.files.size())
            .arg(storageFlag(r.hasMore), r.nextCursor.value_or(QStringLiteral("none")));
    }
    case StorageCall::playFavorite: {
        const FileFavoritePlayResponse r =
            orElse(co_await api.playFileFavorite(QStringLiteral("fav-1"), QStringLiteral("node-9")), FileFavoritePlayResponse::error());
        co_return QStringLiteral("success=%1 message=%2").arg(storageFlag(r.isSuccess), r.message);
    }
    case StorageCall::webDav: {
        const ApiDone played = co_await api.playWebDavMusic(QStringLiteral("/dav/a.flac"), webDavPaths(), QStringLiteral("A"));
        co_return storageFlag(played.ok());
    }
    case StorageCall::veLinkPlay: {
        // Keeps just the error. "submitted" is therefore this helper's word for no error and not
        // text taken from the reply; any failure shows the code held in the error's message.
        const ApiError e = (co_await api.playVeLinkMusic(QStringLiteral("/music/a.flac"), QStringLiteral("usb-1"))).error;
        co_return e.isError() ? e.message : QStringLiteral("submitted");
    }
    case StorageCall::cdTracks: {
        const ApiResult<CurrentCdTracksResponse> answer = co_await api.getCurrentCdTracks();
        // The error text is handed to the failure record, which is why an HTTP 500 shows up in
        // both message and dataMessage in the rows below.
        const CurrentCdTracksResponse r = orElse(answer, CurrentCdTracksResponse::error(answer.error.message));
        co_return QStringLiteral("code=%1 message=%2 tracks=%3 state=%4 dataMessage=%5")
            .arg(r.code)
            .arg(r.message)
            .arg(r.data.tracks.size())
            .arg(textOf(r.data.state), r.data.message.value_or(QStringLiteral("none")));
    }
    case StorageCall::cdPlay: {
        const ApiResult<CurrentCdPlayResponse> answer = co_await api.playCurrentCdTrack(QStringLiteral("disc-1"), 3);
        const CurrentCdPlayResponse r = orElse(answer, CurrentCdPlayResponse::error(answer.error.message));
        co_return QStringLiteral("code=%1 message=%2 accepted=%3 reason=%4")
            .arg(r.code)
            .arg(r.message, storageFlag(r.data.accepted), r.data.reason);
    }
    }
    // Reached only by a value that no case handles. Running off the end of a coroutine that
    // returns a value is undefined, so this line has to stay.
    co_return QString();
}

}  // namespace

Q_DECLARE_METATYPE(StorageCall)

class TstApiServiceStorage : public QObject {
    Q_OBJECT
private slots:
    // What the device receives from each call of the family.
    void sendsRequest_data() {
        // There is no method column because storageMethodOf supplies it. VeLink play has no row
        // either: its request id changes from call to call, so veLinkPlayRequest checks it.
        QTest::addColumn<StorageCall>("call");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        const QByteArray json = "application/json";
        QTest::newRow("server list") << StorageCall::serverList << QStringList{"ip=127.0.0.1"} << QByteArray() << QByteArray();
        // All the login data goes into the query, so there is neither a body nor a content type.
        // The tourist flag is written as the text "false".
        QTest::newRow("login")
            << StorageCall::login
            << QStringList{"ip=127.0.0.1", "folder_ip=192.168.1.5", "folder_name=alice", "folder_pwd=" + kPassword, "folder_tourist=false"}
            << QByteArray() << QByteArray();
        // Unlike login, adding a folder sends no ip of the player. The missing password still
        // appears as an empty folder_pwd, and the JSON content type is sent although the body is
        // empty.
        QTest::newRow("add anonymous: no ip, empty password, no body")
            << StorageCall::addAnonymous
            << QStringList{"folder_ip=192.168.1.5", "folder_name=guest", "folder_pwd=", "folder_tourist=true"} << QByteArray()
            << json;
        QTest::newRow("favourites") << StorageCall::favorites << QStringList{"ip=127.0.0.1"} << QByteArray() << QByteArray();
        // The same values go out twice, in the query as text and in the body as JSON, where the
        // version and limit are numbers. The limit of 100 is not passed by runStorageCall.
        QTest::newRow("browse the root: no node, no cursor")
            << StorageCall::browseRoot << QStringList{"ip=127.0.0.1", "protocolVersion=1", "favoriteId=fav-1", "limit=100"}
            << QByteArray(R"({"ip":"127.0.0.1","protocolVersion":1,"favoriteId":"fav-1","limit":100})") << json;
        // Given a node and cursor, both are appended to the query and to the body.
        QTest::newRow("browse a page")
            << StorageCall::browsePage
            << QStringList{"ip=127.0.0.1", "protocolVersion=1", "favoriteId=fav-1", "limit=100", "nodeRef=node 9", "cursor=c+2"}
            << QByteArray(R"({"ip":"127.0.0.1","protocolVersion":1,"favoriteId":"fav-1","limit":100,"nodeRef":"node 9","cursor":"c+2"})")
            << json;
        // The body has no ip here, unlike the one for browsing; the ip appears in the query alone.
        QTest::newRow("play a favourite")
            << StorageCall::playFavorite << QStringList{"ip=127.0.0.1", "protocolVersion=1", "favoriteId=fav-1", "nodeRef=node-9"}
            << QByteArray(R"({"protocolVersion":1,"favoriteId":"fav-1","nodeRef":"node-9"})") << json;
        // Everything goes in the body: the track to play, the whole list in its order, and the
        // name. The charset is lower case here and upper case for CD play.
        QTest::newRow("WebDAV") << StorageCall::webDav << QStringList{}
                                << QByteArray(R"({"filePath":"/dav/a.flac","filePaths":["/dav/a.flac","/dav/b.flac"],"songName":"A"})")
                                << QByteArray("application/json; charset=utf-8");
        QTest::newRow("CD tracks") << StorageCall::cdTracks << QStringList{} << QByteArray() << QByteArray();
        QTest::newRow("CD play") << StorageCall::cdPlay << QStringList{} << QByteArray(R"({"discId":"disc-1","trackNumber":3})")
                                 << QByteArray("application/json; charset=UTF-8");
    }
    void sendsRequest() {
        QFETCH(StorageCall, call);
        QFETCH(QStringList, query);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        ApiTestFixture f;
        QVERIFY(f.start());
        ApiTestFixture::await(runStorageCall(*f.storage, call));
        const QString mismatch = requestMismatch(f.player.requests(storagePathOf(call)), storageMethodOf(call), query, body, contentType);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void veLinkPlayRequest() {
        ApiTestFixture f;
        QVERIFY(f.start());
        ApiTestFixture::await(runStorageCall(*f.storage, StorageCall::veLinkPlay));
        // value(0) gives an empty record if nothing was sent, so the checks below fail instead of
        // reading past the end of the list.
        const RecordedRequest seen = f.player.requests(storagePathOf(StorageCall::veLinkPlay)).value(0);
        QCOMPARE(queryPairs(seen), QStringList{"ip=127.0.0.1"});
        const QByteArray id = seen.header("x-vsn-request-id");
        // The id is the fixed prefix and two groups of digits, such as velink_1_2. It is read from
        // the header first because it differs with each request.
        QVERIFY2(QRegularExpression(QStringLiteral("^velink_\\d+_\\d+$")).match(QString::fromUtf8(id)).hasMatch(), id.constData());
        // The body is built around the id from the header, so the test fails if the two places
        // carry different ids.
        QCOMPARE(seen.body, "{\"protocolVersion\":1,\"requestId\":\"" + id + "\",\"storageId\":\"usb-1\",\"path\":\"/music/a.flac\"}");
        QCOMPARE(seen.header("content-type"), QByteArray("application/json; charset=UTF-8"));
    }

    // How each reply reads: a realistic one, then failures.
    void readsReply_data() {
        QTest::addColumn<StorageCall>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        // The shared outcome of the failing server list rows: the default record with its stock
        // message, whatever went wrong.
        const QString noServers = QStringLiteral("success=false servers=0 message=获取服务器列表失败");
        QTest::newRow("servers") << StorageCall::serverList << 200
                                 << QByteArray(R"({"code":1,"message":"ok","data":[{"serverName":"NAS","serverAddress":"192.168.1.5","isLogin":1,"serverType":"SMB"}]})")
                                 << "success=true servers=1 message=ok";
        // A bare array has no message of its own, so the stock success text stands in for it.
        QTest::newRow("servers: bare list") << StorageCall::serverList << 200 << QByteArray(R"([{"servername":"NAS"}])")
                                            << "success=true servers=1 message=获取服务器列表成功";
        QTest::newRow("servers: HTTP 500") << StorageCall::serverList << 500 << QByteArray("{}") << noServers;
        // One field of the wrong type spoils the whole list; the entry is not skipped and code 1
        // does not help.
        QTest::newRow("servers: bad entry") << StorageCall::serverList << 200 << QByteArray(R"({"code":1,"data":[{"isLogin":"yes"}]})")
                                            << noServers;
        QTest::newRow("login") << StorageCall::login << 200 << QByteArray(R"({"code":1,"message":"登录成功","data":true})")
                               << "code=1 data=true success=true message=登录成功";
        // A refusal is still a readable reply, so the device's own message is kept. The two rows
        // after it fail to read and get the stock text instead.
        QTest::newRow("login: refused") << StorageCall::login << 200 << QByteArray(R"({"code":0,"message":"密码错误","data":false})")
                                        << "code=0 data=false success=false message=密码错误";
        // The raw string holds the quotation marks too, so this is valid JSON, but a string where
        // an object is expected.
        QTest::newRow("login: not an object") << StorageCall::login << 200 << QByteArray(R"("ok")")
                                              << "code=0 data=false success=false message=操作失败";
        QTest::newRow("add: not an object") << StorageCall::addAnonymous << 200 << QByteArray("[true]")
                                            << "code=0 data=false success=false message=操作失败";
        QTest::newRow("add: HTTP 403") << StorageCall::addWithPassword << 403 << QByteArray("{}")
                                       << "code=0 data=false success=false message=操作失败";
        // The second favourite has no display name and is still counted.
        QTest::newRow("favourites") << StorageCall::favorites << 200
                                    << QByteArray(R"({"isSuccess":true,"browseSupported":true,"playSupported":true,"items":[{"id":1,"displayName":"Jazz"},{"id":2}]})")
                                    << "success=true items=2 browse=true play=true";
        // An "items" value that is not a list fails the reply as a whole, even though it claims
        // isSuccess.
        QTest::newRow("favourites: items not a list") << StorageCall::favorites << 200
                                                      << QByteArray(R"({"isSuccess":true,"items":{}})")
                                                      << "success=false items=0 browse=false play=false";
        QTest::newRow("favourites: not an object") << StorageCall::favorites << 200 << QByteArray("[]")
                                                   << "success=false items=0 browse=false play=false";
        QTest::newRow("browse") << StorageCall::browsePage << 200
                                << QByteArray(R"({"success":true,"folders":[{"name":"A","nodeRef":"n1"}],"files":[{"name":"x.flac","nodeRef":"n2"}],"hasMore":true,"nextCursor":"c3"})")
                                << "success=true folders=1 files=1 more=true cursor=c3";
        QTest::newRow("browse: HTTP 504") << StorageCall::browseRoot << 504 << QByteArray("{}")
                                          << "success=false folders=0 files=0 more=false cursor=none";
        QTest::newRow("play favourite") << StorageCall::playFavorite << 200 << QByteArray(R"({"success":true,"message":"ok"})")
                                        << "success=true message=ok";
        // The failure record has an empty message; the device's text "busy" is not passed on.
        QTest::newRow("play favourite: not JSON") << StorageCall::playFavorite << 200 << QByteArray("busy")
                                                  << "success=false message=";
        QTest::newRow("WebDAV played") << StorageCall::webDav << 200 << QByteArray(R"({"code":1,"data":true})") << "true";
        // WebDAV counts as played only with the number 1 as code and a real true as data. This row
        // and the next each break one of the two by its type.
        QTest::newRow("WebDAV: data 1 is not true") << StorageCall::webDav << 200 << QByteArray(R"({"code":1,"data":1})") << "false";
        QTest::newRow("WebDAV: code as text") << StorageCall::webDav << 200 << QByteArray(R"({"code":"1","data":true})") << "false";
        QTest::newRow("WebDAV: HTTP 500") << StorageCall::webDav << 500 << QByteArray(R"({"code":1,"data":true})") << "false";
        // "echo" and "queued" are not sent to the client. readsReply takes them as keywords for a
        // handler that builds the real answer around the request id.
        QTest::newRow("VeLink: submitted") << StorageCall::veLinkPlay << 200 << QByteArray("echo") << "submitted";
        QTest::newRow("VeLink: other status") << StorageCall::veLinkPlay << 200 << QByteArray("queued") << "INVALID_RESPONSE";
        // The device's own error code is passed through; the next row shows PLAY_FAILED taking its
        // place when none is given.
        QTest::newRow("VeLink: refused") << StorageCall::veLinkPlay << 200
                                         << QByteArray(R"({"protocolVersion":1,"success":false,"errorCode":"STORAGE_OFFLINE"})")
                                         << "STORAGE_OFFLINE";
        QTest::newRow("VeLink: refused without code") << StorageCall::veLinkPlay << 200
                                                      << QByteArray(R"({"protocolVersion":1,"success":false})") << "PLAY_FAILED";
        // The version is judged before the success flag: version 2 with success true still asks
        // for an update.
        QTest::newRow("VeLink: newer protocol") << StorageCall::veLinkPlay << 200
                                                << QByteArray(R"({"protocolVersion":2,"success":true})") << "VELINK_UPDATE_REQUIRED";
        // A success flag of the wrong type is treated like an unknown protocol and not as a
        // refusal.
        QTest::newRow("VeLink: success as text") << StorageCall::veLinkPlay << 200
                                                 << QByteArray(R"({"protocolVersion":1,"success":"true"})") << "VELINK_UPDATE_REQUIRED";
        // 405 is read as a player that does not know this call, hence the update code, while 500
        // is reported as an unavailable backend.
        QTest::newRow("VeLink: HTTP 405") << StorageCall::veLinkPlay << 405 << QByteArray("{}") << "VELINK_UPDATE_REQUIRED";
        QTest::newRow("VeLink: HTTP 500") << StorageCall::veLinkPlay << 500 << QByteArray("{}") << "BACKEND_UNAVAILABLE";
        QTest::newRow("CD tracks")
            << StorageCall::cdTracks << 200
            << QByteArray(R"({"code":200,"message":"ok","data":{"state":"ready","discId":"d1","tracks":[{"trackNumber":1,"title":"One"},{"trackNumber":2}]}})")
            << "code=200 message=ok tracks=2 state=CurrentCdState.ready dataMessage=none";
        // Without a usable reply the code is -1, the state is error, and the HTTP status appears
        // in both messages.
        QTest::newRow("CD tracks: HTTP 500") << StorageCall::cdTracks << 500 << QByteArray("{}")
                                             << "code=-1 message=HTTP错误: 500 tracks=0 state=CurrentCdState.error dataMessage=HTTP错误: 500";
        QTest::newRow("CD tracks: not an object") << StorageCall::cdTracks << 200 << QByteArray("[]")
                                                  << "code=-1 message=当前CD音轨响应格式错误 tracks=0 state=CurrentCdState.error "
                                                     "dataMessage=当前CD音轨响应格式错误";
        // A reply without "message" reads as an empty text and is no failure.
        QTest::newRow("CD play") << StorageCall::cdPlay << 200 << QByteArray(R"({"code":200,"data":{"accepted":true,"reason":"ok"}})")
                                 << "code=200 message= accepted=true reason=ok";
        // The reason request_failed marks a call that got no valid answer, as opposed to a reason
        // sent by the device.
        QTest::newRow("CD play: HTTP 503") << StorageCall::cdPlay << 503 << QByteArray("{}")
                                           << "code=-1 message=HTTP错误: 503 accepted=false reason=request_failed";
        QTest::newRow("CD play: not an object") << StorageCall::cdPlay << 200 << QByteArray("1")
                                                << "code=-1 message=当前CD播放响应格式错误 accepted=false reason=request_failed";
    }
    void readsReply() {
        QFETCH(StorageCall, call);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        if (call == StorageCall::veLinkPlay && (reply == "echo" || reply == "queued")) {
            // The device must echo the request id with the status "submitted".
            const QByteArray state = reply == "echo" ? "submitted" : "queued";
            // A fixed reply cannot be used because the id is made up during the call. The handler
            // copies it from the request header into the answer.
            f.player.setRouteHandler("POST", storagePathOf(call), [state](const RecordedRequest& r) {
                const QJsonObject answer{{"protocolVersion", 1},
                                         {"success", true},
                                         {"status", QString::fromUtf8(state)},
                                         {"requestId", QString::fromUtf8(r.header("x-vsn-request-id"))}};
                return FakeReply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
            });
        } else {
            f.player.setRoute(storageMethodOf(call), storagePathOf(call), FakeReply::json(reply, status));
        }
        QCOMPARE(ApiTestFixture::await(runStorageCall(*f.storage, call)), outcome);
    }

    void veLinkPlayWithAnotherRequestIdIsInvalid() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // The reply is right in all but the id, which has a valid form but belongs to another
        // request. Compare the "submitted" row of readsReply_data, where the echoed id is
        // accepted.
        f.player.setRoute("POST", storagePathOf(StorageCall::veLinkPlay),
                          FakeReply::json(R"({"protocolVersion":1,"success":true,"status":"submitted","requestId":"velink_1_2"})"));
        QCOMPARE(ApiTestFixture::await(runStorageCall(*f.storage, StorageCall::veLinkPlay)), QStringLiteral("INVALID_RESPONSE"));
    }

    void timeOuts_data() {
        QTest::addColumn<StorageCall>("call");
        QTest::addColumn<qint64>("receiveMs");
        QTest::addColumn<QString>("outcome");
        // A timeout gives the same failure record as other errors in this row and the next. VeLink
        // instead reports a code of its own, and the CD calls put the timeout text in the message.
        QTest::newRow("browse: 22 s") << StorageCall::browseRoot << qint64(22'000)
                                      << "success=false folders=0 files=0 more=false cursor=none";
        QTest::newRow("play favourite: 35 s") << StorageCall::playFavorite << qint64(35'000) << "success=false message=";
        QTest::newRow("VeLink play: 70 s") << StorageCall::veLinkPlay << qint64(70'000) << "PLAY_TIMEOUT";
        QTest::newRow("CD tracks: 8 s") << StorageCall::cdTracks << qint64(8'000)
                                        << "code=-1 message=连接超时 tracks=0 state=CurrentCdState.error dataMessage=连接超时";
        QTest::newRow("CD play: 8 s") << StorageCall::cdPlay << qint64(8'000)
                                      << "code=-1 message=连接超时 accepted=false reason=request_failed";
    }
    void timeOuts() {
        QFETCH(StorageCall, call);
        QFETCH(qint64, receiveMs);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        // The hanging reply is the default for all routes, so the time limit of the client is what
        // ends the call.
        f.player.setDefaultReply(FakeReply::hang());
        // The call begins at once, without being awaited, so that the fake clock can be moved
        // while it waits.
        auto task = runStorageCall(*f.storage, call);
        QVERIFY(endsAfterFakeTime(f.player, storagePathOf(call), f.clock, task, receiveMs));
        // Awaiting a finished task just fetches its summary, which must be the row's failure text
        // and not merely an error of some kind.
        QCOMPARE(ApiTestFixture::await(std::move(task)), outcome);
    }

    // Server passwords travel in the query only: never in a log line or an
    // error text, whatever the outcome.
    void serverPasswordNeverReachesTheLog_data() {
        QTest::addColumn<StorageCall>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("drop");
        QTest::newRow("login accepted, password echoed")
            << StorageCall::login << 200 << QByteArray(R"({"code":1,"data":true,"folder_pwd":"s3cr&t+pw"})") << false;
        // The device repeats the request line, so the password comes back percent-encoded: the
        // ampersand as %26 and the plus as %2B. A search for the plain text alone would miss it.
        QTest::newRow("login refused, request line echoed")
            << StorageCall::login << 200
            << QByteArray(R"({"code":0,"message":"bad request GET /server/login/folder?folder_name=alice&folder_pwd=s3cr%26t%2Bpw&folder_tourist=false"})")
            << false;
        // The password sits in the device's message. runStorageCall prints that message, so it has
        // to be gone from the record as well as from the log.
        QTest::newRow("login refused, password echoed")
            << StorageCall::login << 200 << QByteArray(R"({"code":0,"message":"wrong password s3cr&t+pw for alice"})") << false;
        QTest::newRow("add refused, password echoed")
            << StorageCall::addWithPassword << 200 << QByteArray(R"({"code":0,"message":"pwd=s3cr&t+pw rejected"})") << false;
        QTest::newRow("login: HTTP 401") << StorageCall::login << 401 << QByteArray(R"({"code":0})") << false;
        // The body is the bare password and not JSON, which would expose it if a parse error
        // quoted the text it was given.
        QTest::newRow("login: malformed") << StorageCall::login << 200 << QByteArray("s3cr&t+pw") << false;
        // The status of 0 and the empty reply are placeholders: with drop set, neither is used.
        QTest::newRow("login: connection dropped") << StorageCall::login << 0 << QByteArray() << true;
        QTest::newRow("add: HTTP 404") << StorageCall::addWithPassword << 404 << QByteArray() << false;
        QTest::newRow("add: connection dropped") << StorageCall::addWithPassword << 0 << QByteArray() << true;
    }
    void serverPasswordNeverReachesTheLog() {
        QFETCH(StorageCall, call);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, drop);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute(storageMethodOf(call), storagePathOf(call), drop ? FakeReply::drop() : FakeReply::json(reply, status));
        // Starts capturing after the fixture is up, so the lines checked below belong to the call
        // and not to the start.
        LogCapture log;
        const QString outcome = ApiTestFixture::await(runStorageCall(*f.storage, call));
        // Without this check an empty log would pass, because the loop would have nothing to look
        // at.
        QVERIFY(!log.lines().isEmpty());
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(kPassword), qPrintable(line));
            // Looks for the encoded form too, which is how the password appears in a logged URL.
            QVERIFY2(!line.contains(QUrl::toPercentEncoding(kPassword)), qPrintable(line));
        }
        // The summary holds the message of a read reply, or the raw error text if that contained
        // the password, so both kinds of leak show up here.
        QVERIFY2(!outcome.contains(kPassword), qPrintable(outcome));
        QVERIFY2(!outcome.contains(QUrl::toPercentEncoding(kPassword)), qPrintable(outcome));
        // Proves that the password really was sent, unchanged after decoding. Otherwise the checks
        // above would also pass for a call that left it out.
        QCOMPARE(f.player.requests(storagePathOf(call)).value(0).queryValue(QStringLiteral("folder_pwd")), kPassword);
    }
};

QTEST_GUILESS_MAIN(TstApiServiceStorage)
#include "tst_api_service_storage.moc"
