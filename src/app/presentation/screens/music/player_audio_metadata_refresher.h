#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "providers/music_provider.h"
#include "presentation/screens/music/player_song_actions.h"
#include "presentation/widgets/current_player_link.h"
#include "presentation/widgets/app_clock.h"
#include <QObject>
#include <QPointer>
#include <QCoroTask>
#include <optional>
#include <qqmlregistration.h>

class MusicScreenController;

// Two background reads of the now-playing page: the audio parameters of a
// library track that lacks them (asked once per track) and the QQ Music
// app's playback quality of the current QQ Music song. Late answers of an
// older track or request are dropped.
class APP_EXPORT PlayerAudioMetadataRefresher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(PlayerSongActions* actions READ actions WRITE setActions NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(CurrentPlayerLink* link READ link WRITE setLink NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(AppClock* clock READ clock WRITE setClock NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(MusicScreenController* screen READ screen WRITE setScreen NOTIFY screenChanged)

public:
    static constexpr qint64 kMetadataDelayMs = 300;
    static constexpr qint64 kQqQualityDelayMs = 200;

    explicit PlayerAudioMetadataRefresher(QObject* parent = nullptr);
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    PlayerSongActions* actions() const { return m_actions; }
    void setActions(PlayerSongActions* actions);
    CurrentPlayerLink* link() const { return m_link; }
    void setLink(CurrentPlayerLink* link);
    AppClock* clock() const { return m_clock; }
    void setClock(AppClock* clock);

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
    void collaboratorsChanged();
    void screenChanged();
    // The stored QQ Music quality changed (the badge rebuilds).
    void qqMusicPlaybackQualityChanged();

private:
    void onPlaybackChanged();
    QCoro::Task<> refreshCurrentPlayingAudioMetadata(QString identity);
    QCoro::Task<> loadQqMusicPlaybackQuality(QString identity, quint64 generation, ThirdPartyMusicInfo track);
    std::optional<ThirdPartyMusicInfo> appTrack() const;

    QPointer<MusicProvider> m_music;
    QPointer<MusicScreenController> m_screen;
    QPointer<PlayerSongActions> m_actions;
    QPointer<CurrentPlayerLink> m_link;
    QPointer<AppClock> m_clock;

    bool m_refreshingMetadata = false;
    std::optional<QString> m_lastMetadataIdentity;
    QString m_qqTrackIdentity;
    QString m_qqRequestedIdentity;
    std::optional<QString> m_qqQuality;
    quint64 m_qqGeneration = 0;
};
