/*
 * Starts playback of recent and favourite songs and waits until the device has really reached an
 * expected state. The waits poll the now-playing snapshot, or the whole queue for an album, until
 * it matches, the time runs out or the object has gone. Setting the shuffle mode builds on the
 * local wait, since the mode is sent only once playback has settled. Elapsed time and pauses both
 * come from the transport's clock, so one time source governs the deadlines.
 */
#include "data/services/commands/playback_readiness_commands.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "domain/playback/local_track_path_utils.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/commands/play_commands.h"
#include "data/services/commands/playback_control_commands.h"
#include "data/services/commands/queue_commands.h"
#include "domain/library/album_playback_queue_matcher.h"
#include "data/models/library/music_model.h"
#include "data/services/session/current_device_source.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/playback_api.h"
#include <QPointer>

namespace {
constexpr auto kReadinessHttpRoadTag = "[HTTP主路径] ";
const QString kSpotifyPackage = QStringLiteral("com.spotify.music");

void readinessLog(const QString& line) { qCDebug(lcSession).noquote() << line; }

// A given id below 1 is treated as absent before the path is consulted, and 0 is returned when no
// usable id results. The matching code reads 0 as "no id expected".
int readinessTrackId(const QString& path, int given) {
    const auto id = LocalTrackPathUtils::resolveTrackId(path, given >= 1 ? std::optional<qint64>(given) : std::nullopt);
    return id && *id >= 1 ? int(*id) : 0;
}
// The player did not start, or settle, in the time allowed.
Failure notReady() { return {OutcomeKind::Timeout, QStringLiteral("设备播放尚未就绪，请稍后重试")}; }
}  // namespace

PlaybackReadinessCommands::PlaybackReadinessCommands(DeviceCommandTransport& transport, NowPlayingCommands& nowPlaying,
                                                     PlayCommands& play, PlaybackControlCommands& control,
                                                     QueueCommands& queue, QObject* parent)
    : QObject(parent), m_transport(transport), m_nowPlaying(nowPlaying), m_play(play), m_control(control), m_queue(queue) {}

// Compares by the strongest evidence both sides have: track id, then path, then title. The first
// pair present decides alone, so equal ids match even if the titles differ. If id 7 is expected
// but the snapshot has no id, the paths are compared. The expected path has to be stripped
// already, and the title trimmed and in lower case.
bool PlaybackReadinessCommands::matchesExpectedLocalPlayback(const NowPlayingSnapshot& snapshot, const QString& expectedPath,
                                                             const QString& expectedTitle, int expectedTrackId) {
    if (expectedTrackId >= 1 && snapshot.trackId.value_or(0) >= 1) return *snapshot.trackId == expectedTrackId;
    const QString path = LocalTrackPathUtils::stripTrackSuffix(snapshot.songPath);
    if (!expectedPath.isEmpty() && !path.isEmpty()) return path == expectedPath;
    const QString title = snapshot.title.trimmed().toLower();
    if (!expectedTitle.isEmpty() && !title.isEmpty()) return title == expectedTitle;
    // Reached when no pair could be compared. It is a match only if nothing was expected, so a
    // snapshot lacking all the expected data does not pass.
    return expectedTrackId < 1 && expectedPath.isEmpty() && expectedTitle.isEmpty();
}

QCoro::Task<Outcome<>> PlaybackReadinessCommands::waitForLocalPlaybackReady(QString expectedSongPath, QString expectedTitle,
                                                                       int expectedTrackId, qint64 timeoutMs) {
    QPointer<PlaybackReadinessCommands> self(this);
    // Without v2 there is no snapshot to poll, so the wait reports success at once. Success on
    // such a device is no proof that playback has started.
    if (!m_transport.isNowPlayingV2Device()) co_return Outcome<>::success();
    const QString path = LocalTrackPathUtils::stripTrackSuffix(expectedSongPath);
    const int trackId = readinessTrackId(expectedSongPath, expectedTrackId);
    const QString title = expectedTitle.trimmed().toLower();
    // A negative timeout becomes 0. One poll is still made then, but it cannot succeed, because
    // two matching polls are required.
    const qint64 budget = qMax<qint64>(0, timeoutMs);
    Clock& clock = m_transport.clock();
    const qint64 started = clock.nowMs();
    int count = 0;
    QString lastContext;
    for (;;) {
        const auto snapshot = co_await m_nowPlaying.getNowPlayingV2();
        if (!self) co_return DeviceCommandTransport::superseded();
        const QString package = snapshot ? snapshot->packageName.trimmed().toLower() : QString();
        const bool matches = snapshot && snapshot->hasActivePlayback && snapshot->isPlaying &&
                             DeviceCommandTransport::isLocalPlaybackPackageName(package) &&
                             matchesExpectedLocalPlayback(*snapshot, path, title, trackId);
        const QString context = snapshot ? snapshot->controlContextId.trimmed() : QString();
        // A match without a context id does not count, since two polls could not be tied to one
        // session. Polls matching with contexts A, B, B succeed at the third: the count goes 1, 1,
        // 2.
        if (matches && !context.isEmpty()) {
            // Two polls in a row on one playback session: the start has settled.
            count = context == lastContext ? count + 1 : 1;
            lastContext = context;
            if (count >= 2) co_return Outcome<>::success();
        } else {
            // A poll that does not match breaks the run, so the two matches have to be adjacent.
            count = 0;
            lastContext.clear();
        }
        const qint64 elapsed = clock.nowMs() - started;
        if (elapsed >= budget) {
            readinessLog(kReadinessHttpRoadTag + QStringLiteral("等待本地播放器实际开始播放超时 (package=") +
                         DeviceCommandTransport::kLocalPlayerPackage + QStringLiteral(", title=") + expectedTitle + u')');
            co_return notReady();
        }
        // The pause is cut to the time left, so the last poll falls at the deadline and not a full
        // interval after it.
        co_await clock.sleep(qMin(kPollIntervalMs, budget - elapsed));
        if (!self) co_return DeviceCommandTransport::superseded();
    }
}

QCoro::Task<Outcome<>> PlaybackReadinessCommands::setPlayModeWhenPlaybackReady(QString expectedSongPath, QString expectedSongTitle,
                                                                          int expectedTrackId) {
    QPointer<PlaybackReadinessCommands> self(this);
    // Other devices offer no state to wait for, so the mode is sent straight away.
    if (!m_transport.isNowPlayingV2Device()) co_return co_await m_control.setPlayModeViaWebSocket(kShuffleMode);
    Clock& clock = m_transport.clock();
    const qint64 started = clock.nowMs();
    int attempts = 0;
    for (;;) {
        // All rounds share one budget. If the first round used up part of it, the wait in the
        // second gets only the rest.
        const qint64 remaining = kLocalReadyTimeoutMs - (clock.nowMs() - started);
        if (remaining <= 0) co_return notReady();
        Outcome<> ready = co_await waitForLocalPlaybackReady(expectedSongPath, expectedSongTitle, expectedTrackId, remaining);
        if (!ready) co_return ready;
        if (!self) co_return DeviceCommandTransport::superseded();
        // Fetched again because the wait returns an outcome and not the snapshot, and playback may
        // have stopped since.
        const auto snapshot = co_await m_nowPlaying.getNowPlayingV2();
        if (!self) co_return DeviceCommandTransport::superseded();
        if (!snapshot || !snapshot->hasActivePlayback || !snapshot->isPlaying) co_return notReady();
        const auto caps = snapshot->capabilities;
        // A local player is allowed through even if it does not declare the capability; for other
        // players the missing flag ends the attempt.
        if (!caps.canChangePlayMode && !DeviceCommandTransport::isLocalPlaybackPackageName(snapshot->packageName))
            co_return DeviceCommandTransport::unsupported();
        // An empty list is taken as "not stated" and does not rule the mode out.
        if (!caps.supportedPlayModes.isEmpty() && !caps.supportedPlayModes.contains(kShuffleMode))
            co_return DeviceCommandTransport::unsupported();
        // Nothing is sent if the mode is already set, which also covers a first attempt that took
        // effect although it reported a failure.
        if (snapshot->playMode == kShuffleMode) co_return Outcome<>::success();
        ++attempts;
        Outcome<> set = co_await m_control.setPlayModeViaWebSocket(kShuffleMode);
        if (set) co_return set;
        if (!self) co_return DeviceCommandTransport::superseded();
        // At most two commands are sent. After the first failure the loop waits for readiness
        // again, and after the second that failure is returned.
        if (attempts >= 2) co_return set;
        readinessLog(kReadinessHttpRoadTag + QStringLiteral("播放模式设置失败，刷新播放上下文后重试 (attempt=%1/2)").arg(attempts));
    }
}

QCoro::Task<Outcome<>> PlaybackReadinessCommands::waitForThirdPartyPlaybackReady(QString expectedMediaId, QString expectedTitle) {
    QPointer<PlaybackReadinessCommands> self(this);
    if (!m_transport.isNowPlayingV2Device()) co_return Outcome<>::success();
    Clock& clock = m_transport.clock();
    const qint64 started = clock.nowMs();
    const QString mediaId = expectedMediaId.trimmed().toLower();
    const QString title = expectedTitle.trimmed().toLower();
    for (;;) {
        const auto snapshot = co_await m_nowPlaying.getNowPlayingV2();
        if (!self) co_return DeviceCommandTransport::superseded();
        // One matching poll is enough here, unlike the local wait, which asks for two on the same
        // context.
        if (snapshot && snapshot->hasActivePlayback && snapshot->isPlaying &&
            snapshot->packageName.trimmed().toLower() == kSpotifyPackage) {
            bool matches = false;
            // A media id, when given, decides alone and the title is ignored. For "ABC" either a
            // media id of "abc" or an identity ending in "|id:abc" matches. With both expectations
            // empty nothing matches, and the wait ends in its timeout.
            if (!mediaId.isEmpty())
                matches = snapshot->mediaId.trimmed().toLower() == mediaId ||
                          snapshot->mediaIdentity.trimmed().toLower().endsWith(QStringLiteral("|id:") + mediaId);
            else if (!title.isEmpty())
                matches = snapshot->title.trimmed().toLower() == title;
            if (matches) co_return Outcome<>::success();
        }
        const qint64 elapsed = clock.nowMs() - started;
        if (elapsed >= kThirdPartyReadyTimeoutMs) {
            readinessLog(kReadinessHttpRoadTag + QStringLiteral("等待第三方播放器实际开始播放超时 (package=") + kSpotifyPackage +
                         QStringLiteral(", mediaId=") + expectedMediaId + QStringLiteral(", title=") + expectedTitle + u')');
            co_return notReady();
        }
        co_await clock.sleep(qMin(kPollIntervalMs, kThirdPartyReadyTimeoutMs - elapsed));
        if (!self) co_return DeviceCommandTransport::superseded();
    }
}

QCoro::Task<RecentPlayedPlaybackResult> PlaybackReadinessCommands::playRecentPlayedMusic(QString songPath, int recordId,
                                                                                         int trackId) {
    if (!m_transport.isPrimaryControlAvailable()) co_return RecentPlayedPlaybackResult{false, QStringLiteral("请先连接设备")};
    // The record id becomes the context id of the play request, so a value below 1 is refused
    // before anything is sent.
    if (recordId < 1) co_return RecentPlayedPlaybackResult{false, QStringLiteral("最近播放记录无效")};
    const QString stripped = LocalTrackPathUtils::stripTrackSuffix(songPath).trimmed();
    if (stripped.isEmpty()) co_return RecentPlayedPlaybackResult{false, QStringLiteral("歌曲路径无效")};
    const QString requestId = m_transport.nextPlayMusicAllRequestId();
    PlayMusicContextOptions options;
    options.contextId = QString::number(recordId);
    // The request gets the path as given, with its track suffix, while the stripped form is what
    // is checked for emptiness and remembered after success.
    options.targetPath = songPath;
    options.trackId = trackId;
    if (!co_await m_play.playMusicContextViaHttp(QString(), QStringLiteral("RecentPlayedV2"), requestId, options))
        co_return RecentPlayedPlaybackResult{false, QStringLiteral("播放失败，请检查设备连接")};
    // Remembered only after the device accepted the command, so a failed request leaves the
    // previous play-all context in place.
    m_transport.markPlayMusicAllContext(QStringLiteral("RecentPlayedV2"), stripped);
    co_return RecentPlayedPlaybackResult{true, QString()};
}

QCoro::Task<MusicCommandResult> PlaybackReadinessCommands::playFavoriteSong(QString songPath, int trackId) {
    if (!m_transport.isPrimaryControlAvailable())
        co_return MusicCommandResult::failed(MusicCommandFailure::notConnected, QStringLiteral("请先连接设备"));
    const QString stripped = LocalTrackPathUtils::stripTrackSuffix(songPath);
    if (stripped.isEmpty()) co_return MusicCommandResult::failed(MusicCommandFailure::rejected, QStringLiteral("歌曲路径无效"));
    // Done after the checks and before the request, so that a streaming start still pending cannot
    // take over from the favourite. A refused path leaves it untouched.
    m_transport.invalidatePendingStreamingPlayback();
    PlaybackApi::PlayAllRequest request;
    request.listValue = QStringLiteral("1");
    request.listType = QStringLiteral("FavoriteSongs");
    request.musicPath = stripped;
    request.requestId = m_transport.nextPlayMusicAllRequestId();
    // Resolved from the original path, because the stripped one no longer holds the track suffix.
    request.trackId = readinessTrackId(songPath, trackId);
    const MusicCommandResult result = co_await m_transport.clients().playback->playMusicAllResult(request);
    if (result.success) m_transport.markPlayMusicAllContext(QStringLiteral("FavoriteSongs"), stripped);
    co_return result;
}

// Waits until two consecutive full reads of the queue give the same fingerprint for the album. One
// read is not enough, because the device may still be filling the queue while its pages are
// fetched.
QCoro::Task<Outcome<>> PlaybackReadinessCommands::waitForAlbumPlaybackQueueReady(QString albumName,
                                                                            std::function<bool()> stillWanted,
                                                                            QList<MusicModel> tracks, int expectedCount) {
    QPointer<PlaybackReadinessCommands> self(this);
    Clock& clock = m_transport.clock();
    const qint64 started = clock.nowMs();
    // Remembered at the start, so that a change of connection during the wait ends it and the
    // queue of another device is not taken for this one.
    const QString context = m_transport.session().connectionHealthContext();
    const AlbumPlaybackQueueMatcher matcher(albumName, tracks, expectedCount);
    // The guard is tested first, which keeps the members from being touched after destruction. An
    // empty stillWanted counts as still wanted.
    auto current = [&] {
        return self && m_transport.session().connectionHealthContext() == context && (!stillWanted || stillWanted());
    };
    auto timeLeft = [&] { return kAlbumQueueTimeoutMs - (clock.nowMs() - started); };
    std::optional<QString> previous;
    while (current() && timeLeft() > 0) {
        // One whole read of the queue, page by page; a refused page ends the pass.
        QList<CurrentPlaylistItem> items;
        std::optional<qint64> total;
        bool complete = false;
        for (int page = 0;; ++page) {
            if (!current()) co_return DeviceCommandTransport::superseded();
            if (timeLeft() <= 0) co_return notReady();
            const CurrentPlaylistResponse reply = co_await m_queue.getCurrentPlaylist(page, kAlbumQueuePageSize, false);
            // Both conditions are checked again after the await, since the caller may have moved
            // on or the time may have run out while the page was loading.
            if (!current()) co_return DeviceCommandTransport::superseded();
            if (timeLeft() <= 0) co_return notReady();
            // The total has to stay the same across the pages of one pass. If it changes from 12
            // to 13 between two pages, the queue was altered during the read and the pass is
            // abandoned.
            const bool accepted = (reply.code == 1 || reply.code == 200) && (!total || reply.total == *total) &&
                                  reply.total >= expectedCount && reply.total > 0 && !reply.data.isEmpty();
            if (!accepted) break;
            total = reply.total;
            items += reply.data;
            // The pass is complete once the collected items reach the total; a reply with no data
            // was refused above, so the page loop cannot spin without progress.
            if (items.size() >= *total) {
                complete = true;
                break;
            }
        }
        const std::optional<QString> fingerprint =
            complete ? matcher.fingerprint(items, int(*total)) : std::nullopt;
        // An incomplete pass has no fingerprint, so two failed passes in a row are not mistaken
        // for agreement.
        if (fingerprint && fingerprint == previous) {
            if (!current()) co_return DeviceCommandTransport::superseded();
            co_return Outcome<>::when(timeLeft() > 0, notReady());
        }
        const qint64 step = qMin(kAlbumQueuePassPauseMs, timeLeft());
        // The pause is slept in slices of at most 100 ms, so a cancelled wait ends quickly. A step
        // of 250 ms is slept as 100, 100 and 50.
        for (qint64 slept = 0; slept < step;) {
            if (!current()) co_return DeviceCommandTransport::superseded();
            const qint64 slice = qMin<qint64>(100, step - slept);
            co_await clock.sleep(slice);
            if (!self) co_return DeviceCommandTransport::superseded();
            slept += slice;
        }
        // Stored even when empty, so a failed pass discards the earlier fingerprint and two fresh
        // matching passes are needed.
        previous = fingerprint;
    }
    if (self)
        readinessLog(kReadinessHttpRoadTag + QStringLiteral("专辑完整队列确认失败或超时: ") + albumName);
    // The loop ends for two reasons, and this tells them apart: a wait no longer wanted is
    // superseded, and one that ran out of time is not ready.
    if (!current()) co_return DeviceCommandTransport::superseded();
    co_return notReady();
}
#include "moc_playback_readiness_commands.cpp"
