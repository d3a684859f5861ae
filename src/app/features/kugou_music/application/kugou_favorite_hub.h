#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "features/kugou_music/data/kugou_device_records.h"

class KugouMusicDeviceControlService;

// The hub's Kugou entries played on the player: a liked song within its
// section, a playlist, album or singer whole.
class APP_EXPORT KugouFavoriteHub final : public StreamingHub {
public:
    static inline const QString kPlayFailed = QStringLiteral("播放失败，请检查设备连接");
    explicit KugouFavoriteHub(KugouMusicDeviceControlService& device) : m_device(device) {}
    QCoro::Task<Outcome<>> play(FavoriteItem item, QList<FavoriteItem> queue) override;

    static KugouDeviceTrack trackOf(const FavoriteItem& song);
    static KugouDeviceCard cardOf(const FavoriteItem& collection);

private:
    KugouMusicDeviceControlService& m_device;
};
