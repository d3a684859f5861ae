#include "features/qq_music/data/qq_music_device_control.h"
#include "core/log/log_categories.h"
#include "features/qq_music/data/qq_music_playback_queue.h"

void QqMusicDeviceControl::settle(const QqMusicApi::Result& reply, std::optional<quint64> token, quint64 counterAtTap) {
    if (QqMusicClient::isSuccess(reply)) return;
    qCWarning(lcDeviceApi).noquote() << QStringLiteral("[QqMusicDeviceControl] play not accepted: ") +
                                            (reply.ok() ? reply->message : reply.error.toString());
    if (token) m_feedback.clear(*token);
    else m_feedback.clearUpTo(counterAtTap);  // a later tap's mark stays
}

QCoro::Task<QqMusicDeviceControl::Reply> QqMusicDeviceControl::playSingle(QqMusicItem item, bool allowIdentityFallback) {
    if (!QqMusicPlaybackQueue::canSubmit(item, allowIdentityFallback)) co_return std::nullopt;
    const quint64 counterAtTap = m_feedback.tokenCounter();
    const std::optional<quint64> token = m_feedback.begin(item, allowIdentityFallback);
    const QqMusicApi::Result reply = co_await m_client.api().qqMusicPlaySingle(
        m_client.createRequestId(u"single"_qs), item.songId, item.songMid, int(item.songType));
    settle(reply, token, counterAtTap);
    co_return reply;
}

QCoro::Task<QqMusicDeviceControl::Reply> QqMusicDeviceControl::playPlaylist(QList<QqMusicItem> items, int currentIndex,
                                                                            bool allowIdentityFallback) {
    const auto queue = QqMusicPlaybackQueue::build(items, allowIdentityFallback, currentIndex);
    if (!queue) co_return std::nullopt;
    const quint64 counterAtTap = m_feedback.tokenCounter();
    const std::optional<quint64> token = m_feedback.begin(queue->items.at(queue->currentIndex), allowIdentityFallback);
    const QqMusicApi::Result reply = co_await m_client.api().qqMusicSubmitPlaylist(
        m_client.createRequestId(u"playlist"_qs), queue->tracks, false, queue->currentIndex);
    settle(reply, token, counterAtTap);
    co_return reply;
}
