// Now-playing reads and the coordination between current-playing reads and library page loads.
#include "data/services/device_api/api_request_run.h"
#include "data/services/device_api/now_playing_api.h"
#include "data/services/device_api/api_service.h"
#include "data/models/playback/current_playlist_response.h"
#include "core/async/clock.h"
#include <QCoroSignal>
#include <QJsonDocument>
#include "core/log/log_categories.h"

namespace {
constexpr auto kApiServiceNowPlayingTag = "[ApiService] ";
constexpr qint64 kCurrentPlayingBudgetMs = 15'000;

}  // namespace

NowPlayingApi::NowPlayingApi(ApiService& api) : m_api(api) {}



QCoro::Task<std::optional<CurrentPlaylistItem>> NowPlayingApi::getCurrentPlayingMusic(QString deviceIp) {
    if (m_api.activeMusicListRequestCount() >= 1) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("单曲列表正在加载，跳过当前播放歌曲请求");
        co_return std::nullopt;
    }
    if (m_api.isCurrentPlayingRequestRunning()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("当前播放歌曲请求已在进行，跳过重复请求");
        co_return std::nullopt;
    }
    // Claimed before the first suspension, so two calls in one turn cannot both send.
    m_api.beginCurrentPlayingRequest();
    QPointer<ApiService> self(&m_api);

    ApiRequest request;
    request.path = QStringLiteral("/music/current_playlist/current_playing");
    if (!deviceIp.isEmpty()) request.query.set(QStringLiteral("ip"), deviceIp);
    request.receiveTimeoutMs = 12'000;
    request.sendTimeoutMs = 10'000;
    request.overallTimeoutMs = kCurrentPlayingBudgetMs;
    request.overallTimeoutMessage = QStringLiteral("获取当前播放歌曲超时(15s)");
    request.overallTimeoutCancelReason = QStringLiteral("current playing request timeout");
    const QString url = ApiService::urlForLog(m_api.resolveRequestUrl(request.path, request.query));
    const qint64 started = m_api.clock().nowMs();
    qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("当前播放歌曲请求 -> uri: ") + url;
    const ApiReply reply = co_await m_api.send(request);
    if (!self) co_return std::nullopt;
    m_api.endCurrentPlayingRequest();

    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok() || !body->isObject()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("获取当前播放歌曲失败: ") +
                                  (body.ok() ? QStringLiteral("响应不是JSON对象") : body.error.toString());
        co_return std::nullopt;
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("当前播放歌曲请求完成 -> elapsedMs: %1, uri: ").arg(m_api.clock().nowMs() - started) + url;
    const CurrentPlaylistResponse queue = CurrentPlaylistResponse::fromJson(body->toObject());
    std::optional<CurrentPlaylistItem> entry = queue.currentItem;
    if (!entry && !queue.data.isEmpty()) entry = queue.data.first();
    if (!entry) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("获取当前播放歌曲成功，但设备未返回当前歌曲");
        co_return std::nullopt;
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("获取当前播放歌曲成功 -> title: ") + entry->displayTitle() +
                              QStringLiteral(", artist: ") + entry->displayArtist() + QStringLiteral(", coverArt: ") +
                              (entry->coverArt.isEmpty() ? QStringLiteral("no") : QStringLiteral("yes")) +
                              QStringLiteral(", format: %1, sampleRate: %2, channels: %3, bitDepth: %4, duration: %5, playPosition: %6, isCurrentPlaying: %7")
                                  .arg(entry->format)
                                  .arg(entry->sampleRate)
                                  .arg(entry->channels)
                                  .arg(entry->bitDepth)
                                  .arg(entry->duration)
                                  .arg(entry->playPosition)
                                  .arg(entry->isCurrentPlaying);
    co_return entry;
}

QCoro::Task<std::optional<NowPlayingSnapshot>> NowPlayingApi::getNowPlayingV2(QString deviceIp) {
    const qint64 requestStartedAt = m_api.clock().nowMs();
    const QString ip = deviceIp.trimmed();
    if (ip.isEmpty()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("获取now-playing v2失败: 缺少设备IP");
        co_return std::nullopt;
    }
    ApiRequest request;
    request.path = QStringLiteral("http://") + ip + QStringLiteral(":5000/music/now_playing/v2");
    const ApiReply reply = co_await m_api.send(request);
    const qint64 responseAt = m_api.clock().nowMs();
    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("获取now-playing v2失败: ") + body.error.toString();
        co_return std::nullopt;
    }
    if (!body->isObject()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("now-playing v2响应格式异常: ") + ApiService::compactPreview(QString::fromUtf8(reply.body));
        co_return std::nullopt;
    }
    const QJsonObject o = body->toObject();
    if (!ApiService::isSuccessfulCommandResponse(o)) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("now-playing v2返回失败: code=") + ApiService::jsonText(o.value(QStringLiteral("code")));
        co_return std::nullopt;
    }
    co_return NowPlayingSnapshot::fromJson(o, requestStartedAt, responseAt, ip, ApiService::kDefaultDevicePort);
}

QCoro::Task<std::optional<QJsonObject>> NowPlayingApi::getMusicProgress(QString deviceIp) {
    ApiRequest request;
    request.path = QStringLiteral("http://") + deviceIp + QStringLiteral(":5000/music/progress");
    qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("播放进度请求 -> uri: ") + request.path;
    const ApiReply reply = co_await m_api.send(request);
    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("获取播放进度失败: ") + body.error.toString();
        co_return std::nullopt;
    }
    if (!body->isObject()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("播放进度响应格式异常: ") + ApiService::compactPreview(QString::fromUtf8(reply.body));
        co_return std::nullopt;
    }
    const QJsonObject o = body->toObject();
    qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("播放进度请求成功 -> hasActivePlayback=") + ApiService::jsonText(o.value("hasActivePlayback")) +
                              QStringLiteral(", current=") + ApiService::jsonText(o.value("current")) + QStringLiteral(", duration=") +
                              ApiService::jsonText(o.value("duration")) + QStringLiteral(", isPlaying=") + ApiService::jsonText(o.value("isPlaying")) +
                              QStringLiteral(", packageName=") + ApiService::jsonText(o.value("packageName"));
    co_return o;
}
