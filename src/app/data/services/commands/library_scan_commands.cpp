/*
 * Starts, deletes and follows folder scans on the current device, and keeps per-path progress that
 * the query methods read. Commands go over HTTP, in a v2 form when the device declares it and
 * through the playback API otherwise, while progress arrives from the message router, from HTTP
 * polls and from the v2 folder list. Updates that carry an ordering are merged as snapshots, and
 * plain percentages take a simpler path that gives way to stored ordered state. The maps share one
 * key form, so paths go through normalize() before a lookup. A caller opens a session with
 * beginScanProgressSession before sending the command, then confirms or cancels it; the session's
 * baseline is what tells a new scan's progress from the previous one's.
 */
#include "data/services/commands/library_scan_commands.h"
#include <utility>
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/peer_input_log.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/device_api/api_outcome.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/playback_api.h"
#include "data/services/device_api/scan_api.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/realtime/realtime_message_router.h"
#include "data/services/session/current_device_source.h"
#include <QPointer>
#include <cmath>

namespace {
constexpr auto kLibraryScanTag = "[LibraryScanCommands] ";
void libraryScanLog(const QString& line) { qCDebug(lcLibrary).noquote() << kLibraryScanTag + line; }

// An int, a real rounded half away from zero, or integer text; else none.
std::optional<qint64> scanIntValue(const QJsonValue& v) {
    // The finite check comes first because converting an infinity or NaN to an integer is
    // undefined.
    if (v.isDouble() && std::isfinite(v.toDouble())) return qint64(std::round(v.toDouble()));
    if (v.isString()) {
        bool ok = false;
        // The whole trimmed text must be an integer: " 42 " gives 42, while "42%" and "42.5" give
        // none, although the JSON number 42.5 gives 43.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

// Brings share paths to one spelling so that they can be compared as text: "\music\jazz\" becomes
// "/music/jazz". A lone "/" is kept, and blank input gives an empty string.
QString cleanNetworkScanPath(const QString& path) {
    QString p = path.trimmed().replace(u'\\', u'/');
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    return p;
}
// The device's answer to a scan command; a refusal keeps the device's text.
Outcome<> scanOutcome(const ScanCommandResult& result) {
    if (result.success) return {};
    return Failure{result.failure, result.message};
}
}  // namespace

// One read of the v2 folder list, shared by the caller that sends it and those that join it. Its
// shared ownership lets waiters read the result even after the service is gone; the result is
// meaningful once the latch is open.
struct LibraryScanCommands::FolderListRun {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    Outcome<ScanFolderListResponse> result;
};

LibraryScanCommands::LibraryScanCommands(DeviceCommandTransport& transport, QObject* parent)
    : QObject(parent), m_transport(transport) {
    connect(&m_transport.router(), &RealtimeMessageRouter::scanProgressMessage, this,
            &LibraryScanCommands::handleScanProgressUpdate);
}

LibraryScanCommands::~LibraryScanCommands() = default;

bool LibraryScanCommands::supportsScanSyncV2() const {
    // A device whose capabilities are not known yet counts as one without v2, so the older
    // endpoints are used.
    const auto capabilities = m_transport.session().serviceCapabilities();
    return capabilities && capabilities->supportsScanSyncV2();
}

// ---- sessions started here ----------------------------------------------------------------

void LibraryScanCommands::beginScanProgressSession(const QString& path) {
    // Call this before sending the scan: scanFolderWithResult picks up the id made here as its
    // command id. Until a newer ordered snapshot, a cancel or a reconciliation removes the pending
    // entry, isScanInProgress answers true for the path.
    const QString key = normalize(path);
    const auto snapshot = getScanSnapshot(key);
    cancelPendingScanCompletion(key);
    // A tombstone left by an earlier clear or delete would otherwise go on refusing snapshots of
    // the scan now being started.
    m_scanGenerationTombstones.remove(key);
    // The counter keeps two ids apart even when both are made in the same microsecond.
    ++m_lastScanGeneration;
    PendingScanGeneration pending;
    pending.clientGenerationId =
        QString::number(m_transport.clock().wallMicros()) + u'-' + QString::number(m_lastScanGeneration);
    // Remembers where the previous scan stood. applyOrderedScanSnapshot refuses whatever is not
    // newer than this, so a late message from the old scan cannot end the new session.
    if (snapshot) {
        pending.baselineSessionId = snapshot->sessionId;
        pending.baselineRevision = snapshot->revision;
        pending.baselineSyncEpoch = snapshot->syncEpoch;
        pending.baselineGeneration = snapshot->generation;
    }
    m_pendingScanGenerations.insert(key, pending);
    // Taking the path out of the completed set also lifts the regression window, so a rescan begun
    // right after a finished scan can report low percentages at once.
    m_completedScanPaths.remove(key);
    m_scanProgressByPath.insert(key, 0);
    m_scanRequestedAt.insert(key, m_transport.clock().nowMs());
    emit changed();
}

void LibraryScanCommands::confirmScanProgressSession(const QString& path) {
    // Confirmation is what lets the reconcile methods end the session. Before it, a folder list
    // that lacks the path proves nothing, as it may predate the command. An unknown path is
    // ignored.
    const auto it = m_pendingScanGenerations.find(normalize(path));
    if (it != m_pendingScanGenerations.end()) it->confirmed = true;
}

void LibraryScanCommands::cancelScanProgressSession(const QString& path) {
    // Withdraws the pending mark without touching a stored snapshot, so queries fall back to what
    // was known before the session.
    const QString key = normalize(path);
    m_pendingScanGenerations.remove(key);
    m_scanRequestedAt.remove(key);
    emit changed();
}

// ---- commands ---------------------------------------------------------------------------------

QCoro::Task<Outcome<>> LibraryScanCommands::scanFolderViaWebSocket(QString path, bool isNewFolder) {
    const ScanCommandResult result = co_await scanFolderWithResult(isNewFolder, path);
    co_return scanOutcome(result);
}

QCoro::Task<ScanCommandResult> LibraryScanCommands::scanFolderWithResult(bool isNewFolder, QString path) {
    // The service may be destroyed while the request is suspended, so this guard is tested before
    // going on after the await.
    QPointer<LibraryScanCommands> self(this);
    if (!m_transport.isPrimaryControlAvailable()) {
        libraryScanLog(QStringLiteral("[HTTP主路径] 无当前设备，无法发送扫描文件夹指令: ") + path);
        co_return ScanCommandResult{false, 0, QStringLiteral("设备未连接")};
    }
    ScanCommandResult result;
    if (supportsScanSyncV2()) {
        const QString key = normalize(path);
        const auto snapshot = getScanSnapshot(key);
        const auto pending = m_pendingScanGenerations.constFind(key);
        // Stays empty when no snapshot is stored, which sends the command without an expected
        // generation instead of with a made-up 0.
        std::optional<qint64> expected;
        if (snapshot) expected = snapshot->generation;
        const QString operation = isNewFolder ? QStringLiteral("ADD") : QStringLiteral("RESCAN");
        QString clientCommandId;
        // Read before the co_await: the map can change while the coroutine is suspended, which
        // would invalidate the iterator. Without an open session the id stays empty.
        if (pending != m_pendingScanGenerations.cend()) clientCommandId = pending->clientGenerationId;
        result = co_await sendScanSyncV2Command(expected, operation, path, clientCommandId);
    } else {
        // The older endpoint reports no generation, so the result carries 0 and takes its message
        // and failure kind from the HTTP reply.
        const auto reply = co_await m_transport.clients().playback->scanFolder(path);
        result = ScanCommandResult{reply.ok(), 0, reply.ok() ? QString() : reply.error.message,
                                   ApiOutcome::kindOf(reply.error.kind)};
    }
    if (!self) co_return result;
    libraryScanLog((result.success ? QStringLiteral("[HTTP主路径] 扫描文件夹指令发送成功: ")
                                   : QStringLiteral("[HTTP主路径] 扫描文件夹指令发送失败: ")) + path);
    co_return result;
}

QCoro::Task<Outcome<>> LibraryScanCommands::scanDelFolderViaWebSocket(QString path) {
    if (!m_transport.isPrimaryControlAvailable()) {
        libraryScanLog(QStringLiteral("[HTTP主路径] 无当前设备，无法发送删除文件夹指令: ") + path);
        co_return DeviceCommandTransport::notConnected();
    }
    if (supportsScanSyncV2()) {
        // Unlike a scan, a delete opens no session and sends an empty command id; the stored
        // generation, if there is one, still goes along.
        const auto snapshot = getScanSnapshot(path);
        std::optional<qint64> expected;
        if (snapshot) expected = snapshot->generation;
        const QString operation = QStringLiteral("DELETE");
        const ScanCommandResult result = co_await sendScanSyncV2Command(expected, operation, path, QString());
        co_return scanOutcome(result);
    }
    const auto reply = co_await m_transport.clients().playback->scanDelFolder(path);
    co_return ApiOutcome::done(reply);
}

QCoro::Task<ScanCommandResult> LibraryScanCommands::sendScanSyncV2Command(std::optional<qint64> expectedGeneration,
                                                                          QString operation, QString path,
                                                                          QString clientCommandId) {
    QPointer<LibraryScanCommands> self(this);
    const auto reply = co_await m_transport.clients().scan->sendScanSyncV2Command(operation, path, expectedGeneration,
                                                                                  clientCommandId);
    // Everything below touches members, so a destroyed service ends here with a default result.
    if (!self) co_return ScanCommandResult{};
    if (!reply.ok()) {
        libraryScanLog(QStringLiteral("[HTTP主路径] 扫描同步命令失败: operation=") + operation + QStringLiteral(", path=") +
                       path + QStringLiteral(", message=") + reply.error.message);
        co_return ScanCommandResult{false, 0, reply.error.message, ApiOutcome::kindOf(reply.error.kind)};
    }
    const ScanFolderListResponse& response = *reply;
    // Two kinds of failure are kept apart: above, the call itself failed; here the device answered
    // and refused, and its own response becomes the result. Neither changes the stored state.
    if (!response.success) {
        libraryScanLog(QStringLiteral("[HTTP主路径] 扫描同步命令失败: operation=") + operation + QStringLiteral(", path=") +
                       path + QStringLiteral(", message=") + response.message);
        co_return ScanCommandResult::fromResponse(response);
    }
    // The tombstone has to be in place before the response is applied, so that snapshots of the
    // deleted folder are refused. With generation 7 stored, a later v2 snapshot of generation 7 in
    // the same epoch is dropped and one of generation 8 is let through.
    if (operation == u"DELETE") {
        const QString key = normalize(path);
        const auto snapshot = getScanSnapshot(key);
        ScanGenerationTombstone tombstone;
        if (snapshot) {
            tombstone.sessionId = snapshot->sessionId;
            tombstone.revision = snapshot->revision;
        }
        // A snapshot without an epoch borrows that of the last applied list, so the tombstone can
        // still be compared with v2 snapshots.
        tombstone.syncEpoch = snapshot && snapshot->syncEpoch ? snapshot->syncEpoch : m_scanSyncEpoch;
        tombstone.generation = snapshot ? snapshot->generation : expectedGeneration.value_or(0);
        // With neither a snapshot nor an expected generation there is nothing to compare against,
        // and snapshots without v2 ordering are then refused outright while the tombstone stands.
        tombstone.baselineUnknown = !snapshot && !expectedGeneration;
        m_scanGenerationTombstones.insert(key, tombstone);
    }
    applyScanSyncV2Response(response);
    co_return ScanCommandResult::fromResponse(response);
}

void LibraryScanCommands::clearScanProgress(const QString& path) {
    const QString key = normalize(path);
    const auto snapshot = getScanSnapshot(key);
    // With no snapshot, an existing tombstone is kept: it may hold a real baseline, and a new one
    // could only say that the baseline is unknown.
    if (snapshot || !m_scanGenerationTombstones.contains(key)) {
        ScanGenerationTombstone tombstone;
        if (snapshot) {
            tombstone.sessionId = snapshot->sessionId;
            tombstone.revision = snapshot->revision;
            tombstone.generation = snapshot->generation;
        }
        tombstone.syncEpoch = snapshot && snapshot->syncEpoch ? snapshot->syncEpoch : m_scanSyncEpoch;
        tombstone.baselineUnknown = !snapshot;
        m_scanGenerationTombstones.insert(key, tombstone);
    }
    m_pendingScanGenerations.remove(key);
    // The snapshot must still be stored when the tombstone above is built from it, so the clearing
    // comes after.
    clearScanProgressInternal(key);
    m_scanRequestedAt.remove(key);
    emit changed();
}

void LibraryScanCommands::clearScanProgressInternal(const QString& path) {
    // Drops the figures and any held completion, but leaves the pending session, the tombstone and
    // the request time to the caller, and emits nothing. Callers that need changed() send it
    // themselves.
    const QString key = normalize(path);
    cancelPendingScanCompletion(key);
    m_scanProgressByPath.remove(key);
    m_scanNumberByPath.remove(key);
    m_scanSnapshotByPath.remove(key);
    m_completedScanPaths.remove(key);
    m_scanCompletedAt.remove(key);
}

void LibraryScanCommands::clearAllScanProgressInternal() {
    // Emptying the map releases the timers, whose deleter stops them, so no held completion can
    // fire into the cleared state. The epoch and revision are left for the caller to set.
    m_pendingScanCompletionTimers.clear();
    m_scanProgressByPath.clear();
    m_completedScanPaths.clear();
    m_scanNumberByPath.clear();
    m_scanSnapshotByPath.clear();
    m_pendingScanGenerations.clear();
    m_scanGenerationTombstones.clear();
    m_scanRequestedAt.clear();
    m_scanCompletedAt.clear();
}

// ---- incoming progress --------------------------------------------------------------------------

void LibraryScanCommands::handleScanProgressUpdate(const QJsonObject& message) {
    // Works on a copy in which alternative field names are mapped to one set. A field already
    // present under its main name wins, and "scan_progress" goes before "progress".
    QJsonObject payload = message;
    if (!payload.contains(u"scanProgress")) {
        if (payload.contains(u"scan_progress")) payload.insert(QStringLiteral("scanProgress"), payload.value(u"scan_progress"));
        else if (payload.contains(u"progress")) payload.insert(QStringLiteral("scanProgress"), payload.value(u"progress"));
    }
    if (!payload.contains(u"scanPath") && payload.contains(u"path"))
        payload.insert(QStringLiteral("scanPath"), payload.value(u"path"));
    if (!payload.contains(u"scanNumber") && payload.contains(u"musicCount"))
        payload.insert(QStringLiteral("scanNumber"), payload.value(u"musicCount"));

    const ScanProgressSnapshot snapshot = ScanProgressSnapshot::fromMap(payload);
    // Messages with a dependable order go through the snapshot merge; the rest of the method
    // handles plain percentages.
    if (snapshot.hasReliableOrdering() && !snapshot.path.isEmpty()) {
        applyOrderedScanSnapshot(snapshot);
        return;
    }
    const QString rawPath = payload.value(u"scanPath").toVariant().toString();
    if (!rawPath.isEmpty()) {
        const auto stored = m_scanSnapshotByPath.constFind(normalize(rawPath));
        // Legacy progress never overrides ordered state.
        if (stored != m_scanSnapshotByPath.cend() && stored->hasReliableOrdering()) return;
    }
    const std::optional<qint64> percent = scanIntValue(payload.value(u"scanProgress"));
    std::optional<qint64> count = scanIntValue(payload.value(u"scanNumber"));
    // A negative count is treated as unknown, so it neither overwrites the stored number nor
    // passes for an empty scan.
    if (count && *count < 0) count.reset();
    const QJsonValue fileValue = payload.value(u"scanFile");
    const std::optional<QString> file = fileValue.isString() ? std::optional<QString>(fileValue.toString()) : std::nullopt;
    if (rawPath.isEmpty() || !percent) return;
    const QString key = normalize(rawPath);
    const auto stored = m_scanProgressByPath.constFind(key);
    // An unknown count does not equal 0 here, so a finish without a count is applied at once.
    // Example: 100 with count 0 is held when the stored progress is 0, as beginScanProgressSession
    // leaves it, but applied directly when 40 had been seen.
    if (*percent >= 100 && count == 0 && (stored == m_scanProgressByPath.cend() || *stored <= 0)) {
        // A scan that found nothing and was never seen running may be the
        // tail of an older scan: hold it briefly, any other update wins.
        scheduleEmptyScanCompletion(key, file);
        return;
    }
    // Real progress supersedes a held empty completion, which would otherwise fire later and mark
    // the running scan as finished.
    cancelPendingScanCompletion(key);
    applyScanProgressUpdate(key, int(*percent), file, count);
}

void LibraryScanCommands::scheduleEmptyScanCompletion(const QString& path, const std::optional<QString>& file) {
    // A path has at most one held completion; a repeated message restarts the wait.
    cancelPendingScanCompletion(path);
    libraryScanLog(QStringLiteral("扫描完成(0首)延迟确认: ") + path);
    // Dropped timers are deleted by the event loop: one may be dropped inside its own signal.
    std::shared_ptr<ClockTimer> timer(m_transport.clock().createTimer().release(), [](ClockTimer* t) {
        t->stop();
        t->deleteLater();
    });
    timer->setSingleShot(true);
    ClockTimer* raw = timer.get();
    // The lambda holds the raw pointer because a shared one would be owned by the timer's own
    // connection, and removing the map entry would then no longer release the timer.
    connect(raw, &ClockTimer::timeout, this, [this, path, file, raw] {
        const auto it = m_pendingScanCompletionTimers.constFind(path);
        // Acts only if this very timer is still the one registered, so a cancelled or replaced one
        // does nothing.
        if (it == m_pendingScanCompletionTimers.cend() || it->get() != raw) return;
        m_pendingScanCompletionTimers.remove(path);
        applyScanProgressUpdate(path, 100, file, 0);
    });
    m_pendingScanCompletionTimers.insert(path, timer);
    timer->start(kEmptyScanHoldMs);
}

void LibraryScanCommands::cancelPendingScanCompletion(const QString& path) {
    m_pendingScanCompletionTimers.remove(normalize(path));
}

bool LibraryScanCommands::applyOrderedScanSnapshot(ScanProgressSnapshot snapshot, bool notify, bool emitCallback) {
    // The gates run in order: epoch, tombstone, pending baseline, then the merge with the stored
    // snapshot. A snapshot refused by one of them leaves the stored figures alone and gives false;
    // true means it was stored.
    const QString key = normalize(snapshot.path);
    snapshot = snapshot.copyWith(key);
    const bool v2 = snapshot.hasV2Ordering();
    // The snapshot itself is dropped, since generations of different epochs cannot be compared.
    // The refresh adopts the new epoch in applyScanSyncV2Response before it applies the folders.
    if (v2 && snapshot.syncEpoch != m_scanSyncEpoch) {
        // Another epoch: the device restarted its scan bookkeeping; read the whole list again.
        startFolderListRefresh();
        return false;
    }
    if (const auto t = m_scanGenerationTombstones.constFind(key); t != m_scanGenerationTombstones.cend()) {
        // In v2 the generation decides within an epoch. Otherwise the same session or a revision
        // that is not higher is refused: against a tombstone at revision 5, another session at
        // revision 5 is dropped and at 6 accepted.
        const bool drop = v2 ? (t->syncEpoch == snapshot.syncEpoch && t->generation >= snapshot.generation)
                             : (t->baselineUnknown || t->sessionId == snapshot.sessionId || t->revision >= snapshot.revision);
        if (drop) return false;
        m_scanGenerationTombstones.remove(key);
    }
    if (const auto p = m_pendingScanGenerations.constFind(key); p != m_pendingScanGenerations.cend()) {
        // The same test against the baseline taken when the session began: with generation 4
        // remembered, another 4 belongs to the previous scan, while 5 proves that the new one is
        // reporting and ends the pending mark.
        const bool drop = v2 ? (p->baselineSyncEpoch == snapshot.syncEpoch && p->baselineGeneration >= snapshot.generation)
                             : (snapshot.sessionId == p->baselineSessionId || p->baselineRevision >= snapshot.revision);
        if (drop) return false;
        m_pendingScanGenerations.remove(key);
    }
    const auto storedIt = m_scanSnapshotByPath.constFind(key);
    const std::optional<ScanProgressSnapshot> stored =
        storedIt != m_scanSnapshotByPath.cend() ? std::optional<ScanProgressSnapshot>(*storedIt) : std::nullopt;
    const auto merged = ScanProgressSnapshot::reduce(stored, snapshot);
    // An empty merge means the incoming snapshot adds nothing acceptable to the stored one, so no
    // field or timer is touched.
    if (!merged) return false;
    cancelPendingScanCompletion(key);
    m_scanSnapshotByPath.insert(key, *merged);
    m_scanProgressByPath.insert(key, int(merged->progress));
    m_scanNumberByPath.insert(key, merged->songCount);
    m_scanRequestedAt.remove(key);
    m_scanCompletedAt.remove(key);
    // A state from 0 to 6 decides alone, with 1 as the completed one. A missing state becomes -1
    // and, like one above 6, is judged by being terminal with progress of at least 100.
    const qint64 state = merged->state.value_or(-1);
    if (state == 1) m_completedScanPaths.insert(key);
    else if (state >= 0 && state <= 6) m_completedScanPaths.remove(key);
    else if (merged->isTerminal() && merged->progress >= 100) m_completedScanPaths.insert(key);
    else m_completedScanPaths.remove(key);
    // The two signals have separate switches so that a whole list can be applied quietly and
    // announced once with changed().
    if (emitCallback)
        emit scanProgress(key, int(merged->progress), merged->scanFile ? QVariant(*merged->scanFile) : QVariant(),
                          QVariant(merged->songCount));
    if (notify) emit changed();
    return true;
}

void LibraryScanCommands::applyScanProgressUpdate(const QString& path, int percent, const std::optional<QString>& file,
                                                  std::optional<qint64> count) {
    // Handles percentages that carry no ordering, so staleness is judged by time and by the stored
    // value alone.
    const QString key = normalize(path);
    const qint64 now = m_transport.clock().nowMs();
    if (percent >= 100) m_scanRequestedAt.remove(key);
    if (percent >= 0 && percent < 100) {
        m_scanRequestedAt.remove(key);
        const auto completedAt = m_scanCompletedAt.constFind(key);
        // A lower percentage shortly after completion is taken for a late message and ignored.
        // Once the window has passed, the path leaves the completed set and the update counts as a
        // new run.
        if (m_completedScanPaths.contains(key) && completedAt != m_scanCompletedAt.cend() &&
            now - *completedAt <= kCompletedRegressionWindowMs) {
            PeerInputLog::debug(lcLibrary, "[LibraryScanCommands] progress after completion", now,
                                kLibraryScanTag + QStringLiteral("忽略已完成路径的进度回退: ") + key + QStringLiteral(" -> ") +
                                    QString::number(percent) + u'%');
            return;
        }
        m_completedScanPaths.remove(key);
        m_scanCompletedAt.remove(key);
    }
    const auto stored = m_scanProgressByPath.constFind(key);
    // Progress may stay level or rise: with 40 stored, 30 is dropped and 40 still passes, so a new
    // file name or count gets through. Negative values skip the test because they end the scan.
    if (stored != m_scanProgressByPath.cend() && percent >= 0 && percent < *stored) {
        PeerInputLog::debug(lcLibrary, "[LibraryScanCommands] progress going back", now,
                            kLibraryScanTag + QStringLiteral("忽略扫描进度回退: ") + key + u' ' + QString::number(*stored) +
                                QStringLiteral("% -> ") + QString::number(percent) + u'%');
        return;
    }
    m_scanProgressByPath.insert(key, percent);
    // An unknown count keeps the number already stored, and a path seen for the first time starts
    // at 0. The signal still carries an empty value, so listeners can tell unknown from zero.
    if (count) m_scanNumberByPath.insert(key, *count);
    else if (!m_scanNumberByPath.contains(key)) m_scanNumberByPath.insert(key, 0);
    emit scanProgress(key, percent, file ? QVariant(*file) : QVariant(), count ? QVariant(*count) : QVariant());
    if (percent >= 100) {
        m_completedScanPaths.insert(key);
        m_scanCompletedAt.insert(key, now);
        m_scanRequestedAt.remove(key);
        // The finished folder's figures stay on screen for a moment, then go.
        m_transport.clock().singleShot(kCompletedRegressionWindowMs, this, [this, key] {
            // If a new scan has taken the path out of the completed set meanwhile, the figures are
            // that scan's and must stay. The path itself remains in the set after they go.
            if (!m_completedScanPaths.contains(key)) return;
            m_scanProgressByPath.remove(key);
            m_scanNumberByPath.remove(key);
            emit changed();
        });
    } else if (percent < 0) {
        // The negative value stays stored, which makes isScanInProgress answer false, as it needs
        // 0 to 99.
        m_completedScanPaths.remove(key);
        m_scanRequestedAt.remove(key);
        m_scanCompletedAt.remove(key);
    }
    emit changed();
}

// ---- the v2 folder list -------------------------------------------------------------------------

void LibraryScanCommands::startFolderListRefresh() {
    // The guarded pointer is a parameter, not a capture: parameters are copied into the coroutine
    // frame, whereas captures live in the temporary lambda, which is gone once the coroutine
    // suspends.
    Async::startDetached(
        [](QPointer<LibraryScanCommands> self) -> QCoro::Task<> {
            if (self) co_await self->getScanFolderListV2();
        }(this),
        "scan folder list refresh");
}

QCoro::Task<Outcome<ScanFolderListResponse>> LibraryScanCommands::getScanFolderListV2() {
    QPointer<LibraryScanCommands> self(this);
    // Calls that overlap share one request. The latecomer waits on the latch and gets a copy of
    // the same result, and the response is applied once, by the caller that sent it.
    if (auto running = m_scanFolderListV2Request) {
        co_await AsyncLatch::wait(running->done, m_transport.clock(), -1);
        co_return std::as_const(running->result);
    }
    auto run = std::make_shared<FolderListRun>();
    // Registered before the await so that a second caller arriving during the request finds it.
    m_scanFolderListV2Request = run;
    const auto reply = co_await m_transport.clients().scan->getScanFolderListV2();
    // A read that never got its answer keeps its reason; the player's own "no" is a reply.
    run->result = ApiOutcome::of(reply);
    // Order matters: the state is applied and the slot freed before the latch opens, so resumed
    // waiters see the new state and may start a fresh read. The latch opens even if the service is
    // gone, or they would stay suspended.
    if (self) {
        if (run->result) applyScanSyncV2Response(*run->result);
        if (m_scanFolderListV2Request == run) m_scanFolderListV2Request.reset();
    }
    run->done->open();
    co_return std::as_const(run->result);
}

void LibraryScanCommands::applyScanSyncV2Response(const ScanFolderListResponse& response) {
    const QString epoch = response.syncEpoch.value_or(QString()).trimmed();
    // Reconciliation removes paths that are not listed, so a partial list must not get through: it
    // would wipe folders that still exist.
    if (!response.success || !response.complete || epoch.isEmpty() || response.listRevision <= 0) return;
    // Within one epoch an older list is ignored and an equal one applied again: after revision 12,
    // 11 is dropped and 12 accepted.
    if (m_scanSyncEpoch == epoch && response.listRevision < m_scanSyncRevision) return;
    bool anyChange = false;
    if (m_scanSyncEpoch != epoch) {
        // Baselines, tombstones and snapshots of the old epoch have no meaning in the new one.
        // Clearing also has to precede the loop below, which refuses v2 snapshots whose epoch
        // differs from the member.
        clearAllScanProgressInternal();
        m_scanSyncEpoch = epoch;
        m_scanSyncRevision = 0;
        anyChange = true;
    }
    QStringList listed;
    for (const ScanFolderModel& folder : response.data) {
        listed << folder.folderPath;
        if (applyOrderedScanSnapshot(folder.progressSnapshot(), false, false)) anyChange = true;
    }
    // Reconciliation can remove snapshots but not add them, so comparing the sizes is enough to
    // detect a change.
    const int before = m_scanSnapshotByPath.size();
    reconcileScanFolderPaths(listed);
    if (m_scanSnapshotByPath.size() != before) anyChange = true;
    m_scanSyncRevision = response.listRevision;
    if (anyChange) emit changed();
}

void LibraryScanCommands::reconcileScanFolderPaths(const QStringList& listedPaths) {
    QSet<QString> listed;
    for (const QString& p : listedPaths) listed.insert(normalize(p));
    // The keys are copied because the loop removes entries from the same map.
    const QStringList snapshotPaths = m_scanSnapshotByPath.keys();
    for (const QString& path : snapshotPaths) {
        // A path with an open session is spared here even if unlisted; the second loop decides
        // about it by its confirmation.
        if (listed.contains(path) || m_pendingScanGenerations.contains(path)) continue;
        clearScanProgressInternal(path);
        m_scanRequestedAt.remove(path);
    }
    const QStringList pendingPaths = m_pendingScanGenerations.keys();
    for (const QString& path : pendingPaths) {
        if (!m_pendingScanGenerations.value(path).confirmed || listed.contains(path)) continue;
        m_pendingScanGenerations.remove(path);
        clearScanProgressInternal(path);
        m_scanRequestedAt.remove(path);
    }
}

void LibraryScanCommands::reconcilePendingScanState(const QString& path, bool stillScanning) {
    // Settles a session from a caller's view of whether the folder is still being scanned.
    // Unconfirmed or unknown paths are left alone, and no signal is emitted.
    const QString key = normalize(path);
    const auto it = m_pendingScanGenerations.find(key);
    if (it == m_pendingScanGenerations.end() || !it->confirmed) return;
    if (stillScanning) {
        // The flag makes the clearing below happen once per session, so repeated calls do not wipe
        // figures that arrived in between.
        if (it->listedAsScanning) return;
        it->listedAsScanning = true;
        // From now on the list's own figures show.
        m_scanSnapshotByPath.remove(key);
        m_scanNumberByPath.remove(key);
        return;
    }
    // The device accepted the scan and no longer lists it as running, so the session ends and its
    // leftover figures go too.
    m_pendingScanGenerations.erase(it);
    clearScanProgressInternal(key);
    m_scanRequestedAt.remove(key);
}

QCoro::Task<Outcome<>> LibraryScanCommands::requestScanProgressViaHttp(QString path) {
    QPointer<LibraryScanCommands> self(this);
    if (!m_transport.isPrimaryControlAvailable()) co_return DeviceCommandTransport::notConnected();
    if (supportsScanSyncV2()) {
        // The v2 list covers all folders, so the path is not used here, and getScanFolderListV2
        // has already applied the response. What remains is to turn it into an outcome.
        const Outcome<ScanFolderListResponse> response = co_await getScanFolderListV2();
        if (!response) co_return response.failure();
        if (response->success && response->complete) co_return Outcome<>::success();
        co_return Failure{OutcomeKind::BadReply, response->message};
    }
    const auto reply = co_await m_transport.clients().scan->getScanProgress(path);
    // Checked before the polled update is fed to handleScanProgressUpdate, the same route pushed
    // messages take, since that touches members.
    if (!self) co_return DeviceCommandTransport::superseded();
    if (!reply.ok()) co_return ApiOutcome::done(reply);
    if (!reply->hasProgress()) co_return Failure{OutcomeKind::BadReply, {}};
    handleScanProgressUpdate(reply->update);
    co_return Outcome<>::success();
}

// ---- queries --------------------------------------------------------------------------------------

int LibraryScanCommands::getScanProgress(const QString& path) const { return m_scanProgressByPath.value(normalize(path), 0); }

// Tells a path with no known count from one with 0 songs, a difference getScanProgress does not
// make: it gives 0 for an unknown path.
std::optional<qint64> LibraryScanCommands::getScanNumberOrNull(const QString& path) const {
    const auto it = m_scanNumberByPath.constFind(normalize(path));
    return it == m_scanNumberByPath.cend() ? std::nullopt : std::optional<qint64>(*it);
}

std::optional<ScanProgressSnapshot> LibraryScanCommands::getScanSnapshot(const QString& path) const {
    const auto it = m_scanSnapshotByPath.constFind(normalize(path));
    return it == m_scanSnapshotByPath.cend() ? std::nullopt : std::optional<ScanProgressSnapshot>(*it);
}

bool LibraryScanCommands::isScanCommandPending(const QString& path) const {
    return m_pendingScanGenerations.contains(normalize(path));
}

bool LibraryScanCommands::isScanInProgress(const QString& path) const {
    const QString key = normalize(path);
    // An open session outranks a stored snapshot, which may still show the previous scan as
    // finished. After that the snapshot decides, and the plain percentage counts only where there
    // is none.
    if (m_pendingScanGenerations.contains(key)) return true;
    if (const auto snapshot = getScanSnapshot(key)) return snapshot->isInProgress();
    const auto it = m_scanProgressByPath.constFind(key);
    return it != m_scanProgressByPath.cend() && *it >= 0 && *it <= 99;
}

QString LibraryScanCommands::resolveNetworkScanPath(const QString& folderPath, const QString& shareRootPath,
                                                    const QString& explicitScanPath, const QString& serverHost,
                                                    const QString& serverType) {
    // An explicit path wins over everything else and is returned without mapping to a mount point.
    const QString explicitPath = cleanNetworkScanPath(explicitScanPath);
    if (!explicitPath.isEmpty()) return explicitPath;
    const QString path = cleanNetworkScanPath(folderPath);
    if (path.isEmpty()) return QString();
    if (path.startsWith(u"/mnt/")) return path;
    const QString host = serverHost.trimmed();
    // Only NFS shares with a known host are mapped; other types keep the cleaned path.
    if (serverType.trimmed().toUpper() != u"NFS" || host.isEmpty()) return path;
    const QString root = cleanNetworkScanPath(shareRootPath);
    const QStringList segments = root.split(u'/', Qt::SkipEmptyParts);
    if (segments.isEmpty()) return path;
    // Example: host "nas" and root "/export/music" give "/mnt/nfs/nas#music", and the folder
    // "/export/music/jazz" then gives "/mnt/nfs/nas#music/jazz".
    const QString base = QStringLiteral("/mnt/nfs/") + host + u'#' + segments.last();
    if (path == root) return base;
    // The added slash keeps a sibling such as "/export/music2" from matching the root
    // "/export/music"; being absolute, it is returned unchanged below. A relative "jazz" is placed
    // under the base.
    if (path.startsWith(root + u'/')) return base + u'/' + path.mid(root.size() + 1);
    if (path.startsWith(u'/')) return path;
    return base + u'/' + path;
}
#include "moc_library_scan_commands.cpp"
