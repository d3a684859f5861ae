#include "providers/music_provider.h"
#include "core/common/text_limits.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "domain/playback/playback_handlers.h"
#include "domain/playback/playback_text_rules.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "my_app.h"
#include <QJsonObject>

MusicProvider::MusicProvider(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {
    m_notified = m_state;
    // Queued: the root is built before the program's own start line, which must stay the log's second entry.
    QMetaObject::invokeMethod(
        this, [] { qCInfo(lcApp).noquote() << "[MusicProvider] MusicProvider初始化完成 - HTTP主链路/旧WebSocket兼容"; },
        Qt::QueuedConnection);
}

MusicProvider::~MusicProvider() {
    if (m_progressTimer) m_progressTimer->stop();
    if (m_stagingConfirmationTimer) m_stagingConfirmationTimer->stop();
}

MusicProvider* MusicProvider::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::musicProvider); }

qint64 MusicProvider::nowMs() const { return m_clock.nowMs(); }

// ---------------------------------------------------------------- store, effects, notifications

void MusicProvider::commit(PlaybackStep step) {
    m_state = std::move(step.state);
    const qint64 tickMs = progressTimerIntervalMs();
    bool redraw = false;
    for (const PlaybackEffect& effect : std::as_const(step.effects)) {
        if (effect.kind == PlaybackEffect::Kind::redrawProgress)
            redraw = true;
        else
            runEffect(effect);
    }
    notifyGroups(redraw);
    if (tickMs != progressTimerIntervalMs()) emit progressTimerChanged();
}

void MusicProvider::runEffect(const PlaybackEffect& effect) {
    using K = PlaybackEffect::Kind;
    switch (effect.kind) {
    case K::startProgressTimer:
        if (!m_progressTimer) {
            m_progressTimer = m_clock.createTimer(this);
            connect(m_progressTimer.get(), &ClockTimer::timeout, this, &MusicProvider::onProgressTick);
        }
        m_progressTimer->setSingleShot(false);
        m_progressTimer->start(effect.intervalMs);
        break;
    case K::stopProgressTimer:
        if (m_progressTimer) m_progressTimer->stop();
        break;
    case K::startStagingConfirmation:
        if (!m_stagingConfirmationTimer) {
            m_stagingConfirmationTimer = m_clock.createTimer(this);
            m_stagingConfirmationTimer->setSingleShot(true);
            connect(m_stagingConfirmationTimer.get(), &ClockTimer::timeout, this, [this] {
                const QString songId = m_stagingConfirmationSongId;
                const std::optional<QString> requestId = m_stagingConfirmationRequestId;
                apply([&](PlaybackRules& r) { r.stagingConfirmationTimedOut(songId, requestId); });
            });
        }
        m_stagingConfirmationSongId = effect.songId;
        m_stagingConfirmationRequestId = effect.requestId;
        m_stagingConfirmationTimer->start(effect.intervalMs);
        break;
    case K::stopStagingConfirmation:
        if (m_stagingConfirmationTimer) m_stagingConfirmationTimer->stop();
        break;
    case K::redrawProgress:
        break;
    }
}

void MusicProvider::notifyGroups(bool redrawProgress) {
    const PlaybackState& was = m_notified;
    const bool track = m_state.track != was.track;
    const bool app = m_state.app != was.app;
    const bool progress = m_state.progress != was.progress;
    const bool contract = m_state.contract != was.contract;
    const bool output = m_state.output != was.output;
    // A staged streaming song shows on the player before any frame arrives.
    const bool staging = m_state.staging.pendingSongId != was.staging.pendingSongId;
    const bool ticks = m_state.playbackProgressTicks != was.playbackProgressTicks;
    const bool visible = track || app || progress || contract || output || staging;
    if (!visible && !ticks && !redrawProgress) return;
    m_notified = m_state;
    if (visible) emit changed();
    if (track) emit trackChanged();
    if (app) emit appTrackChanged();
    if (contract) emit contractChanged();
    if (output) emit outputAudioChanged();
    if (ticks) emit playbackProgressTicksChanged();
    if (track || app || contract) {
        ++m_listTrackRevision;
        emit listTrackChanged();
    }
    // Position readers follow the track too: a new track starts its own timeline.
    if (visible || ticks || redrawProgress) emit progressChanged();
}

void MusicProvider::onProgressTick() {
    const qint64 interval = m_progressTimer->intervalMs();
    apply([&](PlaybackRules& r) { r.onProgressTick(interval); });
}

void MusicProvider::handleRealtimeMessage(const QString& text) {
    apply([&](PlaybackRules& r) { r.handleRealtimeMessage(text); });
}

// ---------------------------------------------------------------- progress timer and texts

bool MusicProvider::isProgressTimerRunning() const { return m_progressTimer && m_progressTimer->isActive(); }

qint64 MusicProvider::progressTimerIntervalMs() const {
    return isProgressTimerRunning() ? m_progressTimer->intervalMs() : 0;
}

QString MusicProvider::formatTime(double seconds) { return PlaybackTextRules::formatTime(seconds); }
QString MusicProvider::currentTimeFormatted() const { return formatTime(currentPosition()); }
QString MusicProvider::totalTimeFormatted() const { return formatTime(m_state.progress.totalDuration); }

bool MusicProvider::isThirdPartyPlaybackPackage(const QString& packageName) {
    return PlaybackTextRules::isAppPackage(packageName.trimmed());
}

// ---------------------------------------------------------------- changes and reads, each one handler or read



bool MusicProvider::shouldBlockHandOverPauseCommand(const QString& packageName) const { return reads().shouldBlockHandOverPauseCommand(packageName); }




void MusicProvider::updateHandOverFavoriteStatus(bool isFavorite, const QString& songId) {
    apply([&](PlaybackRules& r) { return r.updateHandOverFavoriteStatus(isFavorite, songId); });
}

bool MusicProvider::rollbackHandOverFavoriteStatus(bool failedValue, bool restoreValue, const QString& songId) {
    return apply([&](PlaybackRules& r) {
        return r.rollbackHandOverFavoriteStatus(failedValue, restoreValue, songId);
    });
}

void MusicProvider::updateThirdPartyMusicFavoriteStatus(bool isFavorite, std::optional<qint64> operationStartedAtElapsedMs) {
    apply([&](PlaybackRules& r) { return r.updateThirdPartyMusicFavoriteStatus(isFavorite, operationStartedAtElapsedMs); });
}

bool MusicProvider::isMusicPlaying(const QVariantMap& record) const {
    if (record.isEmpty()) return false;
    const std::optional<MusicModel> track = MusicModel::tryFromJson(QJsonObject::fromVariantMap(record));
    return track && reads().isMusicPlaying(*track);
}

QString MusicProvider::currentTitle() const { return TextLimits::elided(reads().currentTitle()); }

QString MusicProvider::currentArtist() const { return TextLimits::elided(reads().currentArtist()); }

void MusicProvider::setCurrentPlayingMusic(const MusicModel& track) {
    apply([&](PlaybackRules& r) { return r.setCurrentPlayingMusic(track); });
}

void MusicProvider::setPlayingState(bool playing) {
    apply([&](PlaybackRules& r) { return r.setPlayingState(playing); });
}

void MusicProvider::prepareForPlaybackCommand() {
    apply([&](PlaybackRules& r) { return r.prepareForPlaybackCommand(); });
}

void MusicProvider::setPlayMode(int mode) {
    apply([&](PlaybackRules& r) { return r.setPlayMode(mode); });
}



void MusicProvider::updateCurrentMusicInformation(const QString& album, const QString& artist, const QString& genre,
                                       const MusicModel& editedTrack, const QString& title) {
    apply([&](PlaybackRules& r) { return r.updateCurrentMusicInformation(album, artist, genre, editedTrack, title); });
}

void MusicProvider::updateCurrentMusicFavoriteStatus(bool isFavorite,
                                          std::optional<qint64> operationStartedAtElapsedMs) {
    apply([&](PlaybackRules& r) {
        return r.updateCurrentMusicFavoriteStatus(isFavorite, operationStartedAtElapsedMs);
    });
}

void MusicProvider::updateCurrentMusicAudioMetadata(const MusicModel& track, qint64 clientRequestStartedAtElapsedMs) {
    apply([&](PlaybackRules& r) { return r.updateCurrentMusicAudioMetadata(track, clientRequestStartedAtElapsedMs); });
}




double MusicProvider::currentPosition() const { return reads().currentPosition(); }

qint64 MusicProvider::currentPositionMs() const { return reads().currentPositionMs(); }

double MusicProvider::progressPercentage() const { return reads().progressPercentage(); }

void MusicProvider::setCurrentPosition(double positionSeconds) {
    apply([&](PlaybackRules& r) { return r.setCurrentPosition(positionSeconds); });
}

void MusicProvider::confirmPendingSeekCommand(bool success) {
    apply([&](PlaybackRules& r) { return r.confirmPendingSeekCommand(success); });
}

void MusicProvider::updateRealTimeProgress(qint64 positionMs, qint64 durationMs, std::optional<bool> playing,
                                const std::optional<QString>& artist, const std::optional<QString>& mediaId,
                                const std::optional<QString>& packageName, const std::optional<QString>& title,
                                bool isHttpNowPlayingV2) {
    apply([&](PlaybackRules& r) {
        return r.updateRealTimeProgress(positionMs, durationMs, playing, artist, mediaId, packageName, title, isHttpNowPlayingV2);
    });
}


void MusicProvider::configureHttpNowPlayingV2(bool enabled) {
    apply([&](PlaybackRules& r) { return r.configureHttpNowPlayingV2(enabled); });
}

bool MusicProvider::applyNowPlayingV2Contract(const NowPlayingSnapshot& snapshot,
                                   const std::optional<CurrentPlaylistItem>& currentPlayingItem) {
    return apply([&](PlaybackRules& r) { return r.applyNowPlayingV2Contract(snapshot, currentPlayingItem); });
}




bool MusicProvider::syncThirdPartyPlaybackSnapshotFromHttp(const std::optional<QString>& album,
                                                const std::optional<QString>& artist,
                                                const std::optional<MusicModel>& track, qint64 durationMs,
                                                const std::optional<QString>& mediaId,
                                                const std::optional<QString>& mediaIdentity,
                                                const std::optional<QString>& packageName,
                                                const std::optional<QString>& title) {
    return apply([&](PlaybackRules& r) {
        return r.syncThirdPartyPlaybackSnapshotFromHttp(album, artist, track, durationMs, mediaId, mediaIdentity, packageName, title);
    });
}




















const StreamingPlaybackHookSet& MusicProvider::playbackHooks() const {
    static const StreamingPlaybackHookSet none;
    return m_playbackHooks ? *m_playbackHooks : none;
}
#include "moc_music_provider.cpp"
