/*
 * Runs two mDNS scanners side by side and merges their lists into one. Starts and stops are queued
 * as steps that pump() runs one after another, so a stop does not overlap a start that is still
 * waiting. A new start and each stop raise m_generation, and code that resumes later compares its
 * own number to see whether it has been overtaken. Signals of the children lead through
 * scheduleMerge() to merge(), which rebuilds the table from both lists and emits what differs from
 * the previous one.
 */
#include "data/services/discovery/dual_mdns_scanner.h"
#include "core/async/queued_signal_wait.h"
#include "core/async/clock.h"
#include "data/services/discovery/custom_mdns_scanner.h"
#include "data/services/discovery/mdns_device_scanner.h"
#include <QPointer>
#include <algorithm>
#include "core/log/log_categories.h"

namespace {
const QString kDualMdnsScannerTag = QStringLiteral("[DualMdnsScanner] ");

using MergedMap = QList<QPair<QString, ServiceInfo>>;

qsizetype indexOfKey(const MergedMap& map, const QString& key) {
    for (qsizetype i = 0; i < map.size(); ++i)
        if (map[i].first == key) return i;
    return -1;
}

bool sameName(const ServiceInfo& a, const ServiceInfo& b) {
    return a.name.trimmed().compare(b.name.trimmed(), Qt::CaseInsensitive) == 0;
}

// The merged list being built, and which scanners listed each entry (a bit each).
struct MergeTable {
    MergedMap map;
    // Parallel to `map`: heardBy[i] belongs to map[i], so both are appended and removed together.
    // Bit 1 is the primary scanner, bit 2 the multicast one, and 3 means both.
    QList<int> heardBy;

    // The entry keeps its key, whatever the merged fields say.
    void merge(qsizetype i, const ServiceInfo& d, int scanner) {
        map[i].second = DualMdnsScanner::mergeFields(map[i].second, d);
        heardBy[i] |= scanner;
    }
    void add(QString key, const ServiceInfo& d, int scanner) {
        // Another claim of a taken key (another name announcing that serial or
        // address) is an entry of its own, checked on its own.
        if (indexOfKey(map, key) >= 0) key += QLatin1Char('\n') + d.name.trimmed().toCaseFolded() + QLatin1Char('@') + d.address;
        // The longer key can be taken too, by the same name at the same address. Merging then
        // keeps keys unique, which listChanged() and the found and lost checks rely on.
        if (const qsizetype i = indexOfKey(map, key); i >= 0) return merge(i, d, scanner);
        map.append({key, d});
        heardBy.append(scanner);
    }
    // The entry `d` is the same listing as: the same serial (or none), name and address.
    qsizetype sameClaim(const ServiceInfo& d) const {
        const QString serial = DiscoveryKeys::trimmedSerial(d);
        for (qsizetype i = 0; i < map.size(); ++i) {
            const ServiceInfo& e = map[i].second;
            if (DiscoveryKeys::trimmedSerial(e) == serial && e.address == d.address && sameName(e, d)) return i;
        }
        return -1;
    }
    // Lists `d`, heard by `scanner`. A player is one entry per claim: its serial
    // (or, without one, its address) under its name. The other scanner's listing
    // at the same address, even under another form of the name, is the same
    // player; within one scanner each instance is a claim of its own.
    void put(const ServiceInfo& d, int scanner) {
        if (const qsizetype i = sameClaim(d); i >= 0) return merge(i, d, scanner);
        const bool hasSerial = !DiscoveryKeys::trimmedSerial(d).isEmpty();
        for (qsizetype i = 0; i < map.size(); ++i) {
            const ServiceInfo& e = map[i].second;
            if (e.address != d.address) continue;
            const bool entrySerial = !DiscoveryKeys::trimmedSerial(e).isEmpty();
            if (!hasSerial && !entrySerial) return merge(i, d, scanner);  // one listing per address without serials
            // An entry heard by scanner 1 alone gives 1 & 2 = 0 for scanner 2, so it pairs even
            // under another name. Once heardBy is 3, the names have to match.
            const bool samePlayer = sameName(e, d) || !(heardBy[i] & scanner);
            if (!samePlayer) continue;
            if (hasSerial && !entrySerial) {
                // The same player was listed by address before its serial was known.
                const ServiceInfo merged = DualMdnsScanner::mergeFields(e, d);
                // `merged` and `by` are copies taken before the removal, because `e` refers into
                // the list. The entry is added anew since a known serial can change its key, and
                // returning at once keeps the loop off the shifted indexes.
                const int by = heardBy[i] | scanner;
                map.removeAt(i);
                heardBy.removeAt(i);
                return add(DiscoveryKeys::mergeKey(merged), merged, by);
            }
            // Two different serials at one address are two claims, so the search goes on.
            if (hasSerial == entrySerial && DiscoveryKeys::trimmedSerial(e) != DiscoveryKeys::trimmedSerial(d)) continue;
            // What is left here is an equal serial on both sides, or a listing without a serial
            // that joins an entry which has one.
            return merge(i, d, scanner);
        }
        add(DiscoveryKeys::mergeKey(d), d, scanner);
    }
};

// lastSeen is left out on purpose of the comparison: it moves on with repeated answers, and
// counting it would report a change for a list that looks the same.
bool sameListing(const ServiceInfo& a, const ServiceInfo& b) {
    return a.isOnline == b.isOnline && a.address == b.address && a.name == b.name && a.port == b.port &&
           a.hostName == b.hostName && a.model == b.model && a.sn == b.sn && a.attributes == b.attributes;
}

// With equal sizes and unique keys, one direction is enough: for {A, B} and {A, C}, C is not found
// in the old list. A mere change of order is no change.
bool listChanged(const MergedMap& previous, const MergedMap& next) {
    if (previous.size() != next.size()) return true;
    for (const auto& [key, device] : next) {
        const qsizetype i = indexOfKey(previous, key);
        if (i < 0 || !sameListing(previous[i].second, device)) return true;
    }
    return false;
}

}  // namespace

// The functions are taken by value, so they live in the coroutine's frame across the waits.
QCoro::Task<MdnsParallelStartResult> startMdnsTransportsInParallel(std::function<QCoro::Task<QString>()> primaryStart,
                                                                  std::function<QCoro::Task<QString>()> unicastStart) {
    // Both tasks begin running as soon as they are created.
    auto primary = primaryStart();
    auto unicast = unicastStart();
    MdnsParallelStartResult result;
    // The second task is awaited even when the first has failed. An empty string means success and
    // leaves the error unset, which is what hasActiveTransport() tests.
    if (QString e = co_await primary; !e.isEmpty()) result.primaryError = e;
    if (QString e = co_await unicast; !e.isEmpty()) result.unicastError = e;
    co_return result;
}

bool looksLikePermissionError(const QString& error) {
    const QString e = error.toLower();
    // Compared with the lower-cased text, so new entries must be lower case as well.
    for (const char* needle : {"errno = 65", "no route to host", "permission denied", "local network", "bonjour",
                               "permission"})
        if (e.contains(QLatin1String(needle))) return true;
    return false;
}

// The record seen later wins field by field, and the other fills its gaps; on equal times the
// existing one counts as newer. If the entry seen at 10:00:05 has no host name and the one from
// 10:00:01 has "a.local", the result has "a.local" and 10:00:05. Attributes are taken as a whole
// set, not mixed key by key.
ServiceInfo DualMdnsScanner::mergeFields(const ServiceInfo& e, const ServiceInfo& i) {
    const bool incomingNewer = i.lastSeen > e.lastSeen;
    const ServiceInfo& newer = incomingNewer ? i : e;
    const ServiceInfo& older = incomingNewer ? e : i;
    const auto text = [](const QString& n, const QString& o) { return n.isEmpty() ? o : n; };
    return ServiceInfo(newer.attributes.isEmpty() ? older.attributes : newer.attributes, text(newer.name, older.name),
                       text(newer.type, older.type), text(newer.hostName, older.hostName),
                       text(newer.address, older.address), newer.port != 0 ? newer.port : older.port,
                       newer.model ? newer.model : older.model, newer.sn ? newer.sn : older.sn,
                       std::max(e.lastSeen, i.lastSeen), e.isOnline || i.isOnline);
}

DualMdnsScanner::DualMdnsScanner(DiscoveryEnvironment env, QObject* parent)
    : QObject(parent), m_clock(env.clock) {
    m_primary = std::make_unique<MdnsDeviceScanner>(m_serviceType, env);
    // The multicast scanner gets the full name, "_vsnctrl._tcp.local", while the primary one takes
    // the type without the domain.
    const QString fullName = m_serviceType.endsWith(u".local") ? m_serviceType : m_serviceType + ".local";
    m_multicastScanner = std::make_unique<CustomMdnsScanner>(fullName, env);
    // The signals serve only as a prompt: their arguments are dropped, and merge() reads the
    // children's lists itself.
    for (MdnsScanner* child : std::initializer_list<MdnsScanner*>{m_primary.get(), m_multicastScanner.get()}) {
        connect(child, &MdnsScanner::deviceFound, this, &DualMdnsScanner::scheduleMerge);
        connect(child, &MdnsScanner::deviceLost, this, &DualMdnsScanner::scheduleMerge);
        connect(child, &MdnsScanner::devicesChanged, this, &DualMdnsScanner::scheduleMerge);
    }
}

DualMdnsScanner::~DualMdnsScanner() {
    m_mergeTimer.reset();
    m_autoStopTimer.reset();
}

// m_activeGeneration is set by runStart(), so this is still false while a start waits in the
// queue.
bool DualMdnsScanner::isCurrentActive(quint64 generation) const {
    return m_isScanning && m_generation == generation && m_activeGeneration == generation;
}

void DualMdnsScanner::clearMerged() {
    m_mergedList.clear();
    m_mergedMap.clear();
}

// Ids begin at 1, which leaves 0 in m_lastQueuedStep to mean that nothing was queued yet. pump()
// runs at once up to its first suspension, so the step can be finished before its id is returned;
// the result is therefore stored, not just signalled.
quint64 DualMdnsScanner::enqueue(Step step) {
    const quint64 id = ++m_nextStep;
    m_lastQueuedStep = id;
    m_queue.emplace_back(id, std::move(step));
    if (!m_pumping) pump();
    return id;
}

// m_pumping keeps a second loop from starting, as steps may be queued while one is suspended.
QCoro::Task<> DualMdnsScanner::pump() {
    m_pumping = true;
    QPointer<DualMdnsScanner> self(this);
    while (!m_queue.empty()) {
        auto [id, step] = std::move(m_queue.front());
        m_queue.pop_front();
        const QString result = co_await step();
        // The scanner may have been deleted during the wait; no member may be touched then, not
        // even m_pumping.
        if (!self) co_return;
        // Stored before the signal, so that a woken waiter finds it.
        m_stepResults.insert(id, result);
        emit stepFinished(id);
    }
    m_pumping = false;
}

QCoro::Task<QString> DualMdnsScanner::waitForStep(quint64 step) {
    QPointer<DualMdnsScanner> self(this);
    // stepFinished comes for every step, so each wake-up checks again for the wanted one.
    while (self && !m_stepResults.contains(step)) {
        co_await QueuedSignalWait(this, &DualMdnsScanner::stepFinished);
    }
    if (!self) co_return QStringLiteral("disposed");
    co_return m_stepResults.take(step);
}

QCoro::Task<QString> DualMdnsScanner::startScanning() {
    if (m_isScanning) {
        if (m_lastQueuedStep == 0) co_return QString();
        const quint64 last = m_lastQueuedStep;
        if (m_stepResults.contains(last) || m_queue.empty() && !m_pumping) co_return QString();
        co_await waitForStep(last);
        co_return QString();  // the step's own failure belongs to its caller
    }
    // Set before the step is queued: a further call then sees a scan under way, and merges stay
    // off until runStart() marks this generation active.
    const quint64 g = ++m_generation;
    m_isScanning = true;
    m_activeGeneration.reset();
    clearMerged();
    const quint64 step = enqueue([this, g] { return runStart(g); });
    co_return co_await waitForStep(step);
}

QCoro::Task<> DualMdnsScanner::stopScanning() {
    // Raised at once, although the stop itself has to wait its turn, so that a start suspended
    // ahead of it finds itself overtaken when it resumes.
    ++m_generation;
    m_isScanning = false;
    m_activeGeneration.reset();
    m_mergeTimer.reset();
    m_autoStopTimer.reset();
    const quint64 step = enqueue([this] { return runStop(); });
    co_await waitForStep(step);
}

void DualMdnsScanner::dispose() {
    m_mergeTimer.reset();
    m_autoStopTimer.reset();
    stopScanning();
}

QCoro::Task<QString> DualMdnsScanner::runStart(quint64 g) {
    // A start can be overtaken while queued. If it holds number 3 and a stop has since raised the
    // count to 4, it leaves without touching the children.
    if (!m_isScanning || m_generation != g) co_return QString();
    m_activeGeneration = g;
    QPointer<DualMdnsScanner> self(this);
    const MdnsParallelStartResult result = co_await startMdnsTransportsInParallel(
        [this] { return m_primary->startScanning(); }, [this] { return m_multicastScanner->startScanning(); });
    if (!self) co_return QString();
    // Children started meanwhile are not stopped here: the stop that overtook this start has
    // queued its own step behind it.
    if (!m_isScanning || m_generation != g) co_return QString();

    if (!result.primaryError) qCDebug(lcDiscovery).noquote() << kDualMdnsScannerTag + "主mDNS扫描器已启动";
    else qCDebug(lcDiscovery).noquote() << kDualMdnsScannerTag + "主mDNS扫描器启动失败，辅助扫描器继续工作: " + *result.primaryError;
    if (!result.unicastError) qCDebug(lcDiscovery).noquote() << kDualMdnsScannerTag + "辅助mDNS扫描器已启动";
    else qCDebug(lcDiscovery).noquote() << kDualMdnsScannerTag + "辅助mDNS扫描器启动失败，主扫描器继续工作: " + *result.unicastError;

    // One working transport is enough. Below, both errors are set, so they can be dereferenced.
    if (!result.hasActiveTransport()) {
        const QString error = "mDNS扫描器全部启动失败: primary=" + *result.primaryError +
                              ", unicast=" + *result.unicastError;
        qCWarning(lcDiscovery).noquote() << kDualMdnsScannerTag + "启动扫描失败: " + error;
        co_await stopChildren();
        if (!self) co_return error;
        clearMerged();
        if (m_generation != g) co_return QString();
        // The state is reset before permissionError goes out, so a slot that asks isScanning()
        // gets false.
        m_isScanning = false;
        m_activeGeneration.reset();
        if (looksLikePermissionError(error)) emit permissionError(error);
        co_return error;
    }
    if (isCurrentActive(g)) {
        merge(g);
        m_autoStopTimer = startScanTimer(m_clock, kAutoStopMs, false, this, [this, g] {
            if (isCurrentActive(g)) stopScanning();
        });
    }
    co_return QString();
}

// Both stops are created before the first wait, so they run side by side.
QCoro::Task<> DualMdnsScanner::stopChildren() {
    auto a = m_primary->stopScanning();
    auto b = m_multicastScanner->stopScanning();
    co_await a;
    co_await b;
}

QCoro::Task<QString> DualMdnsScanner::runStop() {
    QPointer<DualMdnsScanner> self(this);
    co_await stopChildren();
    if (self) clearMerged();
    co_return QString();
}

void DualMdnsScanner::scheduleMerge() {
    // A set m_mergeTimer means a merge is already due. Later signals do not push it back: signals
    // at 0, 50 and 190 ms share the merge at 200 ms.
    if (!m_activeGeneration || !isCurrentActive(*m_activeGeneration) || m_mergeTimer) return;
    const quint64 g = *m_activeGeneration;
    m_mergeTimer = startScanTimer(m_clock, kMergeDelayMs, false, this, [this, g] {
        // The timer is running this very callback, so it is handed to deleteLater() instead of
        // being destroyed here. The emptied pointer lets new signals schedule the next merge.
        m_mergeTimer.release()->deleteLater();
        merge(g);
    });
}

void DualMdnsScanner::merge(quint64 g) {
    if (!isCurrentActive(g)) return;
    const MergedMap previous = m_mergedMap;
    // Built from nothing each time, so an entry that neither child lists any more drops out.
    MergeTable table;
    for (const ServiceInfo& d : m_primary->discoveredDevices())
        if (!d.address.isEmpty()) table.put(d, 1);
    // Our own scanner's listings that are the same claim as the client's go
    // first, so that a claim of another name cannot take the pairing.
    QList<ServiceInfo> rest;
    for (const ServiceInfo& d : m_multicastScanner->discoveredDevices()) {
        if (DiscoveryKeys::mergeKey(d).isEmpty() || d.address.isEmpty()) continue;
        if (const qsizetype i = table.sameClaim(d); i >= 0) table.merge(i, d, 2);
        else rest << d;
    }
    for (const ServiceInfo& d : std::as_const(rest)) table.put(d, 2);
    const MergedMap next = table.map;

    // Found and lost go by key. An entry whose key changes, say from address to serial, is
    // reported as found under the new key and then lost under the old one. devices() still returns
    // the previous list during these signals.
    for (const auto& [key, device] : next)
        if (indexOfKey(previous, key) < 0) emit deviceFound(device);
    for (const auto& [key, device] : previous)
        if (indexOfKey(next, key) < 0) emit deviceLost(device);

    const bool changed = listChanged(previous, next);
    m_mergedMap = next;
    m_mergedList.clear();
    for (const auto& entry : std::as_const(m_mergedMap)) m_mergedList << entry.second;
    // Newest first, with ties left in table order. The list is refreshed even when nothing is
    // emitted, so devices() has the latest times.
    std::stable_sort(m_mergedList.begin(), m_mergedList.end(),
                     [](const ServiceInfo& a, const ServiceInfo& b) { return a.lastSeen > b.lastSeen; });
    if (changed) {
        qCDebug(lcDiscovery).noquote() << kDualMdnsScannerTag + "设备合并完成，共 " + QString::number(m_mergedList.size()) + " 个设备";
        emit devicesChanged(m_mergedList);
    }
}
#include "moc_dual_mdns_scanner.cpp"
