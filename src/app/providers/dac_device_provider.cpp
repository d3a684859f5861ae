/*
 * Holds the one connection to a DAC, together with the configured records and the devices found by
 * discovery. initialize() loads the records, runs discovery and connects to the first record that
 * gives an address. Connecting, disconnecting and disposing each raise the generation, and code
 * that resumes after a co_await compares it to see whether its connection still stands. Tunnel
 * writes wait their turn in runInChain(), while setNodeValue() goes straight to the client. linkUp
 * and linkDown mark the ends of a connection; changed() covers every other state.
 */
#include "providers/dac_device_provider.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "core/async/detached_task.h"
#include "data/services/dac/dac_tunnel_transactions.h"
#include "my_app.h"
#include <QPointer>

namespace {
QString dacProviderBytes(const QList<int>& bytes) {
    QStringList parts;
    for (int b : bytes) parts << QString::number(b);
    return parts.join(u',');
}
}  // namespace

DacDeviceProvider::DacDeviceProvider(DacDeviceStateStore store, const DacNetRemoteClient& client, Clock& clock,
                                     QObject* parent)
    : QObject(parent), m_store(store), m_client(client), m_clock(clock) {
    // changed() fires for many reasons. The lambda keeps the last state it reported in `reported`,
    // so connectedChanged() goes out only when the connection flips.
    connect(this, &DacDeviceProvider::changed, this, [this, reported = false]() mutable {
        if (isConnected() == reported) return;
        reported = isConnected();
        emit connectedChanged();
    });
    const auto stamp = [this] {
        const ConnectionContext c = captureConnectionContext();
        return DacTunnelTransactions::Stamp{c.generation, c.deviceKey, c.sessionId};
    };
    // Query bytes go through the request chain like every other NetRemote call of the connection.
    const auto write = [this](QList<int> bytes, qint64 timeoutMs) -> QCoro::Task<DacResult> {
        // With no device connected nothing is sent, and that is a success holding false, the same
        // answer setTunnelBytes() gives for a skipped write.
        if (!m_connectedDevice) co_return DacResult::success(false);
        const auto target = resolveNetRemoteTarget(*m_connectedDevice);
        if (!target) co_return DacResult::failure(target.error());
        const DacNetRemoteClient& client = m_client;
        const DacNetRemoteTarget t = *target;
        // A coroutine lambda reads its captures through the closure object, so the closure must
        // live until the coroutine ends. runInChain() takes it by value and keeps it in its own
        // frame for that long.
        std::function<QCoro::Task<DacResult>()> op = [&client, t, bytes, timeoutMs]() -> QCoro::Task<DacResult> {
            const QString node = kTunnelNode;
            co_return co_await client.setByteArray(t.fsapiPath, t.host, node, t.port, t.scheme, bytes, timeoutMs);
        };
        co_return co_await runInChain(std::move(op));
    };
    m_tunnel = std::make_unique<DacTunnelTransactions>(clock, stamp, write);
}


// dispose() still uses the tunnel, so it has to run here, before the members are destroyed.
DacDeviceProvider::~DacDeviceProvider() { dispose(); }

DacDeviceProvider* DacDeviceProvider::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::dacDeviceProvider); }

// Compares from the strongest mark to the weakest: serial number, address, then normalized name.
// Two known serials settle it alone, so "A1" and "B2" are different devices even at the same
// address. When either serial is missing, an equal address is enough, and after that an equal
// name.
bool DacDeviceProvider::isSameDevice(const ServiceInfo& a, const ServiceInfo& b) {
    const QString sa = a.sn.value_or(QString()).trimmed(), sb = b.sn.value_or(QString()).trimmed();
    if (!sa.isEmpty() && !sb.isEmpty()) return sa == sb;
    // Two entries without any address are not one device by that.
    if (!a.address.isEmpty() && a.address == b.address) return true;
    // A blank name is passed as no name, so two nameless entries do not match each other.
    const auto na = DacDeviceStateStore::normalizeMatchName(a.name.trimmed().isEmpty() ? std::nullopt : std::optional(a.name.trimmed()));
    const auto nb = DacDeviceStateStore::normalizeMatchName(b.name.trimmed().isEmpty() ? std::nullopt : std::optional(b.name.trimmed()));
    return na && nb && *na == *nb;
}

// The first candidate that is not blank becomes the key, trimmed and in lower case. An entry
// without a serial but with the mac "AA:BB" gets "aa:bb", whatever its host name. With no
// candidate at all there is no key, and a context captured for such a device does not count as
// current.
std::optional<QString> DacDeviceProvider::deviceKeyOf(const ServiceInfo& entry) {
    QStringList candidates{entry.sn.value_or(QString())};
    for (const char* key : {"udn", "uuid", "mac", "macAddress"}) candidates << entry.attributes.value(QLatin1String(key));
    candidates << entry.hostName << entry.address;
    for (const QString& c : candidates)
        if (!c.trimmed().isEmpty()) return c.trimmed().toLower();
    return std::nullopt;
}

// Socket failures, and errors whose text holds one of the hints, share one message for the user;
// any other error shows its own text. The hints are matched with their case as written.
QString DacDeviceProvider::connectionErrorMessage(const DacNetRemoteError& error) {
    if (error.isSocketLevel()) return kUnreachableMessage;
    for (const char* hint : {"No route to host", "timed out", "Connection refused", "SocketException"})
        if (error.message.contains(QLatin1String(hint))) return kUnreachableMessage;
    return error.message;
}

DacDeviceProvider::ConnectionContext DacDeviceProvider::captureConnectionContext() const {
    return {m_generation, m_connectedDevice ? deviceKeyOf(*m_connectedDevice) : std::nullopt, sessionId()};
}

// All three marks must match and the provider must still be connected. The key and the session id
// must also be present, or two missing values would compare as equal.
bool DacDeviceProvider::isConnectionContextCurrent(const ConnectionContext& c) const {
    const auto key = m_connectedDevice ? deviceKeyOf(*m_connectedDevice) : std::nullopt;
    return !m_disposed && m_connected && c.generation == m_generation && c.deviceKey && c.deviceKey == key &&
           c.sessionId && c.sessionId == sessionId();
}

// The records in memory are tried before the store. A store that can't be read is logged and
// treated as no record, so callers go on with their defaults.
std::optional<QJsonObject> DacDeviceProvider::findConfiguredDeviceInfo(const ServiceInfo& entry) const {
    if (!DacDeviceStateStore::isDacEntry(entry)) return std::nullopt;
    const QJsonObject probe = DacDeviceStateStore::probeRecord(entry);
    for (const QJsonObject& r : m_configuredDeviceInfos)
        if (DacDeviceStateStore::matches(probe, r)) return r;
    const auto stored = m_store.findConfiguredDeviceInfo(entry);
    if (!stored) {
        qCWarning(lcSession).noquote() << "[DacDeviceProvider] DAC configured record read failed " + stored.error();
        return std::nullopt;
    }
    return *stored;
}

Expected<DacNetRemoteTarget, DacNetRemoteError> DacDeviceProvider::resolveNetRemoteTarget(const ServiceInfo& entry) const {
    using R = Expected<DacNetRemoteTarget, DacNetRemoteError>;
    const auto record = findConfiguredDeviceInfo(entry);
    const QJsonObject none;
    const auto recordText = [&](const char* key) { return DacDeviceStateStore::textValue(record.value_or(none), QLatin1String(key)); };
    // The entry's own address comes before the recorded one. With neither the call fails here,
    // even for the connected device.
    std::optional<QString> host = entry.address.trimmed().isEmpty() ? recordText("address") : std::optional(entry.address.trimmed());
    if (!host)
        return R::failure({DacNetRemoteError::Kind::invalidArgument, QStringLiteral("Missing DAC NetRemote host")});
    DacNetRemoteTarget target;
    // For the connected device the session's endpoint is used in place of the entry's, so requests
    // go where the session was opened.
    if (m_connectedDevice && isSameDevice(*m_connectedDevice, entry) && m_session) {
        target.host = m_session->host;
        target.port = m_session->port;
        target.scheme = m_session->scheme;
        target.fsapiPath = m_session->path;
        return R::success(target);
    }
    target.host = *host;
    const auto recordPort = DacDeviceStateStore::intValue(record.value_or(none), QStringLiteral("netRemotePort"));
    // The entry's port counts from 1 up, then the record's, then 443: an entry with port 0 and a
    // record with 8080 gives 8080.
    target.port = entry.port >= 1 ? int(entry.port) : recordPort ? int(*recordPort) : 443;
    target.fsapiPath = recordText("fsapiPath").value_or(QStringLiteral("/fsapi"));
    return R::success(target);
}

QCoro::Task<Outcome<>> DacDeviceProvider::loadConfiguredDevices() {
    const auto records = m_store.getConfiguredDeviceInfos();
    if (!records) {
        qCWarning(lcSession).noquote() << "[DacDeviceProvider] configured DACs unreadable " + records.error();
        // The records loaded earlier stay in place when the store can't be read, and changed() is
        // not sent.
        co_return Failure{OutcomeKind::Storage, records.error()};
    }
    m_configuredDeviceInfos = *records;
    emit changed();
    co_return Outcome<>::success();
}

// Returns the first discovered device that matches the record by its data or by name. Names match
// when one contains the other, ignoring case: the record "Amp" fits an announced "amp kitchen".
std::optional<ServiceInfo> DacDeviceProvider::findUndokDeviceForInfo(const QJsonObject& record) const {
    const auto name = DacDeviceStateStore::textValue(record, QStringLiteral("name"));
    for (const ServiceInfo& d : m_undokDevices) {
        if (DacDeviceStateStore::matches(DacDeviceStateStore::probeRecord(d), record)) return d;
        const QString announced = d.name.trimmed().toLower();
        // An empty announced name is contained in every other name and would match any record, so
        // it is skipped.
        if (!name || announced.isEmpty()) continue;
        const QString wanted = name->toLower();
        if (announced == wanted || announced.contains(wanted) || wanted.contains(announced)) return d;
    }
    return std::nullopt;
}

ServiceInfo DacDeviceProvider::mergeConfiguredInfoWithUndok(const QJsonObject& record, const ServiceInfo& undok) const {
    const auto text = [&](const char* key) { return DacDeviceStateStore::textValue(record, QLatin1String(key)); };
    // Starting from the discovered entry keeps its address and host name; the record then supplies
    // the name, port, model and serial where it has them.
    ServiceInfo merged = undok;
    merged.name = text("name") ? *text("name") : text("model") ? *text("model") : undok.name;
    merged.attributes.insert(QStringLiteral("dacConfigured"), QStringLiteral("true"));
    // The port the DAC announced belongs to another interface; NetRemote answers on the record's.
    const auto port = DacDeviceStateStore::intValue(record, QStringLiteral("netRemotePort"));
    merged.port = port ? *port : 443;
    merged.model = text("model") ? text("model") : undok.model;
    merged.sn = text("sn") ? text("sn") : undok.sn;
    merged.isOnline = true;
    return merged;
}

// Replaces the discovered list. Without a discovery function, or when discovery fails, the list is
// emptied, so addresses from an earlier run are not used again.
QCoro::Task<> DacDeviceProvider::refreshUndokDevices() {
    if (!m_undokDiscovery) {
        m_undokDevices.clear();
        co_return;
    }
    QPointer<DacDeviceProvider> self(this);
    const auto found = co_await m_undokDiscovery();
    // The provider may be destroyed while discovery runs, so no member is touched before this
    // check.
    if (!self) co_return;
    if (!found) {
        qCDebug(lcSession).noquote() << "[DAC] DAC undok discovery failed " + found.error();
        m_undokDevices.clear();
        co_return;
    }
    m_undokDevices = *found;
}

// Goes through the records in their stored order. A discovered device is preferred for each
// record, then its saved address; a record with neither is passed over. If the first has no
// address and isn't found, and the second has an address, the second is returned.
std::optional<ServiceInfo> DacDeviceProvider::firstConfiguredDevice() const {
    for (const QJsonObject& r : m_configuredDeviceInfos) {
        if (const auto undok = findUndokDeviceForInfo(r)) return mergeConfiguredInfoWithUndok(r, *undok);
        const auto address = DacDeviceStateStore::textValue(r, QStringLiteral("address"));
        if (!address) continue;
        const auto name = DacDeviceStateStore::textValue(r, QStringLiteral("name"));
        const auto model = DacDeviceStateStore::textValue(r, QStringLiteral("model"));
        const auto port = DacDeviceStateStore::intValue(r, QStringLiteral("netRemotePort"));
        // The name falls back to the model and then to the address, so the entry has something to
        // show.
        return ServiceInfo({}, name ? *name : model.value_or(*address), QStringLiteral("_vsnctrl._tcp"), *address, *address,
                           port ? *port : 443, model, DacDeviceStateStore::textValue(r, QStringLiteral("sn")),
                           m_clock.now(), true);
    }
    return std::nullopt;
}

QCoro::Task<> DacDeviceProvider::initialize() {
    if (m_initialized) {
        // A later caller waits for the first run instead of starting another.
        co_await AsyncLatch::wait(m_initialized, m_clock, -1);
        co_return;
    }
    auto latch = AsyncLatch::create();
    // Set before the first co_await, so a call arriving while the records load finds the latch.
    m_initialized = latch;
    QPointer<DacDeviceProvider> self(this);
    const Outcome<> loaded = co_await loadConfiguredDevices();
    if (!loaded) {
        qCWarning(lcSession).noquote() << "[DacDeviceProvider] DAC start-up load failed " + loaded.message();
    } else if (self) {
        co_await refreshUndokDevices();
        if (!self) co_return;
        if (auto device = firstConfiguredDevice()) co_await connectToDevice(*device);
    }
    // Opened after the connect attempt, whether it worked or not, and also after a failed load, so
    // waiting callers resume once start-up is over.
    latch->open();
}

void DacDeviceProvider::invalidateTransactions(const QString& reason) {
    // Raised before the tunnel is told, so whatever the call below sets off already sees the new
    // generation.
    ++m_generation;
    m_tunnel->invalidate(reason);
    qCDebug(lcSession).noquote() << "[DacDeviceProvider] DAC invalidate transactions reason=" + reason +
                                        " generation=" + QString::number(m_generation);
}

void DacDeviceProvider::clearConnection() {
    // Sent first, while the device and session can still be read. A connect that fails has already
    // sent linkDown at its start, so listeners must bear hearing it twice. changed() is left to
    // the callers.
    emit linkDown();
    m_connected = false;
    m_connectedDevice.reset();
    m_session.reset();
    m_hasSession = false;
    clearPerConnectionValues();
}

// Runs both when a connection is cleared and when a new one is made, so playback data of one
// device is not shown for the next.
void DacDeviceProvider::clearPerConnectionValues() {
    m_playback = {};
    ++m_sourceRevision;
    emit boundDeviceChanged();
}

// Gives true when the entry is connected at the end, false on failure or when a later connect,
// disconnect or dispose overtook this attempt. An entry that is already connected returns at once
// and keeps its session.
QCoro::Task<bool> DacDeviceProvider::connectToDevice(ServiceInfo entry) {
    if (m_disposed) co_return false;
    if (isConnectedTo(entry)) co_return true;
    invalidateTransactions(QStringLiteral("开始连接设备"));
    emit linkDown();
    // Taken after the generation was raised, so it belongs to this attempt alone.
    const quint64 generation = m_generation;
    m_connected = false;
    m_hasSession = false;
    m_connecting = true;
    m_errorMessage.reset();
    emit changed();
    QPointer<DacDeviceProvider> self(this);
    // Checked after each wait. The pointer comes first, because the other two tests read members
    // that are gone once the provider is destroyed.
    const auto stale = [&] { return !self || m_disposed || generation != m_generation; };

    std::optional<DacNetRemoteError> failure;
    // The address a DAC announces under "_undok._tcp" wins over the one it was saved with.
    if (m_undokDevices.isEmpty()) {
        co_await refreshUndokDevices();
        // An overtaken attempt leaves without touching the flags, since they now belong to
        // whatever replaced it.
        if (stale()) co_return false;
    }
    if (const auto known = findConfiguredDeviceInfo(entry))
        if (const auto undok = findUndokDeviceForInfo(*known)) entry = mergeConfiguredInfoWithUndok(*known, *undok);
    // Looked up again because the merge above may have replaced the entry.
    const auto record = findConfiguredDeviceInfo(entry);
    const QJsonObject none;
    const auto host = !entry.address.trimmed().isEmpty()
                          ? std::optional(entry.address.trimmed())
                          : DacDeviceStateStore::textValue(record.value_or(none), QStringLiteral("address"));
    const auto recordPort = DacDeviceStateStore::intValue(record.value_or(none), QStringLiteral("netRemotePort"));
    const int port = entry.port >= 1 ? int(entry.port) : recordPort ? int(*recordPort) : 443;
    const QString path = DacDeviceStateStore::textValue(record.value_or(none), QStringLiteral("fsapiPath")).value_or(QStringLiteral("/fsapi"));
    if (!host) {
        failure = DacNetRemoteError{DacNetRemoteError::Kind::invalidArgument, kMissingHostMessage};
    } else {
        auto session = co_await m_client.createSessionEndpoint(path, *host, port);
        if (stale()) co_return false;
        if (!session) {
            failure = session.error();
        } else {
            m_session = *session;
            m_hasSession = true;
            ServiceInfo connected = entry;
            // The session's port is kept, as it can differ from the one asked for.
            connected.port = session->port;
            m_connectedDevice = connected;
            m_connected = true;
            m_errorMessage.reset();
            clearPerConnectionValues();
            const Outcome<> loaded = co_await loadConfiguredDevices();
            // Records that can't be reloaded make the whole connect fail, and the session just
            // opened is dropped below.
            if (!loaded) failure = DacNetRemoteError{DacNetRemoteError::Kind::format, loaded.message()};
            if (stale()) co_return false;
            // Read within the connection, so no request of it outlives the client; the input list is read once here.
            if (!failure) {
                // Finished before linkUp is sent, so listeners start with this read already done.
                co_await runLinkRead();
                if (stale()) co_return false;
            }
        }
    }
    if (failure) {
        qCWarning(lcSession).noquote() << "[DacDeviceProvider] DAC connect failed " + failure->message;
        clearConnection();
        // Set after the connection is cleared, and before changed(), so the message is there when
        // listeners look.
        m_errorMessage = connectionErrorMessage(*failure);
    } else {
        // The device is still set here: a disconnect in between would have raised the generation
        // and ended this attempt above.
        qCInfo(lcSession).noquote() << "[DacDeviceProvider] DAC connected " + m_connectedDevice->name;
        emit linkUp();
    }
    m_connecting = false;
    emit changed();
    co_return !failure;
}

// With a device given, only a connection to that device is ended. Without one it also stops a
// connect still under way, which finds its generation outdated at its next check.
QCoro::Task<> DacDeviceProvider::disconnectDevice(std::optional<ServiceInfo> device) {
    if (device && !isConnectedTo(*device)) co_return;
    invalidateTransactions(QStringLiteral("断开设备连接"));
    m_connecting = false;
    clearConnection();
    emit changed();
}

// Removes the record and reloads the list, and the reload's outcome is the result. An open
// connection to the device is left as it is.
QCoro::Task<Outcome<>> DacDeviceProvider::removeConfiguredDevice(ServiceInfo entry) {
    const auto removed = m_store.removeConfiguredDevice(entry);
    if (!removed) {
        qCWarning(lcSession).noquote() << "[DacDeviceProvider] DAC not removed " + removed.error();
        co_return Failure{OutcomeKind::Storage, removed.error()};
    }
    co_return co_await loadConfiguredDevices();
}

void DacDeviceProvider::dispose() {
    if (m_disposed) return;
    // Set first, so a slot run by linkDown already finds every captured context outdated; a second
    // call returns above.
    m_disposed = true;
    m_connected = false;
    emit linkDown();
    invalidateTransactions(QStringLiteral("释放DAC设备状态"));
}

bool DacDeviceProvider::isConnectedTo(const ServiceInfo& entry) const {
    return m_connected && m_session && m_connectedDevice && isSameDevice(*m_connectedDevice, entry);
}

bool DacDeviceProvider::isConfiguredDevice(const ServiceInfo& entry) const {
    // The attribute is the mark mergeConfiguredInfoWithUndok() sets, which saves a lookup for
    // merged entries.
    return entry.attributes.value(QStringLiteral("dacConfigured")) == u"true" || findConfiguredDeviceInfo(entry).has_value();
}

// Runs operations one at a time in the order they were called. Each call leaves its own latch as
// the new tail and waits for the one before: with A, B and C queued, B waits for A's latch and C
// for B's.
QCoro::Task<DacDeviceProvider::DacResult> DacDeviceProvider::runInChain(std::function<QCoro::Task<DacResult>()> op) {
    // Captured before waiting, so an operation queued on one connection is cancelled instead of
    // run on the next.
    const ConnectionContext context = captureConnectionContext();
    auto previous = m_chainTail;
    auto mine = AsyncLatch::create();
    m_chainTail = mine;
    struct ChainTurn {
        std::shared_ptr<AsyncLatch> latch;
        // Opening the latch in a destructor covers every way out, cancelled turns included; a
        // latch left closed would block all later requests. It holds the latch itself, so it works
        // even when the provider is gone.
        ~ChainTurn() { latch->open(); }
    } turn{mine};
    QPointer<DacDeviceProvider> self(this);
    if (previous) co_await AsyncLatch::wait(previous, m_clock, -1);
    if (!self || !isConnectionContextCurrent(context))
        co_return DacResult::failure({DacNetRemoteError::Kind::status, kChainCancelledMessage});
    // Awaited within this frame, so the next in line starts only after the operation has finished.
    co_return co_await op();
}

// Writes bytes to the tunnel node when its turn comes. The result is true when written, false when
// the setting was no longer wanted, and an error when there is no target, the connection changed
// or the write failed. An empty stillWanted means the write is always wanted.
QCoro::Task<DacDeviceProvider::DacResult> DacDeviceProvider::setTunnelBytes(ServiceInfo device, QString reason, QList<int> bytes,
                                                         std::function<bool()> stillWanted) {
    const QString first = bytes.isEmpty() ? QStringLiteral("<空>") : QString::number(bytes.first());
    const QString decimal = dacProviderBytes(bytes);
    if (stillWanted && !stillWanted()) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DacDeviceProvider] DAC tunnel SET skipped reason=%1 node=%2 bytes=%3 cause=stale-volume-request")
                                            .arg(reason, kTunnelNode, decimal);
        co_return DacResult::success(false);
    }
    qCDebug(lcSession).noquote() << QStringLiteral("[DacDeviceProvider] DAC协议 设置开始 原因=%1 节点=%2 命令=%3 字节=%4")
                                        .arg(reason, kTunnelNode, first, decimal);
    // Resolved before queueing; the endpoint is then captured by value and is not looked up again
    // when the turn comes.
    const auto target = resolveNetRemoteTarget(device);
    if (!target) co_return DacResult::failure(target.error());
    QPointer<DacDeviceProvider> self(this);
    const DacNetRemoteClient& client = m_client;
    const DacNetRemoteTarget t = *target;
    std::function<QCoro::Task<DacResult>()> write = [self, stillWanted, &client, t, bytes]() -> QCoro::Task<DacResult> {
        // A setting overtaken while it waited for its turn is never written.
        if (!self || (stillWanted && !stillWanted())) co_return DacResult::success(false);
        const QString node = kTunnelNode;
        co_return co_await client.setByteArray(t.fsapiPath, t.host, node, t.port, t.scheme, bytes);
    };
    auto result = co_await runInChain(std::move(write));
    if (result && *result) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DacDeviceProvider] DAC协议 设置发送成功 原因=%1 节点=%2 命令=%3 字节=%4")
                                            .arg(reason, kTunnelNode, first, decimal);
        co_return result;
    }
    if (result) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DacDeviceProvider] DAC协议 设置已跳过 原因=设置请求已失效 请求=%1 节点=%2 字节=%3")
                                            .arg(reason, kTunnelNode, decimal);
        co_return result;
    }
    qCWarning(lcSession).noquote() << QStringLiteral("[DacDeviceProvider] DAC协议 设置发送失败 原因=%1 节点=%2 命令=%3 字节=%4 错误=%5")
                                          .arg(reason, kTunnelNode, first, decimal, result.error().message);
    // The kind of error is kept and only the text gets a prefix, so callers can still tell
    // failures apart by kind.
    co_return DacResult::failure({result.error().kind, QStringLiteral("DAC tunnel SET failed: ") + result.error().message});
}
QCoro::Task<DacDeviceProvider::DacResult> DacDeviceProvider::setNodeValue(QString node, qint64 value) {
    if (!m_connectedDevice) co_return DacResult::failure({DacNetRemoteError::Kind::invalidArgument, kMissingHostMessage});
    const auto target = resolveNetRemoteTarget(*m_connectedDevice);
    if (!target) co_return DacResult::failure(target.error());
    // Transport goes straight to the client, beside the request chain.
    co_return co_await m_client.set(target->fsapiPath, target->host, node, target->port, target->scheme, value);
}

QCoro::Task<> DacDeviceProvider::runLinkRead() {
    // The read is optional; without one a connect goes straight on to linkUp.
    if (m_linkRead) co_await m_linkRead();
}

// Adds the model and firmware to the connected device and saves them, provided the connection they
// were read from still stands. Without a reliable model nothing is changed.
QCoro::Task<> DacDeviceProvider::persistIdentity(DacDeviceIdentity identity, std::optional<QString> key, quint64 generation) {
    const auto currentKey = [this] { return m_connectedDevice ? deviceKeyOf(*m_connectedDevice) : std::nullopt; };
    // A caller without a key gets the current one, and then only the generation tells whether the
    // connection changed.
    if (!key) key = currentKey();
    const auto unchanged = [&] { return !m_disposed && generation == m_generation && key == currentKey(); };
    if (!m_connectedDevice || !identity.hasReliableModel() || !unchanged()) co_return;
    ServiceInfo updated = *m_connectedDevice;
    updated.attributes.insert(QStringLiteral("dacModelName"), identity.modelName);
    // Without a family the model already known is kept.
    if (identity.modelFamily) {
        updated.attributes.insert(QStringLiteral("dacModelFamily"), *identity.modelFamily);
        updated.model = identity.modelFamily;
    }
    updated.attributes.insert(QStringLiteral("dacFirmwareVersion"), identity.firmwareVersion);
    // Memory is updated before the store, so a failed save still leaves the identity usable for
    // this connection. The fields changed here are not among those deviceKeyOf() reads, so
    // contexts captured earlier stay current.
    m_connectedDevice = updated;
    DacDeviceStateStore::SaveValues values;
    values.modelName = identity.modelName;
    values.modelFamily = identity.modelFamily;
    values.firmwareVersion = identity.firmwareVersion;
    const auto saved = m_store.saveConfiguredDevice(updated, m_session ? m_session->path : QStringLiteral("/fsapi"),
                                                    m_session ? std::optional(m_session->scheme) : std::nullopt,
                                                    values, m_clock.now());
    if (!saved) {
        qCWarning(lcSession).noquote() << "[DAC] DAC identity not saved " + saved.error();
        co_return;
    }
    // The reload brings the saved record into the list and sends changed(); after a failed save
    // neither happens.
    if (unchanged()) co_await loadConfiguredDevices();
}
#include "moc_dac_device_provider.cpp"
