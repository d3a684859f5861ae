#include "features/apple_music/application/apple_music_queue_player.h"
#include "features/apple_music/data/apple_music_device_control.h"

QString AppleMusicQueuePlayer::songIdOf(const CurrentPlaylistItem& entry) {
    if (!entry.sourceId.trimmed().isEmpty()) return entry.sourceId.trimmed();
    QString path = entry.musicPath.trimmed();
    for (const QString& prefix : {QStringLiteral("applemusic:song:"), QStringLiteral("external_com.vessany.vsnapplemusic:")})
        if (path.startsWith(prefix)) return path.mid(prefix.size()).trimmed();
    return path;
}

int AppleMusicQueuePlayer::queueIndexOf(const CurrentPlaylistItem& entry, int position) {
    return entry.playOrder > 0 ? int(entry.playOrder - 1) : position;
}

QCoro::Task<Outcome<>> AppleMusicQueuePlayer::play(CurrentPlaylistItem entry, QList<CurrentPlaylistItem> window,
                                                   int position) {
    Q_UNUSED(window);
    const QString songId = songIdOf(entry);
    if (songId.isEmpty()) co_return Outcome<>::failure(OutcomeKind::Refused, kFailed);
    const auto reply = co_await m_control.selectQueueSong(queueIndexOf(entry, position), songId);
    if (AppleMusicDeviceControlService::isSuccess(reply)) co_return Outcome<>();
    co_return Outcome<>::failure(OutcomeKind::Failed, AppleMusicDeviceControlService::messageOf(reply, kFailed));
}
