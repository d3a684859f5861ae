#include "presentation/screens/music/player_transport_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/playback/track_skip_transition_policy.h"
#include "data/services/commands/play_commands.h"
#include "data/services/commands/playback_control_commands.h"
#include "data/services/commands/now_playing_commands.h"
#include "my_app.h"
#include "data/services/session/device_session.h"
#include "providers/music_provider.h"
#include <QPointer>
#include <exception>

namespace {
PlayerTransportController::Actions transportActionsForApp(MyApp& app) {
    PlayerTransportController::Actions a;
    DeviceSession* session = &app.deviceSession();
    PlayCommands* play = &app.playCommands();
    PlaybackControlCommands* control = &app.playbackControlCommands();
    NowPlayingCommands* nowPlaying = &app.nowPlayingCommands();
    a.isDeviceConnected = [play] { return play->isPrimaryControlAvailable(); };
    a.isMixedSkipQueue = [control] { return control->isMixedPlaybackSkipQueue(); };
    a.pause = [control](QString package, QString name, QString path) { return control->pauseMusic(package, name, path); };
    a.play = [play](QString name, QString path, int trackId, QString package, bool kugouResume, bool forceDirect) {
        PlayMusicOptions options;
        options.metadataKeySource = package;
        options.allowKugouResumeWithoutSongPath = kugouResume;
        options.forceDirectPlay = forceDirect;
        options.validateCurrentSession = true;
        return play->playMusic(name, path, trackId, options);
    };
    a.skip = [control](bool next, QString package, QString inactivePath) {
        return next ? control->nextTrack(package, inactivePath) : control->previousTrack(package, inactivePath);
    };
    a.setPlayMode = [control](int mode, QString package) { return control->setPlayModeViaWebSocket(mode, package); };
    a.getPlayMode = [control] { return control->getPlayMode(); };
    // The session keeps no snapshot yet; without one the skip waits the plain 1.5 s.
    a.latestSnapshot = [] { return std::optional<NowPlayingSnapshot>(); };
    a.supportsNowPlayingV2 = [session] {
        const auto caps = session->serviceCapabilities();
        return caps && caps->supportsHttpNowPlayingV2();
    };
    // The read carries the transport's own time-out; the wait loop bounds the total.
    a.readSnapshot = [nowPlaying](qint64) { return nowPlaying->getNowPlayingV2(); };
    return a;
}
}  // namespace

PlayerTransportController::PlayerTransportController(MusicProvider& music, Clock& clock, Actions actions,
                                                     QObject* parent)
    : QObject(parent), m_music(&music), m_clock(&clock), m_actions(std::move(actions)) {
    connect(m_music, &MusicProvider::changed, this, [this] {
        rebuildState();
        refreshPlayModeFromDevice();
    });
    rebuildState();
}

PlayerTransportController::PlayerTransportController(QObject* parent)
    : PlayerTransportController(MyApp::current()->musicProvider(), MyApp::current()->clock(),
                                transportActionsForApp(*MyApp::current()), parent) {
    connect(&MyApp::current()->deviceSession(), &DeviceSession::changed, this,
            &PlayerTransportController::rebuildState);
}

PlayerTransportController::~PlayerTransportController() = default;

void PlayerTransportController::rebuildState() {
    const bool mixed = m_actions.isMixedSkipQueue && m_actions.isMixedSkipQueue();
    PlayerControlButtonState next = PlayerControlButtonState::from(*m_music, mixed);
    if (next == m_state && m_shownPlayMode == m_music->playMode()) return;
    m_state = next;
    m_shownPlayMode = m_music->playMode();
    emit stateChanged();
}

QString PlayerTransportController::playModeIcon() const {
    const int mode = m_music->playMode();
    const bool kugou = m_state.managedSource() == ManagedMusicSource::kugouHifi;
    return PlayerControlButtonState::playModeIcon(kugou ? PlayerControlButtonState::kugouDisplayMode(mode) : mode);
}

void PlayerTransportController::show(Feedback kind, const QString& key, const QVariantList& arguments) {
    emit feedback(kind, key, arguments);
}

void PlayerTransportController::playPause() { Async::startDetached(handlePlayPausePress(), "player play/pause"); }
void PlayerTransportController::next() { Async::startDetached(handleSkipPress(true), "player next"); }
void PlayerTransportController::previous() { Async::startDetached(handleSkipPress(false), "player previous"); }
void PlayerTransportController::togglePlayMode() { Async::startDetached(handleTogglePlayMode(), "player play mode"); }

QCoro::Task<> PlayerTransportController::handlePlayPausePress() {
    QPointer<PlayerTransportController> self(this);
    if (!m_actions.isDeviceConnected()) {
        show(Feedback::errorSnackBar, QStringLiteral("deviceNotConnectedError"));
        co_return;
    }
    MusicProvider& music = *m_music;
    const QString package = music.controlMetadataKeySource();
    std::optional<QString> songPath = music.controlSongPath();
    std::optional<QString> songName = music.controlSongName();
    const auto& info = music.thirdPartyMusicInfo();
    int trackId = 0;
    if (info && info->trackId.value_or(0) >= 1) trackId = int(*info->trackId);
    else if (music.currentMusic() && music.currentMusic()->trackId.value_or(0) >= 1) trackId = int(*music.currentMusic()->trackId);
    const bool wasPlaying = music.isPlaying();
    const bool needsTarget = music.requiresConcreteControlSongPath() || music.canRestartInactiveLocalTrack();
    const bool kugouResume = !wasPlaying && ((info && info->isKugouHifi()) ||
                                             package.trimmed().toLower() == u"com.vessany.kugouhifi");
    if (!wasPlaying && music.requiresConcreteControlSongPath() && !songPath) {
        qCWarning(lcUi).noquote() << "MusicScreen: 酷狗 HiFi 播放目标缺失，已拦截空播放指令 (metadataKeySource=" + package + ")";
        show(Feedback::errorSnackBar, QStringLiteral("neteaseSongIdMissingCannotPlay"));
        co_return;
    }
    if (wasPlaying && music.shouldBlockKugouHifiPauseCommand(package)) {
        qCInfo(lcUi).noquote() << "MusicScreen: 酷狗 HiFi 首播等待确认中，忽略暂停指令";
        co_return;
    }
    // Presses may overlap; only the newest one may roll the state back.
    const quint64 generation = ++m_playPauseGeneration;
    try {
        bool ok = false;
        if (wasPlaying) {
            ok = co_await m_actions.pause(package, songName.value_or(QString()), songPath.value_or(QString()));
            if (!self) co_return;
            if (ok) music.setPlayingState(false);
        } else {
            if (kugouResume || !needsTarget) {
                songName.reset();
                songPath.reset();
                trackId = 0;
            }
            ok = co_await m_actions.play(songName.value_or(QString()), songPath.value_or(QString()), trackId, package,
                                         kugouResume, music.canRestartInactiveLocalTrack());
            if (!self) co_return;
            if (ok) {
                music.prepareForPlaybackCommand();
                music.setPlayingState(true);
            }
        }
        if (!ok) {
            show(Feedback::errorSnackBar, QStringLiteral("playFailed"));
            if (generation == m_playPauseGeneration) music.setPlayingState(wasPlaying);
            else qCInfo(lcUi).noquote() << "[MusicScreen] 播放/暂停失败，已有更新的操作，不回滚";
        }
    } catch (const std::exception& e) {
        if (self) show(Feedback::errorSnackBar, QStringLiteral("webSocketError"), {QString::fromUtf8(e.what())});
    }
}

QCoro::Task<> PlayerTransportController::handleSkipPress(bool next) {
    QPointer<PlayerTransportController> self(this);
    if (!m_skipGuard.tryAcquire(m_clock->nowMs())) {
        qCInfo(lcUi).noquote() << "[MusicScreen] 切歌连点已忽略: " + QString(next ? "next" : "previous");
        co_return;
    }
    if (!m_actions.isDeviceConnected()) {
        show(Feedback::toast, QStringLiteral("deviceNotConnectedError"));
    } else {
        const QString package = m_music->controlMetadataKeySource();
        const std::optional<NowPlayingSnapshot> before =
            m_actions.latestSnapshot ? m_actions.latestSnapshot() : std::nullopt;
        const QString inactivePath =
            m_music->canRestartInactiveLocalTrack() ? m_music->controlSongPath().value_or(QString()) : QString();
        try {
            const bool ok = co_await m_actions.skip(next, package, inactivePath);
            if (!self) co_return;
            if (ok) co_await waitForTrackSkipTransition(before);
            else show(Feedback::toast, QStringLiteral("operationFailedRetry"));
        } catch (const std::exception& e) {
            qCWarning(lcUi).noquote() << "[MusicScreen] 切歌指令失败: " << e.what();
            if (self) show(Feedback::toast, QStringLiteral("operationFailedRetry"));
        }
        if (!self) co_return;
    }
    // The 500 ms gap counts from the end of the whole skip, the wait included.
    m_skipGuard.release(m_clock->nowMs());
}

QCoro::Task<> PlayerTransportController::waitForTrackSkipTransition(std::optional<NowPlayingSnapshot> before) {
    QPointer<PlayerTransportController> self(this);
    if (!before || !m_actions.supportsNowPlayingV2 || !m_actions.supportsNowPlayingV2() || !m_actions.readSnapshot) {
        co_await m_clock->sleep(kSkipWaitMs);
        co_return;
    }
    const qint64 start = m_clock->nowMs();
    int confirmations = 0;
    while (self && m_clock->nowMs() - start < kSkipConfirmWindowMs) {
        const qint64 left = kSkipConfirmWindowMs - (m_clock->nowMs() - start);
        const std::optional<NowPlayingSnapshot> latest = co_await m_actions.readSnapshot(left);
        if (!self) co_return;
        confirmations = latest && TrackSkipTransitionPolicy::isObserved(*latest, *before) ? confirmations + 1 : 0;
        if (confirmations >= 2 && m_clock->nowMs() - start >= kSkipWaitMs) co_return;
        const qint64 remaining = kSkipConfirmWindowMs - (m_clock->nowMs() - start);
        if (remaining <= 0) break;
        co_await m_clock->sleep(std::min(kSkipPollMs, remaining));
    }
    if (self) qCInfo(lcUi).noquote() << "[MusicScreen] 切歌状态确认超时，解除连点保护";
}

QCoro::Task<> PlayerTransportController::handleTogglePlayMode() {
    QPointer<PlayerTransportController> self(this);
    if (!m_actions.isDeviceConnected()) {
        show(Feedback::errorSnackBar, QStringLiteral("deviceNotConnectedError"));
        co_return;
    }
    const int current = m_music->playMode();
    QList<int> supported;
    if (m_music->httpNowPlayingV2Enabled() && m_music->nowPlayingCapabilities())
        supported = m_music->nowPlayingCapabilities()->supportedPlayModes;
    const std::optional<ManagedMusicSource> managed = m_state.managedSource();
    const int next = PlayerControlButtonState::nextPlayMode(current, supported, managed == ManagedMusicSource::kugouHifi);
    QString package = managed ? managedMusicSourceAppId(*managed) : m_music->controlMetadataKeySource().trimmed();
    try {
        const bool ok = co_await m_actions.setPlayMode(next, package);
        if (!self) co_return;
        if (ok) m_music->setPlayMode(next);
        else show(Feedback::errorSnackBar, QStringLiteral("playModeSwitchFailed"));
    } catch (const std::exception& e) {
        if (self) show(Feedback::errorSnackBar, QStringLiteral("playModeSwitchError"), {QString::fromUtf8(e.what())});
    }
}

void PlayerTransportController::refreshPlayModeFromDevice() {
    if (m_playModeSynced || m_isRefreshingPlayMode || !m_actions.getPlayMode || !m_actions.isDeviceConnected()) return;
    m_isRefreshingPlayMode = true;
    QPointer<PlayerTransportController> self(this);
    Async::startDetached(
        [](QPointer<PlayerTransportController> self) -> QCoro::Task<> {
            std::optional<int> mode;
            try {
                mode = co_await self->m_actions.getPlayMode();
            } catch (const std::exception& e) {
                qCWarning(lcUi).noquote() << "MusicScreen: 主动同步播放模式失败: " << e.what();
            }
            if (!self) co_return;
            self->m_isRefreshingPlayMode = false;
            if (!mode) co_return;
            self->m_playModeSynced = true;
            self->m_music->setPlayMode(*mode);
        }(self),
        "player play mode read");
}
