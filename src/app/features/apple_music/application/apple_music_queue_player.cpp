/*
 * Turns a chosen queue entry into one selection request to the player, sent by song id plus an
 * index when one is known, and maps the reply to an Outcome.
 */
#include "features/apple_music/application/apple_music_queue_player.h"
#include "core/log/log_categories.h"
#include "features/apple_music/data/apple_music_device_control.h"

// Play order counts from 1 and the index from 0, so playOrder 3 gives 2. A playOrder of 0 falls
// back to the position: position 4 gives 4.
int AppleMusicQueuePlayer::queueIndexOf(const CurrentPlaylistItem& entry, int position) {
    return entry.playOrder > 0 ? int(entry.playOrder - 1) : position;
}

QCoro::Task<Outcome<>> AppleMusicQueuePlayer::play(CurrentPlaylistItem entry, QString songId,
                                                   QList<CurrentPlaylistItem> window, int position) {
    Q_UNUSED(window);
    songId = songId.trimmed();
    if (songId.isEmpty()) {
        qCInfo(lcApp).noquote() << QStringLiteral("[AppleMusicQueuePlayer] Apple Music 队列点歌缺少 songId");
        co_return Outcome<>::failure(OutcomeKind::Refused, kFailed);
    }
    const int index = queueIndexOf(entry, position);
    // A negative index is sent as no index, which leaves the song id alone to name the entry.
    const auto reply = co_await m_control.selectQueueSong(index >= 0 ? std::optional(index) : std::nullopt, songId);
    const bool ok = AppleMusicDeviceControlService::isSuccess(reply);
    qCInfo(lcApp).noquote() << QStringLiteral("[AppleMusicQueuePlayer] Apple Music 队列点歌确认结果=%1, songId=%2, queueIndex=%3")
                                   .arg(ok ? u"true" : u"false", songId)
                                   .arg(index);
    if (ok) co_return Outcome<>();
    co_return Outcome<>::failure(OutcomeKind::Failed, AppleMusicDeviceControlService::messageOf(reply, kFailed));
}
