/*
 * Polls the current player on a repeating timer and passes its playback answers to the sink. Each
 * tick checks the poll conditions, then starts a remote input half and a playback half; the latter
 * reads either one v2 snapshot or a playlist item followed by progress, and both paths end in the
 * same progress step. The device key taken at the start of a refresh is compared again after the
 * network reads, because the current player can change during any of them. One flag keeps playback
 * refreshes from overlapping, and a QPointer tells a resumed coroutine whether the poll still
 * exists.
 */
#include "data/services/session/foreground_device_poll.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/session/foreground_poll_session.h"
#include "data/services/session/foreground_poll_sink.h"
#include "data/models/playback/music_progress.h"
#include <QPointer>
#include <exception>

namespace {
const QString kForegroundPollTag = QStringLiteral("[VevizOzuvivu] ");

void foregroundPollLog(const QString& line) { qCInfo(lcApp).noquote() << kForegroundPollTag + line; }

// Keeps an absent flag apart from false in the log.
QString foregroundPollFlagText(const std::optional<bool>& flag) {
    if (!flag) return QStringLiteral("null");
    return *flag ? QStringLiteral("true") : QStringLiteral("false");
}

QString foregroundPollNormalized(const std::optional<QString>& text) {
    return text.value_or(QString()).trimmed().toLower();
}
}  // namespace

ForegroundDevicePoll::ForegroundDevicePoll(ForegroundPollSession& session, Clock& clock, QObject* parent)
    : QObject(parent), m_session(session), m_clock(clock) {}

// Stopping ends the timer but not a refresh already waiting for a reply; that one sees its
// QPointer become null and returns.
ForegroundDevicePoll::~ForegroundDevicePoll() { stopCurrentPlayingHttpPolling(QStringLiteral("dispose")); }

std::optional<QString> ForegroundDevicePoll::deviceKeyFor(const std::optional<ServiceInfo>& device) {
    if (!device) return std::nullopt;
    // A serial of spaces only counts as missing, and the key then uses address and port.
    const QString serial = device->sn.value_or(QString()).trimmed();
    if (!serial.isEmpty()) return QStringLiteral("sn:") + serial;
    return QStringLiteral("address:") + device->address + u':' + QString::number(device->port);
}

std::optional<QString> ForegroundDevicePoll::currentDmpDeviceKey() const { return deviceKeyFor(m_session.currentDevice()); }

bool ForegroundDevicePoll::shouldPollForegroundDeviceState() const {
    return m_isAppResumed && m_session.isPrimaryControlAvailable();
}

// With a DAC session active the timer keeps running for remote input, while the playback half is
// left out.
bool ForegroundDevicePoll::shouldRefreshPlaybackViaHttp() const {
    return shouldPollForegroundDeviceState() && !m_session.isDacSessionActive();
}

// Also false while primary control is unavailable, even for the same device, so a reply that lands
// during a lost connection is dropped. The test on key stops two absent keys from counting as
// equal.
bool ForegroundDevicePoll::isCurrentDmpDevice(const std::optional<QString>& key) const {
    return m_session.isPrimaryControlAvailable() && key && currentDmpDeviceKey() == key;
}

void ForegroundDevicePoll::startCurrentPlayingHttpPolling(const QString& reason) {
    if (!shouldPollForegroundDeviceState()) {
        stopCurrentPlayingHttpPolling(reason + QStringLiteral(":not_available"));
        return;
    }
    // An existing timer means polling already runs, so repeated calls neither restart the interval
    // nor add a second initial poll.
    if (m_timer) return;
    foregroundPollLog(QStringLiteral("HTTP前台设备轮询启动(") + reason + QStringLiteral("): interval=") +
                      QString::number(kIntervalMs / 1000) + u's');
    m_timer = m_clock.createTimer(this);
    m_timer->setSingleShot(false);
    connect(m_timer.get(), &ClockTimer::timeout, this, &ForegroundDevicePoll::onTick);
    // The first poll runs now instead of one interval later. It executes up to its first
    // suspension inside this call and may reach code that stops polling, which is why m_timer is
    // tested again before it is started.
    Async::startDetached(pollForegroundDeviceState(reason + QStringLiteral(":initial")), "foreground device poll");
    if (m_timer) m_timer->start(kIntervalMs);
}

void ForegroundDevicePoll::stopCurrentPlayingHttpPolling(const QString& reason) {
    if (!m_timer) return;
    m_timer->stop();
    m_timer.reset();
    foregroundPollLog(QStringLiteral("HTTP前台设备轮询停止: ") + reason);
}

// setAppResumed only stores the flag, so after the app leaves the front it is the next tick that
// ends polling. Nothing here starts it again; that takes a new call to
// startCurrentPlayingHttpPolling.
void ForegroundDevicePoll::onTick() {
    if (!shouldPollForegroundDeviceState()) {
        stopCurrentPlayingHttpPolling(QStringLiteral("poll_condition_changed"));
        return;
    }
    Async::startDetached(pollForegroundDeviceState(QStringLiteral("poll_2s")), "foreground device poll");
}

QCoro::Task<> ForegroundDevicePoll::pollForegroundDeviceState(QString reason) {
    if (!shouldPollForegroundDeviceState()) co_return;
    // Tasks start at once: the two halves run side by side.
    std::optional<QCoro::Task<>> remoteInput;
    if (m_remoteInputHalf) remoteInput.emplace(m_remoteInputHalf(reason));
    std::optional<QCoro::Task<>> playback;
    if (shouldRefreshPlaybackViaHttp()) playback.emplace(refreshCurrentPlayingViaHttp(reason));
    // Both tasks exist before the first await, so waiting for remote input here does not delay the
    // playback requests.
    if (remoteInput) co_await std::move(*remoteInput);
    if (playback) co_await std::move(*playback);
}

// Wraps one playback refresh with the overlap guard and the error handling. A call that finds a
// refresh running is skipped, not queued: if a reply takes 5 s, the ticks at 2 s and 4 s do
// nothing for playback and the one at 6 s asks again.
QCoro::Task<> ForegroundDevicePoll::refreshCurrentPlayingViaHttp(QString reason) {
    if (m_session.isMusicListRequestActive()) {
        foregroundPollLog(QStringLiteral("单曲列表正在加载，暂停HTTP当前播放轮询: ") + reason);
        co_return;
    }
    if (m_isNowPlayingSyncRunning) {
        foregroundPollLog(QStringLiteral("HTTP当前播放同步跳过，已有请求进行中: ") + reason);
        co_return;
    }
    const std::optional<QString> key = currentDmpDeviceKey();
    if (!m_sink || m_session.isDacSessionActive() || !m_session.isPrimaryControlAvailable() || !key) co_return;
    // No co_await lies between the test of this flag and setting it, so a second call on the same
    // thread cannot slip in between.
    m_isNowPlayingSyncRunning = true;
    QPointer<ForegroundDevicePoll> self(this);
    QString failure;
    // Exceptions end here so that the flag is cleared on failure too; left set, it would block
    // every later playback refresh.
    try {
        co_await runCurrentPlayingRefresh(reason, *key);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    // The poll may have been destroyed during the await, so this must come before any member is
    // touched.
    if (!self) co_return;
    m_isNowPlayingSyncRunning = false;
    // Tests for null, not empty, so an exception with an empty message is still logged.
    if (!failure.isNull())
        foregroundPollLog(QStringLiteral("HTTP当前播放同步失败(") + reason + QStringLiteral("): ") + failure);
}

// Picks the v2 or the older read path for the player named by key. The key is passed in, not read
// again here, so that a change of player during the waits can be noticed.
QCoro::Task<> ForegroundDevicePoll::runCurrentPlayingRefresh(QString reason, QString key) {
    QPointer<ForegroundDevicePoll> self(this);
    if (m_uiReadyWait) {
        co_await m_uiReadyWait();
        if (!self) co_return;
    }
    // The UI wait can take any length of time, so the conditions the caller tested are tested
    // again before a request is sent.
    if (!m_sink || m_session.isDacSessionActive() || m_session.isMusicListRequestActive() || !isCurrentDmpDevice(key))
        co_return;

    const std::optional<ServiceCapabilities> capabilities = m_session.serviceCapabilities();
    const bool v2 = capabilities && capabilities->supportsHttpNowPlayingV2();
    // Sent with false as well, so the sink leaves v2 mode after a switch to a player without it.
    m_sink->configureHttpNowPlayingV2(v2);

    if (v2) {
        const std::optional<NowPlayingSnapshot> snapshot = co_await m_session.getNowPlayingV2(true);
        if (!self) co_return;
        if (!isCurrentDmpDevice(key)) {
            foregroundPollLog(QStringLiteral("丢弃旧设备的now-playing v2响应: ") + reason);
            co_return;
        }
        if (!snapshot) {
            foregroundPollLog(QStringLiteral("HTTP now-playing v2同步无返回: ") + reason);
            co_return;
        }
        // A preview window read from the entry's offsets, and sources without audio details, need the queue entry too.
        const StreamingPlaybackHookSet noServices;
        const StreamingPlaybackHookSet& hooks = m_playbackHooks ? *m_playbackHooks : noServices;
        std::optional<CurrentPlaylistItem> item;
        // The extra request is made only for active playback that a hook asks about. If it returns
        // none, the refresh goes on with the snapshot alone.
        if (snapshot->hasActivePlayback &&
            (hooks.needsQueueEntryOffsets(*snapshot) || hooks.needsQueueEntryAudio(*snapshot))) {
            item = co_await m_session.getCurrentPlayingMusic(true);
            if (!self || !isCurrentDmpDevice(key)) co_return;
        }
        // A snapshot the sink refuses ends the cycle, so neither its metadata nor its progress is
        // applied.
        if (!m_sink || !m_sink->applyNowPlayingV2Contract(*snapshot, item)) co_return;
        std::optional<MusicModel> model = snapshot->toMusicModel(hooks, item ? &*item : nullptr);
        // Progress taken from the snapshot spares a second request and belongs to the same moment
        // as the metadata.
        co_await refreshPlaybackProgressViaHttp(std::move(model), reason, key, MusicProgress::fromJson(snapshot->toProgressMap()),
                                                snapshot->clientRequestStartedAtElapsedMs);
        co_return;
    }

    const std::optional<CurrentPlaylistItem> item = co_await m_session.getCurrentPlayingMusic(true);
    if (!self) co_return;
    if (!isCurrentDmpDevice(key)) {
        foregroundPollLog(QStringLiteral("丢弃旧设备的当前播放响应: ") + reason);
        co_return;
    }
    // The song list may have started loading during the await; the progress request is then left
    // for a later cycle.
    if (m_session.isMusicListRequestActive()) {
        foregroundPollLog(QStringLiteral("单曲列表已开始加载，跳过HTTP播放进度轮询: ") + reason);
        co_return;
    }
    std::optional<MusicModel> model;
    if (!item) {
        foregroundPollLog(QStringLiteral("HTTP当前播放同步无返回: ") + reason);
    } else {
        model = item->toMusicModel();
        // A title or a path alone is enough to keep the song. With both blank the model becomes
        // none, but progress is still read, so position and play state keep updating.
        if (model->displayTitle().trimmed().isEmpty() && model->path.trimmed().isEmpty()) {
            foregroundPollLog(QStringLiteral("HTTP当前播放同步返回空歌曲: ") + reason);
            model.reset();
        }
    }
    co_await refreshPlaybackProgressViaHttp(std::move(model), reason, key, std::nullopt, 0);
}

// Common last step of both paths. It fetches progress if none was handed in, then feeds the sink
// in a fixed order: output details, source, metadata, position.
QCoro::Task<> ForegroundDevicePoll::refreshPlaybackProgressViaHttp(std::optional<MusicModel> model, QString reason,
                                                                   QString key, std::optional<MusicProgress> preloadedProgress,
                                                                   qint64 clientRequestStartedAtElapsedMs) {
    QPointer<ForegroundDevicePoll> self(this);
    std::optional<MusicProgress> progress = std::move(preloadedProgress);
    if (!progress) {
        progress = co_await m_session.getMusicProgress();
        if (!self) co_return;
    }
    if (!isCurrentDmpDevice(key)) {
        foregroundPollLog(QStringLiteral("丢弃旧设备的播放进度响应: ") + reason);
        co_return;
    }
    if (!m_sink) co_return;
    if (!progress) {
        foregroundPollLog(QStringLiteral("HTTP播放进度同步无返回: ") + reason);
        // Metadata can still be used without progress. The reply names no playback source in this
        // case, so the package the sink holds as active is compared instead.
        syncHttpCurrentMetadataIfSourceMatches(model, clientRequestStartedAtElapsedMs, m_sink->activePlaybackPackageName(),
                                               reason);
        co_return;
    }
    const MusicProgress& v = *progress;
    // Output details are taken from every map, inactive playback included.
    m_sink->updateOutputAudioInfo(v.outputBitDepth, v.outputChannels, v.outputFormat, v.outputSampleRate);
    // All three conditions are needed: inactive with position 0 and duration 0 ends here, while
    // inactive with position 5000 goes on as a normal update.
    if (v.hasActivePlayback == false && v.position < 1 && v.duration < 1) {
        foregroundPollLog(QStringLiteral("HTTP播放进度同步无活跃播放: ") + reason);
        m_sink->syncInactivePlaybackFromHttp(reason);
        co_return;
    }
    m_sink->prepareForAuthoritativeHttpPlaybackSource(v.artist, model, v.mediaId, v.sourcePackage, v.title);
    // The plain metadata path runs only when the sink did not take the snapshot as a streaming-app
    // source, so a track is not applied twice.
    if (!m_sink->syncThirdPartyPlaybackSnapshotFromHttp(v.album, v.artist, model, v.duration, v.mediaId, v.mediaIdentity,
                                                        v.sourcePackage, v.title, clientRequestStartedAtElapsedMs))
        syncHttpCurrentMetadataIfSourceMatches(model, clientRequestStartedAtElapsedMs, v.sourcePackage, reason);
    const QString numbers = QStringLiteral("current=") + QString::number(v.position) + QStringLiteral("ms, duration=") +
                            QString::number(v.duration) + QStringLiteral("ms, isPlaying=") + foregroundPollFlagText(v.isPlaying);
    if (v.duration < 1)
        foregroundPollLog(QStringLiteral("HTTP播放时长未知，仍同步来源和播放状态(") + reason + QStringLiteral("): ") + numbers);
    // Reached with an unknown duration too, so a source that reports none still updates its
    // position and play state.
    m_sink->updateRealTimeProgress(v.position, v.duration, v.isPlaying, v.artist, v.mediaId, v.sourcePackage, v.title,
                                   v.isNowPlayingV2);
    foregroundPollLog(QStringLiteral("HTTP播放进度同步成功(") + reason + QStringLiteral("): ") + numbers +
                      QStringLiteral(", package=") + v.sourcePackage.value_or(QString()));
}

// Keeps the metadata of one source from being shown over playback from another, as the two may
// come from separate requests.
void ForegroundDevicePoll::syncHttpCurrentMetadataIfSourceMatches(const std::optional<MusicModel>& model,
                                                                  qint64 clientRequestStartedAtElapsedMs,
                                                                  const std::optional<QString>& sourcePackage,
                                                                  const QString& reason) {
    if (!model || !m_sink) return;
    const QString trackSource = foregroundPollNormalized(model->sourcePlatform);
    const QString package = foregroundPollNormalized(sourcePackage);
    // An empty playback package accepts the track. With package "a", a track from "A " passes
    // after normalizing and one from "b" is refused; a track without a source is refused only if
    // "a" is a third-party package.
    if (!package.isEmpty() && package != trackSource &&
        (!trackSource.isEmpty() || m_sink->isThirdPartyPlaybackPackage(package))) {
        foregroundPollLog(QStringLiteral("HTTP当前播放来源不一致，忽略元数据(") + reason + QStringLiteral("): metadata=") +
                          trackSource + QStringLiteral(", playback=") + package + QStringLiteral(", title=") +
                          model->displayTitle());
        return;
    }
    m_sink->syncCurrentPlayingMusicFromHttp(*model, clientRequestStartedAtElapsedMs);
    foregroundPollLog(QStringLiteral("HTTP当前播放同步成功(") + reason + QStringLiteral("): ") + model->displayTitle());
}
#include "moc_foreground_device_poll.cpp"
