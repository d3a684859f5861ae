#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "presentation/screens/music/player_song_gateway.h"
#include <QObject>
#include <QPointer>
#include <QCoroTask>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class MusicProvider;
class MusicScreenController;

// Two background reads of the now-playing page: the audio parameters of a
// library track that lacks them (asked once per track) and the QQ Music
// app's playback quality of the current QQ Music song. Late answers of an
// older track or request are dropped.
class APP_EXPORT PlayerAudioMetadataRefresher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MusicScreenController* screen READ screen WRITE setScreen NOTIFY screenChanged)

public:
    static constexpr qint64 kMetadataDelayMs = 300;
    static constexpr qint64 kQqQualityDelayMs = 200;

    explicit PlayerAudioMetadataRefresher(QObject* parent = nullptr);
    void setCollaborators(MusicProvider* music, PlayerSongGateway gateway, Clock* clock);

    MusicScreenController* screen() const { return m_screen; }
    void setScreen(MusicScreenController* screen);

    static bool needsAudioMetadataRefresh(const MusicModel& track);
    static bool hasAnyAudioMetadata(const MusicModel& track);
    static bool isSameAudioMetadataSong(const MusicModel& current, const MusicModel& fetched);
    static QString qqMusicTrackIdentity(const ThirdPartyMusicInfo& info);

    // Both run whenever the playback state changes.
    void scheduleCurrentPlayingAudioMetadataRefresh();
    void scheduleQqMusicPlaybackQualityRefresh(const std::optional<ThirdPartyMusicInfo>& info, bool force = false);
    // After the QQ Music quality sheet closed: ask again for the current song.
    Q_INVOKABLE void forceQqMusicQualityRefresh();

    QString qqMusicQualityTrackIdentity() const { return m_qqTrackIdentity; }
    std::optional<QString> qqMusicPlaybackQuality() const { return m_qqQuality; }
    bool isRefreshingAudioMetadata() const { return m_refreshingMetadata; }

signals:
    void screenChanged();
    // The stored QQ Music quality changed (the badge rebuilds).
    void qqMusicPlaybackQualityChanged();

private:
    void onPlaybackChanged();
    QCoro::Task<> refreshCurrentPlayingAudioMetadata(QString identity);
    QCoro::Task<> loadQqMusicPlaybackQuality(QString identity, quint64 generation);
    std::optional<ThirdPartyMusicInfo> appTrack() const;

    QPointer<MusicProvider> m_music;
    QPointer<MusicScreenController> m_screen;
    PlayerSongGateway m_gateway;
    Clock* m_clock = nullptr;

    bool m_refreshingMetadata = false;
    std::optional<QString> m_lastMetadataIdentity;
    QString m_qqTrackIdentity;
    QString m_qqRequestedIdentity;
    std::optional<QString> m_qqQuality;
    quint64 m_qqGeneration = 0;
};
