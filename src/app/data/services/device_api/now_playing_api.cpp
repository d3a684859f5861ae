// Now-playing reads and the coordination between current-playing reads and library page loads.
#include "data/services/device_api/now_playing_api.h"
#include "core/async/off_thread.h"
#include "data/services/device_api/api_request_run.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/api_call_helpers.h"
#include "data/models/playback/current_playlist_response.h"
#include "core/async/clock.h"
#include <QCoroSignal>
#include <QJsonDocument>
#include "core/log/log_categories.h"

namespace {
// Sends three kinds of read to a playback device and turns the replies into typed results, as
// coroutines that suspend while the request is out. A request goes through ApiService::send, its
// reply through handleResponse, and the resulting JSON object into a model's fromJson. Skips,
// transport errors and malformed replies come back as failed ApiResults. The first read keeps its
// busy mark in ApiService, where the count of running list loads also lives, while the v2 read
// keeps a shared flag of its own. Both marks are taken before the send and dropped once it
// returns.
constexpr auto kApiServiceNowPlayingTag = "[ApiService] ";
// Caps a whole read, because the separate limits of 10 s for sending and 12 s for receiving could
// otherwise add up to 22 s. The timeout messages below spell out "15s" as text, so they have to
// change together with this number.
constexpr qint64 kCurrentPlayingBudgetMs = 15'000;

// Logs `line` under the family's tag and gives it as a failure of `kind`.
ApiError nowPlayingFailure(ApiError::Kind kind, const QString& line) {
    qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + line;
    return ApiError::make(kind, line);
}

}  // namespace

NowPlayingApi::NowPlayingApi(ApiService& api) : m_api(api) {}



QCoro::Task<ApiResult<CurrentPlaylistItem>> NowPlayingApi::getCurrentPlayingMusic(QString deviceIp) {
    using Result = ApiResult<CurrentPlaylistItem>;
    // A running list load wins over this read: with a count of 1 or more nothing is sent and the
    // caller gets a failure at once instead of waiting.
    if (m_api.activeMusicListRequestCount() >= 1) {
        co_return Result::failure(
            nowPlayingFailure(ApiError::Kind::Other, QStringLiteral("单曲列表正在加载，跳过当前播放歌曲请求")));
    }
    if (m_api.isCurrentPlayingRequestRunning()) {
        co_return Result::failure(
            nowPlayingFailure(ApiError::Kind::Other, QStringLiteral("当前播放歌曲请求已在进行，跳过重复请求")));
    }
    // Claimed before the first suspension, so two calls in one turn cannot both send.
    m_api.beginCurrentPlayingRequest();
    // The service can be destroyed while the coroutine is suspended. The QPointer then turns null,
    // whereas the m_api reference would dangle, so it is tested before m_api is touched again.
    QPointer<ApiService> self(&m_api);

    ApiRequest request;
    request.path = QStringLiteral("/music/current_playlist/current_playing");
    // An empty address leaves the "ip" key out of the query altogether.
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
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone")));
    // Released before the reply is examined, so the error returns further down cannot leave the
    // mark set and block later reads.
    m_api.endCurrentPlayingRequest();

    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok() || !body->isObject()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("获取当前播放歌曲失败: ") +
                                  (body.ok() ? QStringLiteral("响应不是JSON对象") : body.error.toString());
        // Two cases share this branch: a body that parsed but is an array or scalar becomes a
        // Format error, while a failed body passes on the error handleResponse gave.
        co_return Result::failure(body.ok() ? ApiError::make(ApiError::Kind::Format, QStringLiteral("响应不是JSON对象"))
                                            : body.error);
    }
    // The address is appended after arg() has run, so percent escapes in it, such as %20, are not
    // taken for placeholders.
    qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("当前播放歌曲请求完成 -> elapsedMs: %1, uri: ").arg(m_api.clock().nowMs() - started) + url;
    // A long queue takes seconds to turn into records: not on the GUI thread.
    CurrentPlaylistResponse queue;
    // The choice goes by the raw byte count of the reply. The lambda holds its own copy of the
    // JSON object, so the worker shares no locals with this coroutine.
    if (reply.body.size() >= ApiRequestRun::kBackgroundDecodeBytes) {
        queue = co_await Async::offThread([object = body->toObject()] { return CurrentPlaylistResponse::fromJson(object); });
        if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone")));
    } else
        queue = CurrentPlaylistResponse::fromJson(body->toObject());
    std::optional<CurrentPlaylistItem> entry = queue.currentItem;
    // When the reply marks no current item, the first queue entry stands in: three entries without
    // a mark give entry one. Only an empty queue without a mark ends in the failure below.
    if (!entry && !queue.data.isEmpty()) entry = queue.data.first();
    if (!entry) {
        co_return Result::failure(
            nowPlayingFailure(ApiError::Kind::Other, QStringLiteral("获取当前播放歌曲成功，但设备未返回当前歌曲")));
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
    co_return Result::success(*entry);
}

QCoro::Task<ApiResult<NowPlayingSnapshot>> NowPlayingApi::getNowPlayingV2(QString deviceIp) {
    using Result = ApiResult<NowPlayingSnapshot>;
    // Read before the checks and the send, and paired with responseAt after it, so the snapshot
    // receives both ends of the round trip, for example 1000 and 1080 for an 80 ms exchange.
    const qint64 requestStartedAt = m_api.clock().nowMs();
    const QString ip = deviceIp.trimmed();
    if (ip.isEmpty()) {
        co_return Result::failure(
            nowPlayingFailure(ApiError::Kind::EndpointUnavailable, QStringLiteral("获取now-playing v2失败: 缺少设备IP")));
    }
    // One flag serves all addresses, so a call for a second device is also skipped while a read of
    // the first is out.
    if (*m_nowPlayingV2InFlight) {
        co_return Result::failure(
            nowPlayingFailure(ApiError::Kind::Other, QStringLiteral("now-playing v2请求已在进行，跳过重复请求")));
    }
    ApiRequest request;
    const int port = m_api.devicePortFor(ip);
    request.path = QStringLiteral("http://%1:%2/music/now_playing/v2").arg(ip).arg(port);
    // The same short budget as the v1 read: an unanswered read must not hold the state for a minute.
    request.receiveTimeoutMs = 12'000;
    request.sendTimeoutMs = 10'000;
    request.overallTimeoutMs = kCurrentPlayingBudgetMs;
    request.overallTimeoutMessage = QStringLiteral("获取now-playing v2超时(15s)");
    request.overallTimeoutCancelReason = QStringLiteral("now-playing v2 request timeout");
    // A local copy of the pointer keeps the flag alive through the suspension. That is why it can
    // be cleared after the await even before the check that the service still exists.
    const std::shared_ptr<bool> inFlight = m_nowPlayingV2InFlight;
    *inFlight = true;  // claimed before the first suspension
    QPointer<ApiService> alive(&m_api);
    const ApiReply reply = co_await m_api.send(request);
    *inFlight = false;
    if (!alive) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone")));
    const qint64 responseAt = m_api.clock().nowMs();
    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("获取now-playing v2失败: ") + body.error.toString();
        co_return Result::failure(body.error);
    }
    if (!body->isObject()) {
        co_return Result::failure(nowPlayingFailure(
            ApiError::Kind::Format, QStringLiteral("now-playing v2响应格式异常: ") + ApiService::compactPreview(QString::fromUtf8(reply.body))));
    }
    const QJsonObject o = body->toObject();
    // A well-formed object can still report a refusal in its own code, so this is checked apart
    // from the transport and format errors above.
    if (!ApiService::isSuccessfulCommandResponse(o)) {
        co_return Result::failure(nowPlayingFailure(
            ApiError::Kind::Other, QStringLiteral("now-playing v2返回失败: code=") + ApiCallHelpers::logText(o.value(QStringLiteral("code")))));
    }
    co_return Result::success(NowPlayingSnapshot::fromJson(o, requestStartedAt, responseAt, ip, port));
}

QCoro::Task<ApiResult<MusicProgress>> NowPlayingApi::getMusicProgress(QString deviceIp) {
    using Result = ApiResult<MusicProgress>;
    ApiRequest request;
    // Uses a full address with fixed port 5000, unlike the v2 read, which asks the service for the
    // port. It sets no time limits of its own and has no in-flight check, so overlapping calls
    // each send a request.
    request.path = QStringLiteral("http://") + deviceIp + QStringLiteral(":5000/music/progress");
    qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("播放进度请求 -> uri: ") + request.path;
    const ApiReply reply = co_await m_api.send(request);
    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("获取播放进度失败: ") + body.error.toString();
        co_return Result::failure(body.error);
    }
    if (!body->isObject()) {
        co_return Result::failure(nowPlayingFailure(
            ApiError::Kind::Format, QStringLiteral("播放进度响应格式异常: ") + ApiService::compactPreview(QString::fromUtf8(reply.body))));
    }
    const QJsonObject o = body->toObject();
    qCDebug(lcDeviceApi).noquote() << kApiServiceNowPlayingTag + QStringLiteral("播放进度请求成功 -> hasActivePlayback=") + ApiCallHelpers::logText(o.value("hasActivePlayback")) +
                              QStringLiteral(", current=") + ApiCallHelpers::logText(o.value("current")) + QStringLiteral(", duration=") +
                              ApiCallHelpers::logText(o.value("duration")) + QStringLiteral(", isPlaying=") + ApiCallHelpers::logText(o.value("isPlaying")) +
                              QStringLiteral(", packageName=") + ApiCallHelpers::logText(o.value("packageName"));
    co_return Result::success(MusicProgress::fromJson(o));
}
