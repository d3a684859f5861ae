// Current queue reads and edits.
#include "data/services/device_api/queue_api.h"
#include "core/async/off_thread.h"
#include "data/services/device_api/api_request_run.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/api_outcome.h"
#include "data/services/device_api/device_route_call.h"
#include "data/services/device_api/playback_api.h"
#include <QJsonDocument>
#include "core/json/ordered_json.h"
#include "domain/playback/local_track_path_utils.h"
#include "core/async/clock.h"
#include <QPointer>
#include "core/log/log_categories.h"

namespace {
constexpr auto kApiServiceQueueTag = "[ApiService] ";


// A reply that may arrive as JSON text; a Format failure when it is no object.
ApiResult<QJsonObject> queueReplyObject(const ApiReply& reply) {
    const QJsonValue v = reply.json();
    if (v.isObject()) return ApiResult<QJsonObject>::success(v.toObject());
    return ApiResult<QJsonObject>::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("响应不是JSON对象")));
}

// The add's reply with JSON text read as its document; text that is no
// document stays text.
QJsonValue localAddDocument(const QJsonValue& body) {
    if (!body.isString()) return body;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || doc.isNull()) return body;
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

bool isLocalAddDocumentAccepted(const QJsonValue& body) {
    if (body.isString()) {
        // A bare scalar ("true", "1") is not a JSON document for Qt.
        const QString t = body.toString().trimmed().toLower();
        return t == u"true" || t == u"1";
    }
    if (!body.isObject()) return body == QJsonValue(true) || body == QJsonValue(1);
    return DeviceRouteCall::isCommandAccepted(body.toObject());
}

ApiResult<void> queueFailure(ApiError::Kind kind, const QString& line) {
    qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + line;
    return ApiResult<void>::failure(ApiError::make(kind, line));
}
}  // namespace

QueueApi::QueueApi(ApiService& api) : m_api(api) {}


QCoro::Task<ApiResult<CurrentPlaylistResponse>> QueueApi::getCurrentPlaylist(QString deviceIp, int page, int pageSize,
                                                                    QString typePlay) {
    qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("开始获取当前播放列表 - typePlay: ") + typePlay +
                              QStringLiteral(", page: ") + QString::number(page);
    ApiRequest request;
    request.path = QStringLiteral("/music/current_playlist");
    request.query.set(QStringLiteral("type_play"), typePlay);
    request.query.set(QStringLiteral("page"), QString::number(page));
    if (pageSize > 0) request.query.set(QStringLiteral("pageSize"), QString::number(pageSize));
    if (!deviceIp.isEmpty()) request.query.set(QStringLiteral("ip"), deviceIp);
    request.receiveTimeoutMs = 12'000;
    request.sendTimeoutMs = 10'000;
    request.overallTimeoutMs = 15'000;
    request.overallTimeoutMessage = QStringLiteral("获取当前播放列表超时(15s)");
    request.overallTimeoutCancelReason = QStringLiteral("current playlist request timeout");
    const QString url = ApiService::urlForLog(m_api.resolveRequestUrl(request.path, request.query));
    const qint64 started = m_api.clock().nowMs();
    qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("当前播放列表请求 -> uri: ") + url;
    ApiReply reply = co_await m_api.send(request);
    QJsonObject object;
    {
        const auto body = m_api.handleResponse(request, reply);
        if (!body.ok() || !body->isObject()) {
            qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("获取当前播放列表失败: ") +
                                      (body.ok() ? QStringLiteral("响应不是JSON对象") : body.error.toString());
            co_return ApiResult<CurrentPlaylistResponse>::failure(
                body.ok() ? ApiError::make(ApiError::Kind::Format, QStringLiteral("响应不是JSON对象")) : body.error);
        }
        object = body->toObject();
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("当前播放列表请求完成 -> elapsedMs: %1, uri: ").arg(m_api.clock().nowMs() - started) + url;
    // A long queue takes seconds to turn into records and as long to free: the
    // worker holds the only reference to the reply's document, and no more
    // than the page asked for comes back to the GUI thread.
    const auto read = [page, pageSize](QJsonObject document) {
        return CurrentPlaylistResponse::fromJson(std::exchange(document, {})).pageOf(page, pageSize);
    };
    const bool large = reply.body.size() >= ApiRequestRun::kBackgroundDecodeBytes;
    reply.decodedJson.reset();
    reply.body.clear();
    const CurrentPlaylistResponse queue =
        large ? co_await Async::offThread([read, document = std::exchange(object, {})]() mutable {
            return read(std::exchange(document, {}));
        })
              : read(std::exchange(object, {}));
    qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("获取当前播放列表成功 -> typePlay: %1, page: %2, pageSize: %3, pageItems: %4, total: %5")
                                     .arg(typePlay)
                                     .arg(page)
                                     .arg(pageSize)
                                     .arg(queue.data.size())
                                     .arg(queue.total);
    co_return ApiResult<CurrentPlaylistResponse>::success(queue);
}

QCoro::Task<ApiResult<void>> QueueApi::removeCurrentPlaylistItem(CurrentPlaylistItem item, bool retryOnTimeout) {
    if (item.id <= 0 || item.musicPath.trimmed().isEmpty())
        co_return queueFailure(ApiError::Kind::Other, QStringLiteral("播放列表删除目标无效: id=") + QString::number(item.id));
    QPointer<ApiService> self(&m_api);
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/music/current_playlist/remove");
    request.contentType = "application/json; charset=UTF-8";
    request.receiveTimeoutMs = 12'000;
    request.sendTimeoutMs = 5'000;
    request.body = OrderedJson({{QStringLiteral("id"), item.id},
                                {QStringLiteral("musicPath"), item.musicPath},
                                {QStringLiteral("trackId"), item.trackId},
                                {QStringLiteral("startOffset"), item.startOffset},
                                {QStringLiteral("endOffset"), item.endOffset},
                                {QStringLiteral("playOrder"), item.playOrder}}).toJson();
    const ApiReply reply = co_await m_api.send(request);
    if (!reply.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("播放列表删除失败: id=%1, error=").arg(item.id) + reply.error.toString();
        co_return ApiResult<void>::failure(reply.error);
    }
    const auto o = queueReplyObject(reply);
    if (!o.ok()) co_return ApiResult<void>::failure(o.error);
    const bool ok = ApiService::isSuccessfulCommandResponse(*o);
    const QJsonValue data = o->value(QStringLiteral("data"));
    const bool removed = data.isObject() && data.toObject().value(QStringLiteral("removed")) == QJsonValue(true);
    if (ok && removed) co_return ApiResult<void>::success();
    const QString reason = data.isObject() ? ApiCallHelpers::logText(data.toObject().value(QStringLiteral("reason"))) : QStringLiteral("null");
    const ApiResult<void> unconfirmed =
        queueFailure(ApiError::Kind::Other, QStringLiteral("播放列表删除未确认: id=%1, reason=").arg(item.id) + reason);
    if (retryOnTimeout && (reason == u"runtime_remove_timeout" || reason == u"confirmation_timeout")) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("播放列表删除超时未确认，触发自动快速重试: id=%1, reason=").arg(item.id) + reason;
        co_await m_api.clock().sleep(300);
        if (!self) co_return ApiResult<void>::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone")));
        co_return co_await removeCurrentPlaylistItem(item, false);
    }
    co_return unconfirmed;
}

QCoro::Task<ApiResult<void>> QueueApi::clearCurrentPlaylist(std::optional<CurrentPlaylistItem> expectedItem, int expectedTotal) {
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/music/current_playlist/clear");
    request.contentType = "application/json; charset=UTF-8";
    request.receiveTimeoutMs = 12'000;
    request.sendTimeoutMs = 5'000;
    request.body = OrderedJson({{QStringLiteral("expectedMusicPath"), expectedItem ? expectedItem->musicPath : QString()},
                                {QStringLiteral("expectedTrackId"), expectedItem ? expectedItem->trackId : 0},
                                {QStringLiteral("expectedProviderRowId"), expectedItem ? expectedItem->id : 0},
                                {QStringLiteral("expectedPlaylistTotal"), expectedTotal}}).toJson();
    const ApiReply reply = co_await m_api.send(request);
    if (!reply.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("播放列表清空失败: ") + reply.error.toString();
        co_return ApiResult<void>::failure(reply.error);
    }
    const auto o = queueReplyObject(reply);
    if (!o.ok()) co_return ApiResult<void>::failure(o.error);
    const QJsonValue data = o->value(QStringLiteral("data"));
    const bool ok = ApiService::isSuccessfulCommandResponse(*o);
    const bool cleared = data.isObject() && data.toObject().value(QStringLiteral("cleared")) == QJsonValue(true);
    if (ok && cleared) co_return ApiResult<void>::success();
    co_return queueFailure(ApiError::Kind::Other,
                           QStringLiteral("播放列表清空未确认: reason=") +
                               (data.isObject() ? ApiCallHelpers::logText(data.toObject().value(QStringLiteral("reason")))
                                                : QStringLiteral("null")));
}

QCoro::Task<QueueApi::LocalPlaylistReplaceStatus> QueueApi::replaceLocalCurrentPlaylist(int index,
                                                                                            QList<MusicModel> tracks) {
    using Status = LocalPlaylistReplaceStatus;
    if (tracks.isEmpty()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("replaceLocalCurrentPlaylist 歌曲列表为空");
        co_return Status::failed;
    }
    const int tapped = qBound(0, index, int(tracks.size()) - 1);
    const QString tappedIdentity = tracks.at(tapped).playbackIdentity();

    QStringList identities;
    QList<QByteArray> entries;
    for (const MusicModel& track : tracks) {
        const QString trimmed = track.path.trimmed();
        const QString cleaned = LocalTrackPathUtils::stripTrackSuffix(trimmed);
        if (cleaned.isEmpty()) continue;
        const QString identity = track.playbackIdentity();
        if (identities.contains(identity)) continue;
        identities.append(identity);

        OrderedJson entry{{QStringLiteral("musicPath"), cleaned}, {QStringLiteral("name"), track.name}};
        entry.set(QStringLiteral("title"), track.title.value_or(QString()).isEmpty() ? track.name : *track.title);
        const auto putText = [&entry](const char* key, const std::optional<QString>& value) {
            if (value && !value->trimmed().isEmpty()) entry.set(QLatin1String(key), value->trimmed());
        };
        const auto putPositive = [&entry](const char* key, std::optional<qint64> value) {
            if (value && *value > 0) entry.set(QLatin1String(key), *value);
        };
        putText("artist", track.artist);
        putText("album", track.album);
        putPositive("duration", track.duration);
        putText("coverArt", track.coverArt);
        putText("format", track.format);
        const qint64 trackId = track.trackId.value_or(0) >= 1 ? *track.trackId
                                                               : LocalTrackPathUtils::extractTrackId(track.path).value_or(0);
        putPositive("trackId", trackId);
        putPositive("startOffset", track.startOffset);
        putPositive("endOffset", track.endOffset);
        entries.append(entry.toJson());
    }
    if (entries.isEmpty()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("replaceLocalCurrentPlaylist 无有效本地歌曲");
        co_return Status::failed;
    }
    const int currentIndex = int(identities.indexOf(tappedIdentity));
    if (currentIndex < 0) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("replaceLocalCurrentPlaylist 点击歌曲不在有效队列中");
        co_return Status::failed;
    }

    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/music/list/replace/local");
    request.query.set(QStringLiteral("tracks"), QString::fromUtf8('[' + entries.join(',') + ']'));
    request.query.set(QStringLiteral("currentIndex"), QString::number(currentIndex));
    if (const auto local = m_api.localIp(); local && !local->trimmed().isEmpty())
        request.query.set(QStringLiteral("ip"), local->trimmed());
    if (const int length = request.query.toEncodedString().size(); length > kMaxReplaceQueryLength) {
        // Devices and proxies cut long request lines; a cut list must not pass as the new queue.
        qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("replaceLocalCurrentPlaylist 请求过长: %1 > %2")
                                         .arg(length)
                                         .arg(kMaxReplaceQueryLength);
        co_return Status::failed;
    }
    request.contentType.clear();
    request.suppressApiCompatibilityNotification = true;
    request.receiveTimeoutMs = 10'000;
    request.sendTimeoutMs = 10'000;
    qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("replaceLocalCurrentPlaylist request -> mode=query_no_body, tracks=%1, currentIndex=%2")
                                     .arg(entries.size())
                                     .arg(currentIndex);
    const ApiReply reply = co_await m_api.send(request);
    if (!reply.ok()) {
        const int status = reply.error.status;
        if (reply.error.kind == ApiError::Kind::BadResponse && ApiService::isRouteMissingStatus(status)) {
            qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("replaceLocalCurrentPlaylist 设备服务不支持新接口: HTTP %1").arg(status);
            co_return Status::unsupported;
        }
        qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("replaceLocalCurrentPlaylist 失败: ") + reply.error.toString();
        co_return Status::failed;
    }
    const auto o = queueReplyObject(reply);
    if (!o.ok()) co_return Status::failed;
    if (ApiService::isSuccessfulCommandResponse(*o) && ApiService::isTruthyDataFlag(o->value(QStringLiteral("data")))) co_return Status::success;
    const QJsonValue message = o->value(QStringLiteral("message"));
    if (message.isUndefined() || message.isNull()) co_return Status::failed;
    if (ApiService::isUnknownRequestPathMessage(message)) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("replaceLocalCurrentPlaylist 设备服务不支持新接口");
        co_return Status::unsupported;
    }
    co_return Status::failed;
}

QCoro::Task<Outcome<>> QueueApi::addLocalTrackToQueue(QString requestId, QString songName, QString songPath,
                                                     int trackId) {
    ApiRequest request;
    request.path = QStringLiteral("/music/list/add/local");
    request.query.set(QStringLiteral("song_add"), QStringLiteral("1"));
    request.query.set(QStringLiteral("song_name"), songName);
    request.query.set(QStringLiteral("song_path"), LocalTrackPathUtils::stripTrackSuffix(songPath));
    request.query.set(QStringLiteral("requestId"), requestId);
    request.query.set(QStringLiteral("clientCommandId"), requestId);
    if (trackId >= 1) request.query.set(QStringLiteral("trackId"), QString::number(trackId));
    request.overallTimeoutMs = 17'000;
    const ApiReply reply = co_await m_api.send(request);
    if (!reply.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("添加到播放列表请求异常: ") + reply.error.toString();
        co_return Outcome<>(ApiOutcome::failureOf(reply.error));
    }
    const QJsonValue raw = reply.json();
    const QJsonValue body = localAddDocument(raw);
    if (isLocalAddDocumentAccepted(body)) co_return Outcome<>();
    qCDebug(lcDeviceApi).noquote() << kApiServiceQueueTag + QStringLiteral("添加到播放列表被拒绝: ") + raw.toVariant().toString();
    co_return Outcome<>(ApiOutcome::failureOf(PlaybackApi::musicCommandRejection(body.toObject())));
}

bool QueueApi::isLocalAddAccepted(const QJsonValue& body) {
    return isLocalAddDocumentAccepted(localAddDocument(body));
}
