#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "features/apple_music/data/apple_music_records.h"

class AppleMusicDeviceControlService;
class StreamingPlaybackStaging;
class StreamingSongActions;

// The hub's Apple Music songs play singly on the player, as "收藏".
class APP_EXPORT AppleMusicHub final : public StreamingHub {
public:
    static inline const QString kSource = QStringLiteral("收藏");
    static inline const QString kFailed = QStringLiteral("Apple Music 播放失败");
    static inline const QString kNotPlayable = QStringLiteral("无法播放：缺少 Apple Music 歌曲ID");

    AppleMusicHub(AppleMusicDeviceControlService& control, StreamingPlaybackStaging& marks)
        : m_control(control), m_marks(marks) {}

    // A song's more button opens the service's song sheet.
    void useSongActions(StreamingSongActions* actions) { m_actions = actions; }

    QCoro::Task<Outcome<>> play(FavoriteItem item, QList<FavoriteItem> queue) override;
    QCoro::Task<Outcome<StreamingHubSongActionsEnd>> openSongActions(FavoriteItem item) override;
    // An album, playlist or artist card opens the service's page of its record.
    std::optional<StreamingPageRequest> collectionPage(const FavoriteItem& item) const override;
    // The login lives on the player: the section's page tells the user where to grant it.
    QString signInPage() const override { return QStringLiteral("AppleMusicPage"); }

    // The track a library entry of the hub was read from.
    static AppleMusicTrackItem trackOf(const FavoriteItem& item);

private:
    AppleMusicDeviceControlService& m_control;
    StreamingPlaybackStaging& m_marks;
    StreamingSongActions* m_actions = nullptr;
};
