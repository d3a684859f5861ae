/*
 * Keeps the disc's track list current with a loop: load starts runLoad, the reply goes through
 * applyPayload, and scheduleNextLoad sets the poll timer that calls load again. Playing runs
 * beside it: playTrack starts runPlay, which marks the track pending until syncPlaybackSelection
 * sees it playing, the request is refused or the confirmation timer runs out. Both paths number
 * their requests, and a reply whose number is no longer the latest is dropped. The loop goes on
 * only while the page is started, on top and in the foreground.
 */
#include "presentation/screens/storage/cd_track_list_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/library/cd_playback_rules.h"

namespace {
const QString kCdTag = QStringLiteral("[CdTrackList] ");

// Disc id and tracks keep their defaults, so applying an error built here also takes the old track
// list away.
CurrentCdPayload cdPayload(CurrentCdState state, const std::optional<QString>& message = std::nullopt) {
    CurrentCdPayload p;
    p.state = state;
    p.message = message;
    return p;
}
CurrentCdPayload readingPlaceholder() { return cdPayload(CurrentCdState::reading); }
CurrentCdPayload readingTimeoutPayload() { return cdPayload(CurrentCdState::error, QStringLiteral("reading_timeout")); }

// A timer may be dropped from inside its own timeout: it goes once that returns.
void dropTimer(std::unique_ptr<ClockTimer>& timer) {
    if (!timer) return;
    timer->stop();
    // The pointer is empty at once, so the owner can set a new timer while the old object waits
    // for the event loop to delete it.
    timer.release()->deleteLater();
}
}  // namespace

CdTrackListController::CdTrackListController(QObject* parent) : CdTrackListController(AppClock::forPages(), parent) {}

CdTrackListController::CdTrackListController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_payload(readingPlaceholder()) {}

// Answers and timers still out find their generations gone.
CdTrackListController::~CdTrackListController() {
    ++m_loadGeneration;
    ++m_playGeneration;
    stopTimers();
}

void CdTrackListController::setServices(StorageBrowseServices* services) {
    if (m_services == services) return;
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    if (m_services)
        connect(m_services, &StorageBrowseServices::playbackChanged, this, &CdTrackListController::syncPlaybackSelection);
    emit servicesChanged();
    // Picks up what the new services already play, without waiting for their next playbackChanged.
    syncPlaybackSelection();
}

void CdTrackListController::stopTimers() {
    dropTimer(m_pollTimer);
    dropTimer(m_readingTimer);
    dropTimer(m_confirmTimer);
}

qint64 CdTrackListController::now() const { return m_clock.nowMs(); }

std::unique_ptr<ClockTimer> CdTrackListController::makeTimer(void (CdTrackListController::*slot)()) {
    std::unique_ptr<ClockTimer> timer = m_clock.createTimer(this);
    timer->setSingleShot(true);
    connect(timer.get(), &ClockTimer::timeout, this, slot);
    return timer;
}

// Leaving drops just the poll timer: a read in flight still delivers its result, and the reading
// and confirmation timers run on. Coming back reads at once, but without a new reading limit.
void CdTrackListController::setRouteCurrent(bool current) {
    if (m_routeCurrent == current) return;
    m_routeCurrent = current;
    emit pollingChanged();
    if (!current) dropTimer(m_pollTimer);
    else if (m_started) load(false);
}

void CdTrackListController::setInForeground(bool foreground) {
    if (m_inForeground == foreground) return;
    m_inForeground = foreground;
    emit pollingChanged();
    if (!foreground) dropTimer(m_pollTimer);
    else if (m_started && m_routeCurrent) load(false);
}

QString CdTrackListController::state() const {
    switch (m_payload.state) {
    case CurrentCdState::reading: return QStringLiteral("reading");
    case CurrentCdState::ready: return QStringLiteral("ready");
    case CurrentCdState::noDisc: return QStringLiteral("noDisc");
    case CurrentCdState::unsupportedDisc: return QStringLiteral("unsupportedDisc");
    case CurrentCdState::error: break;
    }
    return QStringLiteral("error");
}

QVariantList CdTrackListController::tracks() const {
    QVariantList out;
    for (const CurrentCdTrack& t : m_payload.tracks)
        out.append(QVariantMap{{"number", int(t.trackNumber)}, {"title", t.title}, {"artist", t.artist}});
    return out;
}

void CdTrackListController::start() {
    if (m_started) return;
    // Set before load, because canPoll() is false until then; for the same reason reload() does
    // nothing before start().
    m_started = true;
    load(true);
}

void CdTrackListController::reload() { load(true); }

void CdTrackListController::load(bool resetPollingCycle) {
    dropTimer(m_pollTimer);
    if (!canPoll()) return;
    if (m_loadInFlight) {
        // One queued load; a reset asked for by any call is kept.
        m_reloadRequested = true;
        // If load(false), load(true) and load(false) all come during one read, a single load(true)
        // follows it.
        m_reloadResetsCycle = m_reloadResetsCycle || resetPollingCycle;
        return;
    }
    Async::startDetached(runLoad(resetPollingCycle), "cd tracks");
}

QCoro::Task<> CdTrackListController::runLoad(bool resetPollingCycle) {
    const QPointer<CdTrackListController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services) co_return;
    if (resetPollingCycle) {
        // A reset at 10,000 ms with the 60 s limit puts the deadline at 70,000 ms; polls pass
        // false and so can't push it back.
        m_readingDeadline = now() + CdPlaybackRules::kReadingLimitMs;
        armReadingTimeout();
        m_metadataPendingSince.reset();
        // A track list already shown stays while the disc is read again.
        if (m_payload.tracks.isEmpty()) showPayload(readingPlaceholder());
    }
    // Set only after the services check above, as an early return with the flag up would queue
    // later loads for good.
    m_loadInFlight = true;
    const quint64 generation = ++m_loadGeneration;
    const ApiResult<CurrentCdTracksResponse> reply = co_await services->currentCdTracks();
    // The controller may be gone after the wait, so no member is touched before this check.
    if (!self || generation != m_loadGeneration) co_return;
    if (reply.ok() && (reply->code == 1 || reply->code == 200)) {
        applyPayload(reply->data);
    } else {
        // A reply with a bad code brings its own message; a failed request has only the error's.
        const QString message = reply.ok() ? reply->message : reply.error.message;
        qCInfo(lcUi).noquote() << kCdTag + QStringLiteral("read failed: ") + message;
        applyPayload(cdPayload(CurrentCdState::error, message));
    }
    // Cleared after applyPayload, so a reload asked for by a payloadChanged listener is queued and
    // starts below instead of overlapping this one.
    m_loadInFlight = false;
    if (m_reloadRequested) {
        const bool reset = m_reloadResetsCycle;
        // Cleared before load, which may start a new read that collects its own requests. If
        // polling is off by now, the queued load is dropped, and the return to the page reads
        // anyway.
        m_reloadRequested = m_reloadResetsCycle = false;
        load(reset);
    }
}

void CdTrackListController::applyPayload(CurrentCdPayload payload) {
    const qint64 t = now();
    if (payload.state == CurrentCdState::reading) {
        // A settled disc has no deadline, so when a later poll says "reading" again a new limit
        // starts here.
        if (!m_readingDeadline) {
            m_readingDeadline = t + CdPlaybackRules::kReadingLimitMs;
            armReadingTimeout();
        }
        // With a deadline of 70,000 ms, a "reading" reply at 69,999 is kept and one at 70,000
        // becomes the timeout error.
        if (t >= *m_readingDeadline) payload = readingTimeoutPayload();
    }
    // Tested again after the step above, so that a reply just turned into a timeout also clears
    // the deadline and its timer.
    if (payload.state != CurrentCdState::reading) {
        m_readingDeadline.reset();
        dropTimer(m_readingTimer);
    }
    if (payload.state == CurrentCdState::ready && payload.metadataPending) {
        // Only the first sighting is stored, so the age grows across polls: pending since 5,000 ms
        // and read again at 8,000 gives pollDelayMs an age of 3,000.
        if (!m_metadataPendingSince) m_metadataPendingSince = t;
    } else {
        m_metadataPendingSince.reset();
    }
    // Must come before showPayload, which overwrites the old disc id. Marks belong to one disc, so
    // they go when it changes, loses its id or is no longer ready.
    const QString oldId = CdPlaybackRules::normalizeDiscId(m_payload.discId);
    const QString newId = CdPlaybackRules::normalizeDiscId(payload.discId);
    if (!oldId.isEmpty() && (payload.state != CurrentCdState::ready || newId.isEmpty() || oldId != newId))
        invalidatePlaybackSelection();
    showPayload(payload);
    syncPlaybackSelection();
    scheduleNextLoad(payload);
}

void CdTrackListController::showPayload(const CurrentCdPayload& payload) {
    // Polls often bring the same payload back; without this check each would make the page rebuild
    // its rows.
    if (m_payload == payload) return;
    m_payload = payload;
    emit payloadChanged();
}

void CdTrackListController::scheduleNextLoad(const CurrentCdPayload& payload) {
    dropTimer(m_pollTimer);
    if (!canPoll()) return;
    const qint64 pendingFor = m_metadataPendingSince ? now() - *m_metadataPendingSince : 0;
    const std::optional<qint64> delay = CdPlaybackRules::pollDelayMs(payload, pendingFor);
    // No delay means polling ends here, until a reload or a return to the page starts it again.
    if (!delay) return;
    m_pollTimer = makeTimer(&CdTrackListController::onPollTimer);
    m_pollTimer->start(*delay);
}

void CdTrackListController::onPollTimer() {
    if (canPoll()) load(false);
}

void CdTrackListController::armReadingTimeout() {
    m_readingTimer = makeTimer(&CdTrackListController::onReadingTimeout);
    m_readingTimer->start(CdPlaybackRules::kReadingLimitMs);
}

void CdTrackListController::onReadingTimeout() {
    if (m_payload.state != CurrentCdState::reading) return;
    // The deadline stays: a read still out that answers "reading" ends as this does.
    const CurrentCdPayload timedOut = readingTimeoutPayload();
    dropTimer(m_readingTimer);
    showPayload(timedOut);
    scheduleNextLoad(timedOut);
}

void CdTrackListController::syncPlaybackSelection() {
    if (!m_services) return;
    const std::optional<CdMediaIdentity> identity = CdPlaybackRules::parseMediaIdentity(m_services->nowPlayingMediaId());
    const QString shownId = CdPlaybackRules::normalizeDiscId(m_payload.discId);
    // The player must be under the CD package, name a media id that parses, and name the disc
    // shown. Otherwise the track is 0, so track 3 of another disc never marks row 3 here.
    const bool ours = m_services->controlPackage().trimmed().toLower() == CdPlaybackRules::kCdPlayerPackage && identity &&
                      !shownId.isEmpty() && shownId == identity->discId;
    const int track = ours ? identity->trackNumber : 0;
    const bool playing = ours && m_services->isDevicePlaying();
    bool changed = track != m_playingTrack || playing != m_devicePlaying;
    m_playingTrack = track;
    m_devicePlaying = playing;
    // Only playing confirms a requested track; paused does not.
    if (m_pendingTrack != 0 && m_pendingTrack == track && playing) {
        dropTimer(m_confirmTimer);
        m_pendingTrack = 0;
        // Needed when the tapped track was already playing: track and playing are then unchanged,
        // yet the page must hear that pendingTrack went back to 0.
        changed = true;
    }
    if (changed) emit selectionChanged();
}

void CdTrackListController::invalidatePlaybackSelection() {
    // Makes runPlay drop a reply still out, so the old disc's answer can't raise a message or
    // start a confirmation timer.
    ++m_playGeneration;
    dropTimer(m_confirmTimer);
    const bool changed = m_pendingTrack != 0 || m_playingTrack != 0 || m_devicePlaying;
    m_pendingTrack = 0;
    m_playingTrack = 0;
    m_devicePlaying = false;
    if (changed) emit selectionChanged();
}

void CdTrackListController::playTrack(int trackNumber) {
    // One request at a time: taps are ignored until the pending track is confirmed, refused or
    // timed out.
    if (m_pendingTrack != 0) return;
    const QString discId = m_payload.discId.value_or(QString()).trimmed();
    if (discId.isEmpty()) {
        emit snackRequested(CdPlaybackRules::playFailureKey({}));
        return;
    }
    Async::startDetached(runPlay(discId, trackNumber), "cd play");
}

QCoro::Task<> CdTrackListController::runPlay(QString discId, int trackNumber) {
    const QPointer<CdTrackListController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services) co_return;
    const quint64 generation = ++m_playGeneration;
    // Signalled before the request goes out, so the row reacts at once. A track number of 0 would
    // read as nothing pending.
    m_pendingTrack = trackNumber;
    emit selectionChanged();
    const ApiResult<CurrentCdPlayResponse> reply = co_await services->playCdTrack(discId, trackNumber);
    if (!self || generation != m_playGeneration) co_return;
    const bool accepted = reply.ok() && (reply->code == 1 || reply->code == 200) && reply->data.accepted;
    if (!accepted) {
        m_pendingTrack = 0;
        emit selectionChanged();
        handlePlayRejected(reply.ok() ? reply->data.reason : QStringLiteral("request_failed"));
        co_return;
    }
    const QString answered = CdPlaybackRules::normalizeDiscId(reply->data.discId);
    // A reply without a disc id is taken as it is; only a different id counts as a changed disc.
    if (!answered.isEmpty() && answered != CdPlaybackRules::normalizeDiscId(discId)) {
        m_pendingTrack = 0;
        emit selectionChanged();
        handlePlayRejected(QStringLiteral("disc_changed"));
        co_return;
    }
    // The player may have named the track before its reply came. This check then clears the
    // pending track, and no confirmation timer is needed.
    syncPlaybackSelection();
    if (m_pendingTrack == 0) co_return;
    m_confirmGeneration = generation;
    m_confirmTimer = makeTimer(&CdTrackListController::onConfirmationTimeout);
    m_confirmTimer->start(CdPlaybackRules::kPlayConfirmationMs);
}

void CdTrackListController::onConfirmationTimeout() {
    // A newer play or an invalidated selection has raised m_playGeneration, so a timeout left from
    // before must not clear the newer request or show its failure.
    if (m_confirmGeneration != m_playGeneration || m_pendingTrack == 0) return;
    m_pendingTrack = 0;
    emit selectionChanged();
    emit snackRequested(CdPlaybackRules::playFailureKey(QStringLiteral("confirmation_timeout")));
}

void CdTrackListController::handlePlayRejected(const QString& reason) {
    qCInfo(lcUi).noquote() << kCdTag + QStringLiteral("play refused: ") + reason;
    emit snackRequested(CdPlaybackRules::playFailureKey(reason));
    if (!CdPlaybackRules::reloadsAfterRefusal(reason)) return;
    // For reasons that put the shown list in doubt, marks and rows go before the new read.
    // Emptying the list matters: unlike after reload(), no old track can be tapped while the disc
    // is read again.
    invalidatePlaybackSelection();
    showPayload(readingPlaceholder());
    load(true);
}
#include "moc_cd_track_list_controller.cpp"
