/*
 * Finds the DAC on the LAN after its Bluetooth set-up and records it. The DacSetupLan functions
 * judge discovery entries by name, model and address, and both services build on them. The
 * readiness service repeats discovery and session requests until one succeeds or the deadline
 * passes. The registrar needs just one usable address, reported or discovered, and builds the
 * stored entry from it. Both services keep references, so what they are given has to outlive them
 * and their running coroutines.
 */
#include "data/services/ble/dac_setup_lan.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/services/dac/dac_net_remote_client.h"
#include "data/services/dac/dac_undok_discovery_service.h"
#include "data/services/preferences/dac_device_state_store.h"
#include <algorithm>

namespace {
const QString kFsapiPath = QStringLiteral("/fsapi");
// Bluetooth name token → model; a token that extends another comes first.
struct ModelRow {
    const char* token;
    const char* model;
};
constexpr ModelRow kModelTable[] = {
    {"X1 PRO", "DAC-X1 PRO"}, {"X1", "DAC-X1"},   {"X2 PRO", "DAC-X2 PRO"},
    {"X2", "DAC-X2"},         {"S1", "DAC-S1"},    {"M1", "DAC-M1"},
};

std::optional<QString> usableAddress(const std::optional<QString>& address) {
    if (!address) return std::nullopt;
    const QString trimmed = address->trimmed();
    if (trimmed.isEmpty() || trimmed == u"0.0.0.0") return std::nullopt;
    return trimmed;
}

// Matches in either direction, so "dac-x1" overlaps "dac-x1 pro". An empty side has to be ruled
// out first, because every string contains the empty one. The comparison is case-sensitive;
// callers lower-case both sides.
bool overlaps(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() && (a == b || a.contains(b) || b.contains(a));
}

void lanLog(const QString& line) { qCDebug(lcSession).noquote() << "[DAC] " + line; }
}  // namespace

namespace DacSetupLan {
QString normalizeName(const QString& name) {
    const QString trimmed = name.trimmed();
    // "Control" has 7 characters, so 8 means something follows it. "Control DAC-X1" becomes
    // "DAC-X1", while "Control Room" stays whole. The prefixes are case-sensitive, so normalise
    // before lower-casing.
    if (trimmed.startsWith(u"Control") && trimmed.size() >= 8) {
        const QString rest = trimmed.mid(7).trimmed();
        if (rest.startsWith(u"Vessany") || rest.startsWith(u"DAC")) return rest;
    }
    return trimmed;
}

// Only the entry's side is normalised and lower-cased here; the wanted name must arrive that way.
bool matchesName(const ServiceInfo& entry, const QString& wantedName) {
    if (wantedName.isEmpty()) return false;
    if (overlaps(normalizeName(entry.name).toLower(), wantedName)) return true;
    return overlaps(normalizeName(entry.model.value_or(QString())).toLower(), wantedName);
}

// A looser test than matchesName, which lets the readiness wait also try DACs whose name differs
// from the Bluetooth one.
bool isLikelyDac(const ServiceInfo& entry) {
    const QString name = normalizeName(entry.name).toLower();
    return name.contains(u"dac") || normalizeName(entry.model.value_or(QString())).toLower().contains(u"dac") ||
           name.contains(u"vessany wifi");
}

QString resolveModel(const QString& bleName, const QString& modelHint) {
    const QString hint = modelHint.trimmed().toUpper();
    // A hint wins even when the table does not list it; it is only trimmed and upper-cased.
    if (!hint.isEmpty()) return hint;
    const QString upper = bleName.toUpper();
    // The first hit wins: "Vessany X1 Pro" contains both "X1 PRO" and "X1" once upper-cased, and
    // the row order makes it DAC-X1 PRO.
    for (const ModelRow& row : kModelTable)
        if (upper.contains(QLatin1String(row.token))) return QString::fromLatin1(row.model);
    return kDefaultModelName;
}

// An entry that overlaps the wanted model or name is returned at once. Entries that merely look
// like a DAC are collected, and one is accepted only if it stands alone: with two there is no
// telling which was set up.
std::optional<ServiceInfo> pickDiscovered(const QList<ServiceInfo>& found, const QString& model, const QString& bleName) {
    const QString wantedModel = model.trimmed().toLower();
    const QString wantedName = normalizeName(bleName).toLower();
    QList<ServiceInfo> candidates;
    for (const ServiceInfo& entry : found) {
        if (!usableAddress(entry.address)) continue;
        const QString name = entry.name.trimmed().toLower();
        const QString entryModel = entry.model.value_or(QString()).trimmed().toLower();
        if (overlaps(name, wantedModel) || overlaps(entryModel, wantedModel) || overlaps(name, wantedName)) return entry;
        if (name.contains(u"dac") || entryModel.contains(u"dac") || name.contains(u"vessany wifi")) candidates << entry;
    }
    if (candidates.size() == 1) return candidates.first();
    return std::nullopt;
}

QList<ServiceInfo> prioritize(QList<ServiceInfo> found, const QString& knownHost, const QString& wantedName) {
    if (knownHost.isEmpty() && wantedName.isEmpty()) return found;
    const auto rank = [&](const ServiceInfo& e) {
        if (!knownHost.isEmpty() && e.address.trimmed() == knownHost) return 0;
        return matchesName(e, wantedName) ? 1 : 2;
    };
    std::stable_sort(found.begin(), found.end(), [&](const ServiceInfo& a, const ServiceInfo& b) { return rank(a) < rank(b); });
    return found;
}
}  // namespace DacSetupLan

DacWifiFsapiReadyService::DacWifiFsapiReadyService(const DacNetRemoteClient& client,
                                                   const DacUndokDiscoveryService& discovery, Clock& clock)
    : m_client(client), m_discovery(discovery), m_clock(clock) {}

// A failed session is logged and becomes an empty result, so the caller can go on to its next
// candidate. On success host, port and scheme come from the session, not from the arguments.
QCoro::Task<std::optional<DacWifiFsapiReadyService::Result>> DacWifiFsapiReadyService::tryCreateSession(QString host,
                                                                                                         int port) const {
    const auto session = co_await m_client.createSessionEndpoint(kFsapiPath, host, port, kPauseMs);
    if (!session) {
        lanLog(QStringLiteral("DAC FSAPI endpoint not ready %1:%2 %3").arg(host).arg(port).arg(session.error().message));
        co_return std::nullopt;
    }
    co_return Result{session->host, session->port, session->scheme};
}

QCoro::Task<std::optional<DacWifiFsapiReadyService::Result>> DacWifiFsapiReadyService::waitUntilReady(
    std::optional<QString> ipAddress, QString bleName) const {
    // The deadline is fixed once and tested only between passes, so a pass begun shortly before it
    // still runs to its end.
    const qint64 deadline = m_clock.nowMs() + kDeadlineMs;
    const QString knownHost = ipAddress.value_or(QString()).trimmed();
    const QString wantedName = DacSetupLan::normalizeName(bleName).toLower();
    // Waits before the first discovery too, for 2 s or the time left if that is shorter, and never
    // for a negative time.
    co_await m_clock.sleep(std::min(kPauseMs, std::max<qint64>(0, deadline - m_clock.nowMs())));
    while (m_clock.nowMs() < deadline) {
        auto found = co_await m_discovery.discover(kDiscoveryTimeoutMs);
        QList<ServiceInfo> entries;
        // A failed discovery leaves the list empty instead of ending the wait, so the known
        // address is still probed in this pass.
        if (found) entries = *found;
        else lanLog(QStringLiteral("DAC FSAPI discovery failed ") + found.error());
        const auto isKnown = [&](const ServiceInfo& e) { return !knownHost.isEmpty() && e.address.trimmed() == knownHost; };
        for (const ServiceInfo& entry : DacSetupLan::prioritize(entries, knownHost, wantedName)) {
            const QString host = entry.address.trimmed();
            if (host.isEmpty()) continue;
            if (!isKnown(entry) && !DacSetupLan::matchesName(entry, wantedName) && !DacSetupLan::isLikelyDac(entry))
                continue;
            // A port below 1 is not usable, so port 80 is tried instead.
            if (auto ready = co_await tryCreateSession(host, entry.port < 1 ? kProbePort : int(entry.port))) co_return ready;
        }
        // The reported address is tried even if discovery did not list it, so the wait does not
        // depend on mDNS alone.
        if (!knownHost.isEmpty())
            if (auto ready = co_await tryCreateSession(knownHost, kProbePort)) co_return ready;
        co_await m_clock.sleep(kPauseMs);
    }
    co_return std::nullopt;
}

DacSetupDeviceRegistrar::DacSetupDeviceRegistrar(const DacDeviceStateStore& store,
                                                 const DacUndokDiscoveryService& discovery, const BleCentral& central,
                                                 Clock& clock)
    : m_store(store), m_discovery(discovery), m_central(central), m_clock(clock) {}

QCoro::Task<std::optional<ServiceInfo>> DacSetupDeviceRegistrar::registerDevice(BleDevice device,
                                                                                std::optional<QString> address,
                                                                                QString modelHint, std::optional<int> port,
                                                                                std::optional<QString> scheme,
                                                                                QString ssid) const {
    const QString bleName = m_central.advertisedName(device.id).trimmed().isEmpty() ? device.platformName
                                                                                    : m_central.advertisedName(device.id);
    const QString model = DacSetupLan::resolveModel(bleName, modelHint);
    std::optional<ServiceInfo> discovered;
    std::optional<QString> host = usableAddress(address);
    // Discovery, with its 8 s time-out, runs only when the caller's address is unusable.
    if (!host) {
        const auto found = co_await m_discovery.discover(kDiscoveryTimeoutMs);
        if (found) discovered = DacSetupLan::pickDiscovered(*found, model, bleName);
        if (discovered) host = usableAddress(discovered->address);
    }
    if (!host) co_return std::nullopt;
    const QString normalized = DacSetupLan::normalizeName(bleName);
    // The caller's port comes first, then a discovered one of at least 1, then 443. With a
    // reported address discovery is skipped, so a missing port means 443.
    const int resolvedPort = port ? *port : discovered && discovered->port >= 1 ? int(discovered->port) : kDefaultPort;
    // Without a given scheme only port 80 implies http; for other ports it stays unset.
    const std::optional<QString> resolvedScheme =
        scheme ? scheme : resolvedPort == 80 ? std::optional<QString>(QStringLiteral("http")) : std::nullopt;
    const ServiceInfo entry({}, normalized.isEmpty() ? model : normalized, QStringLiteral("_vsnctrl._tcp"), *host, *host,
                            resolvedPort, model, std::nullopt, m_clock.now(), true);
    DacDeviceStateStore::SaveValues values;
    values.bleRemoteId = device.id;
    if (!bleName.trimmed().isEmpty()) values.bluetoothName = bleName;
    values.ssid = ssid;
    // A failed save is only logged and the entry is still returned, so a result does not prove
    // that the record was stored.
    const auto saved = m_store.saveConfiguredDevice(entry, kFsapiPath, resolvedScheme, values, m_clock.now());
    if (!saved) lanLog(QStringLiteral("DAC setup record not saved ") + saved.error());
    co_return entry;
}
