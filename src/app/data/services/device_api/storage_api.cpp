// Network servers, file favourites, WebDAV, storage links (VeLink) and the CD drive.
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/storage_api.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/api_family_results.h"
#include "data/models/playback/current_cd_play_response.h"
#include "data/models/playback/current_cd_tracks_response.h"
#include "data/models/library/file_favorite_browse_response.h"
#include "data/models/library/file_favorite_play_response.h"
#include "data/models/library/file_favorites_response.h"
#include "core/json/ordered_json.h"
#include "data/models/storage/server_list_response.h"
#include "data/models/storage/server_operation_response.h"
#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>
#include "core/log/log_categories.h"
#include "core/log/log_redactor.h"

namespace {

const QString kApiServiceStorageTag = QStringLiteral("[ApiService] ");
const QString kNoLocalIp = QStringLiteral("无法获取本地局域网IP地址");

// Sends and applies the standard status check.
QCoro::Task<ApiResult<QJsonValue>> fetch(ApiService& api, ApiRequest request) {
    // The service may be destroyed while this coroutine is suspended, and the reference alone
    // could not tell. The guard has to be taken before the await.
    QPointer<ApiService> self(&api);
    const ApiReply reply = co_await api.send(request);
    // Must come before `handleResponse`, which uses the service again. A vanished service ends as
    // Cancelled, whatever the reply held.
    if (!self)
        co_return ApiResult<QJsonValue>::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
    co_return api.handleResponse(request, reply);
}

// The failure line of a catching method: error texts never carry a query (server passwords).
QString failureText(const ApiError& error) { return ApiService::withoutUrlQueries(ApiService::errorText(error)); }

// The failure as a caller shows it: its kind, with the readable text of the line above.
ApiError shownFailure(const ApiError& error) {
    // Starting from a copy keeps the kind, HTTP status and body for callers that branch on them;
    // only the message is replaced.
    ApiError shown = error;
    shown.message = failureText(error);
    return shown;
}

// Used by the methods that need this computer's address, before anything is sent.
ApiError storageNoLocalIp() { return ApiError::make(ApiError::Kind::EndpointUnavailable, kNoLocalIp); }

// The bare code takes the place of readable text, so callers of the VeLink methods receive strings
// such as "PLAY_TIMEOUT" to match on.
ApiError veLinkCode(const QString& code) { return ApiError::make(ApiError::Kind::Other, code); }

}  // namespace

StorageApi::StorageApi(ApiService& api) : m_api(api) {}



// Asks the device for its servers, passing this computer's address. It can fail in three places
// (no address, failed request, unreadable reply), and each one logs its reason before returning
// it.
QCoro::Task<ApiResult<ServerListResponse>> StorageApi::getServerList() {
    using Result = ApiResult<ServerListResponse>;
    // Without an address the method ends here and no request goes out.
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("获取服务器列表失败: ") + kNoLocalIp;
        co_return Result::failure(storageNoLocalIp());
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("开始获取服务器列表，使用IP: ") + *phone;
    ApiRequest request;
    request.path = QStringLiteral("/server/list");
    request.query.set(QStringLiteral("ip"), *phone);
    const ApiResult<QJsonValue> body = co_await fetch(m_api, request);
    if (!body.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("获取服务器列表失败: ") + failureText(body.error);
        co_return Result::failure(shownFailure(body.error));
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("获取服务器列表成功，响应: ") + ApiService::compactPreview(ApiCallHelpers::logText(*body));
    // The whole JSON value goes to the parser with no object check first, so the parser decides
    // which shapes it accepts. On refusal, its reason in `unreadable` becomes both the log line
    // and the error.
    QString unreadable;
    std::optional<ServerListResponse> servers = ServerListResponse::tryFromJson(*body, &unreadable);
    if (!servers) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("获取服务器列表失败: ") + unreadable;
        co_return Result::failure(ApiFamilyResults::formatError(unreadable));
    }
    co_return Result::success(std::move(*servers));
}

namespace {

// `text` with every copy of the server password masked (a device may echo it).
QString withoutPassword(QString text, const QString& password) {
    // Needed because replacing an empty string in Qt matches at every position and would scatter
    // the mask through the whole text.
    if (password.isEmpty()) return text;
    // Covers the password both as typed and as it appears inside a URL: for "p@ss" both "p@ss" and
    // "p%40ss" become "***".
    for (const QString& form : {password, QString::fromLatin1(QUrl::toPercentEncoding(password))})
        text.replace(form, QStringLiteral("***"));
    return text;
}

// Common tail of login and add: sends the prepared request, masks the password in what comes back
// and reads the response. `password` serves only for masking here, as the request already carries
// its own copy. The two line arguments are the log prefixes for success and failure.
QCoro::Task<ApiResult<ServerOperationResponse>> serverOperation(ApiService& api, ApiRequest request, QString password,
                                                                QString successLine, QString failureLine) {
    using Result = ApiResult<ServerOperationResponse>;
    const ApiResult<QJsonValue> body = co_await fetch(api, request);
    if (!body.ok()) {
        ApiError shown = shownFailure(body.error);
        // The exact password is masked first, before the general redactor can alter the text and
        // keep the literal match from being found.
        shown.message = LogRedactor::redactSensitiveLogText(withoutPassword(shown.message, password));
        shown.body.clear();  // a device may echo the password
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + shown.message;
        co_return Result::failure(shown);
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + successLine +
                              withoutPassword(ApiService::compactPreview(ApiCallHelpers::logText(*body)), password);
    // The message names only the JSON type, so none of the reply's content reaches the error.
    if (!body->isObject()) {
        const QString unreadable = QStringLiteral("无效的数据格式: ") + ApiCallHelpers::typeName(*body);
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + unreadable;
        co_return Result::failure(ApiFamilyResults::formatError(unreadable));
    }
    // Any JSON object ends as a success result, even when the device refused the operation.
    // Callers have to read the outcome from the response itself and not rely on `ok()` alone.
    ServerOperationResponse response = ServerOperationResponse::fromJson(body->toObject());
    // A refusal is shown to the user as the device wrote it, and a device may echo the request line.
    response.message = LogRedactor::redactSensitiveLogText(withoutPassword(response.message, password));
    co_return Result::success(std::move(response));
}

}  // namespace

// Logs in to a shared folder server through the device. Needs this computer's address, and leaves
// the request method at the default of `ApiRequest`.
QCoro::Task<ApiResult<ServerOperationResponse>> StorageApi::loginServerFolder(QString serverIp, bool anonymous,
                                                                              QString password, QString userName) {
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("登录服务器失败: ") + kNoLocalIp;
        co_return ApiResult<ServerOperationResponse>::failure(storageNoLocalIp());
    }
    // The password travels in the query, as the device requires; it is never logged.
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("开始登录服务器: ") + serverIp + QStringLiteral(", 用户名: ") + userName +
                              QStringLiteral(", 匿名登录: ") + (anonymous ? QStringLiteral("true") : QStringLiteral("false")) +
                              QStringLiteral(", 使用本地IP: ") + *phone;
    ApiRequest request;
    request.path = QStringLiteral("/server/login/folder");
    // Two addresses travel here: `ip` is this computer, `folder_ip` is the server to log in to.
    request.query.set(QStringLiteral("ip"), *phone);
    request.query.set(QStringLiteral("folder_ip"), serverIp);
    request.query.set(QStringLiteral("folder_name"), userName);
    request.query.set(QStringLiteral("folder_pwd"), password);
    // The flag goes out as the text "true" or "false". The name and password are sent next to it
    // even for an anonymous login.
    request.query.set(QStringLiteral("folder_tourist"), anonymous ? QStringLiteral("true") : QStringLiteral("false"));
    // The password is handed over a second time so that replies and errors can be masked.
    co_return co_await serverOperation(m_api, request, password, QStringLiteral("登录服务器成功，响应: "),
                                       QStringLiteral("登录服务器失败: "));
}

// Unlike the login, this sends no `ip`, so it does not depend on finding a local address. All
// values go in the query, although the method is POST.
QCoro::Task<ApiResult<ServerOperationResponse>> StorageApi::addServerFolder(QString serverIp, bool anonymous,
                                                                 std::optional<QString> password, QString userName) {
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/server/add/folder");
    request.query.set(QStringLiteral("folder_ip"), serverIp);
    request.query.set(QStringLiteral("folder_name"), userName);
    // No password and an empty one look the same to the device: the key is present with an empty
    // value. The empty text passed on below also switches masking off.
    request.query.set(QStringLiteral("folder_pwd"), password.value_or(QString()));
    request.query.set(QStringLiteral("folder_tourist"), anonymous ? QStringLiteral("true") : QStringLiteral("false"));
    co_return co_await serverOperation(m_api, request, password.value_or(QString()),
                                       QStringLiteral("添加服务器文件夹成功，响应: "),
                                       QStringLiteral("添加服务器文件夹失败: "));
}

// Reads the favourites list. Every failure after the address check is gathered in one variable, so
// that a single log line and a single return at the end serve them all.
QCoro::Task<ApiResult<FileFavoritesResponse>> StorageApi::getFileFavorites() {
    using Result = ApiResult<FileFavoritesResponse>;
    const QString failureLine = QStringLiteral("获取文件收藏列表失败: ");
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + kNoLocalIp;
        co_return Result::failure(storageNoLocalIp());
    }
    ApiRequest request;
    request.path = QStringLiteral("/server/favorites");
    request.query.set(QStringLiteral("ip"), *phone);
    const ApiResult<QJsonValue> body = co_await fetch(m_api, request);
    // Stays a non-error until something goes wrong, which is how the code below knows that the
    // body is there and is an object.
    ApiError failure;
    // The order matters: the body may be looked at only after `ok()` has been checked.
    if (!body.ok()) failure = shownFailure(body.error);
    else if (!body->isObject()) failure = ApiFamilyResults::formatError(QStringLiteral("收藏列表响应格式错误"));
    QString unreadable;
    if (!failure.isError()) {
        // On success the method returns from inside this branch; otherwise the parser's reason
        // falls through to the shared failure path.
        if (std::optional<FileFavoritesResponse> favorites = FileFavoritesResponse::tryFromJson(body->toObject(), &unreadable))
            co_return Result::success(std::move(*favorites));
        failure = ApiFamilyResults::formatError(unreadable);
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + failure.message;
    co_return Result::failure(failure);
}

// Reads one page of a favourite's directory, at most 100 entries as requested by `limit`. To go
// further, the caller calls again with a `cursor`; nothing is remembered between calls.
QCoro::Task<ApiResult<FileFavoriteBrowseResponse>> StorageApi::browseFileFavorite(QString favoriteId, QString nodeRef,
                                                                                   QString cursor) {
    using Result = ApiResult<FileFavoriteBrowseResponse>;
    const QString failureLine = QStringLiteral("浏览文件收藏失败: ");
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + kNoLocalIp;
        co_return Result::failure(storageNoLocalIp());
    }
    // One ordered set of parameters feeds both the query and the body, so the two cannot drift
    // apart. A new parameter needs adding only here.
    OrderedJson params;
    params.set(QStringLiteral("ip"), *phone)
        .set(QStringLiteral("protocolVersion"), 1)
        .set(QStringLiteral("favoriteId"), favoriteId)
        .set(QStringLiteral("limit"), 100);
    // Empty values are left out altogether, so the device sees a missing key and not an empty
    // string.
    if (!nodeRef.isEmpty()) params.set(QStringLiteral("nodeRef"), nodeRef);
    if (!cursor.isEmpty()) params.set(QStringLiteral("cursor"), cursor);
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/server/favorites/browse");
    // The query needs text, so the number 100 is converted for it, while the JSON body built from
    // the same set keeps it as a number.
    for (const auto& [key, value] : params.items()) request.query.set(key, ApiCallHelpers::queryText(value));
    request.body = params.toJson();
    // Waits up to 22 seconds for the reply to this listing.
    request.receiveTimeoutMs = 22'000;
    const ApiResult<QJsonValue> body = co_await fetch(m_api, request);
    ApiError failure;
    if (!body.ok()) failure = shownFailure(body.error);
    else if (!body->isObject()) failure = ApiFamilyResults::formatError(QStringLiteral("收藏目录响应格式错误"));
    QString unreadable;
    // Parsing is tried only when the request succeeded and gave an object; a parse failure then
    // fills the same variable.
    if (!failure.isError()) {
        if (std::optional<FileFavoriteBrowseResponse> page = FileFavoriteBrowseResponse::tryFromJson(body->toObject(), &unreadable))
            co_return Result::success(std::move(*page));
        failure = ApiFamilyResults::formatError(unreadable);
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + failure.message;
    co_return Result::failure(failure);
}

// Starts playback of one entry of a favourite. The result holds whatever object the device
// answered, so a success here means a readable reply, and the caller still has to look at what it
// says.
QCoro::Task<ApiResult<FileFavoritePlayResponse>> StorageApi::playFileFavorite(QString favoriteId, QString nodeRef) {
    using Result = ApiResult<FileFavoritePlayResponse>;
    const QString failureLine = QStringLiteral("播放文件收藏失败: ");
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + kNoLocalIp;
        co_return Result::failure(storageNoLocalIp());
    }
    OrderedJson body;
    // `nodeRef` is sent even when it is empty, unlike in `browseFileFavorite`.
    body.set(QStringLiteral("protocolVersion"), 1)
        .set(QStringLiteral("favoriteId"), favoriteId)
        .set(QStringLiteral("nodeRef"), nodeRef);
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/server/favorites/play");
    // The address goes in the query only; when browsing it is part of the body as well.
    request.query.set(QStringLiteral("ip"), *phone);
    for (const auto& [key, value] : body.items()) request.query.set(key, ApiCallHelpers::queryText(value));
    request.body = body.toJson();
    request.receiveTimeoutMs = 35'000;
    const ApiResult<QJsonValue> reply = co_await fetch(m_api, request);
    // Both checks are needed: the first makes it valid to look at the value, the second rules out
    // arrays and plain values.
    if (reply.ok() && reply->isObject()) co_return Result::success(FileFavoritePlayResponse::fromJson(reply->toObject()));
    // If the request was fine at this point, the reply must have been something other than an
    // object, hence the format error.
    const ApiError failure = reply.ok() ? ApiFamilyResults::formatError(QStringLiteral("收藏播放响应格式错误"))
                                        : shownFailure(reply.error);
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + failure.message;
    co_return Result::failure(failure);
}

// Plays a WebDAV file, sending the whole path list with it. This computer's address is not needed,
// and the log gets only the number of paths, not the list.
QCoro::Task<ApiDone> StorageApi::playWebDavMusic(QString filePath, QStringList filePaths, QString songName) {
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("播放 WebDAV 音乐 - filePath: ") + filePath +
                              QStringLiteral(", filePaths数量: %1, songName: ").arg(filePaths.size()) + songName;
    OrderedJson body;
    // The JSON body is the only carrier of these values; nothing is copied into the query.
    body.set(QStringLiteral("filePath"), filePath)
        .set(QStringLiteral("filePaths"), QJsonArray::fromStringList(filePaths))
        .set(QStringLiteral("songName"), songName);
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/server/webdav/play");
    request.body = body.toJson();
    request.contentType = "application/json; charset=utf-8";
    const ApiResult<QJsonValue> reply = co_await fetch(m_api, request);
    if (!reply.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("播放 WebDAV 音乐失败: ") + failureText(reply.error);
        co_return ApiDone::failure(shownFailure(reply.error));
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("播放 WebDAV 音乐响应: ") + ApiService::compactPreview(ApiCallHelpers::logText(*reply));
    // Converting a non-object gives an empty object, so these reads are harmless even though the
    // type is checked only afterwards.
    const QJsonObject object = reply->toObject();
    // The type counts as well as the value: {"code":1,"data":true} is a success, while a code of
    // "1" or a data of 1 falls to the refusal branch, which quotes the device's `message`.
    const QJsonValue code = object.value(QStringLiteral("code"));
    const QJsonValue data = object.value(QStringLiteral("data"));
    if (!reply->isObject())
        co_return ApiDone::failure(ApiFamilyResults::formatError(QStringLiteral("无效的数据格式: ") + ApiCallHelpers::typeName(*reply)));
    // Played only on code 1 with data true; any other answer is the device declining.
    if (!(code.isDouble() && code.toDouble() == 1 && data.isBool() && data.toBool()))
        co_return ApiDone::failure(ApiError::make(ApiError::Kind::Other, QStringLiteral("播放 WebDAV 音乐失败: ") +
                                                                             ApiCallHelpers::logText(object.value(QStringLiteral("message")))));
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("WebDAV 音乐播放成功");
    co_return ApiFamilyResults::done();
}

namespace {

// The storage-link envelope: protocol version 1 and a boolean success.
std::optional<QJsonObject> veLinkEnvelope(const QJsonValue& body) {
    // None means that the reply does not follow the protocol. A proper envelope with `success`
    // false is still returned, because the caller has to read its error code.
    if (!body.isObject()) return std::nullopt;
    const QJsonObject o = body.toObject();
    const QJsonValue version = o.value(QStringLiteral("protocolVersion"));
    // A version of 2, or the text "1", is rejected. `success` must be a real boolean, so a missing
    // one is rejected too.
    if (!version.isDouble() || version.toDouble() != 1 || !o.value(QStringLiteral("success")).isBool())
        return std::nullopt;
    return o;
}

// Without this computer's address: no device's own failure first, else "DISCONNECTED".
ApiError veLinkNoAddress(const ApiService& api, const QString& route) {
    // Called only for the error it may give; a captured snapshot is not used.
    const ApiResult<ApiService::DeviceEndpointSnapshot> snapshot = api.captureDeviceEndpoint(route);
    return snapshot.ok() ? veLinkCode(QStringLiteral("DISCONNECTED")) : snapshot.error;
}

QString errorCodeOf(const QJsonObject& o, const QString& fallback) {
    // `toString()` gives an empty string for a missing key and for a non-string alike, so a
    // numeric code such as 12 also ends in the fallback.
    const QString code = o.value(QStringLiteral("errorCode")).toString();
    return code.isEmpty() ? fallback : code;
}

}  // namespace

// Shared by the storage list and browsing: sends a fenced request to the route named by `action`
// and returns the whole envelope once `success` is true. Later failures are reduced to code
// strings, while those of the fenced send itself keep their own kind.
QCoro::Task<ApiResult<QJsonObject>> StorageApi::getVeLinkData(QString action, StrictUrlQuery parameters) {
    using Result = ApiResult<QJsonObject>;
    ApiRequest request;
    // Set before the address check because the no-address failure is worked out for this route.
    request.path = QStringLiteral("/server/velink/") + action;
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) co_return Result::failure(veLinkNoAddress(m_api, request.path));
    request.query.set(QStringLiteral("ip"), *phone);
    for (const auto& [key, value] : parameters.items()) request.query.set(key, value);
    request.receiveTimeoutMs = 35'000;
    // Failures from here are passed on untouched, so callers can still tell a transport or
    // endpoint problem from a code given by the device.
    const ApiResult<ApiReply> fenced = co_await m_api.sendFenced(request);
    if (!fenced.ok()) co_return Result::failure(fenced.error);
    const ApiResult<QJsonValue> body = m_api.handleResponse(request, *fenced);
    // Only the code survives from here on; the HTTP status and body are dropped. A 404 means that
    // the device has no such route, which is reported as needing an update, and everything else as
    // an unavailable backend.
    if (!body.ok())
        co_return Result::failure(veLinkCode(body.error.status == 404 ? QStringLiteral("VELINK_UPDATE_REQUIRED")
                                                                      : QStringLiteral("BACKEND_UNAVAILABLE")));
    // A reply in an unknown format is reported the same way as a missing route.
    const std::optional<QJsonObject> object = veLinkEnvelope(*body);
    if (!object) co_return Result::failure(veLinkCode(QStringLiteral("VELINK_UPDATE_REQUIRED")));
    // The device's own `errorCode` wins; the general code is used only when it gave none.
    if (!object->value(QStringLiteral("success")).toBool())
        co_return Result::failure(veLinkCode(errorCodeOf(*object, QStringLiteral("BACKEND_UNAVAILABLE"))));
    co_return Result::success(*object);
}

// Lists the linked storages, all or nothing: callers never get a partial list.
QCoro::Task<ApiResult<QList<VeLinkStorage>>> StorageApi::getVeLinkStorages() {
    using Result = ApiResult<QList<VeLinkStorage>>;
    const ApiResult<QJsonObject> reply = co_await getVeLinkData(QStringLiteral("storages"));
    if (!reply.ok()) co_return Result::failure(reply.error);
    const QJsonValue list = reply->value(QStringLiteral("storages"));
    // A missing key ends here as well, since an undefined value is not an array. An empty array
    // passes and gives an empty list as a success.
    if (!list.isArray()) co_return Result::failure(ApiFamilyResults::formatError(QStringLiteral("\"storages\" is not a list")));
    QList<VeLinkStorage> storages;
    for (const QJsonValue& entry : list.toArray()) {
        // One bad entry fails the whole call and discards the storages already read.
        if (!entry.isObject()) co_return Result::failure(ApiFamilyResults::formatError(QStringLiteral("a storage is not an object")));
        QString error;
        const std::optional<VeLinkStorage> storage = VeLinkStorage::tryFromJson(entry.toObject(), &error);
        if (!storage) co_return Result::failure(ApiFamilyResults::formatError(error));
        storages.append(*storage);
    }
    co_return Result::success(storages);
}

// The parameters go to the device as the caller built them, and the directory is read from the top
// level of the envelope, not from a nested key.
QCoro::Task<ApiResult<VeLinkDirectory>> StorageApi::browseVeLink(StrictUrlQuery parameters) {
    using Result = ApiResult<VeLinkDirectory>;
    const ApiResult<QJsonObject> reply = co_await getVeLinkData(QStringLiteral("browse"), std::move(parameters));
    if (!reply.ok()) co_return Result::failure(reply.error);
    QString error;
    std::optional<VeLinkDirectory> directory = VeLinkDirectory::tryFromJson(*reply, &error);
    if (!directory) co_return Result::failure(ApiFamilyResults::formatError(error));
    co_return Result::success(std::move(*directory));
}

// Submits a file for playback and succeeds only when the device confirms this very request.
// Success means that the device took the job; it does not show that sound has started.
QCoro::Task<ApiDone> StorageApi::playVeLinkMusic(QString path, QString storageId) {
    // Time and a random number together keep ids apart, even for two calls in the same
    // microsecond: time 5000000 and random 42 give "velink_5000000_42".
    const QString requestId = QStringLiteral("velink_%1_%2")
                                  .arg(m_api.nowMicros())
                                  .arg(ApiCallHelpers::secureRandomBelow(2147483647ULL));
    const QString route = QStringLiteral("/server/velink/play");
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) co_return ApiDone::failure(veLinkNoAddress(m_api, route));

    OrderedJson body;
    body.set(QStringLiteral("protocolVersion"), 1)
        .set(QStringLiteral("requestId"), requestId)
        .set(QStringLiteral("storageId"), storageId)
        .set(QStringLiteral("path"), path);
    ApiRequest request;
    request.method = "POST";
    request.path = route;
    request.query.set(QStringLiteral("ip"), *phone);
    request.body = body.toJson();
    request.contentType = "application/json; charset=UTF-8";
    // The same id travels in the header and in the body, and is compared with the reply at the
    // end.
    request.headers = {{"X-VSN-Request-Id", requestId.toUtf8()}};
    // Allows 70 seconds, twice what `getVeLinkData` waits.
    request.receiveTimeoutMs = 70'000;
    const ApiResult<ApiReply> fenced = co_await m_api.sendFenced(request);
    if (!fenced.ok()) co_return ApiDone::failure(fenced.error);
    const ApiResult<QJsonValue> answer = m_api.handleResponse(request, *fenced);
    if (!answer.ok()) {
        const ApiError& e = answer.error;
        // Here 405 counts like 404: the path may be known to the device, but not for POST.
        if (e.status == 404 || e.status == 405) co_return ApiDone::failure(veLinkCode(QStringLiteral("VELINK_UPDATE_REQUIRED")));
        // A timeout keeps its own code because it leaves open whether the device received the
        // request and is still acting on it.
        if (e.kind == ApiError::Kind::ReceiveTimeout) co_return ApiDone::failure(veLinkCode(QStringLiteral("PLAY_TIMEOUT")));
        co_return ApiDone::failure(veLinkCode(QStringLiteral("BACKEND_UNAVAILABLE")));
    }
    const std::optional<QJsonObject> object = veLinkEnvelope(*answer);
    if (!object) co_return ApiDone::failure(veLinkCode(QStringLiteral("VELINK_UPDATE_REQUIRED")));
    // A refusal without a code becomes PLAY_FAILED, so it stays distinct from the transport
    // failures above.
    if (!object->value(QStringLiteral("success")).toBool())
        co_return ApiDone::failure(veLinkCode(errorCodeOf(*object, QStringLiteral("PLAY_FAILED"))));
    // `success` alone is not enough. The reply must repeat the id sent and have the status
    // "submitted"; a missing or non-string value reads as empty and fails the same check.
    if (object->value(QStringLiteral("requestId")).toString() != requestId ||
        object->value(QStringLiteral("status")).toString() != u"submitted")
        co_return ApiDone::failure(veLinkCode(QStringLiteral("INVALID_RESPONSE")));
    co_return ApiFamilyResults::done();
}

// Reads the tracks of the disc in the drive. It needs neither an address nor parameters, and waits
// at most 8 seconds for the reply.
QCoro::Task<ApiResult<CurrentCdTracksResponse>> StorageApi::getCurrentCdTracks() {
    ApiRequest request;
    request.path = QStringLiteral("/music/cd/current-tracks");
    request.receiveTimeoutMs = 8'000;
    const ApiResult<QJsonValue> body = co_await fetch(m_api, request);
    if (body.ok() && body->isObject())
        co_return ApiResult<CurrentCdTracksResponse>::success(CurrentCdTracksResponse::fromJson(body->toObject()));
    // Reached in two cases: a good request with a body that is no object, or a failed request
    // whose error is made readable.
    const ApiError failure = body.ok() ? ApiFamilyResults::formatError(QStringLiteral("当前CD音轨响应格式错误"))
                                       : shownFailure(body.error);
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("获取当前CD音轨失败: ") + failure.message;
    co_return ApiResult<CurrentCdTracksResponse>::failure(failure);
}

// Plays one track, naming the disc as well as the number, both sent as given in the JSON body.
QCoro::Task<ApiResult<CurrentCdPlayResponse>> StorageApi::playCurrentCdTrack(QString discId, int trackNumber) {
    OrderedJson body;
    body.set(QStringLiteral("discId"), discId).set(QStringLiteral("trackNumber"), trackNumber);
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/music/cd/play");
    request.body = body.toJson();
    request.contentType = "application/json; charset=UTF-8";
    // Sending has its own limit of 5 seconds, separate from the 8 seconds allowed for the reply.
    request.sendTimeoutMs = 5'000;
    request.receiveTimeoutMs = 8'000;
    const ApiResult<QJsonValue> reply = co_await fetch(m_api, request);
    // Any object counts as an answer, so a refusal written inside it reaches the caller as a
    // success result to be inspected.
    if (reply.ok() && reply->isObject())
        co_return ApiResult<CurrentCdPlayResponse>::success(CurrentCdPlayResponse::fromJson(reply->toObject()));
    const ApiError failure = reply.ok() ? ApiFamilyResults::formatError(QStringLiteral("当前CD播放响应格式错误"))
                                        : shownFailure(reply.error);
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("播放当前CD音轨失败: ") + failure.message;
    co_return ApiResult<CurrentCdPlayResponse>::failure(failure);
}
