/*
 * Serves taps on favourites by playing them through the device, one request at a time, and answers
 * every caller with a result. play() turns a tap into a numbered Request or joins a matching one;
 * drain() runs the active request through execute(), then moves the pending one up. Each Request
 * carries a latch that its callers wait on, so they need nothing of the coordinator afterwards.
 * The newest number in m_counter decides who may report a failure or clear the preparing mark.
 * Coroutines that resume check a QPointer before they touch members, because the coordinator may
 * be gone by then.
 */
#include "features/unified_favorites/application/favorite_playback_coordinator.h"
#include <utility>
#include "core/async/async_latch.h"
#include "core/async/detached_task.h"
#include "core/async/queued_signal_wait.h"
#include "domain/recent/recent_music_source_resolver.h"
#include "domain/recent/recent_playback_selection_matcher.h"
#include "features/unified_favorites/application/favorite_playback_device.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include <QPointer>

struct FavoritePlaybackCoordinator::Request {
    FavoriteItem item;
    QList<FavoriteItem> queue;
    FavoriteSectionDefinition section;
    quint64 id = 0;
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    FavoritePlaybackResult result;

    // The first answer stands: a request already completed by the destructor or by a newer tap
    // ignores later ones. The result is stored before the latch opens, since waiters read it as
    // soon as they see it open.
    void complete(FavoritePlaybackResult r) {
        if (done->isOpen()) return;
        result = std::move(r);
        done->open();
    }
    void completeAsSuperseded() { complete({}); }
    // The queue is not compared, so a caller that joins a request gets the playback started with
    // the first caller's queue.
    bool matches(const FavoriteItem& other, const FavoriteSectionDefinition& s) const {
        return item.stableKey() == other.stableKey() && section.id == s.id;
    }
    // Static and holding the request by shared_ptr, so a caller can still collect its answer after
    // the coordinator is destroyed. Several callers may share one request, so each gets a copy of
    // the result.
    static QCoro::Task<FavoritePlaybackResult> outcome(std::shared_ptr<Request> r) {
        while (!r->done->isOpen()) co_await QueuedSignalWait(r->done.get(), &AsyncLatch::wake);
        co_return std::as_const(r->result);
    }
};

FavoritePlaybackCoordinator::FavoritePlaybackCoordinator(FavoritePlaybackDevice& device, Clock& clock, QObject* parent)
    : QObject(parent), m_device(device), m_clock(clock) {
    m_device.watchPlayback(this, [this] {
        if (!m_disposed) emit changed();
    });
}

FavoritePlaybackCoordinator::~FavoritePlaybackCoordinator() {
    m_disposed = true;
    // Callers still waiting hear a quiet end.
    if (m_pending) m_pending->completeAsSuperseded();
    if (m_active) m_active->completeAsSuperseded();
}

// Only silences changed(); a request already running still plays to its end and answers its
// callers.
void FavoritePlaybackCoordinator::dispose() { m_disposed = true; }

void FavoritePlaybackCoordinator::setPreparing(const FavoriteItem& item) {
    const QString key = item.stableKey();
    if (m_preparingKey == key) return;
    m_preparingKey = key;
    if (!m_disposed) emit changed();
}

// Taking a new number overtakes every earlier request, because execute() and completePreparing()
// compare their id with m_counter. Callers that join a request take no number and so overtake
// nothing.
std::shared_ptr<FavoritePlaybackCoordinator::Request> FavoritePlaybackCoordinator::newRequest(
    const FavoriteItem& item, const QList<FavoriteItem>& queue, const FavoriteSectionDefinition& section) {
    auto r = std::make_shared<Request>();
    r->item = item;
    r->queue = queue;
    r->section = section;
    r->id = ++m_counter;
    setPreparing(item);
    return r;
}

// All decisions on m_active and m_pending fall before the first co_await; after it only the shared
// request is used.
QCoro::Task<FavoritePlaybackResult> FavoritePlaybackCoordinator::play(FavoriteItem item, QList<FavoriteItem> queue,
                                                                      FavoriteSectionDefinition section) {
    // Answered before a number is taken, so tapping an unplayable entry does not overtake the
    // request that runs.
    if (!item.isPlayable) co_return FavoritePlaybackResult{false, u"当前内容暂不可播放"_qs};
    // Example: A runs and is tapped again, so both callers share one request. If B was tapped in
    // between, B ends quietly and A becomes pending as number 3, because number 1 is already
    // overtaken.
    if (m_active && m_active->matches(item, section)) {
        if (!m_pending) co_return co_await Request::outcome(m_active);
        // Another tap came in between: this song plays again after the running one.
        m_pending->completeAsSuperseded();
        m_pending = newRequest(item, queue, section);
        co_return co_await Request::outcome(m_pending);
    }
    if (m_pending && m_pending->matches(item, section)) co_return co_await Request::outcome(m_pending);
    std::shared_ptr<Request> r = newRequest(item, queue, section);
    if (!m_active) {
        // Must be set before drain() starts, whose loop ends at once without an active request.
        m_active = r;
        Async::startDetached(drain(), "favourite playback");
    } else {
        if (m_pending) m_pending->completeAsSuperseded();
        m_pending = r;
    }
    co_return co_await Request::outcome(r);
}

// One drain runs at a time: play() starts it only when m_active is empty, and the loop ends only
// once no pending request is left to take that place.
QCoro::Task<> FavoritePlaybackCoordinator::drain() {
    QPointer<FavoritePlaybackCoordinator> self(this);
    while (self && m_active) {
        std::shared_ptr<Request> active = m_active;
        const FavoritePlaybackResult result = co_await execute(active);
        // Comes before the check of self because it touches only the shared request, which the
        // destructor may already have completed.
        active->complete(result);
        if (!self) co_return;
        const FavoriteItem& played = active->item;
        // For these sources a successful send does not yet mean that the player shows the song, so
        // the mark may have to stay longer.
        const bool waits = played.source == FavoriteSource::recent
                           || (played.source.isStreaming() && m_device.confirmsStreamingPlayback(played));
        // A quiet end of an overtaken request also counts as success here; its confirmation then
        // clears nothing, since its number is old.
        const bool confirm = result.success && waits && !isPlaybackSelection(played);
        // Detached, so that the next request need not wait out the confirmation time.
        if (confirm) Async::startDetached(completeAfterConfirmation(active), "favourite playback confirmation");
        else completePreparing(active);
        // Without a pending request this empties m_active, which ends the loop and lets the next
        // tap start a new drain.
        m_active = m_pending;
        m_pending.reset();
    }
}

void FavoritePlaybackCoordinator::completePreparing(const std::shared_ptr<Request>& r) {
    // With numbers 4 and 5 given out, the end of 4 leaves the mark to 5, even when both are for
    // the same song.
    if (r->id != m_counter || m_preparingKey != r->item.stableKey()) return;
    m_preparingKey.clear();
    if (!m_disposed) emit changed();
}

QCoro::Task<> FavoritePlaybackCoordinator::completeAfterConfirmation(std::shared_ptr<Request> r) {
    QPointer<FavoritePlaybackCoordinator> self(this);
    auto shown = AsyncLatch::create();
    const FavoriteItem item = r->item;
    // Lives in this coroutine's frame, so the subscription ends with the wait, whether the song
    // showed up or the time ran out.
    QObject watcher;
    m_device.watchPlayback(&watcher, [this, self, item, shown] {
        if (self && isPlaybackSelection(item)) shown->open();
    });
    // The outcome is ignored on purpose: shown or timed out, the mark has to go.
    co_await AsyncLatch::wait(shown, m_clock, kRecentConfirmationMs);
    if (self) completePreparing(r);
}

QCoro::Task<FavoritePlaybackResult> FavoritePlaybackCoordinator::execute(std::shared_ptr<Request> r) {
    QPointer<FavoritePlaybackCoordinator> self(this);
    const FavoriteItem item = r->item;
    // Refers into this coroutine's own copy of the item, so it stays valid across the awaits
    // below.
    const FavoriteResourceRef& ref = item.resourceRef;
    Outcome<> sent;
    bool showLocal = false;
    if (item.source == FavoriteSource::local) {
        if (ref.kind != FavoriteResourceRef::Kind::localSong) co_return FavoritePlaybackResult{false, u"歌曲信息无效"_qs};
        if (ref.music.path.trimmed().isEmpty()) co_return FavoritePlaybackResult{false, u"歌曲路径无效"_qs};
        sent = co_await m_device.playFavoriteSong(ref.music);
        showLocal = true;
    } else if (item.source == FavoriteSource::recent) {
        if (ref.kind != FavoriteResourceRef::Kind::recentSong) co_return FavoritePlaybackResult{false, u"歌曲信息无效"_qs};
        const RecentMusicOrigin origin = RecentMusicSourceResolver::resolve(ref.music, m_device.playbackHooks()).origin;
        if (origin == RecentMusicOrigin::unsupported) co_return FavoritePlaybackResult{false, u"暂不支持此歌曲来源"_qs};
        sent = co_await m_device.playRecentPlayed(ref.music, ref.recordId);
        showLocal = origin == RecentMusicOrigin::local;
    } else {
        // The service plays its own entries, with their section as the queue.
        sent = co_await m_device.playStreaming(item, r->queue);
        // Checked here as well as below, because the message that follows reads m_device and an
        // overtaken request must not answer with a failure.
        if (!self || r->id != m_counter) co_return FavoritePlaybackResult{};
        // Both kind and message must match; any other unsupported outcome keeps its own message
        // further down.
        if (!sent.ok() && sent.kind() == OutcomeKind::Unsupported && sent.message() == StreamingUnavailable::kMessage)
            co_return FavoritePlaybackResult{false, DeviceFavoriteAvailabilityService::notBuiltMessage(m_device.streamingName(item.source))};
    }
    // An overtaken request ends quietly and leaves the playback state to the newer one.
    if (!self || r->id != m_counter) co_return FavoritePlaybackResult{};
    if (!sent.ok()) co_return FavoritePlaybackResult{false, sent.message().isEmpty() ? u"播放失败，请稍后重试"_qs : sent.message()};
    // Reached only when the send succeeded and no newer tap came, so an older song cannot replace
    // the newer one on display.
    if (showLocal) m_device.showPlaying(ref.music);
    co_return FavoritePlaybackResult{};
}

bool FavoritePlaybackCoordinator::isPlaybackSelection(const FavoriteItem& item) const {
    const FavoriteResourceRef& ref = item.resourceRef;
    if (item.source == FavoriteSource::local) {
        // A reported streaming track rules out a library song, even if a current track is still
        // set.
        if (m_device.currentStreamingTrack() || ref.kind != FavoriteResourceRef::Kind::localSong) return false;
        const MusicModel* current = m_device.currentTrack();
        return current && current->playbackIdentity() == ref.music.playbackIdentity();
    }
    if (item.source == FavoriteSource::recent && ref.kind == FavoriteResourceRef::Kind::recentSong) {
        const RecentMusicSourceIdentity identity = RecentMusicSourceResolver::resolve(ref.music, m_device.playbackHooks());
        // A library record plays whichever app of the player reports its file.
        if (identity.origin == RecentMusicOrigin::local) return m_device.isLocalTrackPlaying(ref.music);
        return RecentPlaybackSelectionMatcher::matches(m_device.currentTrack(), m_device.currentStreamingTrack(), ref.music,
                                                       identity, m_device.playbackHooks());
    }
    if (item.source.isStreaming()) return m_device.isStreamingSelection(item);
    return false;
}

FavoritePlaybackState FavoritePlaybackCoordinator::stateFor(const FavoriteItem& item) const {
    if (item.resourceType != FavoriteResourceType::song) return FavoritePlaybackState::idle;
    // Preparing wins over selected, so a playing song that is tapped again shows as preparing. The
    // empty check keeps an entry with an empty key from matching a cleared mark.
    if (!m_preparingKey.isEmpty() && m_preparingKey == item.stableKey()) return FavoritePlaybackState::preparing;
    if (isPlaybackSelection(item)) return FavoritePlaybackState::selected;
    return FavoritePlaybackState::idle;
}
#include "moc_favorite_playback_coordinator.cpp"
