/*
 * Turns the play, skip and mode buttons into device commands and keeps the button state in step
 * with the provider. Each button starts a detached coroutine that checks the connection, sends the
 * command and reports a failure through the feedback signal. Changes of the provider or the link
 * lead back to rebuildState, which emits only when something shown has changed. Overlapping play
 * presses are sorted out by m_presses, while skips are kept apart by m_skipGuard. The play mode is
 * also read from the device until one read succeeds.
 */
#include "presentation/screens/music/player_transport_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/timed_task.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/playback/track_skip_transition_policy.h"
#include "providers/outcome_feedback.h"
#include <QPointer>
#include <exception>

PlayerTransportController::PlayerTransportController(QObject* parent) : PlayerTransportController(AppClock::forPages(), parent) {}

PlayerTransportController::PlayerTransportController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

PlayerTransportController::~PlayerTransportController() = default;

void PlayerTransportController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    // Without this, a replaced provider that is still alive would go on triggering rebuilds here.
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music)
        connect(m_music, &MusicProvider::changed, this, [this] {
            // Each provider change also offers another chance to read the play mode, which is how
            // a failed read comes to be repeated.
            rebuildState();
            refreshPlayModeFromDevice();
        });
    emit collaboratorsChanged();
    rebuildState();
}

void PlayerTransportController::setCommands(PlayerTransportCommands* commands) {
    if (m_commands == commands) return;
    m_commands = commands;
    emit collaboratorsChanged();
    // The commands object feeds the state too, through isMixedSkipQueue, so replacing it calls for
    // a rebuild.
    rebuildState();
}

void PlayerTransportController::setLink(CurrentPlayerLink* link) {
    if (m_link == link) return;
    if (m_link) disconnect(m_link, nullptr, this, nullptr);
    m_link = link;
    if (m_link) connect(m_link, &CurrentPlayerLink::changed, this, &PlayerTransportController::rebuildState);
    emit collaboratorsChanged();
    rebuildState();
}

void PlayerTransportController::rebuildState() {
    // Without a provider the last state stays in place and nothing is emitted.
    if (!m_music) return;
    const bool mixed = m_commands && m_commands->isMixedSkipQueue();
    PlayerControlButtonState next = PlayerControlButtonState::from(*m_music, mixed);
    // The mode is compared beside the state, so a change of play mode alone still reaches the
    // icon.
    if (next == m_state && m_shownPlayMode == m_music->playMode()) return;
    m_state = next;
    m_shownPlayMode = m_music->playMode();
    emit stateChanged();
}

// The managed service may show a mode differently from the number stored, so the mode passes
// through shownPlayMode first. Without a provider, mode 0 is used unmapped.
QString PlayerTransportController::playModeIcon() const {
    const int mode = m_music ? m_music->playMode() : 0;
    if (!m_music) return PlayerControlButtonState::playModeIcon(mode);
    const auto& service = m_music->playbackHooks().forValueOrDefault(m_state.managedPackage());
    return PlayerControlButtonState::playModeIcon(service.shownPlayMode(mode));
}

void PlayerTransportController::show(Feedback kind, const QString& key, const QVariantList& arguments) {
    emit feedback(kind, key, arguments);
}

void PlayerTransportController::showFailure(Feedback kind, const QString& key, const Outcome<>& outcome) {
    // The screen's own text; a silent cancellation shows nothing.
    if (!OutcomeFeedback::controlText(outcome, key).isEmpty()) show(kind, key);
}

void PlayerTransportController::playPause() { Async::startDetached(handlePlayPausePress(), "player play/pause"); }
void PlayerTransportController::next() { Async::startDetached(handleSkipPress(true), "player next"); }
void PlayerTransportController::previous() { Async::startDetached(handleSkipPress(false), "player previous"); }
void PlayerTransportController::togglePlayMode() { Async::startDetached(handleTogglePlayMode(), "player play mode"); }

// Sends pause or play depending on the state at the moment of the press, and writes the new state
// only after the answer, as far as m_presses allows it.
QCoro::Task<> PlayerTransportController::handlePlayPausePress() {
    QPointer<PlayerTransportController> self(this);
    // The lines below dereference the link, the provider and the commands, so this test has to
    // come first.
    if (!ready()) co_return;
    if (!m_link->isPrimaryControlAvailable()) {
        show(Feedback::errorSnackBar, QStringLiteral("deviceNotConnectedError"));
        co_return;
    }
    MusicProvider& music = *m_music;
    const QString package = music.reads().controlMetadataKeySource();
    std::optional<QString> songPath = music.reads().controlSongPath();
    std::optional<QString> songName = music.reads().controlSongName();
    const auto& info = music.state().app.thirdPartyMusicInfo;
    // The app's track id is preferred, then the library track's, and 0 stands for none: an app id
    // of 0 with a library id of 7 gives 7.
    int trackId = 0;
    if (info && info->trackId.value_or(0) >= 1) trackId = int(*info->trackId);
    else if (music.state().track.currentMusic && music.state().track.currentMusic->trackId.value_or(0) >= 1) trackId = int(*music.state().track.currentMusic->trackId);
    // Fixed before the wait, because both the new state and the rollback are derived from it while
    // the provider may change meanwhile.
    const bool wasPlaying = music.isPlaying();
    const bool needsTarget = music.reads().requiresConcreteControlSongPath() || music.reads().canRestartInactiveLocalTrack();
    const StreamingPlaybackHookSet& hooks = music.playbackHooks();
    // The service is looked up in two ways, by the track and by the package. Either may be null,
    // and one that can resume without a path is enough for serviceResume.
    const StreamingPlaybackHooks* trackService = info ? hooks.forTrack(*info) : nullptr;
    const StreamingPlaybackHooks* packageService = hooks.forValue(package.trimmed().toLower());
    const bool serviceResume = !wasPlaying && ((trackService && trackService->resumesWithoutSongPath()) ||
                                               (packageService && packageService->resumesWithoutSongPath()));
    // A play command that needs a path but has none is stopped before it is sent. The message
    // comes from the track's service, then from the package's, and last from the general key.
    if (!wasPlaying && music.reads().requiresConcreteControlSongPath() && !songPath) {
        qCWarning(lcUi).noquote() << "[PlayerTransportController] 播放目标缺失，已拦截空播放指令 (metadataKeySource=" + package + ")";
        QString key = trackService ? trackService->missingSongMessageKey() : QString();
        if (key.isEmpty() && packageService) key = packageService->missingSongMessageKey();
        show(Feedback::errorSnackBar, key.isEmpty() ? QStringLiteral("songPathMissing") : key);
        co_return;
    }
    // The provider can hold back a pause during a hand-over. The press is then dropped with a log
    // entry only, and no press number is drawn for it.
    if (wasPlaying && music.shouldBlockHandOverPauseCommand(package)) {
        qCInfo(lcUi).noquote() << "[PlayerTransportController] 首播等待确认中，忽略暂停指令";
        co_return;
    }
    // Presses may overlap: PlayPausePresses decides which answer may write the state.
    const quint64 press = m_presses.begin();
    try {
        Outcome<> outcome;
        if (wasPlaying) {
            outcome = co_await m_commands->pauseMusic(package, songName.value_or(QString()), songPath.value_or(QString()));
        } else {
            // A plain resume names no track: name and path go out empty and the id as 0. A
            // concrete target is kept only when one is needed and the service cannot resume by
            // itself.
            if (serviceResume || !needsTarget) {
                songName.reset();
                songPath.reset();
                trackId = 0;
            }
            PlayMusicOptions options;
            options.metadataKeySource = package;
            options.allowResumeWithoutSongPath = serviceResume;
            options.forceDirectPlay = music.reads().canRestartInactiveLocalTrack();
            options.validateCurrentSession = true;
            outcome = co_await m_commands->playMusic(songName.value_or(QString()), songPath.value_or(QString()), trackId,
                                                     options);
        }
        // The reference music is used again below, so the provider must be known to exist after
        // the wait.
        if (!self || !m_music) co_return;
        switch (m_presses.settle(press, outcome.ok())) {
        case PlayPausePresses::Settle::apply:
            // Preparation is needed only when starting, and comes before the playing state is set.
            if (!wasPlaying) music.prepareForPlaybackCommand();
            music.setPlayingState(!wasPlaying);
            break;
        // Writes back the state seen at the time of this press.
        case PlayPausePresses::Settle::rollBack:
            music.setPlayingState(wasPlaying);
            break;
        case PlayPausePresses::Settle::leave:
            // A newer press now decides the state, so this one leaves it alone. A failure is still
            // reported below.
            if (!outcome.ok()) qCInfo(lcUi).noquote() << "[MusicScreen] 播放/暂停失败，已有更新的操作，不回滚";
            break;
        }
        if (!outcome.ok()) {
            qCInfo(lcUi).noquote() << "[MusicScreen] 播放/暂停失败: " + OutcomeFeedback::reasonForLog(outcome);
            showFailure(Feedback::errorSnackBar, QStringLiteral("playFailed"), outcome);
        }
    } catch (const std::exception& e) {
        if (self) show(Feedback::errorSnackBar, QStringLiteral("webSocketError"), {QString::fromUtf8(e.what())});
    }
}

// Sends one skip and holds the guard until the track change is confirmed or the wait ends, so
// quick presses do not pile up.
QCoro::Task<> PlayerTransportController::handleSkipPress(bool next) {
    QPointer<PlayerTransportController> self(this);
    if (!ready()) co_return;
    if (!m_skipGuard.tryAcquire(time().nowMs())) {
        qCInfo(lcUi).noquote() << "[MusicScreen] 切歌连点已忽略: " + QString(next ? "next" : "previous");
        co_return;
    }
    // This is a branch and not an early return, because the guard taken above must also be
    // released when the device is not connected.
    if (!m_link->isPrimaryControlAvailable()) {
        show(Feedback::toast, QStringLiteral("deviceNotConnectedError"));
    } else {
        const QString package = m_music->reads().controlMetadataKeySource();
        // What played before the command: the polls after it confirm the change against it.
        const std::optional<NowPlayingSnapshot> before = m_link->nowPlayingSnapshot();
        // A path is sent along only when an inactive local track can be restarted; otherwise it is
        // empty.
        const QString inactivePath =
            m_music->reads().canRestartInactiveLocalTrack() ? m_music->reads().controlSongPath().value_or(QString()) : QString();
        try {
            const Outcome<> outcome = co_await m_commands->skipTrack(next, package, inactivePath);
            if (!self) co_return;
            if (outcome.ok()) {
                // Awaited inside the try block, so an exception from the confirmation reads is
                // reported like one from the command.
                co_await waitForTrackSkipTransition(before);
            } else {
                qCInfo(lcUi).noquote() << "[MusicScreen] 切歌失败: " + OutcomeFeedback::reasonForLog(outcome);
                showFailure(Feedback::toast, QStringLiteral("operationFailedRetry"), outcome);
            }
        } catch (const std::exception& e) {
            qCWarning(lcUi).noquote() << "[MusicScreen] 切歌指令失败: " << e.what();
            if (self) show(Feedback::toast, QStringLiteral("operationFailedRetry"));
        }
        if (!self) co_return;
    }
    // The 500 ms gap counts from the end of the whole skip, the wait included.
    m_skipGuard.release(time().nowMs());
}

// Polls until the device shows the new track. It returns nothing, since the caller only needs to
// know when to release the guard.
QCoro::Task<> PlayerTransportController::waitForTrackSkipTransition(std::optional<NowPlayingSnapshot> before) {
    QPointer<PlayerTransportController> self(this);
    // With no earlier snapshot there is nothing to compare against, and without V2 there is
    // nothing to poll, so a fixed wait takes the place of confirmation.
    if (!before || !m_link->supportsNowPlayingV2()) {
        co_await time().sleep(kSkipWaitMs);
        co_return;
    }
    const qint64 start = time().nowMs();
    int confirmations = 0;
    while (self && time().nowMs() - start < kSkipConfirmWindowMs) {
        const qint64 left = kSkipConfirmWindowMs - (time().nowMs() - start);
        // A read that outlasts the window counts as none.
        const auto read = co_await Async::withTimeout(m_link->readNowPlayingV2(), time(), left);
        if (!self) co_return;
        // Two levels of optional are joined here: the outer is empty after a timeout, the inner
        // when the read brought no snapshot.
        const std::optional<NowPlayingSnapshot> latest = read ? *read : std::nullopt;
        // Confirmations must follow one another. Reads of yes, no, yes, yes count 1, 0, 1, 2, and
        // a timeout or an empty read also sets the count back to 0.
        confirmations = latest && TrackSkipTransitionPolicy::isObserved(*latest, *before) ? confirmations + 1 : 0;
        // Two matching reads are not enough on their own: the minimum wait must have passed as
        // well, so a fast device does not free the button early.
        if (confirmations >= 2 && time().nowMs() - start >= kSkipWaitMs) co_return;
        const qint64 remaining = kSkipConfirmWindowMs - (time().nowMs() - start);
        if (remaining <= 0) break;
        // The last pause is cut to the time left, so the sleep does not run past the window.
        co_await time().sleep(std::min(kSkipPollMs, remaining));
    }
    // Running out of time is not treated as an error; the caller goes on to release the guard.
    if (self) qCInfo(lcUi).noquote() << "[MusicScreen] 切歌状态确认超时，解除连点保护";
}

QCoro::Task<> PlayerTransportController::handleTogglePlayMode() {
    QPointer<PlayerTransportController> self(this);
    if (!ready()) co_return;
    if (!m_link->isPrimaryControlAvailable()) {
        show(Feedback::errorSnackBar, QStringLiteral("deviceNotConnectedError"));
        co_return;
    }
    const int current = m_music->playMode();
    // Stays empty when V2 is off or the capabilities are not known, and nextPlayMode is then
    // called without a list from the device.
    QList<int> supported;
    if (m_music->httpNowPlayingV2Enabled() && m_music->state().contract.nowPlayingCapabilities)
        supported = m_music->state().contract.nowPlayingCapabilities->supportedPlayModes;
    const QString managed = m_state.managedPackage();
    const int next = PlayerControlButtonState::nextPlayMode(current, supported,
                                                            m_music->playbackHooks().forValueOrDefault(managed));
    // The managed package takes precedence; the trimmed metadata key is the fallback.
    QString package = !managed.isEmpty() ? managed : m_music->reads().controlMetadataKeySource().trimmed();
    try {
        const Outcome<> outcome = co_await m_commands->setPlayMode(next, package);
        if (!self || !m_music) co_return;
        if (outcome.ok()) {
            // The mode changes locally only after the device has accepted it, so a failure leaves
            // nothing to undo.
            m_music->setPlayMode(next);
        } else {
            qCInfo(lcUi).noquote() << "[MusicScreen] 播放模式切换失败: " + OutcomeFeedback::reasonForLog(outcome);
            showFailure(Feedback::errorSnackBar, QStringLiteral("playModeSwitchFailed"), outcome);
        }
    } catch (const std::exception& e) {
        if (self) show(Feedback::errorSnackBar, QStringLiteral("playModeSwitchError"), {QString::fromUtf8(e.what())});
    }
}

void PlayerTransportController::refreshPlayModeFromDevice() {
    // One successful read is enough, and a second does not start while one is running.
    if (m_playModeSynced || m_isRefreshingPlayMode || !ready() || !m_link->isPrimaryControlAvailable()) return;
    m_isRefreshingPlayMode = true;
    QPointer<PlayerTransportController> self(this);
    // The pointer is passed as a parameter and not captured, because parameters are copied into
    // the coroutine's frame, while captures live in the lambda object, a temporary that is gone
    // once this statement ends.
    Async::startDetached(
        [](QPointer<PlayerTransportController> self) -> QCoro::Task<> {
            std::optional<int> mode;
            try {
                mode = co_await self->m_commands->getPlayMode();
            } catch (const std::exception& e) {
                qCWarning(lcUi).noquote() << "[MusicScreen] 主动同步播放模式失败: " << e.what();
            }
            if (!self) co_return;
            // Cleared before the result is examined, so that after a failed or empty read the next
            // provider change can try again.
            self->m_isRefreshingPlayMode = false;
            if (!mode) co_return;
            // Set before setPlayMode: should that call make the provider emit changed, the return
            // to this method stops at its first test.
            self->m_playModeSynced = true;
            if (self->m_music) self->m_music->setPlayMode(*mode);
        }(self),
        "player play mode read");
}
#include "moc_player_transport_controller.cpp"
