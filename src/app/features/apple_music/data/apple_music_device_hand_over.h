#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include "features/apple_music/data/apple_music_records.h"

class AppleMusicDeviceControlService;

// The search hits' hand-over over the player's Apple Music routes.
class APP_EXPORT AppleMusicDeviceHandOver final : public AppleMusicQueueHandOver {
public:
    static constexpr qint64 kLoginCheckMs = 10'000;
    explicit AppleMusicDeviceHandOver(AppleMusicDeviceControlService& control) : m_control(control) {}

    QCoro::Task<Outcome<AppleMusicLoginStatus>> checkLogin() override;
    QString nextRequestId() override;
    QCoro::Task<Outcome<QJsonObject>> playPlaylistFromTracks(QList<AppleMusicQueueTrack> tracks, QString source,
                                                             int startIndex, QString requestId) override;

    static AppleMusicTrackItem trackOf(const AppleMusicQueueTrack& track);
    // The song a sheet shows: the artist falls back to the subtitle.
    static AppleMusicQueueTrack queueTrackOf(const AppleMusicTrackItem& track);
    // A song item with the artist text its list names; the title stands in for the album's name.
    static AppleMusicQueueTrack queueTrackOf(const AppleMusicItem& song, const QString& artist);

private:
    AppleMusicDeviceControlService& m_control;
};
