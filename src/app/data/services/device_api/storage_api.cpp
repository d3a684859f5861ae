// Network servers, file favourites, WebDAV, storage links (VeLink) and the CD drive.
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/storage_api.h"
#include "data/services/device_api/api_service.h"
#include "data/models/playback/current_cd_play_response.h"
#include "data/models/playback/current_cd_tracks_response.h"
#include "data/models/library/file_favorite_browse_response.h"
#include "data/models/library/file_favorite_play_response.h"
#include "data/models/library/file_favorites_response.h"
#include "core/json/ordered_json.h"
#include "data/models/storage/server_list_response.h"
#include "data/models/storage/server_operation_response.h"
#include <QPointer>
#include <QRegularExpression>
#include "core/log/log_categories.h"

namespace {

const QString kApiServiceStorageTag = QStringLiteral("[ApiService] ");
const QString kNoLocalIp = QStringLiteral("无法获取本地局域网IP地址");

// Sends and applies the standard status check.
QCoro::Task<ApiResult<QJsonValue>> fetch(ApiService& api, ApiRequest request) {
    QPointer<ApiService> self(&api);
    const ApiReply reply = co_await api.send(request);
    if (!self)
        co_return ApiResult<QJsonValue>::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
    co_return api.handleResponse(request, reply);
}

// The failure line of a catching method: error texts never carry a query (server passwords).
QString failureText(const ApiError& error) { return ApiService::withoutUrlQueries(ApiService::errorText(error)); }

QString whatOf(const std::exception& e) { return QString::fromUtf8(e.what()); }

ApiError veLinkCode(const QString& code) { return ApiError::make(ApiError::Kind::Other, code); }

}  // namespace

StorageApi::StorageApi(ApiService& api) : m_api(api) {}



QCoro::Task<ServerListResponse> StorageApi::getServerList() {
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("获取服务器列表失败: ") + kNoLocalIp;
        co_return ServerListResponse::defaultValue();
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("开始获取服务器列表，使用IP: ") + *phone;
    ApiRequest request;
    request.path = QStringLiteral("/server/list");
    request.query.set(QStringLiteral("ip"), *phone);
    const ApiResult<QJsonValue> body = co_await fetch(m_api, request);
    if (!body.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("获取服务器列表失败: ") + failureText(body.error);
        co_return ServerListResponse::defaultValue();
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("获取服务器列表成功，响应: ") + ApiService::compactPreview(ApiCallHelpers::logText(*body));
    QString unreadable;
    std::optional<ServerListResponse> servers = ServerListResponse::tryFromJson(*body, &unreadable);
    if (!servers) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("获取服务器列表失败: ") + unreadable;
        co_return ServerListResponse::defaultValue();
    }
    co_return std::move(*servers);
}

namespace {

// `text` with every copy of the server password masked (a device may echo it).
QString withoutPassword(QString text, const QString& password) {
    if (password.isEmpty()) return text;
    for (const QString& form : {password, QString::fromLatin1(QUrl::toPercentEncoding(password))})
        text.replace(form, QStringLiteral("***"));
    return text;
}

QCoro::Task<ServerOperationResponse> serverOperation(ApiService& api, ApiRequest request, QString password,
                                                     QString successLine, QString failureLine) {
    const ApiResult<QJsonValue> body = co_await fetch(api, request);
    if (!body.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + withoutPassword(failureText(body.error), password);
        co_return ServerOperationResponse::defaultValue();
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + successLine +
                              withoutPassword(ApiService::compactPreview(ApiCallHelpers::logText(*body)), password);
    if (!body->isObject()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + QStringLiteral("无效的数据格式: ") + ApiCallHelpers::typeName(*body);
        co_return ServerOperationResponse::defaultValue();
    }
    co_return ServerOperationResponse::fromJson(body->toObject());
}

}  // namespace

QCoro::Task<ServerOperationResponse> StorageApi::loginServerFolder(QString serverIp, bool anonymous, QString password,
                                                                   QString userName) {
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("登录服务器失败: ") + kNoLocalIp;
        co_return ServerOperationResponse::defaultValue();
    }
    // The password travels in the query, as the device requires; it is never logged.
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("开始登录服务器: ") + serverIp + QStringLiteral(", 用户名: ") + userName +
                              QStringLiteral(", 匿名登录: ") + (anonymous ? QStringLiteral("true") : QStringLiteral("false")) +
                              QStringLiteral(", 使用本地IP: ") + *phone;
    ApiRequest request;
    request.path = QStringLiteral("/server/login/folder");
    request.query.set(QStringLiteral("ip"), *phone);
    request.query.set(QStringLiteral("folder_ip"), serverIp);
    request.query.set(QStringLiteral("folder_name"), userName);
    request.query.set(QStringLiteral("folder_pwd"), password);
    request.query.set(QStringLiteral("folder_tourist"), anonymous ? QStringLiteral("true") : QStringLiteral("false"));
    co_return co_await serverOperation(m_api, request, password, QStringLiteral("登录服务器成功，响应: "),
                                       QStringLiteral("登录服务器失败: "));
}

QCoro::Task<ServerOperationResponse> StorageApi::addServerFolder(QString serverIp, bool anonymous,
                                                                 std::optional<QString> password, QString userName) {
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/server/add/folder");
    request.query.set(QStringLiteral("folder_ip"), serverIp);
    request.query.set(QStringLiteral("folder_name"), userName);
    request.query.set(QStringLiteral("folder_pwd"), password.value_or(QString()));
    request.query.set(QStringLiteral("folder_tourist"), anonymous ? QStringLiteral("true") : QStringLiteral("false"));
    co_return co_await serverOperation(m_api, request, password.value_or(QString()),
                                       QStringLiteral("添加服务器文件夹成功，响应: "),
                                       QStringLiteral("添加服务器文件夹失败: "));
}

QCoro::Task<FileFavoritesResponse> StorageApi::getFileFavorites() {
    const QString failureLine = QStringLiteral("获取文件收藏列表失败: ");
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + kNoLocalIp;
        co_return FileFavoritesResponse::error();
    }
    ApiRequest request;
    request.path = QStringLiteral("/server/favorites");
    request.query.set(QStringLiteral("ip"), *phone);
    const ApiResult<QJsonValue> body = co_await fetch(m_api, request);
    try {
        if (!body.ok()) throw std::runtime_error(failureText(body.error).toStdString());
        if (!body->isObject()) throw std::runtime_error("收藏列表响应格式错误");
        QString unreadable;
        std::optional<FileFavoritesResponse> favorites = FileFavoritesResponse::tryFromJson(body->toObject(), &unreadable);
        if (!favorites) {
            qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + unreadable;
            co_return FileFavoritesResponse::error();
        }
        co_return std::move(*favorites);
    } catch (const std::exception& e) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + whatOf(e);
        co_return FileFavoritesResponse::error();
    }
}

QCoro::Task<FileFavoriteBrowseResponse> StorageApi::browseFileFavorite(QString favoriteId, QString nodeRef,
                                                                       QString cursor) {
    const QString failureLine = QStringLiteral("浏览文件收藏失败: ");
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + kNoLocalIp;
        co_return FileFavoriteBrowseResponse::error();
    }
    OrderedJson params;
    params.set(QStringLiteral("ip"), *phone)
        .set(QStringLiteral("protocolVersion"), 1)
        .set(QStringLiteral("favoriteId"), favoriteId)
        .set(QStringLiteral("limit"), 100);
    if (!nodeRef.isEmpty()) params.set(QStringLiteral("nodeRef"), nodeRef);
    if (!cursor.isEmpty()) params.set(QStringLiteral("cursor"), cursor);
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/server/favorites/browse");
    for (const auto& [key, value] : params.items()) request.query.set(key, ApiCallHelpers::queryText(value));
    request.body = params.toJson();
    request.receiveTimeoutMs = 22'000;
    const ApiResult<QJsonValue> body = co_await fetch(m_api, request);
    try {
        if (!body.ok()) throw std::runtime_error(failureText(body.error).toStdString());
        if (!body->isObject()) throw std::runtime_error("收藏目录响应格式错误");
        QString unreadable;
        std::optional<FileFavoriteBrowseResponse> page = FileFavoriteBrowseResponse::tryFromJson(body->toObject(), &unreadable);
        if (!page) {
            qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + unreadable;
            co_return FileFavoriteBrowseResponse::error();
        }
        co_return std::move(*page);
    } catch (const std::exception& e) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + whatOf(e);
        co_return FileFavoriteBrowseResponse::error();
    }
}

QCoro::Task<FileFavoritePlayResponse> StorageApi::playFileFavorite(QString favoriteId, QString nodeRef) {
    const QString failureLine = QStringLiteral("播放文件收藏失败: ");
    const std::optional<QString> phone = m_api.localIp();
    if (!phone) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + kNoLocalIp;
        co_return FileFavoritePlayResponse::error();
    }
    OrderedJson body;
    body.set(QStringLiteral("protocolVersion"), 1)
        .set(QStringLiteral("favoriteId"), favoriteId)
        .set(QStringLiteral("nodeRef"), nodeRef);
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/server/favorites/play");
    request.query.set(QStringLiteral("ip"), *phone);
    for (const auto& [key, value] : body.items()) request.query.set(key, ApiCallHelpers::queryText(value));
    request.body = body.toJson();
    request.receiveTimeoutMs = 35'000;
    const ApiResult<QJsonValue> reply = co_await fetch(m_api, request);
    try {
        if (!reply.ok()) throw std::runtime_error(failureText(reply.error).toStdString());
        if (!reply->isObject()) throw std::runtime_error("收藏播放响应格式错误");
        co_return FileFavoritePlayResponse::fromJson(reply->toObject());
    } catch (const std::exception& e) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + failureLine + whatOf(e);
        co_return FileFavoritePlayResponse::error();
    }
}

QCoro::Task<bool> StorageApi::playWebDavMusic(QString filePath, QStringList filePaths, QString songName) {
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("播放 WebDAV 音乐 - filePath: ") + filePath +
                              QStringLiteral(", filePaths数量: %1, songName: ").arg(filePaths.size()) + songName;
    OrderedJson body;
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
        co_return false;
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("播放 WebDAV 音乐响应: ") + ApiService::compactPreview(ApiCallHelpers::logText(*reply));
    const QJsonObject object = reply->toObject();
    const QJsonValue code = object.value(QStringLiteral("code"));
    const QJsonValue data = object.value(QStringLiteral("data"));
    const bool ok = reply->isObject() && code.isDouble() && code.toDouble() == 1 && data.isBool() && data.toBool();
    if (ok) qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("WebDAV 音乐播放成功");
    co_return ok;
}

namespace {

// The storage-link envelope: protocol version 1 and a boolean success.
std::optional<QJsonObject> veLinkEnvelope(const QJsonValue& body) {
    if (!body.isObject()) return std::nullopt;
    const QJsonObject o = body.toObject();
    const QJsonValue version = o.value(QStringLiteral("protocolVersion"));
    if (!version.isDouble() || version.toDouble() != 1 || !o.value(QStringLiteral("success")).isBool())
        return std::nullopt;
    return o;
}

QString errorCodeOf(const QJsonObject& o, const QString& fallback) {
    const QString code = o.value(QStringLiteral("errorCode")).toString();
    return code.isEmpty() ? fallback : code;
}

}  // namespace

QCoro::Task<ApiResult<QJsonObject>> StorageApi::getVeLinkData(QString action, StrictUrlQuery parameters) {
    using Result = ApiResult<QJsonObject>;
    const ApiResult<ApiService::DeviceEndpointSnapshot> snapshot = m_api.captureDeviceEndpoint(QStringLiteral("/server/velink/") + action);
    if (!snapshot.ok()) co_return Result::failure(snapshot.error);
    const std::optional<QString> phone = m_api.localIp();
    if (ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    if (!phone) co_return Result::failure(veLinkCode(QStringLiteral("DISCONNECTED")));

    ApiRequest request;
    request.path = snapshot->uri.toString();
    request.deviceEndpointGeneration = snapshot->deviceEndpointGeneration;
    request.query.set(QStringLiteral("ip"), *phone);
    for (const auto& [key, value] : parameters.items()) request.query.set(key, value);
    request.receiveTimeoutMs = 35'000;
    QPointer<ApiService> self(&m_api);
    const ApiReply reply = co_await m_api.send(request);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
    if (ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    const ApiResult<QJsonValue> body = m_api.handleResponse(request, reply);
    if (!body.ok())
        co_return Result::failure(veLinkCode(body.error.status == 404 ? QStringLiteral("VELINK_UPDATE_REQUIRED")
                                                                      : QStringLiteral("BACKEND_UNAVAILABLE")));
    const std::optional<QJsonObject> object = veLinkEnvelope(*body);
    if (!object) co_return Result::failure(veLinkCode(QStringLiteral("VELINK_UPDATE_REQUIRED")));
    if (!object->value(QStringLiteral("success")).toBool())
        co_return Result::failure(veLinkCode(errorCodeOf(*object, QStringLiteral("BACKEND_UNAVAILABLE"))));
    co_return Result::success(*object);
}

QCoro::Task<ApiError> StorageApi::playVeLinkMusic(QString path, QString storageId) {
    const ApiResult<ApiService::DeviceEndpointSnapshot> snapshot = m_api.captureDeviceEndpoint(QStringLiteral("/server/velink/play"));
    if (!snapshot.ok()) co_return snapshot.error;
    const QString requestId = QStringLiteral("velink_%1_%2")
                                  .arg(m_api.nowMicros())
                                  .arg(ApiCallHelpers::secureRandomBelow(2147483647ULL));
    const std::optional<QString> phone = m_api.localIp();
    if (ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return stale;
    if (!phone) co_return veLinkCode(QStringLiteral("DISCONNECTED"));

    OrderedJson body;
    body.set(QStringLiteral("protocolVersion"), 1)
        .set(QStringLiteral("requestId"), requestId)
        .set(QStringLiteral("storageId"), storageId)
        .set(QStringLiteral("path"), path);
    ApiRequest request;
    request.method = "POST";
    request.path = snapshot->uri.toString();
    request.deviceEndpointGeneration = snapshot->deviceEndpointGeneration;
    request.query.set(QStringLiteral("ip"), *phone);
    request.body = body.toJson();
    request.contentType = "application/json; charset=UTF-8";
    request.headers = {{"X-VSN-Request-Id", requestId.toUtf8()}};
    request.receiveTimeoutMs = 70'000;
    QPointer<ApiService> self(&m_api);
    const ApiReply reply = co_await m_api.send(request);
    if (!self) co_return ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消"));
    if (ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return stale;
    const ApiResult<QJsonValue> answer = m_api.handleResponse(request, reply);
    if (!answer.ok()) {
        const ApiError& e = answer.error;
        if (e.status == 404 || e.status == 405) co_return veLinkCode(QStringLiteral("VELINK_UPDATE_REQUIRED"));
        if (e.kind == ApiError::Kind::ReceiveTimeout) co_return veLinkCode(QStringLiteral("PLAY_TIMEOUT"));
        co_return veLinkCode(QStringLiteral("BACKEND_UNAVAILABLE"));
    }
    const std::optional<QJsonObject> object = veLinkEnvelope(*answer);
    if (!object) co_return veLinkCode(QStringLiteral("VELINK_UPDATE_REQUIRED"));
    if (!object->value(QStringLiteral("success")).toBool())
        co_return veLinkCode(errorCodeOf(*object, QStringLiteral("PLAY_FAILED")));
    if (object->value(QStringLiteral("requestId")).toString() != requestId ||
        object->value(QStringLiteral("status")).toString() != u"submitted")
        co_return veLinkCode(QStringLiteral("INVALID_RESPONSE"));
    co_return ApiError{};
}

QCoro::Task<CurrentCdTracksResponse> StorageApi::getCurrentCdTracks() {
    ApiRequest request;
    request.path = QStringLiteral("/music/cd/current-tracks");
    request.receiveTimeoutMs = 8'000;
    const ApiResult<QJsonValue> body = co_await fetch(m_api, request);
    QString error;
    if (!body.ok()) error = failureText(body.error);
    else if (!body->isObject()) error = QStringLiteral("当前CD音轨响应格式错误");
    if (error.isEmpty()) {
        try {
            co_return CurrentCdTracksResponse::fromJson(body->toObject());
        } catch (const std::exception& e) {
            error = whatOf(e);
        }
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("获取当前CD音轨失败: ") + error;
    co_return CurrentCdTracksResponse::error(error);
}

QCoro::Task<CurrentCdPlayResponse> StorageApi::playCurrentCdTrack(QString discId, int trackNumber) {
    OrderedJson body;
    body.set(QStringLiteral("discId"), discId).set(QStringLiteral("trackNumber"), trackNumber);
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/music/cd/play");
    request.body = body.toJson();
    request.contentType = "application/json; charset=UTF-8";
    request.sendTimeoutMs = 5'000;
    request.receiveTimeoutMs = 8'000;
    const ApiResult<QJsonValue> reply = co_await fetch(m_api, request);
    QString error;
    if (!reply.ok()) error = failureText(reply.error);
    else if (!reply->isObject()) error = QStringLiteral("当前CD播放响应格式错误");
    if (error.isEmpty()) {
        try {
            co_return CurrentCdPlayResponse::fromJson(reply->toObject());
        } catch (const std::exception& e) {
            error = whatOf(e);
        }
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceStorageTag + QStringLiteral("播放当前CD音轨失败: ") + error;
    co_return CurrentCdPlayResponse::error(error);
}
