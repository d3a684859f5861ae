#include "providers/music_provider.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "core/net/strict_percent_decoding.h"
#include "domain/playback/local_track_path_utils.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "my_app.h"
#include "providers/music/app_track_preference.h"
#include "providers/music/local_track_match.h"
#include "providers/music/playback_text_rules.h"
#include <QJsonObject>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdlib>

using R = PlaybackTextRules;
using Text = std::optional<QString>;

namespace {
const char* const kMusicOpPrefix = "音乐操作: ";

QString musicOrEmpty(const Text& t) { return t.value_or(QString()); }

Text musicTrimmed(const Text& t) { return t ? Text(t->trimmed()) : std::nullopt; }

double musicClamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

// The app's package of an app track: actual source, else metadata key source, else source.
Text musicInfoSource(const ThirdPartyMusicInfo& info) {
    if (auto s = R::trimmedOrNone(info.actualSource())) return s;
    if (auto s = R::trimmedOrNone(info.metadataKeySource)) return s;
    return R::trimmedOrNone(info.source);
}

Text musicInfoArtist(const ThirdPartyMusicInfo& info) {
    return R::isBlank(info.artist) ? info.albumArtist : info.artist;
}

QString musicArtistOrUnknown(const Text& artist) {
    const QString a = musicOrEmpty(artist).trimmed();
    return a.isEmpty() ? QString::fromUtf8(R::kUnknownArtist) : a;
}
}  // namespace

// What a reader can see; `changed` fires only when this differs.
struct MusicProvider::VisibleState {
    std::optional<MusicModel> currentMusic;
    std::optional<ThirdPartyMusicInfo> info;
    Text infoCover, infoThumb, infoGenre;
    std::optional<qint64> infoStart, infoEnd;
    bool isPlaying = false;
    std::optional<bool> explicitPlaying;
    int playMode = 0;
    Text activePackage, errorMessage, pendingAppleMusicSongId;
    double storedPosition = 0, totalDuration = 0, storedPercentage = 0;
    bool v2 = false, hasActivePlayback = false;
    std::optional<NowPlayingCapabilities> capabilities;
    QString controlContextId, sourcePackage, controlPackage, sourceKind, mediaIdentity, localPath;
    std::optional<qint64> sourceBitDepth;
    std::optional<AudioProcessingState> processing;
    std::optional<MqaPlaybackStatus> mqa;
    int outRate = 0, outChannels = 0, outDepth = 0;
    QString outFormat;
    bool operator==(const VisibleState&) const = default;
};

MusicProvider::MusicProvider(Clock& clock, QObject* parent)
    : QObject(parent),
      m_clock(clock),
      m_playbackTimeline([this] { return m_clock.nowMs(); }),
      m_appleMusicFailureMessage(QStringLiteral("Apple Music 播放确认超时")),
      m_lastNotified(std::make_unique<VisibleState>(visibleState())) {
    // Queued: the root is built before the program's own start line, which must stay the log's second entry.
    QMetaObject::invokeMethod(
        this, [] { qCInfo(lcApp).noquote() << "[MusicProvider] MusicProvider初始化完成 - HTTP主链路/旧WebSocket兼容"; },
        Qt::QueuedConnection);
}

MusicProvider::~MusicProvider() {
    if (m_progressTimer) m_progressTimer->stop();
    if (m_appleMusicConfirmationTimer) m_appleMusicConfirmationTimer->stop();
}

MusicProvider* MusicProvider::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::musicProvider); }

qint64 MusicProvider::nowMs() const { return m_clock.nowMs(); }

bool MusicProvider::isWithin(std::optional<qint64> at, qint64 windowMs, bool inclusive) const {
    if (!at) return false;
    const qint64 diff = std::llabs(nowMs() - *at);
    return inclusive ? diff <= windowMs : diff < windowMs;
}

MusicProvider::VisibleState MusicProvider::visibleState() const {
    VisibleState s;
    s.currentMusic = m_currentMusic;
    s.info = m_thirdPartyMusicInfo;
    if (m_thirdPartyMusicInfo) {
        s.infoCover = m_thirdPartyMusicInfo->artworkUrl;
        s.infoThumb = m_thirdPartyMusicInfo->artworkThumbnailUrl;
        s.infoGenre = m_thirdPartyMusicInfo->genre;
        s.infoStart = m_thirdPartyMusicInfo->startOffset;
        s.infoEnd = m_thirdPartyMusicInfo->endOffset;
    }
    s.isPlaying = m_isPlaying;
    s.explicitPlaying = m_explicitPlayingState;
    s.playMode = m_playMode;
    s.activePackage = m_activePlaybackPackageName;
    s.errorMessage = m_errorMessage;
    s.pendingAppleMusicSongId = m_pendingAppleMusicSongId;
    s.storedPosition = m_storedPosition;
    s.totalDuration = m_totalDuration;
    s.storedPercentage = m_storedProgressPercentage;
    s.v2 = m_httpNowPlayingV2Enabled;
    s.hasActivePlayback = m_hasActivePlayback;
    s.capabilities = m_nowPlayingCapabilities;
    s.controlContextId = m_controlContextId;
    s.sourcePackage = m_nowPlayingSourcePackage;
    s.controlPackage = m_nowPlayingControlPackage;
    s.sourceKind = m_nowPlayingSourceKind;
    s.mediaIdentity = m_nowPlayingMediaIdentity;
    s.localPath = m_nowPlayingLocalPath;
    s.sourceBitDepth = m_nowPlayingSourceBitDepth;
    s.processing = m_audioProcessing;
    s.mqa = m_mqaStatus;
    s.outRate = m_outputSampleRate;
    s.outChannels = m_outputChannels;
    s.outDepth = m_outputBitDepth;
    s.outFormat = m_outputFormat;
    return s;
}

void MusicProvider::notifyListeners() {
    VisibleState now = visibleState();
    if (now == *m_lastNotified) return;
    *m_lastNotified = std::move(now);
    emit changed();
    emit progressChanged();
}

void MusicProvider::bumpProgressTicks() {
    ++m_playbackProgressTicks;
    emit playbackProgressTicksChanged();
    emit progressChanged();
}

QString MusicProvider::currentTitle() const {
    if (m_thirdPartyMusicInfo && !m_currentMusic) return musicOrEmpty(m_thirdPartyMusicInfo->title).trimmed();
    if (m_currentMusic) return m_currentMusic->displayTitle().trimmed();
    return {};
}

QString MusicProvider::currentArtist() const {
    if (m_thirdPartyMusicInfo && !m_currentMusic) return musicOrEmpty(musicInfoArtist(*m_thirdPartyMusicInfo)).trimmed();
    if (m_currentMusic) return musicOrEmpty(m_currentMusic->artist).trimmed();
    return {};
}

// ---------------------------------------------------------------- command lock and optimistic writes

bool MusicProvider::isCommandLockActive() const { return m_commandLock.isActive(nowMs()); }

bool MusicProvider::canApplyDevicePlayingState(bool playing) { return m_commandLock.canApply(playing, nowMs()); }

bool MusicProvider::isRecentUserPause() const { return m_commandLock.isRecentUserPause(nowMs()); }

void MusicProvider::setPlayingState(bool playing) {
    m_isPlaying = playing;
    m_explicitPlayingState = playing;
    if (m_httpNowPlayingV2Enabled && m_playbackTimeline.hasSample()) m_playbackTimeline.setPlaying(playing);
    m_commandLock.arm(playing, nowMs());
    if (playing)
        startProgressTimer();
    else
        cancelProgressTimer();
    if (m_currentMusic)
        qCInfo(lcApp).noquote() << kMusicOpPrefix + (playing ? QStringLiteral("播放状态: 播放中") : QStringLiteral("播放状态: 已暂停"));
    notifyListeners();
}

void MusicProvider::prepareForPlaybackCommand() {
    m_commandLock.arm(true, nowMs());
    m_explicitPlayingState = true;
    const double limit = effectiveProgressLimit();
    if (!(limit > 0)) return;
    if (currentPosition() >= limit - 0.25) {
        m_storedPosition = 0;
        m_storedProgressPercentage = 0;
        cancelProgressTimer();
        notifyListeners();
    }
}

void MusicProvider::setPlayMode(int mode) {
    if (mode < 0 || mode > 3) return;
    static const char* const names[] = {"顺序播放", "列表循环", "单曲循环", "随机播放"};
    m_playMode = mode;
    qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("播放模式: ") + QString::fromUtf8(names[mode]);
    notifyListeners();
}

void MusicProvider::setError(const QString& message) {
    m_errorMessage = message;
    qCWarning(lcApp).noquote() << "[MusicProvider] 错误: " + message;
    notifyListeners();
}

void MusicProvider::setCurrentPlayingMusic(const MusicModel& track) {
    clearOutputAudioState();
    m_nowPlayingSourceBitDepth.reset();
    m_currentMusic = track;
    m_pendingLocalSelection = track;
    m_pendingLocalSelectionAt = nowMs();
    m_isPlaying = true;
    m_explicitPlayingState = true;
    m_thirdPartyMusicInfo.reset();
    m_lastThirdPartyPackageName.reset();
    clearKugouHifiGuards();
    m_currentTrackIdentifier = track.playbackIdentity();
    m_lastThirdPartyIdentifier.reset();
    m_lastThirdPartyIdentifierAt.reset();
    m_totalDuration = track.duration.value_or(0) > 0 ? *track.duration / 1000.0 : 0;
    resetProgress();
    startProgressTimer();
    qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("开始播放: ") + track.displayTitle() + QStringLiteral(" - ") +
                                   musicArtistOrUnknown(track.artist);
    notifyListeners();
}

void MusicProvider::updateCurrentMusicLocalPath(const QString& path) {
    if (!m_currentMusic) return;
    m_currentMusic = m_currentMusic->copyWith({.localPath = path});
    notifyListeners();
}

void MusicProvider::updateCurrentMusicInformation(const QString& album, const QString& artist, const QString& genre,
                                                  const MusicModel& editedTrack, const QString& title) {
    if (!m_currentMusic || !editedTrack.hasSamePlaybackIdentity(*m_currentMusic)) return;
    if (m_thirdPartyMusicInfo && isSameAsCurrentLocalSong(*m_thirdPartyMusicInfo))
        m_thirdPartyMusicInfo = m_thirdPartyMusicInfo->copyWith({.album = album, .artist = artist, .title = title});
    m_currentMusic = m_currentMusic->copyWith(
        {.album = album, .artist = artist, .genre = genre, .name = title, .title = title});
    qCInfo(lcApp).noquote() << "[MusicProvider] 已更新当前歌曲信息: " + title;
    notifyListeners();
}

void MusicProvider::updateCurrentMusicFavoriteStatus(bool isFavorite, std::optional<qint64> operationStartedAtElapsedMs) {
    if (!m_currentMusic) return;
    const qint64 now = nowMs();
    m_favoriteOverrides.remember(m_currentMusic->playbackIdentity(), isFavorite,
                                 operationStartedAtElapsedMs.value_or(now), now);
    m_currentMusic = m_currentMusic->copyWith({.isFavorite = isFavorite ? 1 : 0});
    syncCurrentLocalThirdPartyFavorite(isFavorite);
    qCInfo(lcApp).noquote() << "[MusicProvider] 更新收藏状态: " + m_currentMusic->displayTitle() + " -> " +
                                   (isFavorite ? "true" : "false");
    notifyListeners();
}

void MusicProvider::syncCurrentLocalThirdPartyFavorite(bool isFavorite) {
    if (!m_thirdPartyMusicInfo) return;
    static const QStringList localAliases{QString(), QStringLiteral("local"), QStringLiteral("this_device"),
                                          QStringLiteral("local_music"), QStringLiteral("dlna"),
                                          QStringLiteral("airplay"), QStringLiteral("cd"), QStringLiteral("bluetooth")};
    if (!localAliases.contains(R::identifierPart(m_thirdPartyMusicInfo->actualSource()))) return;
    if (!isSameAsCurrentLocalSong(*m_thirdPartyMusicInfo)) return;
    if (m_thirdPartyMusicInfo->collect == isFavorite) return;
    m_thirdPartyMusicInfo = m_thirdPartyMusicInfo->copyWith({.collect = isFavorite});
}

void MusicProvider::clearPendingLocalSelection() {
    m_pendingLocalSelection.reset();
    m_pendingLocalSelectionAt.reset();
}

void MusicProvider::clearKugouHifiGuards() {
    m_kugouHifiPendingPlayback = false;
    m_kugouHifiPendingPlaybackAt.reset();
    m_kugouHifiTrackTransitionUntil.reset();
    m_kugouHifiTrackTransitionIdentifier.reset();
}

void MusicProvider::clearAppleMusicHandOver() {
    m_pendingAppleMusicSongId.reset();
    m_pendingAppleMusicRequestId.reset();
    m_appleMusicPendingAcknowledged = false;
    m_confirmedAppleMusicSongId.reset();
    m_confirmedAppleMusicRequestId.reset();
}

void MusicProvider::clearPlaybackAfterPlaylistClear() {
    m_currentMusic.reset();
    m_thirdPartyMusicInfo.reset();
    clearPendingLocalSelection();
    m_isPlaying = false;
    m_explicitPlayingState = false;
    m_lastThirdPartyPackageName.reset();
    m_activePlaybackPackageName.reset();
    clearKugouHifiGuards();
    resetProgress();
    m_totalDuration = 0;
    qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("播放列表已清空，播放状态已重置");
    notifyListeners();
}

void MusicProvider::reset() {
    m_isPlaying = false;
    m_explicitPlayingState.reset();
    m_currentMusic.reset();
    clearPendingLocalSelection();
    m_errorMessage.reset();
    m_lastThirdPartyPackageName.reset();
    m_activePlaybackPackageName.reset();
    clearKugouHifiGuards();
    resetProgress();
    m_totalDuration = 0;
    m_thirdPartyMusicInfo.reset();
    qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("音乐控制状态已重置");
    notifyListeners();
}

// ---------------------------------------------------------------- progress

bool MusicProvider::isProgressTimerRunning() const { return m_progressTimer && m_progressTimer->isActive(); }

qint64 MusicProvider::progressTimerIntervalMs() const {
    return isProgressTimerRunning() ? m_progressTimer->intervalMs() : 0;
}

double MusicProvider::currentPosition() const {
    if (m_httpNowPlayingV2Enabled && m_playbackTimeline.hasSample()) return m_playbackTimeline.positionMs() / 1000.0;
    return m_storedPosition;
}

qint64 MusicProvider::currentPositionMs() const { return std::llround(currentPosition() * 1000); }

double MusicProvider::progressPercentage() const {
    if (m_httpNowPlayingV2Enabled && m_playbackTimeline.hasSample() && m_totalDuration > 0)
        return musicClamp(currentPosition() / m_totalDuration * 100, 0, 100);
    return m_storedProgressPercentage;
}

QString MusicProvider::formatTime(double seconds) { return R::formatTime(seconds); }
QString MusicProvider::currentTimeFormatted() const { return formatTime(currentPosition()); }
QString MusicProvider::totalTimeFormatted() const { return formatTime(m_totalDuration); }

double MusicProvider::effectiveProgressLimit() const {
    const double preview = kugouPreviewLengthSeconds();
    return preview > 0 ? preview : m_totalDuration;
}

void MusicProvider::updateProgressPercentage(std::optional<double> position) {
    m_storedProgressPercentage =
        m_totalDuration > 0 ? musicClamp(position.value_or(currentPosition()) / m_totalDuration * 100, 0, 100) : 0;
}

bool MusicProvider::hasRecentRealTimeProgress() const {
    return isWithin(m_lastRealTimeProgressAt, kRecentProgressMs, false);
}

void MusicProvider::cancelProgressTimer() {
    if (m_progressTimer) m_progressTimer->stop();
}

void MusicProvider::clearPendingSeek() {
    m_pendingSeekTargetMs.reset();
    m_pendingSeekStartedAtElapsedMs = 0;
    m_pendingSeekTimelineId.clear();
}

void MusicProvider::resetProgress() {
    m_storedPosition = 0;
    m_storedProgressPercentage = 0;
    cancelProgressTimer();
    m_playbackTimeline.clear();
    clearPendingSeek();
}

void MusicProvider::startProgressTimer() {
    cancelProgressTimer();
    const double limit = effectiveProgressLimit();
    if (!(m_totalDuration > 0) && !(limit > 0)) return;
    const bool preview = kugouPreviewLengthSeconds() > 0;
    if (!preview && currentPosition() >= limit) return;
    if (isKugouPreviewAtLimit(currentPosition())) {
        completeSong(limit);
        return;
    }
    if (!m_progressTimer) {
        m_progressTimer = m_clock.createTimer(this);
        connect(m_progressTimer.get(), &ClockTimer::timeout, this, &MusicProvider::onProgressTick);
    }
    m_progressTimerPreview = preview;
    m_progressTimer->setSingleShot(false);
    m_progressTimer->start(m_httpNowPlayingV2Enabled && m_playbackTimeline.hasSample() ? kFastTickMs : kSlowTickMs);
}

void MusicProvider::onProgressTick() {
    if (m_progressTimer->intervalMs() == kFastTickMs) {
        // The timeline moves the position; the tick only redraws.
        if (!m_isPlaying) {
            cancelProgressTimer();
            return;
        }
        updateProgressPercentage();
        bumpProgressTicks();
        return;
    }
    const double limit = effectiveProgressLimit();
    const bool stopWithoutPause = !m_progressTimerPreview && hasRecentRealTimeProgress();
    if (m_isPlaying && m_storedPosition < limit) {
        m_storedPosition = musicClamp(m_storedPosition + 1, 0, limit);
        if (m_storedPosition < limit) {
            updateProgressPercentage();
            bumpProgressTicks();
            return;
        }
        if (stopWithoutPause) {
            // The device reports the end of the track itself.
            updateProgressPercentage();
            cancelProgressTimer();
            bumpProgressTicks();
            return;
        }
        completeSong(limit);
        return;
    }
    if (m_storedPosition < limit) return;  // paused mid-track
    if (stopWithoutPause)
        cancelProgressTimer();
    else
        completeSong(limit);
}

void MusicProvider::completeSong(double limit) {
    m_storedPosition = m_totalDuration > 0 ? musicClamp(limit, 0, m_totalDuration) : std::max(limit, 0.0);
    updateProgressPercentage();
    m_isPlaying = false;
    if (m_playbackTimeline.hasSample()) m_playbackTimeline.setPlaying(false);
    m_explicitPlayingState = false;
    cancelProgressTimer();
    qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("歌曲播放完成");
    notifyListeners();
}

void MusicProvider::setCurrentPosition(double positionSeconds) {
    m_storedPosition = m_totalDuration > 0 ? musicClamp(positionSeconds, 0, m_totalDuration) : 0;
    if (m_httpNowPlayingV2Enabled && m_playbackTimeline.hasSample()) {
        m_pendingSeekTargetMs = std::llround(m_storedPosition * 1000);
        m_pendingSeekStartedAtElapsedMs = nowMs();
        m_pendingSeekTimelineId = m_playbackTimeline.timelineId();
        m_playbackTimeline.seekTo(*m_pendingSeekTargetMs);
    }
    updateProgressPercentage();
    notifyListeners();
    emit progressChanged();
}

void MusicProvider::confirmPendingSeekCommand(bool success) {
    if (!success) clearPendingSeek();
}

bool MusicProvider::shouldApplyHttpTimelineSample(const NowPlayingSnapshot& snapshot, qint64 observedAtMs) {
    if (!m_pendingSeekTargetMs) return true;
    if (m_pendingSeekTimelineId.isEmpty() || m_pendingSeekTimelineId == snapshot.timelineId()) {
        const qint64 requestStart = snapshot.clientRequestStartedAtElapsedMs;
        if (requestStart > 0 && m_pendingSeekStartedAtElapsedMs >= requestStart) return false;
        const qint64 elapsed = std::clamp<qint64>(observedAtMs - m_pendingSeekStartedAtElapsedMs, 0, kSeekConfirmWindowMs);
        // Same speed rule as the timeline: no speed given means normal speed.
        const double speed = snapshot.speed > 0 ? snapshot.speed : 1.0;
        qint64 expected = *m_pendingSeekTargetMs + (snapshot.isPlaying ? std::llround(elapsed * speed) : 0);
        if (snapshot.durationMs > 0) expected = std::clamp<qint64>(expected, 0, snapshot.durationMs);
        if (std::llabs(snapshot.positionMs - expected) > kSeekToleranceMs &&
            nowMs() - m_pendingSeekStartedAtElapsedMs < kSeekConfirmWindowMs)
            return false;
    }
    clearPendingSeek();
    return true;
}

bool MusicProvider::isDifferentSongProgress(const Text& packageName, const Text& mediaId, const Text& title,
                                            const Text& artist) const {
    if (!m_thirdPartyMusicInfo) return false;
    const ThirdPartyMusicInfo& info = *m_thirdPartyMusicInfo;
    const QString source = R::identifierPart(musicInfoSource(info));
    const QString package = R::identifierPart(packageName);
    if (!source.isEmpty() && !package.isEmpty() && source != package) return true;
    if (!info.isKugouHifi()) return false;
    if (packageName && package != QLatin1String(R::kKugouHifiPackage)) return false;
    const QString reportId = R::identifierPart(mediaId);
    const QString songId = R::identifierPart(info.kugouHifiSongId());
    if (!reportId.isEmpty() && !songId.isEmpty()) return reportId != songId;
    const QString reportTitle = R::identifierPart(title);
    const QString infoTitle = R::identifierPart(info.title);
    if (!reportTitle.isEmpty() && !infoTitle.isEmpty() && reportTitle != infoTitle) return true;
    const QString a = R::normalizeArtistList(artist);
    const QString b = R::normalizeArtistList(musicInfoArtist(info));
    return !a.isEmpty() && !b.isEmpty() && a != b;
}

void MusicProvider::updateRealTimeProgress(qint64 positionMs, qint64 durationMs, std::optional<bool> playing,
                                           const Text& artist, const Text& mediaId, const Text& packageName,
                                           const Text& title, bool isHttpNowPlayingV2) {
    if (m_httpNowPlayingV2Enabled && !isHttpNowPlayingV2) {
        qCDebug(lcApp).noquote() << "[MusicProvider] HTTP now-playing v2已接管，忽略旧实时进度";
        return;
    }
    if (m_httpNowPlayingV2Enabled && isHttpNowPlayingV2 && m_pendingSeekTargetMs) {
        qCDebug(lcApp).noquote() << "[MusicProvider] seek确认中，忽略同一份HTTP进度映射";
        return;
    }
    const Text package = R::trimmedOrNone(packageName);
    if (isDifferentSongProgress(package, mediaId, title, artist)) {
        qCInfo(lcApp).noquote() << "[MusicProvider] 忽略跨歌曲实时进度帧: mediaId=" + musicOrEmpty(mediaId) +
                                       ", title=" + musicOrEmpty(title) + ", artist=" + musicOrEmpty(artist);
        return;
    }
    m_lastRealTimeProgressAt = nowMs();
    m_lastRealTimeProgressDurationMs = durationMs;
    m_lastRealTimeProgressPackage = package;
    setActivePlaybackPackageName(package);

    auto applyPlaying = [&](bool value) {
        m_explicitPlayingState = value;
        if (value) clearKugouHifiGuards();
        if (value != m_isPlaying) {
            m_isPlaying = value;
            qCInfo(lcApp).noquote() << "[MusicProvider] 实时同步播放状态: " + QString(value ? "true" : "false");
        }
        if (value && R::identifierPart(package) == QLatin1String(R::kAppleMusicPackage) &&
            m_appleMusicPendingAcknowledged && m_pendingAppleMusicSongId && m_thirdPartyMusicInfo &&
            m_thirdPartyMusicInfo->appleMusicSongId() == m_pendingAppleMusicSongId) {
            m_confirmedAppleMusicSongId = m_pendingAppleMusicSongId;
            m_confirmedAppleMusicRequestId = m_pendingAppleMusicRequestId;
            m_pendingAppleMusicSongId.reset();
            m_pendingAppleMusicRequestId.reset();
            m_appleMusicPendingAcknowledged = false;
        }
    };

    if (durationMs > 0) {
        if (positionMs > durationMs + 5000) {
            qCWarning(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("收到异常进度上报，已忽略: current=%1, duration=%2")
                                                               .arg(positionMs)
                                                               .arg(durationMs);
            return;
        }
        const double preview = kugouPreviewLengthSeconds();
        const double limit = preview > 0 ? preview : durationMs / 1000.0;
        const double position = musicClamp(mapKugouPreviewPosition(positionMs / 1000.0, limit), 0, limit);
        const bool atLimit = isKugouPreviewAtLimit(position);
        if (atLimit) playing = false;
        if (playing == false && isKugouHifiTransientPause(package, positionMs)) {
            qCInfo(lcApp).noquote() << QStringLiteral("[MusicProvider] 酷狗HiFi切歌确认窗口内，忽略起始暂停进度帧: current=%1, duration=%2")
                                           .arg(positionMs)
                                           .arg(durationMs);
            playing.reset();
        }
        if (std::abs(m_totalDuration - durationMs / 1000.0) > 1) m_totalDuration = durationMs / 1000.0;
        m_storedPosition = position;
        updateProgressPercentage();
        if (playing && canApplyDevicePlayingState(*playing)) applyPlaying(*playing);
        if (!playing && atLimit) {
            m_isPlaying = false;
            m_explicitPlayingState = false;
            cancelProgressTimer();
        }
    } else if (playing && canApplyDevicePlayingState(*playing)) {
        applyPlaying(*playing);
    }
    if (m_isPlaying)
        startProgressTimer();
    else
        cancelProgressTimer();
    notifyListeners();
    emit progressChanged();
}

void MusicProvider::handleSeekProgressFromWebSocket(int percent) {
    if (m_httpNowPlayingV2Enabled) {
        qCDebug(lcApp).noquote() << "[MusicProvider] HTTP now-playing v2已接管，忽略旧WebSocket拖动进度";
        return;
    }
    if (!m_currentMusic && !m_thirdPartyMusicInfo) {
        qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("收到快进快退进度更新，但当前没有播放音乐，忽略更新");
        return;
    }
    if (!(m_totalDuration > 0)) {
        qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("总时长无效，无法更新进度");
        return;
    }
    m_storedPosition = musicClamp(percent * m_totalDuration / 100, 0, m_totalDuration);
    m_storedProgressPercentage = musicClamp(percent, 0, 100);
    qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("已更新播放进度: %1% (%2s / %3s)")
                                                    .arg(percent)
                                                    .arg(m_storedPosition, 0, 'f', 1)
                                                    .arg(m_totalDuration, 0, 'f', 1);
    notifyListeners();
    emit progressChanged();
}

// ---------------------------------------------------------------- HTTP now-playing merge

void MusicProvider::configureHttpNowPlayingV2(bool enabled) {
    if (enabled == m_httpNowPlayingV2Enabled) return;
    m_httpNowPlayingV2Enabled = enabled;
    if (!enabled) {
        m_mqaStatus.reset();
        m_audioProcessing.reset();
        m_playbackTimeline.clear();
        m_nowPlayingCapabilities.reset();
        m_hasActivePlayback = false;
        m_controlContextId.clear();
        m_nowPlayingSourcePackage.clear();
        m_nowPlayingControlPackage.clear();
        m_nowPlayingSourceKind.clear();
        m_nowPlayingMediaIdentity.clear();
        m_nowPlayingLocalPath.clear();
        m_nowPlayingSourceBitDepth.reset();
        clearPendingLocalSelection();
        clearPendingSeek();
    }
    notifyListeners();
}

bool MusicProvider::applyNowPlayingV2Contract(const NowPlayingSnapshot& snapshot,
                                              const std::optional<CurrentPlaylistItem>& currentPlayingItem) {
    const std::optional<MusicModel> track = snapshot.toMusicModel(currentPlayingItem ? &*currentPlayingItem : nullptr);
    if (snapshot.hasActivePlayback && track && shouldIgnoreStaleHttpLocalSelection(*track)) return false;
    m_httpNowPlayingV2Enabled = true;
    m_nowPlayingSourceBitDepth = snapshot.isAppleMusicSourcePackage() ? snapshot.trustedAppleMusicSourceBitDepth()
                                                                      : (track ? track->bitDepth : std::nullopt);
    m_audioProcessing = snapshot.hasActivePlayback ? snapshot.audioProcessing : std::nullopt;
    m_mqaStatus = snapshot.hasActivePlayback ? snapshot.mqa : std::nullopt;

    const qint64 observedAt =
        snapshot.clientResponseReceivedAtElapsedMs < 1 ? nowMs() : snapshot.clientObservationElapsedMs();
    if (shouldApplyHttpTimelineSample(snapshot, observedAt)) {
        m_playbackTimeline.applyHttpSample(observedAt, snapshot.durationMs, snapshot.isPlaying, snapshot.positionMs,
                                           snapshot.timelineId(), snapshot.speed);
    } else {
        qCInfo(lcApp).noquote() << QStringLiteral("[MusicProvider] 忽略 seek 前或尚未生效的HTTP进度: position=%1ms, target=%2ms")
                                       .arg(snapshot.positionMs)
                                       .arg(m_pendingSeekTargetMs.value_or(0));
    }

    m_nowPlayingCapabilities = snapshot.effectiveCapabilities();
    m_hasActivePlayback = snapshot.hasActivePlayback;
    m_controlContextId = snapshot.controlContextId;
    m_nowPlayingSourcePackage = snapshot.packageName;
    m_nowPlayingControlPackage = R::canonicalControlPackage(snapshot.displaySource());
    m_nowPlayingSourceKind = snapshot.resolvedSourceKind();
    m_nowPlayingMediaIdentity = !snapshot.mediaId.isEmpty() ? snapshot.mediaId : snapshot.mediaIdentity;
    if (snapshot.hasActivePlayback) {
        static const QStringList externalKinds{QStringLiteral("airplay"), QStringLiteral("dlna"),
                                               QStringLiteral("qplay"), QStringLiteral("cd")};
        if (!R::isLocalPlaybackPackage(snapshot.packageName) || externalKinds.contains(m_nowPlayingSourceKind))
            m_nowPlayingLocalPath.clear();
        else if (!snapshot.songPath.trimmed().isEmpty())
            m_nowPlayingLocalPath = snapshot.songPath.trimmed();
        else
            m_nowPlayingLocalPath = snapshot.mediaId.trimmed();
    }
    if (!isAirPlaySource() && snapshot.playMode && *snapshot.playMode >= 0 && *snapshot.playMode <= 3)
        m_playMode = *snapshot.playMode;
    updateOutputAudioInfo(int(snapshot.outputBitDepth), int(snapshot.outputChannels), snapshot.outputFormat,
                          int(snapshot.outputDisplaySampleRate >= 1 ? snapshot.outputDisplaySampleRate
                                                                    : snapshot.outputSampleRate));
    notifyListeners();
    return true;
}

void MusicProvider::updateOutputAudioInfo(int bitDepth, int channels, const QString& format, int sampleRate) {
    const QString normalized = format.trimmed().toUpper();
    if (sampleRate == m_outputSampleRate && channels == m_outputChannels && bitDepth == m_outputBitDepth &&
        normalized == m_outputFormat)
        return;
    m_outputSampleRate = sampleRate;
    m_outputChannels = channels;
    m_outputBitDepth = bitDepth;
    m_outputFormat = normalized;
    notifyListeners();
}

bool MusicProvider::clearOutputAudioState() {
    const bool hadProcessing = m_audioProcessing || m_mqaStatus;
    m_audioProcessing.reset();
    m_mqaStatus.reset();
    if (m_outputSampleRate == 0 && m_outputChannels == 0 && m_outputBitDepth == 0 && m_outputFormat.isEmpty() &&
        !hadProcessing)
        return false;
    m_outputSampleRate = m_outputChannels = m_outputBitDepth = 0;
    m_outputFormat.clear();
    return true;
}

void MusicProvider::syncInactivePlaybackFromHttp(const QString& reason) {
    if (m_httpNowPlayingV2Enabled && m_playbackTimeline.hasSample()) m_playbackTimeline.setPlaying(false);
    if (m_isPlaying) {
        m_isPlaying = false;
        qCInfo(lcApp).noquote() << "[MusicProvider] HTTP同步无活跃播放，修正为暂停 (" + reason + ")";
    }
    // An idle device overrides an optimistic play: no command lock here.
    m_explicitPlayingState = false;
    m_activePlaybackPackageName.reset();
    clearOutputAudioState();
    cancelProgressTimer();
    notifyListeners();
}

void MusicProvider::prepareForAuthoritativeHttpPlaybackSource(const Text& artist, const std::optional<MusicModel>& track,
                                                              const Text& mediaId, const Text& packageName,
                                                              const Text& title) {
    const QString package = musicOrEmpty(packageName).trimmed();
    if (!R::isInternalPlaybackPackage(package)) return;
    if (!m_thirdPartyMusicInfo) {
        setActivePlaybackPackageName(package);
        return;
    }
    if (m_thirdPartyMusicInfo->isAppleMusic() && isAppleMusicPreparing()) return;
    if (shouldKeepKugouHifiForAuthoritativeSource(artist, track, mediaId, package, title)) return;
    const QString from = musicOrEmpty(R::trimmedOrNone(m_thirdPartyMusicInfo->metadataKeySource)
                                          .value_or(musicOrEmpty(m_thirdPartyMusicInfo->actualSource())));
    qCInfo(lcApp).noquote() << "[MusicProvider] HTTP权威来源切回内部播放器，清除第三方快照: " + from + " -> " + package;
    m_thirdPartyMusicInfo.reset();
    m_lastThirdPartySnapshotAt.reset();
    m_lastThirdPartyPackageName.reset();
    m_activePlaybackPackageName.reset();
    m_currentTrackIdentifier = QString();
    m_lastThirdPartyIdentifier.reset();
    m_lastThirdPartyIdentifierAt.reset();
    m_pendingAppleMusicSongId.reset();
    m_pendingAppleMusicRequestId.reset();
    m_appleMusicPendingAcknowledged = false;
    m_confirmedAppleMusicSongId.reset();
    m_confirmedAppleMusicRequestId.reset();
    clearKugouHifiGuards();
    resetProgress();
    m_totalDuration = 0;
    clearOutputAudioState();
}

namespace {
// The HTTP identity of an app track: the rest of "external_<package>:" in its song path.
Text musicHttpIdentityFromInfo(const ThirdPartyMusicInfo& info, const QString& package) {
    const QString path = musicOrEmpty(info.songPath).trimmed();
    const QString prefix = QStringLiteral("external_") + package + u':';
    if (!path.startsWith(prefix, Qt::CaseInsensitive)) return std::nullopt;
    const QString rest = path.mid(prefix.size());
    if (rest.isEmpty()) return std::nullopt;
    return StrictPercentDecoding::decode(rest).value_or(rest);
}

// The app package of an HTTP current-playing track, from its source or its path.
Text musicPackageOfHttpTrack(const MusicModel& track) {
    const QString source = track.sourcePlatform.trimmed();
    if (R::isAppPackage(source)) return source;
    const QString path = track.path.trimmed().toLower();
    if (path.startsWith(QLatin1String("external_com.vessany.kugouhifi:"))) return QString::fromLatin1(R::kKugouHifiPackage);
    if (path.startsWith(QLatin1String("external_com.vessany.vsncloudmusic:")))
        return QString::fromLatin1(R::kCloudMusicPackage);
    if (path.startsWith(QLatin1String("external_com.vessany.vsnapplemusic:")) ||
        path.startsWith(QLatin1String("applemusic:song:")) || path.startsWith(QLatin1String("applemusic://song/")))
        return QString::fromLatin1(R::kAppleMusicPackage);
    return std::nullopt;
}

// Newer description of the same app track merged into the current one.
ThirdPartyMusicInfo musicMergeAppTrack(const ThirdPartyMusicInfo& incoming, const ThirdPartyMusicInfo& current) {
    ThirdPartyMusicInfo m = current;
    auto take = [](auto& field, const auto& value) {
        if (value) field = value;
    };
    take(m.title, incoming.title);
    take(m.artist, incoming.artist);
    take(m.album, incoming.album);
    take(m.albumArtist, incoming.albumArtist);
    take(m.composer, incoming.composer);
    take(m.genre, incoming.genre);
    take(m.durationMs, incoming.durationMs);
    take(m.source, incoming.source);
    take(m.metadataKeySource, incoming.metadataKeySource);
    take(m.channels, incoming.channels);
    take(m.bitDepth, incoming.bitDepth);
    take(m.bitRateKbps, incoming.bitRateKbps);
    take(m.collect, incoming.collect);
    take(m.songPath, incoming.songPath);
    take(m.trackId, incoming.trackId);
    take(m.startOffset, incoming.startOffset);
    take(m.endOffset, incoming.endOffset);
    take(m.isAudition, incoming.isAudition);
    take(m.auditionFinal, incoming.auditionFinal);
    take(m.trialBeginMs, incoming.trialBeginMs);
    take(m.trialEndMs, incoming.trialEndMs);
    m.artworkUrl = AppTrackPreference::mergeArtworkField(incoming.artworkUrl, current.artworkUrl);
    m.artworkThumbnailUrl =
        AppTrackPreference::mergeArtworkField(incoming.artworkThumbnailUrl, current.artworkThumbnailUrl);
    m.format = AppTrackPreference::preferAudioFormat(incoming, current);
    m.qualityLabel = AppTrackPreference::preferQualityLabel(incoming, current);
    m.sampleRateKhz = AppTrackPreference::preferSampleRateKhz(incoming, current);
    return m;
}
}  // namespace

ThirdPartyMusicInfo MusicProvider::thirdPartyInfoFromHttpCurrentPlaying(const MusicModel& track,
                                                                        const QString& package) const {
    QJsonObject map{{"metadataKeySource", package}, {"sourcePlatform", package}, {"packageName", package},
                    {"source", package},           {"title", track.displayTitle()}, {"musicPath", track.path},
                    {"sourceId", track.sourceId}, {"platformURL", track.platformUrl}};
    auto putText = [&map](const char* key, const Text& v) {
        if (v) map.insert(QLatin1String(key), *v);
    };
    auto putInt = [&map](const char* key, const std::optional<qint64>& v) {
        if (v) map.insert(QLatin1String(key), double(*v));
    };
    putText("artist", track.artist);
    putText("album", track.album);
    putText("composer", track.composer);
    putInt("duration", track.duration);
    putText("coverArt", track.coverArt);
    putText("format", track.format);
    putInt("sampleRate", track.sampleRate);
    putInt("bitRate", track.bitRate);
    putInt("channels", track.channels);
    putInt("bitDepth", track.bitDepth);
    putInt("isFavorite", track.isFavorite);
    putInt("trackId", track.trackId);
    putInt("startOffset", track.startOffset);
    putInt("endOffset", track.endOffset);
    if (package.compare(QLatin1String(R::kKugouHifiPackage), Qt::CaseInsensitive) == 0 && track.startOffset &&
        track.endOffset && *track.startOffset >= 0 && *track.endOffset > *track.startOffset &&
        (track.duration.value_or(0) < 1 || *track.duration >= *track.endOffset - 1000)) {
        // The offsets mark a preview window inside the full track.
        map.insert(QStringLiteral("isKugouAudition"), true);
        map.insert(QStringLiteral("trialBeginMs"), double(*track.startOffset));
        map.insert(QStringLiteral("trialEndMs"), double(*track.endOffset));
    }
    return ThirdPartyMusicInfo::fromJson(map);
}

bool MusicProvider::syncThirdPartyPlaybackSnapshotFromHttp(const Text& album, const Text& artist,
                                                           const std::optional<MusicModel>& track, qint64 durationMs,
                                                           const Text& mediaId, const Text& mediaIdentity,
                                                           const Text& packageName, const Text& title) {
    const Text packageText = R::trimmedOrNone(packageName);
    if (!packageText || !R::isAppPackage(packageText)) return false;
    const QString package = *packageText;
    const auto& info = m_thirdPartyMusicInfo;
    const bool sameSource = info && R::identifierPart(musicInfoSource(*info)) == package.toLower();
    Text id = R::trimmedOrNone(mediaId);
    if (!id) id = R::trimmedOrNone(mediaIdentity);
    const Text currentIdentity = info ? musicHttpIdentityFromInfo(*info, package) : std::nullopt;
    const bool sameTrack = sameSource && (!id || !currentIdentity || *id == *currentIdentity);

    Text t = R::trimmedOrNone(title), a = R::trimmedOrNone(artist), al = R::trimmedOrNone(album);
    if (sameTrack) {
        if (!t) t = info->title;
        if (!a) a = info->artist;
        if (!al) al = info->album;
    }
    const qint64 duration = durationMs >= 1 ? durationMs : (sameTrack ? info->durationMs.value_or(0) : 0);
    Text identity = id;
    if (!identity) {
        QStringList parts;
        if (t && !t->trimmed().isEmpty()) parts << t->trimmed();
        if (a && !a->trimmed().isEmpty()) parts << a->trimmed();
        const QString joined = parts.join(u'|').trimmed();
        identity = joined.isEmpty() ? QStringLiteral("active") : joined;
    }

    const bool agrees = track && musicPackageOfHttpTrack(*track).value_or(QString()).compare(package, Qt::CaseInsensitive) == 0 &&
                        (!(t && !track->displayTitle().trimmed().isEmpty()) ||
                         R::equalsIgnoringCase(track->displayTitle(), t)) &&
                        (!(a && track->artist) || R::artistsMatchLoosely(track->artist, a));
    MusicModel chosen;
    if (agrees) {
        chosen = *track;
    } else {
        if (track)
            qCInfo(lcApp).noquote()
                << "[MusicProvider] HTTP当前播放元数据与活跃第三方来源或歌曲不一致，仅使用MediaSession快照: package=" + package +
                       ", metadataSource=" + track->sourcePlatform + ", metadataTitle=" + track->displayTitle() +
                       ", sessionTitle=" + musicOrEmpty(t);
        chosen = MusicModel{.album = al,
                            .artist = a,
                            .duration = duration,
                            .name = t.value_or(QString()),
                            .path = QStringLiteral("external_") + package + u':' +
                                    QString::fromUtf8(QUrl::toPercentEncoding(*identity)),
                            .title = t,
                            .sourcePlatform = package,
                            .sourceId = id.value_or(*identity)};
    }
    if (syncThirdPartyCurrentPlayingFromHttp(chosen, identity)) return true;

    const bool droppedLocal = m_currentMusic.has_value();
    m_currentMusic.reset();
    bool droppedApp = false;
    if (info && !sameSource) {
        m_thirdPartyMusicInfo.reset();
        droppedApp = true;
    }
    m_lastThirdPartySnapshotAt = nowMs();
    m_lastThirdPartyPackageName = package;
    setActivePlaybackPackageName(package);
    if (droppedLocal || droppedApp) notifyListeners();
    return true;
}

bool MusicProvider::syncThirdPartyCurrentPlayingFromHttp(const MusicModel& track, const Text& httpMediaIdentity) {
    const Text packageText = musicPackageOfHttpTrack(track);
    if (!packageText) return false;
    const QString package = *packageText;
    const ThirdPartyMusicInfo incoming = thirdPartyInfoFromHttpCurrentPlaying(track, package);
    if (!incoming.hasDisplayableInfo()) return false;

    if (package == QLatin1String(R::kAppleMusicPackage) && m_pendingAppleMusicSongId) {
        const QString incomingId = musicOrEmpty(incoming.appleMusicSongId()).trimmed();
        if (incomingId != *m_pendingAppleMusicSongId) {
            qCInfo(lcApp).noquote() << "[MusicProvider] Apple Music准备期间忽略旧HTTP歌曲: pending=" + *m_pendingAppleMusicSongId +
                                           ", incoming=" + incomingId;
            return true;
        }
        m_appleMusicPendingAcknowledged = true;
    }
    if (package == QLatin1String(R::kKugouHifiPackage) && isKugouHifiTrackTransitionActive() && m_thirdPartyMusicInfo) {
        const QString currentId = musicOrEmpty(m_thirdPartyMusicInfo->kugouHifiSongId()).trimmed();
        const QString incomingId = musicOrEmpty(incoming.kugouHifiSongId()).trimmed();
        if (!currentId.isEmpty() && !incomingId.isEmpty() && currentId != incomingId) {
            qCInfo(lcApp).noquote() << "[MusicProvider] 酷狗HiFi切歌期间忽略旧HTTP歌曲: pending=" + currentId +
                                           ", incoming=" + incomingId;
            return true;
        }
    }

    const Text currentIdentity =
        m_thirdPartyMusicInfo ? musicHttpIdentityFromInfo(*m_thirdPartyMusicInfo, package) : std::nullopt;
    bool isNew = false;
    if (httpMediaIdentity && currentIdentity) {
        isNew = *httpMediaIdentity != *currentIdentity;
    } else {
        const QString incomingId = musicIdentifier(incoming, std::nullopt);
        isNew = !incomingId.isEmpty() &&
                incomingId != (m_thirdPartyMusicInfo ? musicIdentifier(m_thirdPartyMusicInfo, std::nullopt) : QString());
    }
    if (isNew) {
        resetProgress();
        if (track.duration.value_or(0) < 1) m_totalDuration = 0;
    }
    m_thirdPartyMusicInfo = (!m_thirdPartyMusicInfo || isNew) ? incoming : musicMergeAppTrack(incoming, *m_thirdPartyMusicInfo);
    m_currentMusic.reset();
    m_lastThirdPartySnapshotAt = nowMs();
    m_lastThirdPartyPackageName = package;
    setActivePlaybackPackageName(package);
    const QString identifier = musicIdentifier(m_thirdPartyMusicInfo, std::nullopt);
    if (!identifier.isEmpty()) {
        m_currentTrackIdentifier = identifier;
        m_lastThirdPartyIdentifier = identifier;
        m_lastThirdPartyIdentifierAt = nowMs();
    }
    if (track.duration.value_or(0) > 0) m_totalDuration = *track.duration / 1000.0;
    if (track.playPosition.value_or(0) > 0) {
        const double position = *track.playPosition / 1000.0;
        m_storedPosition = m_totalDuration > 0 ? musicClamp(position, 0, m_totalDuration) : std::max(position, 0.0);
    }
    updateProgressPercentage();
    if (m_isPlaying) startProgressTimer();
    qCInfo(lcApp).noquote() << "[MusicProvider] HTTP同步第三方当前播放: " +
                                   R::trimmedOrNone(incoming.title).value_or(QString::fromUtf8(R::kUnknownSong)) +
                                   ", source=" + package;
    notifyListeners();
    return true;
}

// ---------------------------------------------------------------- local track reconciliation

bool MusicProvider::shouldIgnoreStaleHttpLocalSelection(const MusicModel& incoming) {
    if (!m_pendingLocalSelection || !m_pendingLocalSelectionAt) return false;
    if (isWithin(m_pendingLocalSelectionAt, kLateLocalAnswerMs, true)) {
        if (LocalTrackMatch::matchesPendingSelection(*m_pendingLocalSelection, incoming)) return false;
        qCInfo(lcApp).noquote() << "[MusicProvider] 忽略本地点播后的迟到HTTP旧曲目: pending=" +
                                       m_pendingLocalSelection->displayTitle() + ", incoming=" + incoming.displayTitle();
        return true;
    }
    clearPendingLocalSelection();
    return false;
}

bool MusicProvider::shouldIgnoreHttpCurrentPlayingMusic(const MusicModel& incoming) const {
    const bool appActive = R::isAppPackage(m_activePlaybackPackageName) ||
                           (m_thirdPartyMusicInfo && R::isAppPackage(musicInfoSource(*m_thirdPartyMusicInfo)));
    const bool recent = isWithin(m_lastThirdPartySnapshotAt, kStaleLocalAgainstAppMs, true);
    if (!m_thirdPartyMusicInfo || (!appActive && !recent)) return false;
    if (m_currentMusic && m_currentMusic->hasSamePlaybackIdentity(incoming)) return false;
    const ThirdPartyMusicInfo& info = *m_thirdPartyMusicInfo;
    const QString incomingTitle = incoming.displayTitle().trimmed();
    if (!incomingTitle.isEmpty() && !R::isBlank(info.title) && R::equalsIgnoringCase(incomingTitle, info.title) &&
        R::artistsMatchLoosely(musicArtistOrUnknown(incoming.artist), musicInfoArtist(info)))
        return appActive;
    qCInfo(lcApp).noquote() << "[MusicProvider] 忽略HTTP当前播放旧数据，保留第三方播放信息: http=" + incoming.displayTitle() +
                                   ", thirdParty=" + R::trimmedOrNone(info.title).value_or(QString::fromUtf8(R::kUnknownSong)) +
                                   ", activePackage=" + musicOrEmpty(m_activePlaybackPackageName);
    return true;
}

bool MusicProvider::isWeakInternalPlaybackMetadata(const MusicModel& incoming) const {
    if (!R::isInternalPlaybackPackage(incoming.sourcePlatform) && !R::isInternalPlaybackPackage(m_nowPlayingSourcePackage))
        return false;
    const QString path = incoming.path.trimmed();
    return path.isEmpty() || LocalTrackPathUtils::isSyntheticPlaybackPath(path) || !R::hasConcreteLocalPath(path);
}

bool MusicProvider::shouldPreserveLocalIdentity(const MusicModel& current, const MusicModel& incoming) const {
    if (!m_httpNowPlayingV2Enabled) return false;
    if (m_pendingLocalSelection && m_pendingLocalSelection->hasSamePlaybackIdentity(current) &&
        LocalTrackMatch::matchesWeakMetadata(*m_pendingLocalSelection, incoming))
        return true;
    const auto cur = LocalTrackPathUtils::parseComparablePlaybackPath(current.path, current.trackId);
    const auto inc = LocalTrackPathUtils::parseComparablePlaybackPath(incoming.path, incoming.trackId);
    if (cur.trackId.value_or(0) >= 1 && (current.isCueOrIsoContainer() || current.hasTrackSegment())) {
        if (!cur.comparablePath.isEmpty() && cur == inc) return true;
        if (inc.trackId.value_or(0) < 1 && LocalTrackMatch::matchesTrackMetadata(incoming, current)) return true;
    }
    if (R::hasConcreteLocalPath(current.path) && isWeakInternalPlaybackMetadata(incoming))
        return LocalTrackMatch::matchesWeakMetadata(current, incoming);
    return false;
}

void MusicProvider::mergeCurrentMusicMetadata(const MusicModel& incoming, qint64 requestStartedAtMs,
                                              bool includeTrackInfo) {
    if (!m_currentMusic) return;
    const MusicModel& cur = *m_currentMusic;
    MusicModel next = cur;
    if (includeTrackInfo) {
        next.name = incoming.name;
        next.title = incoming.title.value_or(QString());
        next.artist = incoming.artist.value_or(QString());
        next.album = incoming.album.value_or(QString());
        next.genre = incoming.genre.value_or(QString());
    }
    auto preferText = [](const Text& in, const Text& current) -> Text {
        if (!R::isBlank(in)) return in->trimmed();
        if (!R::isBlank(current)) return current->trimmed();
        return in ? in : current;
    };
    auto preferNumber = [](const std::optional<qint64>& in, const std::optional<qint64>& current) {
        if (in.value_or(0) >= 1) return in;
        if (current.value_or(0) > 0) return current;
        return in ? in : current;
    };
    next.format = preferText(incoming.format, cur.format);
    next.coverArt = preferText(incoming.coverArt, cur.coverArt);
    next.bitRate = preferNumber(incoming.bitRate, cur.bitRate);
    next.sampleRate = preferNumber(incoming.sampleRate, cur.sampleRate);
    next.channels = preferNumber(incoming.channels, cur.channels);
    next.bitDepth = preferNumber(incoming.bitDepth, cur.bitDepth);
    next.duration = preferNumber(incoming.duration, cur.duration);
    next.trackId = cur.trackId.value_or(0) >= 1 ? cur.trackId : incoming.trackId;
    next.startOffset = cur.startOffset ? cur.startOffset : incoming.startOffset;
    next.endOffset = cur.endOffset ? cur.endOffset : incoming.endOffset;
    next.isFavorite = m_favoriteOverrides.resolve(cur.playbackIdentity(), incoming.isFavorite, cur.isFavorite,
                                                  requestStartedAtMs, nowMs());
    if (next == cur) return;
    m_currentMusic = next;
    if (next.isFavorite) syncCurrentLocalThirdPartyFavorite(*next.isFavorite == 1);
    qCInfo(lcApp).noquote() << QStringLiteral("[MusicProvider] 更新当前歌曲元数据: title=%1, format=%2, sampleRate=%3, channels=%4, bitDepth=%5")
                                   .arg(next.displayTitle(), musicOrEmpty(next.format))
                                   .arg(next.sampleRate.value_or(0))
                                   .arg(next.channels.value_or(0))
                                   .arg(next.bitDepth.value_or(0));
    notifyListeners();
}

void MusicProvider::updateCurrentMusicAudioMetadata(const MusicModel& track, qint64 clientRequestStartedAtElapsedMs) {
    mergeCurrentMusicMetadata(track, clientRequestStartedAtElapsedMs, false);
}

void MusicProvider::adoptLocalMusicFromThirdParty(const MusicModel& track) {
    m_currentMusic = track;
    m_totalDuration = track.duration.value_or(0) > 0 ? *track.duration / 1000.0 : 0;
    updateProgressPercentage();
    notifyListeners();
}

void MusicProvider::syncCurrentPlayingMusicFromHttp(const MusicModel& track, qint64 clientRequestStartedAtElapsedMs) {
    if (track.displayTitle().trimmed().isEmpty() && track.path.trimmed().isEmpty()) return;
    if (shouldIgnoreStaleHttpLocalSelection(track)) return;
    if (syncThirdPartyCurrentPlayingFromHttp(track)) return;
    if (shouldIgnoreHttpCurrentPlayingMusic(track)) return;
    if (m_currentMusic && shouldPreserveLocalIdentity(*m_currentMusic, track)) {
        if (LocalTrackMatch::matchesWeakMetadata(*m_currentMusic, track)) clearPendingLocalSelection();
        mergeCurrentMusicMetadata(track, clientRequestStartedAtElapsedMs, false);
        return;
    }
    if (m_currentMusic && m_currentMusic->hasSamePlaybackIdentity(track)) {
        // AirPlay changes the title under the same identity.
        mergeCurrentMusicMetadata(track, clientRequestStartedAtElapsedMs, m_httpNowPlayingV2Enabled && isAirPlaySource());
        return;
    }
    m_thirdPartyMusicInfo.reset();
    adoptLocalMusicFromThirdParty(track);
    qCInfo(lcApp).noquote() << "[MusicProvider] HTTP同步当前播放: " + track.displayTitle();
}

// ---------------------------------------------------------------- identity and control targets

bool MusicProvider::isThirdPartyPlaybackPackage(const QString& packageName) {
    return R::isAppPackage(packageName.trimmed());
}

void MusicProvider::setActivePlaybackPackageName(const Text& packageName) {
    const Text package = R::trimmedOrNone(packageName);
    if (!package) return;
    if (!R::isAppPackage(package)) {
        m_activePlaybackPackageName.reset();
        return;
    }
    if (package != m_activePlaybackPackageName) {
        m_activePlaybackPackageName = package;
        m_lastThirdPartyPackageName = package;
    }
}

QString MusicProvider::musicIdentifier(const std::optional<ThirdPartyMusicInfo>& info,
                                       const std::optional<MusicModel>& local) const {
    if (!info) return local ? local->playbackIdentity() : QString();
    QString source = R::identifierPart(info->metadataKeySource);
    if (source.isEmpty()) source = R::identifierPart(info->actualSource());
    if (source.isEmpty()) source = R::identifierPart(info->source);
    const QString suffix = info->trackId.value_or(0) >= 1 ? QStringLiteral("_track%1").arg(*info->trackId) : QString();
    const QString head = QStringLiteral("third:") + source;
    if (info->isKugouHifi()) {
        const QString songId = R::identifierPart(info->kugouHifiSongId());
        if (!songId.isEmpty()) return head + QStringLiteral("|kugou:") + songId;
    }
    const QString title = R::identifierPart(info->title);
    const QString artist = R::identifierPart(musicInfoArtist(*info));
    if (!title.isEmpty() || !artist.isEmpty()) return head + u'|' + title + u'|' + artist + suffix;
    const QString path = R::identifierPart(info->songPath);
    if (!path.isEmpty()) return head + QStringLiteral("|path:") + path + suffix;
    return head + QStringLiteral("|album:") + R::identifierPart(info->album) + suffix;
}

bool MusicProvider::isSameAsCurrentLocalSong(const ThirdPartyMusicInfo& info) const {
    if (!m_currentMusic) return false;
    const MusicModel& local = *m_currentMusic;
    const QString a = R::comparablePlaybackPath(local.path);
    const QString b = R::comparablePlaybackPath(musicOrEmpty(info.songPath));
    const qint64 localTrack = local.trackId.value_or(0), infoTrack = info.trackId.value_or(0);
    if (!a.isEmpty() && a == b) {
        if (a.startsWith(QLatin1String(R::kKugouHifiPathPrefix))) return true;
        if (localTrack < 1 && infoTrack < 1) return true;
        return localTrack >= 1 && infoTrack >= 1 && localTrack == infoTrack;
    }
    if (R::isBlank(info.title)) return false;
    if (!R::equalsIgnoringCase(info.title, local.displayTitle()) || localTrack >= 1 || infoTrack >= 1) return false;
    const Text artist = musicInfoArtist(info);
    return R::isBlank(artist) || R::equalsIgnoringCase(artist, musicArtistOrUnknown(local.artist));
}

bool MusicProvider::matchesCurrentLocalPlayback(const MusicModel& track, const MusicModel& current) const {
    if (R::isExplicitNonLocalSource(track.sourcePlatform) || R::isExplicitNonLocalSource(current.sourcePlatform))
        return false;
    if (!m_nowPlayingSourcePackage.isEmpty() && !R::isInternalPlaybackPackage(m_nowPlayingSourcePackage)) return false;
    const auto a = LocalTrackPathUtils::parseComparablePlaybackPath(track.path, track.trackId);
    const auto b = LocalTrackPathUtils::parseComparablePlaybackPath(current.path, current.trackId);
    const Text fa = R::localFileIdentityPath(a.comparablePath), fb = R::localFileIdentityPath(b.comparablePath);
    if (!fa || !fb || *fa != *fb) return false;
    if (!track.hasTrackSegment() && !current.hasTrackSegment() && a.trackId.value_or(0) < 1 &&
        b.trackId.value_or(0) < 1 && track.startOffset.value_or(0) < 1 && track.endOffset.value_or(0) < 1 &&
        current.startOffset.value_or(0) < 1 && current.endOffset.value_or(0) < 1)
        return true;
    return b.trackId.value_or(0) >= 1 && b.trackId == a.trackId && track.startOffset && current.startOffset &&
           *track.startOffset == *current.startOffset && track.endOffset && current.endOffset &&
           *track.endOffset == *current.endOffset;
}

bool MusicProvider::isMusicPlaying(const MusicModel& track) const {
    if (m_currentMusic)
        return track.hasSamePlaybackIdentity(*m_currentMusic) || matchesCurrentLocalPlayback(track, *m_currentMusic);
    if (!m_thirdPartyMusicInfo) return false;
    const ThirdPartyMusicInfo& info = *m_thirdPartyMusicInfo;
    if (info.isCloudMusic()) {
        const QString songId = musicOrEmpty(info.cloudMusicSongId()).trimmed();
        if (!songId.isEmpty()) {
            const QList<Text> candidates{track.sourceId, track.musicId, track.path,
                                         track.trackId ? Text(QString::number(*track.trackId)) : std::nullopt,
                                         track.platformUrl};
            for (const Text& c : candidates)
                if (ThirdPartyMusicInfo::extractCloudMusicSongId(c) == songId) return true;
            return false;
        }
    }
    const QString infoPath = R::comparablePlaybackPath(musicOrEmpty(info.songPath));
    const qint64 infoTrack = info.trackId.value_or(0), trackTrack = track.trackId.value_or(0);
    if (!infoPath.isEmpty() && infoPath == R::comparablePlaybackPath(track.path)) {
        if (infoPath.startsWith(QLatin1String(R::kKugouHifiPathPrefix))) return true;
        if (infoTrack < 1 && !track.hasTrackSegment()) return true;
        return infoTrack >= 1 && trackTrack >= 1 && infoTrack == trackTrack;
    }
    if ((infoTrack < 1 && trackTrack < 1) || infoTrack == trackTrack) {
        const QString trackArtist = musicOrEmpty(track.artist).trimmed().isEmpty()
                                        ? QString::fromUtf8(R::kUnknownArtist)
                                        : musicOrEmpty(track.artist);
        return R::identifierPart(info.title) == R::identifierPart(track.displayTitle()) &&
               R::identifierPart(musicInfoArtist(info)) == R::identifierPart(trackArtist);
    }
    return false;
}

bool MusicProvider::matchesLegacyLibraryTrack(const MusicModel& current, const MusicModel& entry) const {
    if (R::isExplicitNonLocalSource(current.sourcePlatform) || R::isExplicitNonLocalSource(entry.sourcePlatform))
        return false;
    if (!m_nowPlayingSourcePackage.isEmpty() && !R::isInternalPlaybackPackage(m_nowPlayingSourcePackage)) return false;
    const Text a = R::localFileIdentityPath(
        LocalTrackPathUtils::parseComparablePlaybackPath(current.path, current.trackId).comparablePath);
    const Text b =
        R::localFileIdentityPath(LocalTrackPathUtils::parseComparablePlaybackPath(entry.path, entry.trackId).comparablePath);
    return a && b && *a == *b && !R::isBlank(current.displayTitle()) &&
           LocalTrackMatch::matchesTrackMetadata(entry, current);
}

int MusicProvider::findCurrentLibraryMusicIndex(const QList<MusicModel>& tracks) const {
    // The very record that is current wins (QList shares no identity with an
    // optional copy, so equal content stands in for "the same instance").
    if (m_currentMusic)
        for (int i = 0; i < tracks.size(); ++i)
            if (tracks[i] == *m_currentMusic) return i;
    int hit = -1;
    for (int i = 0; i < tracks.size(); ++i) {
        const MusicModel& entry = tracks[i];
        bool match = false;
        if (!m_currentMusic) {
            match = isMusicPlaying(entry);
        } else {
            const MusicModel& cur = *m_currentMusic;
            const bool curWhole = cur.isCueOrIsoContainer() && cur.trackId.value_or(0) < 1 &&
                                  cur.startOffset.value_or(0) < 1 && cur.endOffset.value_or(0) < 1;
            if (curWhole)
                match = matchesLegacyLibraryTrack(cur, entry);
            else if (entry.isCueOrIsoContainer())
                match = (entry.trackId.value_or(0) > 0 || entry.startOffset.value_or(0) > 0 ||
                         entry.endOffset.value_or(0) > 0)
                            ? isMusicPlaying(entry)
                            : matchesLegacyLibraryTrack(cur, entry);
            else
                match = isMusicPlaying(entry);
        }
        if (!match) continue;
        if (hit >= 0) return -1;  // ambiguous
        hit = i;
    }
    return hit;
}

bool MusicProvider::matchesCurrentThirdPartySong(const QString& artist, const QString& title,
                                                 const Text& kugouHifiSongId) const {
    if (!m_thirdPartyMusicInfo) return false;
    const ThirdPartyMusicInfo& info = *m_thirdPartyMusicInfo;
    if (!R::isBlank(kugouHifiSongId)) {
        if (!info.isKugouHifi()) return false;
        const Text own = info.kugouHifiSongId();
        if (!R::isBlank(own)) return R::equalsIgnoringCase(own, kugouHifiSongId);
    }
    if (R::isBlank(info.title) || !R::equalsIgnoringCase(info.title, title)) return false;
    const Text infoArtist = musicInfoArtist(info);
    if (!R::isBlank(artist) && !R::isBlank(infoArtist)) return R::equalsIgnoringCase(artist, infoArtist);
    return true;
}

bool MusicProvider::isCurrentSongMatch(const QString& artist, const QString& title, const Text& kugouHifiSongId) const {
    if (R::isBlank(title)) return false;
    if (matchesCurrentThirdPartySong(artist, title, kugouHifiSongId)) return true;
    if (!R::isBlank(kugouHifiSongId)) return false;
    if (!m_currentMusic) return false;
    if (!R::equalsIgnoringCase(m_currentMusic->displayTitle(), title)) return false;
    if (R::isBlank(artist)) return true;
    return R::equalsIgnoringCase(musicArtistOrUnknown(m_currentMusic->artist), artist);
}

QString MusicProvider::controlMetadataKeySource() const {
    if (m_httpNowPlayingV2Enabled && !m_nowPlayingSourcePackage.trimmed().isEmpty())
        return R::canonicalControlPackage(m_nowPlayingSourcePackage.trimmed());
    const Text infoSource = m_thirdPartyMusicInfo ? m_thirdPartyMusicInfo->metadataKeySource : std::nullopt;
    if (R::isAppPackage(infoSource)) return *infoSource;
    if (R::isAppPackage(m_activePlaybackPackageName)) return *m_activePlaybackPackageName;
    if (infoSource && !infoSource->isEmpty()) return R::canonicalControlPackage(*infoSource);
    if (m_currentMusic) return QString::fromLatin1(R::kLocalPlayerPackage);
    if (R::isAppPackage(m_lastThirdPartyPackageName)) return *m_lastThirdPartyPackageName;
    return {};
}

std::optional<QString> MusicProvider::controlSongPath() const {
    if (!m_thirdPartyMusicInfo) return m_currentMusic ? R::trimmedOrNone(m_currentMusic->path) : std::nullopt;
    const ThirdPartyMusicInfo& info = *m_thirdPartyMusicInfo;
    Text remote;
    if (info.isKugouHifi())
        remote = info.kugouHifiRemoteSourceId();
    else if (info.isCloudMusic())
        remote = info.cloudMusicRemoteSourceId();
    else if (info.isAppleMusic())
        remote = info.appleMusicRemoteSourceId();
    if (auto r = R::trimmedOrNone(remote)) return r;
    return R::trimmedOrNone(info.songPath);
}

std::optional<QString> MusicProvider::controlSongName() const {
    if (m_thirdPartyMusicInfo) {
        if (!m_thirdPartyMusicInfo->title) return QString::fromUtf8(R::kUnknownSong);
        return R::trimmedOrNone(m_thirdPartyMusicInfo->title);
    }
    return m_currentMusic ? R::trimmedOrNone(m_currentMusic->displayTitle()) : std::nullopt;
}

bool MusicProvider::requiresConcreteControlSongPath() const {
    return (m_thirdPartyMusicInfo && m_thirdPartyMusicInfo->isKugouHifi()) ||
           R::identifierPart(controlMetadataKeySource()) == QLatin1String(R::kKugouHifiPackage);
}

bool MusicProvider::hasRequiredControlSongPath() const {
    return !requiresConcreteControlSongPath() || controlSongPath().has_value();
}

bool MusicProvider::canRestartInactiveLocalTrack() const {
    return m_httpNowPlayingV2Enabled && m_nowPlayingCapabilities && !m_hasActivePlayback && !m_isPlaying &&
           !m_thirdPartyMusicInfo && m_currentMusic && !R::isBlank(m_currentMusic->path) &&
           !m_nowPlayingLocalPath.isEmpty() && m_nowPlayingLocalPath == m_currentMusic->path;
}

bool MusicProvider::isAirPlaySource() const {
    if (m_httpNowPlayingV2Enabled) return m_nowPlayingSourceKind == QLatin1String("airplay");
    return m_thirdPartyMusicInfo && R::identifierPart(m_thirdPartyMusicInfo->actualSource()) == QLatin1String("airplay");
}

bool MusicProvider::isDlnaOrAirPlay() const {
    if (!m_thirdPartyMusicInfo) return false;
    const QString s = R::identifierPart(m_thirdPartyMusicInfo->actualSource());
    return s == QLatin1String("dlna") || s == QLatin1String("airplay");
}

bool MusicProvider::isLocalSource() const {
    if (isAirPlaySource()) return false;
    if (m_httpNowPlayingV2Enabled && R::identifierPart(m_nowPlayingSourcePackage) == QLatin1String(R::kCdPlayerPackage))
        return false;
    if (m_currentMusic) return true;
    if (!m_thirdPartyMusicInfo) return false;
    static const QStringList external{QStringLiteral("dlna"), QStringLiteral("airplay"), QStringLiteral("cd"),
                                      QStringLiteral("bluetooth")};
    const QString source = R::identifierPart(m_thirdPartyMusicInfo->source);
    return R::isLocalPlaybackPackage(m_thirdPartyMusicInfo->metadataKeySource) && !R::isAppPackage(source) &&
           !external.contains(source);
}

// ---------------------------------------------------------------- realtime half: music_provider_realtime.cpp
