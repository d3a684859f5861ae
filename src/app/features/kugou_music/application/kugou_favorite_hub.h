#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "features/kugou_music/data/kugou_device_records.h"

class KugouAuthService;
class KugouMusicDeviceControlService;
class KugouSongActions;

// The hub's Kugou entries played on the player: a liked song within its
// section, a playlist, album or singer whole. Signing in takes the player's
// login over, asked afresh.
class APP_EXPORT KugouFavoriteHub final : public StreamingHub {
public:
    static inline const QString kPlayFailed = QStringLiteral("播放失败，请检查设备连接");
    static inline const QString kSignInFirst = QStringLiteral("请先登录RODAZ OvAv");
    KugouFavoriteHub(KugouMusicDeviceControlService& device, KugouAuthService& auth) : m_device(device), m_auth(auth) {}
    QCoro::Task<Outcome<>> play(FavoriteItem item, QList<FavoriteItem> queue) override;
    QCoro::Task<Outcome<>> signIn() override;
    // An own or kept playlist, an album or a followed singer opens its page.
    std::optional<StreamingPageRequest> collectionPage(const FavoriteItem& item) const override;
    // A liked song's sheet; its singer and album rows open their pages (found by name).
    QCoro::Task<Outcome<StreamingHubSongActionsEnd>> openSongActions(FavoriteItem item) override;
    void useSongActions(KugouSongActions* actions) { m_actions = actions; }

    static KugouDeviceTrack trackOf(const FavoriteItem& song);
    static KugouDeviceCard cardOf(const FavoriteItem& collection);

private:
    KugouMusicDeviceControlService& m_device;
    KugouAuthService& m_auth;
    KugouSongActions* m_actions = nullptr;
};
