#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_queue_player.h"
#include "features/kugou_music/data/kugou_device_records.h"

class KugouMusicDeviceControlService;

// A Kugou entry of the player's queue, played again through the service's own
// hand-over with the loaded stretch of the queue as its tracks.
class APP_EXPORT KugouQueuePlayer final : public StreamingQueuePlayer {
public:
    static inline const QString kPlayFailed = QStringLiteral("播放失败，请检查设备连接");
    explicit KugouQueuePlayer(KugouMusicDeviceControlService& device) : m_device(device) {}
    QCoro::Task<Outcome<>> play(CurrentPlaylistItem entry, QString songId, QList<CurrentPlaylistItem> window,
                                int position) override;

    // The entry's Kugou song id; empty when it names none.
    static QString songIdOf(const CurrentPlaylistItem& entry);
    static KugouDeviceTrack trackOf(const CurrentPlaylistItem& entry, const QString& songId);
    static QString sourceCategoryOf(const CurrentPlaylistItem& entry);

private:
    KugouMusicDeviceControlService& m_device;
};
