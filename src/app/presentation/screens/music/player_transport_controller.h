/*
 * Carries presses on the transport buttons to the player and publishes to QML how those buttons
 * should look. The page must set the provider, the commands and the link, all REQUIRED properties,
 * and ready() reports whether the three still exist. Apart from the icon, the button properties
 * are read straight from one PlayerControlButtonState, with stateChanged as their common signal.
 * The void invokables are the entry points for QML, while the members that return tasks can be
 * awaited from C++.
 */
#pragma once
#include "app_export.h"
#include "domain/playback/play_pause_presses.h"
#include "domain/playback/track_skip_tap_guard.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "presentation/screens/music/player_control_button_state.h"
#include "presentation/widgets/current_player_link.h"
#include "presentation/widgets/player_transport_commands.h"
#include "providers/music_provider.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>

class Clock;

// The transport row of the now-playing page: play/pause, previous, next and
// the play mode. Each press becomes one command; the playback state is
// written only after the device accepted it. Its page hands it the playback
// state, the commands, the link to the player and the clock.
class APP_EXPORT PlayerTransportController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(PlayerTransportCommands* commands READ commands WRITE setCommands NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(CurrentPlayerLink* link READ link WRITE setLink NOTIFY collaboratorsChanged REQUIRED)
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
    enum class Feedback { errorSnackBar, infoSnackBar, toast };
    Q_ENUM(Feedback)

    static constexpr qint64 kSkipWaitMs = 1500;
    static constexpr qint64 kSkipConfirmWindowMs = 4000;
    static constexpr qint64 kSkipPollMs = 250;

    explicit PlayerTransportController(QObject* parent = nullptr);
    explicit PlayerTransportController(Clock& clock, QObject* parent = nullptr);
    ~PlayerTransportController() override;

    // m_music is a QPointer, so this returns null again once the provider is destroyed, even after
    // a successful setMusic(); commands() and link() behave the same way.
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    PlayerTransportCommands* commands() const { return m_commands; }
    void setCommands(PlayerTransportCommands* commands);
    CurrentPlayerLink* link() const { return m_link; }
    void setLink(CurrentPlayerLink* link);

    bool isPlaying() const { return m_state.isPlaying; }
    bool playPauseEnabled() const { return m_state.playPauseEnabled(); }
    // The argument is the direction: false asks about the previous track, true about the next, the
    // same sense as the parameter of handleSkipPress().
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
    void collaboratorsChanged();
    // One emission makes the QML bindings re-read the whole row, play mode icon included, so a
    // change of several fields needs to be announced once, after the last one was written.
    void stateChanged();
    // A catalogue message (key, arguments) to show as `kind`.
    void feedback(PlayerTransportController::Feedback kind, const QString& key, const QVariantList& arguments);

private:
    void rebuildState();
    // The snapshot comes by value because a coroutine may outlive its caller's locals: a reference
    // could dangle after the first suspension.
    QCoro::Task<> waitForTrackSkipTransition(std::optional<NowPlayingSnapshot> before);
    void show(Feedback kind, const QString& key, const QVariantList& arguments = {});
    void showFailure(Feedback kind, const QString& key, const Outcome<>& outcome);

    // Can turn false after having been true, since each QPointer clears itself when its object
    // dies; code that resumes after a co_await can't rely on an earlier answer.
    bool ready() const { return m_music && m_commands && m_link; }
    Clock& time() const { return m_clock; }

    QPointer<MusicProvider> m_music;
    QPointer<PlayerTransportCommands> m_commands;
    QPointer<CurrentPlayerLink> m_link;
    // Held by reference and not owned: the clock has to outlive the controller.
    Clock& m_clock;
    PlayerControlButtonState m_state;
    TrackSkipTapGuard m_skipGuard;
    PlayPausePresses m_presses;
    bool m_isRefreshingPlayMode = false;
    bool m_playModeSynced = false;
    int m_shownPlayMode = -1;
};
