/*
 * Builds the tab's folder rows from the stored copy, the player's list and the live scan
 * snapshots, and sends the scan, play and remove commands. Each read of the list goes through
 * load, which takes a new m_generation and drops its answer once a later load or the destructor
 * has raised that number. Services must be set before start, which begins the loading and the
 * timers; a serial or counter set earlier is only stored. The coroutines hold QPointers and check
 * them after waiting, because the tab or the services may be gone by then.
 */
#include "presentation/screens/library/scan_sources_tab_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"

namespace {
// The device's own status words: the folder card shows them in the user's language.
const QString kScanning = QStringLiteral("扫描中");
const QString kScanned = QStringLiteral("已扫描");
const QString kFailed = QStringLiteral("扫描失败");
const QString kInvalid = QStringLiteral("已失效");
const QString kStopping = QStringLiteral("停止中");
const QString kInterrupted = QStringLiteral("扫描中断");
}  // namespace

QString ScanSourcesTabController::normalizePath(const QString& path) { return ScanProgressSnapshot::normalizePath(path); }

// Stopping still counts as scanning, so the folder keeps its progress and stays polled until
// another status arrives.
bool ScanSourcesTabController::isScanningStatus(const QString& status) {
    const QString s = status.trimmed();
    return s == kScanning || s == kStopping || s == u"Scanning";
}

bool ScanSourcesTabController::isInvalidStatus(const QString& status) {
    const QString s = status.trimmed();
    return s == kInvalid || s.toLower() == u"invalid";
}

// Kinds not listed count as refused, NotConnected and Connection among them, and so would a kind
// added later.
bool ScanSourcesTabController::commandRefused(OutcomeKind kind) {
    switch (kind) {
    case OutcomeKind::Timeout:
    case OutcomeKind::BadReply:
    case OutcomeKind::Storage:
    case OutcomeKind::Failed:
        return false;
    default:
        return true;
    }
}

QString ScanSourcesTabController::statusForPhase(ScanTaskPhase phase, const QString& current) {
    switch (phase) {
    // A finished scan does not revive an invalid folder: completed over "INVALID" gives kInvalid,
    // completed over "扫描中" gives kScanned.
    case ScanTaskPhase::completed: return isInvalidStatus(current) ? kInvalid : kScanned;
    case ScanTaskPhase::preparing:
    case ScanTaskPhase::scanning: return kScanning;
    case ScanTaskPhase::stopping: return kStopping;
    case ScanTaskPhase::interrupted: return kInterrupted;
    case ScanTaskPhase::failed: return kFailed;
    case ScanTaskPhase::invalid: return kInvalid;
    case ScanTaskPhase::idle:
    case ScanTaskPhase::deleted: break;
    }
    return current;
}

ScanSourcesTabController::ScanSourcesTabController(QObject* parent) : QObject(parent) {}

// Answers still on their way find their generation gone.
ScanSourcesTabController::~ScanSourcesTabController() { ++m_generation; }

void ScanSourcesTabController::setServices(ScanSourcesServices* services) {
    if (m_services == services) return;
    // Without this the old services would go on driving the tab after the swap.
    if (m_services) m_services->disconnect(this);
    m_services = services;
    if (m_services) {
        // This tab's own connections: another page listening to the same signals keeps its own.
        connect(m_services, &ScanSourcesServices::scanProgress, this, &ScanSourcesTabController::onProgress);
        // The stored rows don't change here; the signal makes the view call folders() again, which
        // mixes in the new live state.
        connect(m_services, &ScanSourcesServices::liveChanged, this, [this] {
            emit stateChanged();
            updatePolling();
        });
    }
    emit servicesChanged();
}

void ScanSourcesTabController::setDeviceSn(const QString& sn) {
    if (sn == m_deviceSn) return;
    m_deviceSn = sn;
    emit deviceSnChanged();
    if (!m_started) return;
    // Another player: nothing of the old one stays, its copy shows first.
    m_expectedCounter.reset();
    // pollPaths adds this path even without a row, so a scan begun on the old player would
    // otherwise keep the polling going.
    m_activeScanPath.clear();
    m_activeScanStartedMs.reset();
    // load looks up the stored copy only while the list is empty, so this clearing is what brings
    // up the copy of the new serial.
    m_folders.clear();
    m_loadFailed = false;
    emit stateChanged();
    Async::startDetached(load(false), "scan folders after a device change");
}

void ScanSourcesTabController::setRefreshCounter(int counter) {
    if (counter == m_refreshCounter) return;
    m_refreshCounter = counter;
    emit refreshCounterChanged();
    if (!m_started) return;
    // The counter this tab's own reload raised: the tab already read the list.
    const bool own = m_expectedCounter == counter;
    // Any change uses up the expectation. With the counter at 4, runRefresh expects 5: the change
    // to 5 is skipped, and a later 6 loads again. An empty expectation equals no counter, so that
    // change loads as well.
    m_expectedCounter.reset();
    if (!own) Async::startDetached(load(false), "scan folders after a library reload");
}

void ScanSourcesTabController::setKnownSourceCount(const QVariant& count) {
    if (count == m_knownSourceCount) return;
    m_knownSourceCount = count;
    emit knownSourceCountChanged();
    // contentState depends on this count, so a reported 0 can turn Loading into Empty before the
    // list has answered.
    emit stateChanged();
}

void ScanSourcesTabController::setActive(bool active) {
    if (active == m_active) return;
    m_active = active;
    emit activeChanged();
    // There is no timer before start, which looks at m_active itself.
    if (!m_reconcileTimer) return;
    if (m_active) {
        m_reconcileTimer->start(kReconcileMs);
        // Reads at once, as the first tick comes only after kReconcileMs.
        Async::startDetached(reconcileOnce(), "scan folders on return");
    } else {
        m_reconcileTimer->stop();
    }
}

ScanSourcesTabController::ContentState ScanSourcesTabController::contentState() const {
    // The null and validity checks matter because toInt() gives 0 for a missing count too, which
    // would show an unknown library as empty.
    const bool knownEmpty = !m_knownSourceCount.isNull() && m_knownSourceCount.isValid() && m_knownSourceCount.toInt() == 0;
    // With no rows, a known 0 outranks both Loading and Error: a failed load over a library
    // reported empty still shows Empty.
    if (m_folders.isEmpty() && knownEmpty) return ContentState::Empty;
    if (m_loading) return ContentState::Loading;
    if (m_loadFailed) return ContentState::Error;
    return m_folders.isEmpty() ? ContentState::Empty : ContentState::List;
}

// Built anew on each read, because shown mixes in live state and the clock, which change without
// the rows changing.
QVariantList ScanSourcesTabController::folders() const {
    QVariantList out;
    out.reserve(m_folders.size());
    for (const ScanFolderModel& row : m_folders) out << shown(row);
    return out;
}

bool ScanSourcesTabController::isPolling() const { return m_pollTimer && m_pollTimer->isActive(); }

void ScanSourcesTabController::start() {
    // Without services m_started stays false, so start can be called again once they are set;
    // after a successful start further calls do nothing.
    if (m_started || !m_services) return;
    // Set before the load, since updatePolling and onProgress do nothing until the tab has
    // started.
    m_started = true;
    m_reconcileTimer = m_services->createTimer(this);
    connect(m_reconcileTimer.get(), &ClockTimer::timeout, this,
            [this] { Async::startDetached(reconcileOnce(), "scan folders reconcile"); });
    if (m_active) m_reconcileTimer->start(kReconcileMs);
    Async::startDetached(load(false), "scan folders");
}

void ScanSourcesTabController::refresh() { Async::startDetached(runRefresh(), "scan folders refresh"); }

QCoro::Task<> ScanSourcesTabController::runRefresh() {
    const QPointer<ScanSourcesTabController> self(this);
    co_await load(false);
    if (!self) co_return;
    // Set before the signal, because the page may raise its counter while the signal is still
    // being delivered, and the tab would then read the list a second time.
    m_expectedCounter = m_refreshCounter + 1;
    emit refreshAllRequested();
}

QCoro::Task<> ScanSourcesTabController::reconcileOnce() {
    // A running load is left alone: a second one would raise m_generation and throw its answer
    // away. An inactive tab is skipped too, whoever calls.
    if (!m_active || m_reconciling || m_refreshing || !m_started) co_return;
    const QPointer<ScanSourcesTabController> self(this);
    m_reconciling = true;
    // Silent, so a failed background read over existing rows shows no snack bar.
    co_await load(true);
    if (self) m_reconciling = false;
}

QCoro::Task<> ScanSourcesTabController::load(bool silent) {
    const QPointer<ScanSourcesTabController> self(this);
    const QPointer<ScanSourcesServices> services(m_services);
    if (!services) co_return;
    // With loads 7 and 8 both under way, the answer to 7 is dropped whichever arrives first.
    const quint64 generation = ++m_generation;
    const QString serial = m_deviceSn;
    // Only an empty tab turns to the loading state or the stored copy; rows already on screen stay
    // there during a refresh.
    if (m_folders.isEmpty()) {
        m_loading = !(m_knownSourceCount.isValid() && !m_knownSourceCount.isNull() && m_knownSourceCount.toInt() == 0);
        m_loadFailed = false;
        const QList<ScanFolderModel> cached = services->cachedFolders(serial);
        if (!cached.isEmpty()) {
            // The copy counts as content, so the tab shows the list while the player's answer is
            // still awaited.
            m_loading = false;
            setFolders(cached);
        }
        emit stateChanged();
    }
    m_refreshing = true;
    m_loadFailed = false;
    if (!silent) emit stateChanged();
    const Outcome<ScanFolderListResponse> answer = co_await services->folderList();
    // An outdated load leaves the flags untouched, since m_refreshing and m_loading now belong to
    // the newer load.
    if (!self || !services || generation != m_generation) co_return;
    m_refreshing = false;
    m_loading = false;
    const ScanFolderListResponse reply = answer.ok() ? *answer : ScanFolderListResponse::defaultValue();
    // On a player with scan snapshots an incomplete list counts as failed: merged keeps only
    // listed folders, so accepting it would drop the ones it lacks.
    const bool failed = !reply.success || (services->supportsScanSyncV2() && !reply.complete);
    if (failed) {
        qCWarning(lcUi).noquote() << "[ScanSources] folder list failed:" << (answer.ok() ? reply.message : answer.message());
        // Rows already shown survive a failure, with a snack bar at most; the error state is for a
        // tab that has nothing to show.
        if (!m_folders.isEmpty()) {
            // A request that never got its answer is told apart from a player that answered no
            // (an error status is an answer).
            const bool unanswered =
                answer.kind() == OutcomeKind::Timeout || answer.kind() == OutcomeKind::Connection;
            if (!silent)
                emit snackRequested(unanswered ? QStringLiteral("networkErrorShowCache") : QStringLiteral("refreshFailedShowCache"),
                                    {}, true);
        } else {
            m_loadFailed = true;
        }
        emit stateChanged();
        updatePolling();
        co_return;
    }
    // Goes first, because the checks and the merge below ask the services for the live state of
    // these same folders.
    services->reconcile(reply.data);
    if (!m_activeScanPath.isEmpty()) {
        const auto listed = std::find_if(reply.data.cbegin(), reply.data.cend(), [this](const ScanFolderModel& f) {
            return normalizePath(f.folderPath) == normalizePath(m_activeScanPath);
        });
        const bool stillScanning = listed != reply.data.cend() && isScanningStatus(listed->folderScanStatus);
        // The scan started here is let go only when nothing speaks for it: not listed as scanning,
        // no command pending, no live progress, and no recent start. A player that is slow to list
        // the new scan therefore doesn't end it early.
        if (!stillScanning && !services->isCommandPending(m_activeScanPath) && !services->isInProgress(m_activeScanPath) &&
            !recentScan(m_activeScanPath)) {
            m_activeScanPath.clear();
            m_activeScanStartedMs.reset();
        }
    }
    const QList<ScanFolderModel> next = merged(reply.data);
    // A silent read that brings nothing new neither replaces the rows nor writes the stored copy.
    const bool changed = next != m_folders;
    if (changed) setFolders(next);
    emit stateChanged();
    emit sourceCountChanged(int(m_folders.size()));
    // The copy goes under the serial the list was asked for, and only while that player is still the tab's.
    if ((changed || !silent) && serial == m_deviceSn && !services->saveFolders(serial, m_folders))
        qCWarning(lcUi).noquote() << "[ScanSources] the folder copy was not saved";
    updatePolling();
}

// Takes the first source that applies to each listed folder: a pending command, an ordered
// snapshot that reduce accepts over the row, a scan in progress or just started, and last the row
// as listed. Folders missing from `listed` drop out.
QList<ScanFolderModel> ScanSourcesTabController::merged(const QList<ScanFolderModel>& listed) const {
    QList<ScanFolderModel> out;
    out.reserve(listed.size());
    for (const ScanFolderModel& row : listed) {
        const QString path = row.folderPath;
        const auto live = m_services->snapshot(path);
        const auto scanningRow = [&] {
            ScanFolderModel::Changes c;
            // The listed count stands in until the live scan has counted something itself.
            c.songCount = m_services->scannedCount(path).value_or(row.songCount);
            return row.copyWith(kScanning, c);
        };
        if (m_services->isCommandPending(path)) {
            out << scanningRow();
        } else if (live && live->hasReliableOrdering() && ScanProgressSnapshot::reduce(row.progressSnapshot(), *live).has_value()) {
            // Revision, progress, count and the terminal flag are always taken from the snapshot;
            // the optional fields are passed on only when it has them.
            ScanFolderModel::Changes c;
            c.scanRevision = live->revision;
            c.scanProgress = live->progress;
            c.songCount = live->songCount;
            c.scanTerminal = live->terminal;
            if (live->folderId) c.folderId = live->folderId;
            if (live->sessionId) c.scanSessionId = live->sessionId;
            if (live->state) c.scanState = live->state;
            if (live->message) c.scanTerminalReason = live->message;
            out << row.copyWith(statusForPhase(live->phase(), row.folderScanStatus), c);
        } else if (m_services->isInProgress(path) || recentScan(path)) {
            out << scanningRow();
        } else {
            out << row;
        }
    }
    return out;
}

// Works out what a card shows without changing the stored row. With an ordered snapshot and no
// pending command, the snapshot alone decides whether the folder is scanning. A row listed as
// "扫描中" whose snapshot is completed, no longer in progress and holds 120 songs shows kScanned, 120
// songs and progress 0.
QVariantMap ScanSourcesTabController::shown(const ScanFolderModel& row) const {
    const QString path = row.folderPath;
    const bool pending = m_services && m_services->isCommandPending(path);
    const auto live = m_services ? m_services->snapshot(path) : std::nullopt;
    // A pending command sets the snapshot aside, so the card turns to scanning before the player
    // reports on the new scan.
    const bool ordered = !pending && live && live->hasReliableOrdering();
    bool scanning = false;
    if (ordered)
        scanning = live->isInProgress();
    else
        scanning = pending || (m_services && m_services->isInProgress(path)) || recentScan(path) ||
                   isScanningStatus(row.folderScanStatus);
    const int progress = ordered ? int(live->progress) : (m_services ? m_services->progress(path) : 0);
    const std::optional<qint64> liveCount = ordered ? std::optional<qint64>(live->songCount)
                                                    : (m_services ? m_services->scannedCount(path) : std::nullopt);
    const QString status = ordered ? statusForPhase(live->phase(), row.folderScanStatus)
                                   : (scanning ? kScanning : row.folderScanStatus);
    return {{"folderName", row.folderName},
            {"folderPath", row.folderPath},
            {"folderScanStatus", status},
            {"songCount", (scanning || ordered) ? liveCount.value_or(row.songCount) : row.songCount},
            {"progress", scanning ? progress : 0},
            {"scanning", scanning},
            {"invalid", isInvalidStatus(status)}};
}

// A pending command counts for whichever folder it concerns; the time window covers only the one
// scan started from this tab.
bool ScanSourcesTabController::recentScan(const QString& path) const {
    if (m_services && m_services->isCommandPending(path)) return true;
    if (m_activeScanPath.isEmpty() || !m_activeScanStartedMs || normalizePath(m_activeScanPath) != normalizePath(path))
        return false;
    // The limit is inclusive: a scan started at 10,000 ms is recent up to 25,000 and no longer at
    // 25,001.
    return m_services && m_services->nowMs() - *m_activeScanStartedMs <= kRecentScanMs;
}

bool ScanSourcesTabController::shouldPoll(const ScanFolderModel& row) const {
    const QString path = row.folderPath;
    if (recentScan(path)) return true;
    const auto live = m_services->snapshot(path);
    // The snapshot outranks the listed word, so a folder that is out of progress isn't polled just
    // because an older list still calls it scanning.
    if (live && live->hasReliableOrdering()) return live->isInProgress();
    return isScanningStatus(row.folderScanStatus) || m_services->isInProgress(path);
}

QStringList ScanSourcesTabController::pollPaths() const {
    QStringList out;
    if (!m_services) return out;
    for (const ScanFolderModel& row : m_folders)
        if (shouldPoll(row) && !out.contains(row.folderPath)) out << row.folderPath;
    // Keeps a scan started here polled even when its folder has no row, until the path is cleared.
    if (!m_activeScanPath.isEmpty() && !out.contains(m_activeScanPath)) out << m_activeScanPath;
    return out;
}

// Brings the timer in line with pollPaths. It can be called after any change of rows or live
// state, as it does nothing when the timer already fits.
void ScanSourcesTabController::updatePolling() {
    if (!m_services || !m_started) return;
    if (pollPaths().isEmpty()) {
        if (m_pollTimer) m_pollTimer->stop();
        return;
    }
    // Starting a running timer again could put off its next tick, and frequent state changes would
    // then hold back the poll.
    if (m_pollTimer && m_pollTimer->isActive()) return;
    if (!m_pollTimer) {
        m_pollTimer = m_services->createTimer(this);
        connect(m_pollTimer.get(), &ClockTimer::timeout, this, [this] { Async::startDetached(pollOnce(), "scan progress poll"); });
    }
    m_pollTimer->start(kPollMs);
    // The first request goes out at once; the timer brings the later ones.
    Async::startDetached(pollOnce(), "scan progress poll");
}

QCoro::Task<> ScanSourcesTabController::pollOnce() {
    // Ticks that come during a slow round are skipped, so rounds never overlap.
    if (m_polling || !m_services) co_return;
    // A fixed copy of the paths, because m_folders may be replaced while the requests below are
    // awaited.
    const QStringList paths = pollPaths();
    if (paths.isEmpty()) {
        if (m_pollTimer) m_pollTimer->stop();
        co_return;
    }
    const QPointer<ScanSourcesTabController> self(this);
    const QPointer<ScanSourcesServices> services(m_services);
    m_polling = true;
    bool anyFailed = false;
    for (const QString& path : paths) {
        const Outcome<> answered = co_await services->requestProgress(path);
        if (!self || !services) co_return;
        anyFailed = anyFailed || !answered;
    }
    // Released before the list is read, so the next tick can poll while that read is still
    // waiting.
    m_polling = false;
    // One failed request is enough to read the list, but it is read once per round and not once
    // per folder.
    if (anyFailed) co_await reconcileOnce();
    if (self) updatePolling();
}

void ScanSourcesTabController::setFolders(const QList<ScanFolderModel>& folders) {
    m_folders = folders;
    emit stateChanged();
}

// Compares normalized paths, so "/music/" finds "/music". Returns a copy, which stays valid when
// m_folders is replaced later.
std::optional<ScanFolderModel> ScanSourcesTabController::folderAt(const QString& path) const {
    for (const ScanFolderModel& row : m_folders)
        if (normalizePath(row.folderPath) == normalizePath(path)) return row;
    return std::nullopt;
}

// Used for progress that comes without an ordered snapshot: updates the folder's row, or appends
// one when the folder isn't listed yet, then stores the result.
void ScanSourcesTabController::upsertStatus(const QString& path, const QString& status, const QVariant& file,
                                            const QVariant& count) {
    QList<ScanFolderModel> next = m_folders;
    bool found = false;
    for (ScanFolderModel& row : next) {
        if (normalizePath(row.folderPath) != normalizePath(path)) continue;
        ScanFolderModel::Changes c;
        if (count.isValid() && !count.isNull()) c.songCount = count.toLongLong();
        row = row.copyWith(status, c);
        found = true;
    }
    if (!found) {
        ScanFolderModel row;
        row.folderPath = path;
        row.folderScanStatus = status;
        std::optional<ScanFolderModel> cached;
        // Has to be read before saveFolders below, which replaces the copy under the same serial.
        for (const ScanFolderModel& f : m_services->cachedFolders(m_deviceSn))
            if (normalizePath(f.folderPath) == normalizePath(path)) cached = f;
        const QString reported = file.isValid() && !file.isNull() ? file.toString().trimmed() : QString();
        const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // The name comes from the stored copy, then the reported file, then the last path segment:
        // "/mnt/usb/Jazz/" gives "Jazz". A path without segments, such as "/", is its own name.
        row.folderName = cached ? cached->folderName
                                : !reported.isEmpty() ? reported : (segments.isEmpty() ? path : segments.last().trimmed());
        row.songCount = count.isValid() && !count.isNull() ? count.toLongLong() : (cached ? cached->songCount : 0);
        next << row;
    }
    setFolders(next);
    emit sourceCountChanged(int(m_folders.size()));
    m_services->saveFolders(m_deviceSn, m_folders);
    updatePolling();
}

void ScanSourcesTabController::onProgress(const QString& path, int percent, const QVariant& file, const QVariant& count) {
    if (!m_started) return;
    const auto live = m_services->snapshot(path);
    // Without an ordered snapshot the percent alone decides: 45 is scanning, -1 failed, 100
    // scanned.
    if (!live || !live->hasReliableOrdering()) {
        if (percent >= 0 && percent < 100) {
            upsertStatus(path, kScanning, file, count);
            return;
        }
        // Cleared before upsertStatus, which ends in updatePolling and would otherwise go on
        // polling this path.
        m_activeScanPath.clear();
        m_activeScanStartedMs.reset();
        upsertStatus(path, percent < 0 ? kFailed : kScanned, file, count);
        // Beyond this tab's own list, refresh asks the library page to reload, as a finished scan
        // may have changed the songs.
        refresh();
        return;
    }
    // From here on percent, file and count go unread; the cards take their figures from the
    // snapshot through shown.
    if (!live->isTerminal()) {
        if (!folderAt(path)) Async::startDetached(reconcileOnce(), "scan folders for a new folder");
        updatePolling();
        return;
    }
    m_activeScanPath.clear();
    m_activeScanStartedMs.reset();
    Async::startDetached(reconcileOnce(), "scan folders after a finished scan");
    // reconcileOnce may return at once, for example on an inactive tab, so the outcome is shown
    // from the snapshot without waiting for a new list.
    emit stateChanged();
    updatePolling();
}

QString ScanSourcesTabController::tapResult(const QString& path) const {
    const auto row = folderAt(path);
    if (!row) return {};
    // Judged by the same view as the card, so a tap agrees with what is on screen. Invalid is
    // checked before scanning, and an unknown path gives an empty string.
    const QVariantMap view = shown(*row);
    if (view.value("invalid").toBool()) return QStringLiteral("musicFileInvalid");
    if (view.value("scanning").toBool()) return QStringLiteral("folderScanning");
    return QStringLiteral("open");
}

void ScanSourcesTabController::folderAdded(const QVariant& result) {
    // Only a picker's folder record says a folder was added.
    if (result.toMap().contains(QStringLiteral("folderPath"))) refresh();
}

void ScanSourcesTabController::chooseOption(const QString& key, const QString& path) {
    const auto folder = folderAt(path);
    if (!folder || !m_services) return;
    // Unknown keys end here, ahead of the connection check, so they raise no snack bar.
    if (key != u"scan" && key != u"play_all" && key != u"delete") return;
    if (!m_services->isPrimaryControlAvailable()) {
        emit snackRequested(QStringLiteral("deviceNotConnectedError"), {}, true);
        return;
    }
    // The coroutines take the folder by value, because `folder` ends with this call while they are
    // still waiting for the player.
    if (key == u"scan")
        Async::startDetached(runRescan(*folder), "scan folder");
    else if (key == u"play_all")
        Async::startDetached(runPlay(*folder), "play scan folder");
    else
        Async::startDetached(runRemove(*folder), "remove scan folder");
}

QCoro::Task<> ScanSourcesTabController::runRescan(ScanFolderModel folder) {
    const QPointer<ScanSourcesTabController> self(this);
    const QPointer<ScanSourcesServices> services(m_services);
    const QString path = folder.folderPath;
    // Marked before the command is sent, so a list that lands during the wait is merged with this
    // folder still scanning.
    m_activeScanPath = path;
    m_activeScanStartedMs = services->nowMs();
    services->beginScan(path);
    QList<ScanFolderModel> next = m_folders;
    for (ScanFolderModel& row : next)
        if (normalizePath(row.folderPath) == normalizePath(path)) row = folder.copyWith(kScanning);
    setFolders(next);
    const Outcome<> sent = co_await services->rescan(path);
    if (!self || !services) co_return;
    if (sent) {
        services->confirmScan(path);
        updatePolling();
        // Reads the list before the message appears; on an inactive tab this returns at once and
        // the message still follows.
        co_await reconcileOnce();
        if (!self) co_return;
        emit snackRequested(QStringLiteral("startScanning"), folder.folderName, false);
        co_return;
    }
    services->cancelScan(path);
    m_activeScanPath.clear();
    m_activeScanStartedMs.reset();
    // Starts from the current rows, since a load may have replaced them during the wait. Only this
    // folder goes back, to the row it had when the option was chosen.
    next = m_folders;
    for (ScanFolderModel& row : next)
        if (normalizePath(row.folderPath) == normalizePath(path)) row = folder;
    setFolders(next);
    updatePolling();
    if (commandRefused(sent.kind()))
        emit snackRequested(QStringLiteral("scanCommandFailed"), {}, true);
    else
        emit snackRequested(QStringLiteral("scanOperationFailed"), sent.message(), true);
}

QCoro::Task<> ScanSourcesTabController::runPlay(ScanFolderModel folder) {
    const QPointer<ScanSourcesTabController> self(this);
    const Outcome<> played = co_await m_services->playFolder(folder.folderName, folder.folderPath);
    // Checking the tab is enough, as nothing below uses the services.
    if (!self) co_return;
    if (played)
        emit snackRequested(QStringLiteral("startPlayingAllSongs"), {}, false);
    else if (commandRefused(played.kind()))
        emit snackRequested(QStringLiteral("playFailed"), {}, true);
    else
        emit snackRequested(QStringLiteral("operationFailedWithError"), played.message(), true);
}

QCoro::Task<> ScanSourcesTabController::runRemove(ScanFolderModel folder) {
    const QPointer<ScanSourcesTabController> self(this);
    const QPointer<ScanSourcesServices> services(m_services);
    // The normalized path is only for comparing rows; the player is sent the path exactly as it
    // was listed.
    const QString path = normalizePath(folder.folderPath);
    const Outcome<> removed = co_await services->removeFolder(folder.folderPath);
    if (!self || !services) co_return;
    // Unlike a rescan, nothing changes on screen before the player agrees, so a failure has
    // nothing to undo.
    if (!removed) {
        if (commandRefused(removed.kind()))
            emit snackRequested(QStringLiteral("deleteCommandFailed"), {}, true);
        else
            emit snackRequested(QStringLiteral("deleteOperationFailed"), removed.message(), true);
        co_return;
    }
    // Filters the rows as they are now, so a list that arrived during the wait isn't overwritten
    // by an older one.
    QList<ScanFolderModel> next;
    for (const ScanFolderModel& row : m_folders)
        if (normalizePath(row.folderPath) != path) next << row;
    setFolders(next);
    emit sourceCountChanged(int(m_folders.size()));
    // Live state is held per path, apart from the rows, so removing the row alone wouldn't clear
    // it.
    services->clearProgress(folder.folderPath);
    services->saveFolders(m_deviceSn, m_folders);
    emit snackRequested(QStringLiteral("deletedFolder"), folder.folderName, false);
}
#include "moc_scan_sources_tab_controller.cpp"
