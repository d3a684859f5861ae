#pragma once
#include "app_export.h"
#include "domain/playback/track_skip_tap_guard.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "presentation/screens/music/player_control_button_state.h"
#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <functional>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class MusicProvider;

// The transport row of the now-playing page: play/pause, previous, next and
// the play mode. Each press becomes one command; the playback state is
// written only after the device accepted it.
class APP_EXPORT PlayerTransportController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY stateChanged)
    Q_PROPERTY(bool playPauseEnabled READ playPauseEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool previousEnabled READ previousEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool playModeEnabled READ playModeEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool queueEnabled READ queueEnabled NOTIFY stateChanged)
    Q_PROPERTY(double trackOpacity READ trackOpacity NOTIFY stateChanged)
    Q_PROPERTY(double controlOpacity READ controlOpacity NOTIFY stateChanged)
    Q_PROPERTY(QString playModeIcon READ playModeIcon NOTIFY stateChanged)

public:
    struct Actions {
        std::function<bool()> isDeviceConnected;
        std::function<bool()> isMixedSkipQueue;
        std::function<QCoro::Task<bool>(QString package, QString songName, QString songPath)> pause;
        std::function<QCoro::Task<bool>(QString songName, QString songPath, int trackId, QString package,
                                        bool kugouResume, bool forceDirectPlay)>
            play;
        std::function<QCoro::Task<bool>(bool next, QString package, QString inactiveLocalSongPath)> skip;
        std::function<QCoro::Task<bool>(int mode, QString package)> setPlayMode;
        std::function<QCoro::Task<std::optional<int>>()> getPlayMode;
        // The device's latest now-playing snapshot and, with v2, a fresh read.
        std::function<std::optional<NowPlayingSnapshot>()> latestSnapshot;
        std::function<bool()> supportsNowPlayingV2;
        std::function<QCoro::Task<std::optional<NowPlayingSnapshot>>(qint64 timeoutMs)> readSnapshot;
    };
    enum class Feedback { errorSnackBar, infoSnackBar, toast };
    Q_ENUM(Feedback)

    static constexpr qint64 kSkipWaitMs = 1500;
    static constexpr qint64 kSkipConfirmWindowMs = 4000;
    static constexpr qint64 kSkipPollMs = 250;

    PlayerTransportController(MusicProvider& music, Clock& clock, Actions actions, QObject* parent = nullptr);
    // For QML: the root's playback state and command API.
    explicit PlayerTransportController(QObject* parent = nullptr);
    ~PlayerTransportController() override;

    bool isPlaying() const { return m_state.isPlaying; }
    bool playPauseEnabled() const { return m_state.playPauseEnabled(); }
    bool previousEnabled() const { return m_state.skipEnabled(false); }
    bool nextEnabled() const { return m_state.skipEnabled(true); }
    bool playModeEnabled() const { return m_state.playModeEnabled(); }
    bool queueEnabled() const { return m_state.queueEnabled(); }
    double trackOpacity() const { return m_state.trackOpacity(); }
    double controlOpacity() const { return m_state.controlOpacity(); }
    QString playModeIcon() const;
    const PlayerControlButtonState& buttonState() const { return m_state; }

    Q_INVOKABLE void playPause();
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void togglePlayMode();
    Q_INVOKABLE void refreshPlayModeFromDevice();

    QCoro::Task<> handlePlayPausePress();
    QCoro::Task<> handleSkipPress(bool next);
    QCoro::Task<> handleTogglePlayMode();

signals:
    void stateChanged();
    // A catalogue message (key, arguments) to show as `kind`.
    void feedback(PlayerTransportController::Feedback kind, const QString& key, const QVariantList& arguments);

private:
    void rebuildState();
    QCoro::Task<> waitForTrackSkipTransition(std::optional<NowPlayingSnapshot> before);
    void show(Feedback kind, const QString& key, const QVariantList& arguments = {});

    MusicProvider* m_music = nullptr;
    Clock* m_clock = nullptr;
    Actions m_actions;
    PlayerControlButtonState m_state;
    TrackSkipTapGuard m_skipGuard;
    quint64 m_playPauseGeneration = 0;
    bool m_isRefreshingPlayMode = false;
    bool m_playModeSynced = false;
    int m_shownPlayMode = -1;
};
