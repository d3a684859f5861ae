#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "providers/music_provider.h"
#include "presentation/screens/music/player_song_actions.h"
#include "presentation/widgets/current_player_link.h"
#include <QObject>
#include <QPointer>
#include <QCoroTask>
#include <optional>
#include <qqmlregistration.h>

class Clock;

class MusicScreenController;

// Two background reads of the now-playing page: the audio parameters of a
// library track that lacks them (asked once per track) and the current
// song's quality, asked of the streaming service that owns the track when its
// own words do not say it. Late answers of an older track or request are dropped.
class APP_EXPORT PlayerAudioMetadataRefresher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(PlayerSongActions* actions READ actions WRITE setActions NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(CurrentPlayerLink* link READ link WRITE setLink NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(MusicScreenController* screen READ screen WRITE setScreen NOTIFY screenChanged)

public:
    static constexpr qint64 kMetadataDelayMs = 300;
    static constexpr qint64 kQualityDelayMs = 200;

    explicit PlayerAudioMetadataRefresher(QObject* parent = nullptr);
    explicit PlayerAudioMetadataRefresher(Clock& clock, QObject* parent = nullptr);
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    PlayerSongActions* actions() const { return m_actions; }
    void setActions(PlayerSongActions* actions);
    CurrentPlayerLink* link() const { return m_link; }
    void setLink(CurrentPlayerLink* link);

    MusicScreenController* screen() const { return m_screen; }
    void setScreen(MusicScreenController* screen);

    static bool needsAudioMetadataRefresh(const MusicModel& track);
    static bool hasAnyAudioMetadata(const MusicModel& track);
    static bool isSameAudioMetadataSong(const MusicModel& current, const MusicModel& fetched);

    // Both run whenever the playback state changes.
    void scheduleCurrentPlayingAudioMetadataRefresh();
    void scheduleCurrentSongQualityRefresh(const std::optional<ThirdPartyMusicInfo>& info, bool force = false);
    // After the service's quality sheet closed: ask again for the current song.
    Q_INVOKABLE void forceCurrentSongQualityRefresh();

    // The identity (the service's key) of the song the asked quality is for.
    QString askedQualityIdentity() const { return m_qualityIdentity; }
    std::optional<QString> askedQuality() const { return m_quality; }
    bool isRefreshingAudioMetadata() const { return m_refreshingMetadata; }

signals:
    void collaboratorsChanged();
    void screenChanged();
    // The stored asked quality changed (the badge rebuilds).
    void askedQualityChanged();

private:
    void onPlaybackChanged();
    QCoro::Task<> refreshCurrentPlayingAudioMetadata(QString identity);
    QCoro::Task<> loadCurrentSongQuality(QString identity, quint64 generation, ThirdPartyMusicInfo track);
    std::optional<ThirdPartyMusicInfo> appTrack() const;

    QPointer<MusicProvider> m_music;
    QPointer<MusicScreenController> m_screen;
    QPointer<PlayerSongActions> m_actions;
    QPointer<CurrentPlayerLink> m_link;
    Clock& m_clock;

    bool m_refreshingMetadata = false;
    std::optional<QString> m_lastMetadataIdentity;
    QString m_qualityIdentity;
    QString m_qualityRequestedIdentity;
    std::optional<QString> m_quality;
    quint64 m_qualityGeneration = 0;
};
