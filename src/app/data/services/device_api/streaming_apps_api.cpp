// The player's own streaming apps and its cloud drive.
#include "data/services/device_api/streaming_apps_api.h"
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/api_service.h"
#include "core/json/ordered_json.h"
#include "core/log/log_categories.h"
#include <QPointer>

namespace {
const QString kStreamingAppsTag = QStringLiteral("[ApiService] ");
const QString kCloudNotLoggedIn = QStringLiteral("百度网盘未登录");

QString streamingReplyText(const QJsonValue& value) { return ApiService::compactPreview(ApiCallHelpers::logText(value)); }

ApiError streamingNotConnected() {
    return ApiError::make(ApiError::Kind::EndpointUnavailable, QStringLiteral("not connected"));
}

QJsonObject appEntry(const QString& name, const QJsonValue& install) {
    return {{QStringLiteral("app_name"), name}, {QStringLiteral("install"), StreamingAppsApi::convertInstallValue(install)}};
}
// The four groups, each normalised (empty when missing or malformed).
QJsonObject normalizedAppGroups(const QJsonObject& groups) {
    QJsonObject apps;
    for (const char* group : {"stream_app", "vsn_music_app", "netfile_app", "video_app"})
        apps.insert(QLatin1String(group), StreamingAppsApi::normalizeStreamingAppsPayload(groups.value(QLatin1String(group))));
    return apps;
}
}  // namespace

StreamingAppsApi::StreamingAppsApi(ApiService& api) : m_api(api) {}

StreamingAppsReply StreamingAppsReply::fromJson(const QJsonObject& reply) {
    StreamingAppsReply r;
    r.apps = StreamingAppsResponse::tryFromJson(reply, &r.readError);
    const QJsonValue code = reply.value(QStringLiteral("code"));
    r.refused = code.isDouble() && code.toDouble() == 0;
    r.message = reply.value(QStringLiteral("message")).toString();
    return r;
}

QString StreamingAppsApi::convertInstallValue(const QJsonValue& value) {
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isString()) return value.toString().toLower();
    return QStringLiteral("false");
}

QJsonArray StreamingAppsApi::normalizeStreamingAppsPayload(const QJsonValue& group) {
    QJsonArray out;
    if (group.isObject()) {
        const QJsonObject map = group.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            QString name = it.key();
            QJsonValue install = it.value();
            if (it.value().isObject()) {
                const QJsonObject entry = it.value().toObject();
                const QString given = ApiCallHelpers::queryText(entry.value(QStringLiteral("app_name"))).trimmed();
                if (entry.value(QStringLiteral("app_name")).isString() && !given.isEmpty()) name = given;
                install = entry.contains(QStringLiteral("install")) ? entry.value(QStringLiteral("install")) : it.value();
            }
            if (!name.trimmed().isEmpty()) out.append(appEntry(name, install));
        }
    } else if (group.isArray()) {
        for (const QJsonValue& element : group.toArray()) {
            if (!element.isObject()) continue;
            const QJsonObject entry = element.toObject();
            const QJsonValue rawName = entry.value(QStringLiteral("app_name"));
            const QString name = rawName.isUndefined() || rawName.isNull() ? QString() : ApiCallHelpers::queryText(rawName).trimmed();
            if (name.isEmpty()) continue;
            out.append(appEntry(name, entry.value(QStringLiteral("install"))));
        }
    }
    return out;
}

QCoro::Task<ApiResult<StreamingAppsReply>> StreamingAppsApi::getStreamingApps() {
    using Result = ApiResult<StreamingAppsReply>;
    const QString failureLine = QStringLiteral("获取流媒体应用列表失败: ");
    const std::optional<QString> local = m_api.localIp();
    if (!local) {
        qCDebug(lcDeviceApi).noquote() << kStreamingAppsTag + failureLine + QStringLiteral("无法获取本地局域网IP地址");
        co_return Result::failure(streamingNotConnected());
    }
    qCDebug(lcDeviceApi).noquote() << kStreamingAppsTag + QStringLiteral("开始获取流媒体应用列表，使用IP: ") + *local;
    ApiRequest request;
    request.path = QStringLiteral("/apps/search");
    request.query.set(QStringLiteral("ip"), *local);
    QPointer<ApiService> self(&m_api);
    const ApiReply reply = co_await m_api.send(request);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
    ApiResult<QJsonValue> body = m_api.handleResponse(request, reply);
    if (!body.ok()) {
        qCDebug(lcDeviceApi).noquote() << kStreamingAppsTag + failureLine + ApiService::errorText(body.error);
        co_return Result::failure(body.error);
    }
    qCDebug(lcDeviceApi).noquote() << kStreamingAppsTag + QStringLiteral("获取流媒体应用列表成功，响应: ") + streamingReplyText(*body);
    if (!body->isObject()) {
        qCDebug(lcDeviceApi).noquote() << kStreamingAppsTag + failureLine + QStringLiteral("响应格式错误");
        co_return Result::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("响应格式错误")));
    }
    const QJsonObject envelope = body->toObject();
    const QJsonValue data = envelope.value(QStringLiteral("data"));
    if (!data.isObject()) co_return Result::success(StreamingAppsReply::fromJson(envelope));
    const QJsonObject apps = normalizedAppGroups(data.toObject());
    qCDebug(lcDeviceApi).noquote() << kStreamingAppsTag + QStringLiteral("转换后的数据格式: ") + streamingReplyText(apps);
    co_return Result::success(StreamingAppsReply::fromJson(apps));
}

QCoro::Task<ApiResult<bool>> StreamingAppsApi::checkCloudLogin() {
    using Result = ApiResult<bool>;
    const QString failureLine = QStringLiteral("检查百度网盘登录状态失败: ");
    const auto fail = [&failureLine](ApiError error) {
        qCDebug(lcDeviceApi).noquote() << kStreamingAppsTag + failureLine + error.toString();
        return Result::failure(std::move(error));
    };
    ApiRequest request;
    request.path = QStringLiteral("/server/cloud/islogin");
    // Without a bound endpoint the fence fails before anything is logged or sent.
    if (!m_api.captureDeviceEndpoint(request.path).ok())
        co_return Result::failure(m_api.captureDeviceEndpoint(request.path).error);
    qCDebug(lcDeviceApi).noquote() << kStreamingAppsTag + QStringLiteral("检查百度网盘登录状态");
    QPointer<ApiService> self(&m_api);
    const ApiResult<ApiReply> fenced = co_await m_api.sendFenced(request);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
    if (!fenced.ok()) co_return fail(fenced.error);
    const ApiResult<QJsonValue> body = m_api.handleResponse(request, *fenced);
    if (!body.ok()) co_return fail(body.error);
    const QJsonObject reply = body->toObject();
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (!body->isObject() || !data.isBool())
        co_return fail(ApiError::make(ApiError::Kind::Format, QStringLiteral("百度网盘登录状态响应格式错误")));
    const QJsonValue code = reply.value(QStringLiteral("code"));
    if (code.isDouble() && code.toDouble() == 1.0) co_return Result::success(data.toBool());
    const QJsonValue rawMessage = reply.value(QStringLiteral("message"));
    const QString message = rawMessage.isUndefined() || rawMessage.isNull() ? QString() : ApiCallHelpers::queryText(rawMessage).trimmed();
    if (code.isDouble() && code.toDouble() == 0.0 && !data.toBool() && message == kCloudNotLoggedIn)
        co_return Result::success(false);
    if (message.contains(QStringLiteral("超时")) || message.contains(QStringLiteral("TIMED_OUT")))
        co_return fail(ApiError::make(ApiError::Kind::Timeout, message));
    co_return fail(ApiError::make(ApiError::Kind::BadResponse,
                                  message.isEmpty() ? QStringLiteral("查询百度网盘登录状态失败") : message, fenced->status));
}

QCoro::Task<ApiDone> StreamingAppsApi::playCloudMusic(QString cloudId, QStringList fileIds, QString songName) {
    using Result = ApiDone;
    const QString failureLine = QStringLiteral("播放云存储音乐失败: ");
    qCDebug(lcDeviceApi).noquote() << kStreamingAppsTag + QStringLiteral("播放云存储音乐 - cloudId: ") + cloudId +
                                          QStringLiteral(", fileId数量: ") + QString::number(fileIds.size()) +
                                          QStringLiteral(", songName: ") + songName;
    if (m_api.baseUrl().trimmed().isEmpty()) {
        qCDebug(lcDeviceApi).noquote() << kStreamingAppsTag + failureLine + QStringLiteral("not connected");
        co_return Result::failure(streamingNotConnected());
    }
    OrderedJson body;
    body.set(QStringLiteral("cloudId"), cloudId);
    body.set(QStringLiteral("fileId"), QJsonArray::fromStringList(fileIds));
    body.set(QStringLiteral("songName"), songName);
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/server/cloud/play");
    request.body = body.toJson();
    request.contentType = "application/json; charset=UTF-8";
    QPointer<ApiService> self(&m_api);
    const ApiReply reply = co_await m_api.send(request);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
    const ApiResult<QJsonValue> payload = m_api.handleResponse(request, reply);
    if (!payload.ok()) {
        qCDebug(lcDeviceApi).noquote() << kStreamingAppsTag + failureLine + ApiService::errorText(payload.error);
        co_return Result::failure(payload.error);
    }
    qCDebug(lcDeviceApi).noquote() << kStreamingAppsTag + QStringLiteral("播放云存储音乐响应: ") + streamingReplyText(*payload);
    const QJsonObject map = payload->toObject();
    const QJsonValue code = map.value(QStringLiteral("code"));
    const QJsonValue data = map.value(QStringLiteral("data"));
    if (payload->isObject() && code.isDouble() && code.toDouble() == 1.0 && data.isBool() && data.toBool()) {
        qCDebug(lcDeviceApi).noquote() << kStreamingAppsTag + QStringLiteral("云存储音乐播放成功");
        co_return Result::success();
    }
    co_return Result::failure(ApiError::make(ApiError::Kind::Other, failureLine + streamingReplyText(*payload)));
}
