#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_queue_player.h"

class AppleMusicDeviceControlService;

// An entry of the player's Apple Music queue: a jump within that queue.
class APP_EXPORT AppleMusicQueuePlayer final : public StreamingQueuePlayer {
public:
    static inline const QString kFailed = QStringLiteral("Apple Music 播放失败");
    explicit AppleMusicQueuePlayer(AppleMusicDeviceControlService& control) : m_control(control) {}

    QCoro::Task<Outcome<>> play(CurrentPlaylistItem entry, QString songId, QList<CurrentPlaylistItem> window,
                                int position) override;

    // Its place in the player's queue: the play order less one, else its place in the list.
    static int queueIndexOf(const CurrentPlaylistItem& entry, int position);

private:
    AppleMusicDeviceControlService& m_control;
};
