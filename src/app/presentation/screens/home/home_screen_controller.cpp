/*
 * Keeps the Home page's state and reads it again in detached coroutines. A refresh shows the
 * cached summary first, then awaits the player's answer, which is applied only if its generation,
 * cancel token, device key and the page's visibility still match. The getters compute rows and
 * state strings from the members and services when read, so emitting stateChanged is what makes
 * the page pick up a change. A running refresh has to be cancelled before a different one can
 * start, because refresh returns at once while one runs. Playing the library or a recent entry
 * runs apart from this, guarded by its own flag or counter.
 */
#include "presentation/screens/home/home_screen_controller.h"
#include "presentation/widgets/app_clock.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "domain/home/home_favorite_shelves.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/recent/recent_played_display.h"
#include "presentation/screens/home/home_layout.h"
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
const QString kHomeScreenTag = QStringLiteral("[HomeScreen] ");

// "coverArt" keeps the path as the record has it, while "cover" is the address already resolved by
// the library services. playRecent finds a tapped entry by reading "key" back out of this map.
QVariantMap homeRecentRow(const RecentPlayedRecord& record, const QString& key, const QString& cover, bool pending,
                          bool selected) {
    return {{"key", key},
            {"title", record.music.displayTitle()},
            {"artist", record.music.displayArtist()},
            {"coverArt", record.music.coverArt.value_or(QString())},
            {"cover", cover},
            {"pending", pending},
            {"selected", selected}};
}
}  // namespace

HomeScreenController::HomeScreenController(QObject* parent) : HomeScreenController(AppClock::forPages(), parent) {}

HomeScreenController::HomeScreenController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {
    m_resumeTimer = m_clock.createTimer(this);
    m_resumeTimer->setSingleShot(true);
    // Visibility and the device can both change during the delay, so they are checked when the
    // timer fires, not when it is started.
    connect(m_resumeTimer.get(), &ClockTimer::timeout, this, [this] {
        if (m_isHomeVisible && deviceReady()) refresh(true);
    });
    // Each state change checks the favourites again. The slot itself emits no stateChanged, so
    // this connection does not loop.
    connect(this, &HomeScreenController::stateChanged, this, &HomeScreenController::reportUnreadableFavorites);
}

HomeScreenController::~HomeScreenController() {
    // Answers still out find a newer generation and drop themselves; nobody is told.
    ++m_generation;
    ++m_recentPlayGeneration;
    if (m_token && !m_token->isCancelled()) CancelToken(*m_token).cancel(QStringLiteral("HomeScreen disposed"));
}

// The page follows one services object at a time: the old one is disconnected first, so its late
// signals no longer reach this controller. Nothing is loaded here; start, a device or region
// change, or the page becoming visible does that.
void HomeScreenController::setServices(HomeScreenServices* services) {
    if (m_services == services) return;
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    if (m_services) {
        connect(m_services, &HomeScreenServices::deviceChanged, this, &HomeScreenController::handleDeviceChange);
        connect(m_services, &HomeScreenServices::regionChanged, this, &HomeScreenController::handleRegionChange);
        // Playback and favourites need no handler of their own, because the getters ask the
        // services for them on each read.
        connect(m_services, &HomeScreenServices::playbackChanged, this, &HomeScreenController::stateChanged);
        connect(m_services, &HomeScreenServices::favoritesChanged, this, &HomeScreenController::stateChanged);
        // The current device and region become the baseline for the change handlers. Without it,
        // the first deviceChanged of a player that was ready all along would count as a new
        // connection and reload the page.
        m_wasDeviceReady = m_services->isDeviceReady();
        m_lastRequestKey = m_services->requestTargetKey();
        m_lastChinaRegion = m_services->isChinaMusicRegion();
    }
    emit servicesChanged();
}

void HomeScreenController::setLibrary(LibraryPageServices* library) {
    if (m_library == library) return;
    m_library = library;
    emit servicesChanged();
}

qint64 HomeScreenController::nowMs() const { return m_clock.nowMs(); }

// Worked out anew on each call, so a change of track or region shows as soon as stateChanged makes
// the page read again. Without services it still works, with no current track and an empty hook
// set.
QList<RecentPlayedRecord> HomeScreenController::recentForDisplay() const {
    const StreamingPlaybackHookSet noServices;
    return RecentPlayedDisplay::forDisplay(m_shown.recentPlayed, chinaRegion(),
                                           m_services ? m_services->currentTrack() : std::nullopt,
                                           m_services ? m_services->playbackHooks() : noServices);
}

// The order of the checks decides: an error shows only when there are no entries to show instead,
// and "loading" only until the device's first summary or failure has arrived. Later refreshes
// leave the shelf as it is. Without a ready device and without entries the answer is "empty".
QString HomeScreenController::recentState() const {
    const bool hasEntries = !recentForDisplay().isEmpty();
    if (m_recentPlayedError && !hasEntries) return QStringLiteral("error");
    if (deviceReady() && m_isRecentPlayedLoading && !m_hasLoadedHomeSummary) return QStringLiteral("loading");
    return hasEntries ? QStringLiteral("entries") : QStringLiteral("empty");
}

// Entry i goes to column i % 2 at row i / 2, so five entries give 0, 2, 4 on the left and 1, 3 on
// the right. playRecent undoes the same arithmetic, so the two have to change together.
QVariantList HomeScreenController::recentColumns() const {
    QVariantList left;
    QVariantList right;
    const QList<RecentPlayedRecord> shown = recentForDisplay();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const RecentPlayedRecord& record = shown.at(i);
        // The column also goes into the fallback key: entry 3 is in column 1, row 1, and its key
        // ends in ":1:1". Such a key names a position, so it changes when the entry moves.
        const int column = int(i % 2);
        // Without the player's own record id, two plays of one song share a stable key.
        const QString key = record.hasAuthoritativeRecordId
                                ? record.stableKey()
                                : QStringLiteral("%1:%2:%3").arg(record.stableKey()).arg(column).arg(i / 2);
        // The pending mark goes by song, not by row: when one song is listed twice, both rows show
        // it.
        const QString identity = record.music.playbackIdentity();
        const bool pending = !m_pendingRecentIdentity.isEmpty() && identity == m_pendingRecentIdentity;
        const bool selected = m_services && m_services->isRecentSelected(record.music);
        // The player sends its own cover paths: the row asks the player for the picture.
        const QString cover = m_library ? m_library->coverUrl(record.music.coverArt.value_or(QString())) : QString();
        (column == 0 ? left : right) << homeRecentRow(record, key, cover, pending, selected);
    }
    return {QVariant(left), QVariant(right)};
}

int HomeScreenController::recentShelfHeight() const { return HomeLayout::recentShelfHeight(int(recentForDisplay().size())); }

QVariantMap HomeScreenController::layoutFor(double width, double height) const {
    const HomeLayout layout = HomeLayout::forWindow(width, height);
    return {{"wide", layout.wide}, {"leftPadding", layout.leftPadding}, {"rightPadding", layout.rightPadding}};
}

double HomeScreenController::wideSectionWidth(double rowWidth) const { return HomeLayout::wideSectionWidth(rowWidth); }

QVariantMap HomeScreenController::featureGridFor(double width) const {
    const HomeLayout::FeatureGrid grid = HomeLayout::featureGrid(width);
    return {{"columns", grid.columns}, {"tileWidth", grid.tileWidth}};
}

// Takes effect once. Without services the call does not count and may be repeated; without a ready
// device it does count, and handleDeviceChange loads the page when the player connects.
void HomeScreenController::start() {
    if (m_started || !m_services) return;
    m_started = true;
    if (!deviceReady()) return;
    applyCachedSummary();
    // With a cached summary on screen the refresh is silent; otherwise the shelves show that they
    // are loading.
    refresh(m_hasLoadedHomeSummary);
}

// The flag has to be set first, since refresh does nothing while Home is hidden.
void HomeScreenController::handleBecameVisible() {
    m_isHomeVisible = true;
    refresh(true);
}

void HomeScreenController::handleBecameHidden() {
    m_isHomeVisible = false;
    cancelSummaryRequest(QStringLiteral("home hidden"));
}

// Coming back waits kResumeRefreshDelayMs before reading. Going to the background stops that wait
// as well as a running request: active at 0 ms and inactive at 300 ms gives no refresh at all.
void HomeScreenController::setAppActive(bool active) {
    if (!active) {
        if (m_resumeTimer) m_resumeTimer->stop();
        cancelSummaryRequest(QStringLiteral("app moved to background"));
        return;
    }
    if (m_resumeTimer) m_resumeTimer->start(kResumeRefreshDelayMs);
}

// A player that became ready, or a ready one with another key, gets its cached summary or an empty
// loading page, then a refresh. Losing the player stops the request and drops the library card but
// leaves the shown summary. While Home is hidden no refresh starts here; handleBecameVisible makes
// up for it.
void HomeScreenController::handleDeviceChange() {
    if (!m_services) return;
    const bool ready = m_services->isDeviceReady();
    const std::optional<QString> key = m_services->requestTargetKey();
    const bool changed = ready && key != m_lastRequestKey;
    if (ready && (!m_wasDeviceReady || changed)) {
        // This has to come before the refresh below, which would otherwise join the old player's
        // request.
        if (changed) cancelSummaryRequest(QStringLiteral("connected device changed"));
        // Without a cached summary the old player's entries must go, or they would stand under the
        // new player until its answer arrives.
        if (!applyCachedSummary()) clearSummaryForDeviceChange();
        if (m_isHomeVisible) refresh(false);
    } else if (!ready && m_wasDeviceReady) {
        cancelSummaryRequest(QStringLiteral("device disconnected"));
        m_libraryPreview.reset();
        m_isPlayingAllLibrary = false;
    }
    // Both values are remembered in every case, a disconnect included, so the next signal is
    // compared with the latest state.
    m_wasDeviceReady = ready;
    m_lastRequestKey = key;
    emit stateChanged();
}

void HomeScreenController::handleRegionChange() {
    if (!m_services) return;
    const bool region = m_services->isChinaMusicRegion();
    if (m_lastChinaRegion == region) return;
    m_lastChinaRegion = region;
    emit stateChanged();  // the shown plays refilter at once
    // m_shown already lost the plays the old region hid, so filtering again can only remove more.
    // Bringing them back takes a summary applied anew, and the running request has to end first so
    // that the refresh below is not swallowed.
    cancelSummaryRequest(QStringLiteral("首页最近播放区域可见性已更新"));
    if (m_isHomeVisible && deviceReady()) refresh(true);
}

// Returns true when a cached summary is now on screen; without a cache key or an entry it returns
// false and changes nothing. The entry's age is only logged here, in whole seconds: 1500 ms reads
// as 1.
bool HomeScreenController::applyCachedSummary() {
    const auto cacheKey = m_services ? m_services->summaryCacheKey() : std::nullopt;
    if (!cacheKey) return false;
    const auto entry = m_services->summaryCache().get(*cacheKey);
    if (!entry) return false;
    applySummary(entry->summary);
    qCInfo(lcUi).noquote() << kHomeScreenTag + QStringLiteral("首页摘要缓存已应用，缓存时长 %1 秒").arg((nowMs() - entry->storedAtMs) / 1000);
    return true;
}

// Cached and fresh summaries both come through here, so both get the region filter and both end
// the loading and error states. Only the copy in m_shown is filtered.
void HomeScreenController::applySummary(const MusicHomeSummary& summary) {
    m_shown = summary;
    const StreamingPlaybackHookSet noServices;
    m_shown.recentPlayed = RecentPlayedDisplay::filterByRegion(summary.recentPlayed, chinaRegion(),
                                                               m_services ? m_services->playbackHooks() : noServices);
    m_isRecentPlayedLoading = false;
    m_isFavoriteAlbumsLoading = false;
    m_isFavoriteArtistsLoading = false;
    m_recentPlayedError.reset();
    m_hasLoadedHomeSummary = true;
    emit stateChanged();
}

// Puts the shelves back to how they were before any summary, so recentState reports "loading"
// again instead of "empty".
void HomeScreenController::clearSummaryForDeviceChange() {
    m_shown = MusicHomeSummary();
    m_isRecentPlayedLoading = true;
    m_isFavoriteAlbumsLoading = true;
    m_isFavoriteArtistsLoading = true;
    m_recentPlayedError.reset();
    m_hasLoadedHomeSummary = false;
    emit stateChanged();
}

// Makes the running request stale and frees the way for the next refresh. It can be called when
// nothing runs; then it only moves the generation on and emits nothing.
void HomeScreenController::cancelSummaryRequest(const QString& reason) {
    // With request 4 running this moves m_generation to 5, so the answer to 4 no longer matches
    // even if it was already on its way. The next refresh gets 6.
    ++m_generation;
    const bool wasRunning = m_runningGeneration != 0;
    m_runningGeneration = 0;
    // The member is emptied before the cancel, so code that reacts to the cancel no longer finds
    // this token as the current one.
    const std::optional<CancelToken> token = std::exchange(m_token, std::nullopt);
    if (token && !token->isCancelled()) {
        qCInfo(lcUi).noquote() << kHomeScreenTag + QStringLiteral("取消首页摘要请求: ") + reason;
        CancelToken(*token).cancel(reason);
    }
    if (wasRunning) emit stateChanged();
}

// deviceReady comes before the key because it also covers missing services. Comparing the
// notifiers tells whether both tokens belong to the same request, as the coroutine holds its own
// copy.
bool HomeScreenController::isCurrentRequest(quint64 generation, const CancelToken& token, const QString& key) const {
    return m_isHomeVisible && deviceReady() && m_services->requestTargetKey() == key && generation == m_generation &&
           m_token && m_token->notifier() == token.notifier() && !token.isCancelled();
}

// Does nothing while Home is hidden, a refresh runs, or there is no ready player with a key. A
// call that joins a running refresh does not change whether that one is silent.
void HomeScreenController::refresh(bool silent) {
    if (!m_isHomeVisible || m_runningGeneration != 0 || !m_services) return;
    const std::optional<QString> key = m_services->requestTargetKey();
    if (!m_services->isDeviceReady() || !key) return;
    // Favourites another program kept from being read are tried again with the rest.
    if (m_services->localFavoriteAlbumsFailure() || m_services->localFavoriteArtistsFailure()) m_services->reloadLocalFavorites();
    const quint64 generation = ++m_generation;
    m_token = CancelToken();
    m_runningGeneration = generation;
    // A restore still waiting for a refresh is tied to this one, and performRefresh delivers it
    // when the refresh ends.
    if (m_pendingRestore && m_pendingRestore->generation == 0) m_pendingRestore->generation = generation;
    emit stateChanged();
    // Token and key are passed by value, because the coroutine outlives this call and m_token may
    // be emptied or replaced meanwhile.
    Async::startDetached(performRefresh(*m_token, *key, generation, silent), "home summary refresh");
}

// Runs one refresh to its end, even when it was cancelled on the way. The controller may be
// destroyed during a wait, so self is checked before members are used again.
QCoro::Task<> HomeScreenController::performRefresh(CancelToken token, QString key, quint64 generation, bool silent) {
    const QPointer<HomeScreenController> self(this);
    const QPointer<HomeScreenServices> services(m_services);
    // Remembered for later: if the player's answer fails, a page already filled from the cache
    // shows no error.
    const bool applied = applyCachedSummary();
    if (!silent && !applied) {
        m_isRecentPlayedLoading = true;
        m_isFavoriteAlbumsLoading = true;
        m_isFavoriteArtistsLoading = true;
        m_recentPlayedError.reset();
        emit stateChanged();
    }
    // The task starts running when it is created, so the library card is read alongside the
    // summary, not after it.
    auto preview = loadLibraryPreview(token, key);
    const ApiResult<MusicHomeSummary> reply = co_await services->loadSummary(token);
    if (self) applySummaryReply(reply, token, key, generation, applied);
    // The refresh ends with the library card's read too.
    co_await std::move(preview);
    if (!self) co_return;
    // Only this refresh's own marks are cleared. If 4 was cancelled and 6 is running, the end of 4
    // must leave 6's number and token alone.
    if (m_runningGeneration == generation) m_runningGeneration = 0;
    if (m_token && m_token->notifier() == token.notifier()) m_token.reset();
    emit stateChanged();
    // Also emitted after a failed or cancelled refresh, so a listener is not left waiting.
    emit refreshFinished();
    // Compared with the restore's own number, not m_generation, so a cancelled refresh still
    // delivers the scroll position that waited for it.
    if (m_pendingRestore && m_pendingRestore->generation == generation)
        emit scrollRestoreRequested(std::exchange(m_pendingRestore, std::nullopt)->offset);
}

void HomeScreenController::returnedFromDetail(bool changed, double offset) {
    // With nothing to read again the position can be restored at once, and an older restore still
    // waiting is dropped so that it cannot move the page later.
    if (!changed || !deviceReady()) {
        m_pendingRestore.reset();
        emit scrollRestoreRequested(offset);
        return;
    }
    // If refresh 7 is running, the restore waits for 7 and the call below joins it. If none runs,
    // it starts with 0, and a refresh that starts writes its number in. It stays 0 when refresh
    // could not start.
    m_pendingRestore = PendingRestore{m_runningGeneration, offset};
    refresh(true);
    // Nothing to wait for while Home is on screen: restore now. Hidden, the
    // refresh of its return takes the restore along.
    if (m_pendingRestore->generation == 0 && m_isHomeVisible)
        emit scrollRestoreRequested(std::exchange(m_pendingRestore, std::nullopt)->offset);
}

// With 900 requested and an extent of 600, the target is 600 from the top of the page, but -1 when
// the page already stands at 600. A negative extent counts as 0, because std::clamp needs its
// lower bound not to exceed the upper one.
double HomeScreenController::scrollRestoreTarget(double requested, double current, double maxExtent) const {
    const double target = std::clamp(requested, 0.0, std::max(0.0, maxExtent));
    return std::abs(target - current) > 0.5 ? target : -1;
}

void HomeScreenController::applySummaryReply(const ApiResult<MusicHomeSummary>& reply, const CancelToken& token,
                                             const QString& key, quint64 generation, bool cacheApplied) {
    // A cancelled request changes no state here: whoever cancelled it has already set what the
    // page shows.
    if (!reply.ok() && reply.error.kind == ApiError::Kind::Cancelled) {
        qCInfo(lcUi).noquote() << kHomeScreenTag + QStringLiteral("首页摘要请求已取消: ") + reply.error.message;
        return;
    }
    // A stale answer is neither shown nor cached. This also ensures that the player is still the
    // one that was asked before its cache key is read below.
    if (!isCurrentRequest(generation, token, key)) return;
    if (!reply.ok()) {
        qCWarning(lcUi).noquote() << kHomeScreenTag + QStringLiteral("首页摘要加载失败: ") + reply.error.message;
        // A failure ends the loading state too, or the shelves would stay on "loading". m_shown is
        // left untouched.
        m_isRecentPlayedLoading = false;
        m_isFavoriteAlbumsLoading = false;
        m_isFavoriteArtistsLoading = false;
        m_hasLoadedHomeSummary = true;
        // A summary already on screen stays without a complaint.
        if (!cacheApplied && m_shown.recentPlayed.isEmpty()) m_recentPlayedError = reply.error.message;
        emit stateChanged();
        return;
    }
    // The reply is cached before the region filter, so the same entry can serve after a change of
    // region.
    if (const auto cacheKey = m_services->summaryCacheKey()) m_services->summaryCache().put(*cacheKey, {*reply, nowMs()});
    applySummary(*reply);
    qCInfo(lcUi).noquote() << kHomeScreenTag + QStringLiteral("首页摘要已加载: 最近播放 %1, 最近收藏 %2, 收藏歌手 %3, 收藏专辑 %4, 旧接口 %5")
                                                   .arg(reply->recentPlayed.size())
                                                   .arg(reply->recentCollected.size())
                                                   .arg(reply->favoriteArtists.size())
                                                   .arg(reply->favoriteAlbums.size())
                                                   .arg(reply->legacyFallback);
}

// Fills the library card from the song cache and asks the player only if that list is missing,
// empty or too old. It returns early without a library, a ready player or a cache key, and the
// card then stays as it is.
QCoro::Task<> HomeScreenController::loadLibraryPreview(CancelToken token, QString key) {
    const QPointer<HomeScreenController> self(this);
    const QPointer<LibraryPageServices> library(m_library);
    if (!library || !deviceReady()) co_return;
    const QString songKey = m_services->songCacheKey();
    if (songKey.isEmpty()) co_return;
    const QList<MusicModel> cached = library->cachedSongs(songKey);
    if (!cached.isEmpty()) {
        m_libraryPreview = cached.first();
        emit stateChanged();
        const auto storedAt = library->cachedSongsStoredAtMs(songKey);
        // A list stored 12 s ago ends the work here. One stored 45 s ago is past
        // kSongCacheFreshMs, so its first song shows while the player is asked. A list without a
        // stored time counts as old.
        if (storedAt && nowMs() - *storedAt <= kSongCacheFreshMs) co_return;
    }
    const auto first = co_await library->libraryFirstSong(library->currentDeviceKey());
    // After the wait the player may be another one; its card must not get this song.
    if (!self || token.isCancelled() || !m_services || m_services->requestTargetKey() != key) co_return;
    if (!first.ok()) {
        // A failed read is only logged, and a song already on the card stays.
        qCWarning(lcUi).noquote() << kHomeScreenTag + QStringLiteral("音乐库预览加载异常: ") + first.error.message;
        co_return;
    }
    m_libraryPreview = *first.value;
    emit stateChanged();
}

void HomeScreenController::playAllLibrary() {
    // Taps during a running start, or before there is a song to start from, are ignored without a
    // message.
    if (m_isPlayingAllLibrary || !m_libraryPreview) return;
    if (!deviceReady() || !m_library) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"));
        return;
    }
    // Set before the coroutine starts, so a second tap cannot start playback twice; performPlayAll
    // clears it on success and on failure alike.
    m_isPlayingAllLibrary = true;
    emit stateChanged();
    Async::startDetached(performPlayAll(*m_libraryPreview), "home play all");
}

QCoro::Task<> HomeScreenController::performPlayAll(MusicModel song) {
    const QPointer<HomeScreenController> self(this);
    const Outcome<> played = co_await m_library->playLibraryFrom(std::move(song));
    if (!self) co_return;
    if (!played) {
        qCWarning(lcUi).noquote() << kHomeScreenTag + QStringLiteral("播放全部失败: ") + played.message();
        emit toastRequested(QStringLiteral("playFailed"));
    }
    m_isPlayingAllLibrary = false;
    emit stateChanged();
}

// The key is looked up in rows built anew from the current state. A key that no longer matches,
// for example because the entry moved, plays nothing.
void HomeScreenController::playRecent(const QString& key) {
    if (!deviceReady()) return;
    const QVariantList columns = recentColumns();
    const QList<RecentPlayedRecord> shown = recentForDisplay();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QVariantList column = columns.at(i % 2).toList();
        if (column.at(i / 2).toMap().value("key").toString() != key) continue;
        const RecentPlayedRecord& record = shown.at(i);
        // An entry without a path cannot be played; it gets no pending mark and leaves an earlier
        // tap's playback alone.
        if (record.music.path.trimmed().isEmpty()) return;
        // The latest tap wins: after taps A (1) and B (2), A's result is dropped and the pending
        // mark stays with B.
        const quint64 generation = ++m_recentPlayGeneration;
        m_pendingRecentIdentity = record.music.playbackIdentity();
        emit stateChanged();
        Async::startDetached(performPlayRecent(record, generation), "home recent play");
        return;
    }
}

QCoro::Task<> HomeScreenController::performPlayRecent(RecentPlayedRecord record, quint64 generation) {
    const QPointer<HomeScreenController> self(this);
    const QString identity = record.music.playbackIdentity();
    // The service gets this check too, so it can ask whether the tap still counts. It turns false
    // both when a newer tap came and when the controller is gone.
    const auto stillCurrent = [self, generation] { return self && self->m_recentPlayGeneration == generation; };
    const Outcome<> played = co_await m_services->playRecent(record, stillCurrent);
    if (!stillCurrent()) co_return;
    // A cancelled play is no failure for the user, so it brings no toast, but the pending mark
    // below is still cleared.
    if (!played && played.kind() != OutcomeKind::Cancelled) {
        qCWarning(lcUi).noquote() << kHomeScreenTag + QStringLiteral("最近播放播放失败: ") + played.message();
        emit toastRequested(QStringLiteral("playFailed"));
    }
    if (m_pendingRecentIdentity == identity) m_pendingRecentIdentity.clear();
    emit stateChanged();
}

// The shelf joins two sources, the player's summary and the local favourites, so it counts as
// loading while either is being read.
QString HomeScreenController::albumsState() const {
    const bool localLoading = m_services && m_services->isLoadingLocalFavoriteAlbums();
    const bool unreadable = m_services && m_services->localFavoriteAlbumsFailure();
    return HomeFavoriteShelves::state(deviceReady(), favoriteAlbums().isEmpty(), m_isFavoriteAlbumsLoading || localLoading,
                                      unreadable);
}

// The entries are merged on each read from the summary's favourites, the local ones and the
// recently collected songs. Without services the local list is empty and the cover addresses are
// too.
QVariantList HomeScreenController::favoriteAlbums() const {
    QVariantList out;
    for (const HomeFavoriteAlbumItem& a : HomeFavoriteShelves::albums(
             m_shown.favoriteAlbums, m_services ? m_services->localFavoriteAlbums() : QList<QVariantMap>(),
             m_shown.recentCollected))
        out.append(QVariantMap{{"album", a.album},
                               {"artist", a.artist},
                               {"coverArt", a.coverArt},
                               {"coverUrl", m_services ? m_services->coverUrl(a.coverArt) : QString()},
                               {"songCount", a.songCount}});
    return out;
}

QString HomeScreenController::artistsState() const {
    const bool localLoading = m_services && m_services->isLoadingLocalFavoriteArtists();
    const bool unreadable = m_services && m_services->localFavoriteArtistsFailure();
    return HomeFavoriteShelves::state(deviceReady(), favoriteArtists().isEmpty(), m_isFavoriteArtistsLoading || localLoading,
                                      unreadable);
}

// A failure counts only if it leaves its shelf "unavailable". Albums are asked first, so when both
// shelves are affected the albums' reason is the one told.
std::optional<Failure> HomeScreenController::unreadableFavorites() const {
    if (!m_services) return std::nullopt;
    if (albumsState() == u"unavailable") return m_services->localFavoriteAlbumsFailure();
    if (artistsState() == u"unavailable") return m_services->localFavoriteArtistsFailure();
    return std::nullopt;
}

void HomeScreenController::reportUnreadableFavorites() {
    const std::optional<Failure> failure = unreadableFavorites();
    if (!failure) {
        // Readable favourites arm the message again: a later failure is reported anew, while
        // repeated state changes during one failure stay silent.
        m_toldUnreadableFavorites = false;
        return;
    }
    if (m_toldUnreadableFavorites) return;
    // Set before the toast goes out, so a state change caused by its receiver does not report the
    // same failure twice.
    m_toldUnreadableFavorites = true;
    qCWarning(lcUi).noquote() << kHomeScreenTag + QStringLiteral("favourites cannot be read: ") + failure->message;
    // Favourites that are merely busy get a different text from those that failed in another way.
    emit toastRequested(failure->kind == OutcomeKind::Busy ? QStringLiteral("homeFavoritesLocked")
                                                           : QStringLiteral("homeFavoritesUnavailable"));
}

// "artist" carries the stored value and "name" the text to display, which may differ, so a lookup
// by artist should not use "name".
QVariantList HomeScreenController::favoriteArtists() const {
    QVariantList out;
    for (const RecentlyCollectedArtistItem& a : HomeFavoriteShelves::artists(
             m_shown.favoriteArtists, m_services ? m_services->localFavoriteArtists() : QStringList()))
        out.append(QVariantMap{{"artist", a.artist},
                               {"name", a.displayArtist()},
                               {"photo", a.singerPhoto},
                               {"photoUrl", m_services ? m_services->coverUrl(a.singerPhoto) : QString()}});
    return out;
}
#include "moc_home_screen_controller.cpp"
