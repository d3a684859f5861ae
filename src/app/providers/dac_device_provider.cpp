#include "providers/dac_device_provider.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "core/async/detached_task.h"
#include "data/services/dac/dac_net_remote_notification_request.h"
#include "data/services/dac/dac_notification_batch.h"
#include "data/services/dac/dac_tunnel_transactions.h"
#include "data/services/dac/dac_volume_scale.h"
#include "my_app.h"
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
using DacResult = Expected<bool, DacNetRemoteError>;

QString dacProviderBytes(const QList<int>& bytes) {
    QStringList parts;
    for (int b : bytes) parts << QString::number(b);
    return parts.join(u',');
}
}  // namespace

DacDeviceProvider::DacDeviceProvider(DacDeviceStateStore store, const DacNetRemoteClient& client, Clock& clock,
                                     QObject* parent)
    : QObject(parent), m_store(store), m_client(client), m_clock(clock) {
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
        if (!m_connectedDevice) co_return DacResult::success(false);
        const auto target = resolveNetRemoteTarget(*m_connectedDevice);
        if (!target) co_return DacResult::failure(target.error());
        const DacNetRemoteClient& client = m_client;
        const DacNetRemoteTarget t = *target;
        std::function<QCoro::Task<DacResult>()> op = [&client, t, bytes, timeoutMs]() -> QCoro::Task<DacResult> {
            const QString node = kTunnelNode;
            co_return co_await client.setByteArray(t.fsapiPath, t.host, node, t.port, t.scheme, bytes, timeoutMs);
        };
        co_return co_await runInChain(std::move(op));
    };
    m_tunnel = std::make_unique<DacTunnelTransactions>(clock, stamp, write);
    m_tunnelVolumeQuery = [this](DacNetRemoteTarget, int expectedRaw) {
        return queryTunnelVolume(QStringLiteral("设置音量确认"), expectedRaw);
    };
}

DacDeviceProvider::~DacDeviceProvider() { dispose(); }

DacDeviceProvider::TunnelVolumeQuery DacDeviceProvider::legacyNodeVolumeQuery(const DacNetRemoteClient& client) {
    const DacNetRemoteClient* c = &client;
    return [c](DacNetRemoteTarget target, int expectedRaw) -> QCoro::Task<std::optional<int>> {
        const QString node = kLegacyVolumeNode;
        const auto read = co_await c->get(target.fsapiPath, target.host, node, target.port, target.scheme,
                                          DacNetRemoteClient::kDefaultTimeoutMs);
        if (!read) co_return std::nullopt;
        bool ok = false;
        const int legacy = read->toInt(&ok);
        const std::optional<int> confirmed = confirmedFromLegacy(ok ? std::optional(legacy) : std::nullopt, expectedRaw);
        co_return confirmed;
    };
}

DacDeviceProvider* DacDeviceProvider::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::dacDeviceProvider); }

bool DacDeviceProvider::isSameDevice(const ServiceInfo& a, const ServiceInfo& b) {
    const QString sa = a.sn.value_or(QString()).trimmed(), sb = b.sn.value_or(QString()).trimmed();
    if (!sa.isEmpty() && !sb.isEmpty()) return sa == sb;
    // Two entries without any address are not one device by that.
    if (!a.address.isEmpty() && a.address == b.address) return true;
    const auto na = DacDeviceStateStore::normalizeMatchName(a.name.trimmed().isEmpty() ? std::nullopt : std::optional(a.name.trimmed()));
    const auto nb = DacDeviceStateStore::normalizeMatchName(b.name.trimmed().isEmpty() ? std::nullopt : std::optional(b.name.trimmed()));
    return na && nb && *na == *nb;
}

std::optional<QString> DacDeviceProvider::deviceKeyOf(const ServiceInfo& entry) {
    QStringList candidates{entry.sn.value_or(QString())};
    for (const char* key : {"udn", "uuid", "mac", "macAddress"}) candidates << entry.attributes.value(QLatin1String(key));
    candidates << entry.hostName << entry.address;
    for (const QString& c : candidates)
        if (!c.trimmed().isEmpty()) return c.trimmed().toLower();
    return std::nullopt;
}

QString DacDeviceProvider::connectionErrorMessage(const DacNetRemoteError& error) {
    if (error.isSocketLevel()) return kUnreachableMessage;
    for (const char* hint : {"No route to host", "timed out", "Connection refused", "SocketException"})
        if (error.message.contains(QLatin1String(hint))) return kUnreachableMessage;
    return error.message;
}

DacDeviceProvider::ConnectionContext DacDeviceProvider::captureConnectionContext() const {
    return {m_generation, m_connectedDevice ? deviceKeyOf(*m_connectedDevice) : std::nullopt, m_sessionId};
}

bool DacDeviceProvider::isConnectionContextCurrent(const ConnectionContext& c) const {
    const auto key = m_connectedDevice ? deviceKeyOf(*m_connectedDevice) : std::nullopt;
    return !m_disposed && m_connected && c.generation == m_generation && c.deviceKey && c.deviceKey == key &&
           c.sessionId && c.sessionId == m_sessionId;
}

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
    std::optional<QString> host = entry.address.trimmed().isEmpty() ? recordText("address") : std::optional(entry.address.trimmed());
    if (!host)
        return R::failure({DacNetRemoteError::Kind::invalidArgument, QStringLiteral("Missing DAC NetRemote host")});
    DacNetRemoteTarget target;
    if (m_connectedDevice && isSameDevice(*m_connectedDevice, entry) && m_sessionScheme && m_sessionPort) {
        target.host = m_sessionHost ? *m_sessionHost
                      : !m_connectedDevice->address.trimmed().isEmpty() ? m_connectedDevice->address.trimmed() : *host;
        target.port = *m_sessionPort;
        target.scheme = m_sessionScheme;
        target.fsapiPath = m_sessionFsapiPath ? *m_sessionFsapiPath : recordText("fsapiPath").value_or(QStringLiteral("/fsapi"));
        return R::success(target);
    }
    target.host = *host;
    const auto recordPort = DacDeviceStateStore::intValue(record.value_or(none), QStringLiteral("netRemotePort"));
    target.port = entry.port >= 1 ? int(entry.port) : recordPort ? int(*recordPort) : 443;
    target.fsapiPath = recordText("fsapiPath").value_or(QStringLiteral("/fsapi"));
    return R::success(target);
}

QCoro::Task<Outcome<>> DacDeviceProvider::loadConfiguredDevices() {
    const auto records = m_store.getConfiguredDeviceInfos();
    if (!records) {
        qCWarning(lcSession).noquote() << "[DacDeviceProvider] configured DACs unreadable " + records.error();
        co_return Failure{OutcomeKind::Storage, records.error()};
    }
    m_configuredDeviceInfos = *records;
    emit changed();
    co_return Outcome<>::success();
}

std::optional<ServiceInfo> DacDeviceProvider::findUndokDeviceForInfo(const QJsonObject& record) const {
    const auto name = DacDeviceStateStore::textValue(record, QStringLiteral("name"));
    for (const ServiceInfo& d : m_undokDevices) {
        if (DacDeviceStateStore::matches(DacDeviceStateStore::probeRecord(d), record)) return d;
        const QString announced = d.name.trimmed().toLower();
        if (!name || announced.isEmpty()) continue;
        const QString wanted = name->toLower();
        if (announced == wanted || announced.contains(wanted) || wanted.contains(announced)) return d;
    }
    return std::nullopt;
}

ServiceInfo DacDeviceProvider::mergeConfiguredInfoWithUndok(const QJsonObject& record, const ServiceInfo& undok) const {
    const auto text = [&](const char* key) { return DacDeviceStateStore::textValue(record, QLatin1String(key)); };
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

QCoro::Task<> DacDeviceProvider::refreshUndokDevices() {
    if (!m_undokDiscovery) {
        m_undokDevices.clear();
        co_return;
    }
    QPointer<DacDeviceProvider> self(this);
    const auto found = co_await m_undokDiscovery();
    if (!self) co_return;
    if (!found) {
        qCDebug(lcSession).noquote() << "[DAC] DAC undok discovery failed " + found.error();
        m_undokDevices.clear();
        co_return;
    }
    m_undokDevices = *found;
}

std::optional<ServiceInfo> DacDeviceProvider::firstConfiguredDevice() const {
    for (const QJsonObject& r : m_configuredDeviceInfos) {
        if (const auto undok = findUndokDeviceForInfo(r)) return mergeConfiguredInfoWithUndok(r, *undok);
        const auto address = DacDeviceStateStore::textValue(r, QStringLiteral("address"));
        if (!address) continue;
        const auto name = DacDeviceStateStore::textValue(r, QStringLiteral("name"));
        const auto model = DacDeviceStateStore::textValue(r, QStringLiteral("model"));
        const auto port = DacDeviceStateStore::intValue(r, QStringLiteral("netRemotePort"));
        return ServiceInfo({}, name ? *name : model.value_or(*address), QStringLiteral("_vsnctrl._tcp"), *address, *address,
                           port ? *port : 443, model, DacDeviceStateStore::textValue(r, QStringLiteral("sn")),
                           m_clock.now(), true);
    }
    return std::nullopt;
}

QCoro::Task<> DacDeviceProvider::initialize() {
    if (m_initialized) {
        co_await AsyncLatch::wait(m_initialized, m_clock, -1);
        co_return;
    }
    auto latch = AsyncLatch::create();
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
    latch->open();
}

void DacDeviceProvider::invalidateTransactions(const QString& reason) {
    ++m_generation;
    m_tunnel->invalidate(reason);
    qCDebug(lcSession).noquote() << "[DacDeviceProvider] DAC invalidate transactions reason=" + reason +
                                        " generation=" + QString::number(m_generation);
}

void DacDeviceProvider::clearConnection() {
    stopNetRemoteNotifies();
    stopPlaybackPolling();
    stopPositionPolling();
    m_connected = false;
    m_connectedDevice.reset();
    m_sessionId.reset();
    m_sessionHost.reset();
    m_sessionScheme.reset();
    m_sessionPort.reset();
    m_sessionFsapiPath.reset();
    m_hasSession = false;
    clearPerConnectionValues();
    resetRequestBookkeeping();
}

void DacDeviceProvider::clearPerConnectionValues() {
    // The playback, source, output port and notification values join here as they are built.
    m_volumeRaw.reset();
    m_tunnelVolumeRaw.reset();
    m_volumeSource.reset();
    m_bluetoothConnected.reset();
    m_playback = {};
    m_queuedRefreshReason.reset();
    m_cachedAudioInfo.reset();
    m_identitySource.reset();
    m_audioNotificationSourceId.reset();
    m_audioQuery.reset();
    m_pendingSource.reset();
    m_pendingOutputPort.reset();
    m_confirmedOutputPort.reset();
    m_bluetoothRefreshing = false;
    m_queuedBluetoothTrigger.reset();
    m_lastBluetoothLine.clear();
    m_lastIdentityLine.clear();
    m_bluetoothListSupported = true;
    ++m_outputRevision;
    ++m_sourceRevision;
    ++m_sourceRequestRevision;
    m_sourceModes.clear();
    m_sourceModesRefreshing = false;
    m_lastNotifiedSourceId.reset();
    m_notifyRecoveryFailed = false;
    m_notifyRecoveryAttempts = 0;
    m_notifyFailureCount = 0;
}

void DacDeviceProvider::resetRequestBookkeeping() {
    ++m_volumeRevision;
    m_pendingVolumeRaw.reset();
    m_latestRequestedVolumeRaw.reset();
    m_staleVolumeRaws.clear();
}

QCoro::Task<bool> DacDeviceProvider::connectToDevice(ServiceInfo entry) {
    if (m_disposed) co_return false;
    if (isConnectedTo(entry)) co_return true;
    invalidateTransactions(QStringLiteral("开始连接设备"));
    stopNetRemoteNotifies();
    stopPlaybackPolling();
    stopPositionPolling();
    const quint64 generation = m_generation;
    m_connected = false;
    m_hasSession = false;
    m_connecting = true;
    m_errorMessage.reset();
    emit changed();
    QPointer<DacDeviceProvider> self(this);
    const auto stale = [&] { return !self || m_disposed || generation != m_generation; };

    std::optional<DacNetRemoteError> failure;
    // The address a DAC announces under "_undok._tcp" wins over the one it was saved with.
    if (m_undokDevices.isEmpty()) {
        co_await refreshUndokDevices();
        if (stale()) co_return false;
    }
    if (const auto known = findConfiguredDeviceInfo(entry))
        if (const auto undok = findUndokDeviceForInfo(*known)) entry = mergeConfiguredInfoWithUndok(*known, *undok);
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
            m_sessionId = session->sessionId;
            m_sessionHost = session->host;
            m_sessionScheme = session->scheme;
            m_sessionPort = session->port;
            m_sessionFsapiPath = session->path;
            m_hasSession = true;
            ServiceInfo connected = entry;
            connected.port = session->port;
            m_connectedDevice = connected;
            m_connected = true;
            m_errorMessage.reset();
            clearPerConnectionValues();
            resetRequestBookkeeping();
            // Playback polls, notifications and sources start here once they exist.
            const Outcome<> loaded = co_await loadConfiguredDevices();
            if (!loaded) failure = DacNetRemoteError{DacNetRemoteError::Kind::format, loaded.message()};
            if (stale()) co_return false;
            // Read within the connection, so no request of it outlives the client; the input list is read once here.
            if (!failure) {
                co_await refreshSourceModes();
                if (stale()) co_return false;
            }
        }
    }
    if (failure) {
        qCWarning(lcSession).noquote() << "[DacDeviceProvider] DAC connect failed " + failure->message;
        clearConnection();
        m_errorMessage = connectionErrorMessage(*failure);
    } else {
        qCInfo(lcSession).noquote() << "[DacDeviceProvider] DAC connected " + m_connectedDevice->name;
        startPlaybackPolling();
        startNetRemoteNotifies();
        Async::startDetached(refreshPlayback(), "DAC playback");
        Async::startDetached(refreshBluetoothStatus(QStringLiteral("设备连接成功")), "DAC Bluetooth");
    }
    m_connecting = false;
    emit changed();
    co_return !failure;
}

QCoro::Task<> DacDeviceProvider::disconnectDevice(std::optional<ServiceInfo> device) {
    if (device && !isConnectedTo(*device)) co_return;
    invalidateTransactions(QStringLiteral("断开设备连接"));
    m_connecting = false;
    clearConnection();
    emit changed();
}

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
    m_disposed = true;
    m_connected = false;
    stopNetRemoteNotifies();
    stopPlaybackPolling();
    stopPositionPolling();
    invalidateTransactions(QStringLiteral("释放DAC设备状态"));
}

bool DacDeviceProvider::isConnectedTo(const ServiceInfo& entry) const {
    return m_connected && m_sessionId && m_connectedDevice && isSameDevice(*m_connectedDevice, entry);
}

bool DacDeviceProvider::isConfiguredDevice(const ServiceInfo& entry) const {
    return entry.attributes.value(QStringLiteral("dacConfigured")) == u"true" || findConfiguredDeviceInfo(entry).has_value();
}

QCoro::Task<DacResult> DacDeviceProvider::runInChain(std::function<QCoro::Task<DacResult>()> op) {
    const ConnectionContext context = captureConnectionContext();
    auto previous = m_chainTail;
    auto mine = AsyncLatch::create();
    m_chainTail = mine;
    struct ChainTurn {
        std::shared_ptr<AsyncLatch> latch;
        ~ChainTurn() { latch->open(); }
    } turn{mine};
    QPointer<DacDeviceProvider> self(this);
    if (previous) co_await AsyncLatch::wait(previous, m_clock, -1);
    if (!self || !isConnectionContextCurrent(context))
        co_return DacResult::failure({DacNetRemoteError::Kind::status, kChainCancelledMessage});
    co_return co_await op();
}

QCoro::Task<DacResult> DacDeviceProvider::setTunnelBytes(ServiceInfo device, QString reason, QList<int> bytes,
                                                         std::optional<quint64> volumeRevision) {
    const QString first = bytes.isEmpty() ? QStringLiteral("<空>") : QString::number(bytes.first());
    const QString decimal = dacProviderBytes(bytes);
    if (volumeRevision && *volumeRevision != m_volumeRevision) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DacDeviceProvider] DAC tunnel SET skipped reason=%1 node=%2 bytes=%3 cause=stale-volume-request")
                                            .arg(reason, kTunnelNode, decimal);
        co_return DacResult::success(false);
    }
    qCDebug(lcSession).noquote() << QStringLiteral("[DacDeviceProvider] DAC协议 设置开始 原因=%1 节点=%2 命令=%3 字节=%4")
                                        .arg(reason, kTunnelNode, first, decimal);
    const auto target = resolveNetRemoteTarget(device);
    if (!target) co_return DacResult::failure(target.error());
    QPointer<DacDeviceProvider> self(this);
    const DacNetRemoteClient& client = m_client;
    const DacNetRemoteTarget t = *target;
    std::function<QCoro::Task<DacResult>()> write = [self, volumeRevision, &client, t, bytes]() -> QCoro::Task<DacResult> {
        // A setting overtaken while it waited for its turn is never written.
        if (!self || (volumeRevision && *volumeRevision != self->m_volumeRevision)) co_return DacResult::success(false);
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
    co_return DacResult::failure({result.error().kind, QStringLiteral("DAC tunnel SET failed: ") + result.error().message});
}

void DacDeviceProvider::applyVolumeRaw(std::optional<int> value) {
    if (!value) return;
    const int v = DacVolumeScale::normalizeRaw(*value);
    m_volumePercent = DacVolumeScale::rawToPercent(v);
    m_volumeRaw = v;
    m_playback.volumeRaw = v;
}

void DacDeviceProvider::rememberStaleVolumeRaw(std::optional<int> value) {
    if (!value) return;
    const int v = DacVolumeScale::normalizeRaw(*value);
    if (!m_staleVolumeRaws.contains(v)) m_staleVolumeRaws.append(v);
    while (m_staleVolumeRaws.size() > kStaleVolumeLimit) m_staleVolumeRaws.removeFirst();
}

quint64 DacDeviceProvider::beginVolumeRequest(int value) {
    const int v = DacVolumeScale::normalizeRaw(value);
    rememberStaleVolumeRaw(m_pendingVolumeRaw);
    rememberStaleVolumeRaw(m_latestRequestedVolumeRaw);
    m_staleVolumeRaws.removeAll(v);
    m_pendingVolumeRaw = v;
    m_latestRequestedVolumeRaw = v;
    return ++m_volumeRevision;
}

void DacDeviceProvider::restoreVolumeBeforeRequest(std::optional<int> savedRaw, std::optional<ValueSource> savedSource,
                                                   double savedPercent) {
    m_pendingVolumeRaw.reset();
    m_latestRequestedVolumeRaw.reset();
    m_staleVolumeRaws.clear();
    m_volumeSource = savedSource;
    m_volumePercent = savedPercent;
    m_volumeRaw = savedRaw;
}

bool DacDeviceProvider::finishVolumeRequest(std::optional<int> read, std::optional<int> savedRaw,
                                            std::optional<ValueSource> savedSource, quint64 revision, int requested,
                                            double savedPercent) {
    if (revision != m_volumeRevision) return false;
    m_pendingVolumeRaw.reset();
    m_latestRequestedVolumeRaw.reset();
    m_staleVolumeRaws.clear();
    if (!read && m_volumeSource == ValueSource::notifyConfirmed) read = m_volumeRaw;
    if (!read) {
        restoreVolumeBeforeRequest(savedRaw, savedSource, savedPercent);
        qCDebug(lcSession).noquote() << "[DacDeviceProvider] DAC协议 音量设置未确认 请求=" + QString::number(requested) + " 设备=<空>";
        emit changed();
        return false;
    }
    applyVolumeRaw(read);
    if (m_volumeSource != ValueSource::notifyConfirmed) m_volumeSource = ValueSource::getUnverified;
    const bool same = DacVolumeScale::normalizeRaw(*read) == requested;
    qCDebug(lcSession).noquote() << QStringLiteral("[DacDeviceProvider] DAC协议 音量设置确认%1 请求=%2 设备=%3")
                                        .arg(same ? QStringLiteral("完成") : QStringLiteral("不一致"))
                                        .arg(requested)
                                        .arg(*read);
    m_errorMessage.reset();
    emit changed();
    return same;
}

QCoro::Task<bool> DacDeviceProvider::setVolume(ServiceInfo device, double percent) {
    const double p = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
    QPointer<DacDeviceProvider> self(this);
    const bool connected = co_await connectToDevice(device);
    if (!self || !connected || !m_hasSession) co_return false;
    const int value = DacVolumeScale::percentToRaw(p);
    const auto savedRaw = m_volumeRaw;
    const double savedPercent = m_volumePercent;
    const auto savedSource = m_volumeSource;
    const quint64 revision = beginVolumeRequest(value);
    m_volumeSource = ValueSource::localPending;
    applyVolumeRaw(value);
    m_errorMessage.reset();
    emit changed();

    std::optional<QString> error;
    const QString reason = QStringLiteral("volume");
    const QList<int> payload = DacVolumeScale::volumeSettingPayload(p / 100.0);
    const auto written = co_await setTunnelBytes(device, reason, payload, revision);
    if (!self) co_return false;
    if (!written) {
        error = written.error().message;
    } else {
        const auto target = resolveNetRemoteTarget(device);
        if (!target) {
            error = target.error().message;
        } else {
            if (revision != m_volumeRevision) co_return false;  // a newer setting owns the display
            const auto read = co_await m_tunnelVolumeQuery(*target, value);
            if (!self) co_return false;
            co_return finishVolumeRequest(read, savedRaw, savedSource, revision, value, savedPercent);
        }
    }
    if (revision == m_volumeRevision) {
        restoreVolumeBeforeRequest(savedRaw, savedSource, savedPercent);
        m_errorMessage = error;
        emit changed();
    }
    co_return false;
}

QCoro::Task<bool> DacDeviceProvider::setMuted(ServiceInfo device, bool muted) {
    QPointer<DacDeviceProvider> self(this);
    const bool connected = co_await connectToDevice(device);
    if (!self || !connected || !m_hasSession) co_return false;
    const auto target = resolveNetRemoteTarget(device);
    DacResult result = DacResult::failure(target ? DacNetRemoteError{} : target.error());
    if (target) {
        const DacNetRemoteClient& client = m_client;
        const DacNetRemoteTarget t = *target;
        std::function<QCoro::Task<DacResult>()> write = [&client, t, muted]() -> QCoro::Task<DacResult> {
            const QString node = kMuteNode;
            const qint64 value = muted ? 1 : 0;
            co_return co_await client.set(t.fsapiPath, t.host, node, t.port, t.scheme, value);
        };
        result = co_await runInChain(std::move(write));
        if (!self) co_return false;
    }
    if (!result) {
        m_errorMessage = result.error().message;
        emit changed();
        co_return false;
    }
    m_muted = muted;
    m_playback.muted = muted;
    m_errorMessage.reset();
    emit changed();
    co_return true;
}

bool DacDeviceProvider::acceptRemoteVolumeRaw(int value, bool answeredQuery) {
    const int v = DacVolumeScale::normalizeRaw(value);
    const auto pending = m_pendingVolumeRaw;
    if (answeredQuery) {
        if (!pending || *pending == v)
            qCDebug(lcSession).noquote() << "[DacDeviceProvider] DAC协议 音量确认成功 来源=通知 数值=" + QString::number(v);
        else
            qCDebug(lcSession).noquote() << QStringLiteral("[DacDeviceProvider] DAC协议 音量确认不一致 来源=通知 请求=%1 设备=%2").arg(*pending).arg(v);
        m_pendingVolumeRaw.reset();
        m_latestRequestedVolumeRaw.reset();
        m_staleVolumeRaws.clear();
        return true;
    }
    if (pending && *pending != v) {
        rememberStaleVolumeRaw(v);
        qCDebug(lcSession).noquote() << QStringLiteral("[DacDeviceProvider] DAC volume remote ignored source=通知 pending=%1 raw=%2").arg(*pending).arg(v);
        return false;
    }
    if (!m_staleVolumeRaws.contains(v) || m_latestRequestedVolumeRaw == v) {
        if (pending) {
            qCDebug(lcSession).noquote() << "[DacDeviceProvider] DAC volume remote confirmed source=通知 raw=" + QString::number(v);
            m_pendingVolumeRaw.reset();
        }
        return true;
    }
    qCDebug(lcSession).noquote() << QStringLiteral("[DacDeviceProvider] DAC volume remote ignored source=通知 staleRaw=%1 latest=%2")
                                        .arg(v)
                                        .arg(m_latestRequestedVolumeRaw ? QString::number(*m_latestRequestedVolumeRaw)
                                                                        : QStringLiteral("<empty>"));
    return false;
}

void DacDeviceProvider::applyTunnelVolumeReport(int value, bool answeredQuery) {
    if (!acceptRemoteVolumeRaw(value, answeredQuery)) return;
    const int v = DacVolumeScale::normalizeRaw(value);
    m_tunnelVolumeRaw = v;
    m_volumeSource = ValueSource::notifyConfirmed;
    if (m_volumeRaw != v) applyVolumeRaw(v);
    emit changed();
}

// ---------------------------------------------------------------- tunnel queries and notifications

QCoro::Task<std::optional<int>> DacDeviceProvider::queryTunnelVolume(QString reason, std::optional<int> expectedRaw) {
    DacTunnelTransactions::Query q;
    q.bytes = DacTunnelMessage::buildVolumeQuery();
    q.reason = reason;
    q.sourceRevision = m_sourceRevision;
    const auto answer = co_await m_tunnel->exchange(q);
    const std::optional<int> raw = answer ? answer->snapshot.volumeRaw : std::nullopt;
    if (raw && expectedRaw && *raw != *expectedRaw)
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC协议 音量设置未生效 请求=%1 设备=%2").arg(*expectedRaw).arg(*raw);
    co_return raw;
}

void DacDeviceProvider::applyNetRemoteNotifies(const QList<DacNetRemoteNotify>& batch) {
    if (batch.isEmpty() || m_disposed) return;
    DacNotificationBatch::Context c;
    c.pendingSource = m_pendingSource;
    c.sourceRevision = m_sourceRevision;
    c.sourceLabel = [this](qint64 id) { return sourceLabelFor(id); };
    if (m_sessionScheme && m_sessionHost && m_sessionPort)
        c.baseUrl = *m_sessionScheme + QStringLiteral("://") + *m_sessionHost + u':' + QString::number(*m_sessionPort);
    c.answersQuery = [this, &c](const DacTunnelMessage& message, std::optional<qint64> sourceId) {
        const int sequence = m_tunnel->noteNotification();
        const auto id = sourceId ? std::optional(int(*sourceId)) : std::nullopt;
        return m_tunnel->tryComplete(message, sequence, id, c.sourceRevision, c.pendingSource.has_value());
    };
    c.acceptVolume = [this](int raw, bool fromQuery) { return acceptRemoteVolumeRaw(raw, fromQuery); };
    // While a chosen port awaits its confirming read, only that read's report may show a port.
    c.acceptOutput = [this](bool fromQuery) { return fromQuery || !m_pendingOutputPort; };
    DacPlaybackState next = m_playback;
    const auto effects = DacNotificationBatch::apply(next, c, batch);
    m_pendingSource = c.pendingSource;
    m_sourceRevision = c.sourceRevision;
    if (effects.sourceNotified) {
        ++m_modeNotifyCount;
        m_lastNotifiedSourceId = effects.batchSource;
    }
    if (effects.tunnelVolumeRaw) {
        m_tunnelVolumeRaw = effects.tunnelVolumeRaw;
        m_volumeSource = ValueSource::notifyConfirmed;
        if (m_volumeRaw != effects.tunnelVolumeRaw) applyVolumeRaw(effects.tunnelVolumeRaw);
    }
    next.volumeRaw = m_volumeRaw;
    if (effects.identity) {
        m_identitySource = ValueSource::notifyConfirmed;
        Async::startDetached(persistIdentity(*effects.identity, captureConnectionContext().deviceKey, m_generation), "DAC identity");
    }
    if (effects.confirmedOutputPort) m_confirmedOutputPort = effects.confirmedOutputPort;
    if (effects.cachedAudioInfo) m_cachedAudioInfo = effects.cachedAudioInfo;
    if (effects.changed || effects.tunnelVolumeRaw) {
        m_muted = next.muted;
        m_playback = next;
        syncPositionPolling();
        m_errorMessage.reset();
        emit changed();
    }
    if (effects.playbackChanged) Async::startDetached(refreshPlaybackAfterDelay(), "DAC delayed refresh");
    if (effects.bluetoothChanged)
        Async::startDetached(refreshBluetoothStatus(QStringLiteral("收到蓝牙状态通知")), "DAC Bluetooth");
    if (effects.sourceChanged) requestImmediatePlaybackRefresh(QStringLiteral("收到输入源切换通知"));
}

void DacDeviceProvider::startNetRemoteNotifies() {
    ++m_notifyGeneration;
    if (m_notifyLoopRunning || m_disposed || m_notifyRecoveryFailed) return;
    m_notifyLoopRunning = true;
    Async::startDetached(listenNetRemoteNotifies(), "DAC notifications");
}

void DacDeviceProvider::stopNetRemoteNotifies() {
    ++m_notifyGeneration;
    if (m_notifyRequest) m_notifyRequest->cancel();
    m_notifyRequest.reset();
}

QCoro::Task<> DacDeviceProvider::listenNetRemoteNotifies() {
    QPointer<DacDeviceProvider> self(this);
    while (self && m_connected && m_hasSession && !m_disposed && !m_notifyRecoveryFailed) {
        if (m_notifyRecovery) {
            co_await AsyncLatch::wait(m_notifyRecovery, m_clock, -1);
            continue;
        }
        const qint64 due = m_lastNotifyPollMs < 0 ? 0 : m_lastNotifyPollMs + kNotifyPollSpacingMs - m_clock.nowMs();
        if (due > 0) {
            co_await m_clock.sleep(due);
            continue;
        }
        m_lastNotifyPollMs = m_clock.nowMs();
        const quint64 g = m_notifyGeneration;
        if (!m_sessionId || !m_sessionHost || !m_sessionPort) break;
        auto request = std::make_shared<DacNetRemoteNotificationRequest>();
        m_notifyRequest = request;
        const auto batch = co_await m_client.getNotifies(m_sessionFsapiPath.value_or(QStringLiteral("/fsapi")), *m_sessionHost,
                                                         *m_sessionPort, request, m_sessionScheme, *m_sessionId);
        if (!self) co_return;
        if (m_notifyRequest == request) m_notifyRequest.reset();
        if (g != m_notifyGeneration) continue;
        if (batch) {
            m_notifyFailureCount = 0;
            m_notifyRecoveryAttempts = 0;
            applyNetRemoteNotifies(*batch);
            continue;
        }
        qCWarning(lcSession).noquote() << "[DAC] DAC通知接收失败 错误=" + batch.error().message;
        ++m_notifyFailureCount;
        const bool recover = batch.error().httpStatus == 404 || batch.error().kind == DacNetRemoteError::Kind::status ||
                             m_notifyFailureCount >= 2;
        if (!recover) continue;
        const bool recovered = co_await recoverNotificationSession(QStringLiteral("通知接收失败"));
        if (!self) co_return;
        if (!recovered) break;
    }
    if (self) m_notifyLoopRunning = false;
}

QCoro::Task<bool> DacDeviceProvider::recoverNotificationSession(QString reason) {
    if (m_notifyRecovery) {
        auto running = m_notifyRecovery;
        QPointer<DacDeviceProvider> waiter(this);
        co_await AsyncLatch::wait(running, m_clock, -1);
        co_return waiter && m_notifyRecoveryOk;
    }
    if (m_disposed || !m_connected || !m_hasSession) co_return false;
    stopNetRemoteNotifies();
    invalidateTransactions(QStringLiteral("重建通知会话"));
    ++m_sourceRevision;
    ++m_sourceRequestRevision;
    m_pendingSource.reset();
    m_sourceModesRefreshing = false;
    m_playbackRefreshing = false;
    m_queuedRefreshReason.reset();
    m_bluetoothRefreshing = false;
    m_queuedBluetoothTrigger.reset();
    stopPositionPolling();
    if (m_playback.audioInfo) m_playback.audioInfo = m_playback.audioInfo->copyWith();
    if (m_notifyRecoveryAttempts >= kMaxNotifyRecoveries) {
        m_notifyRecoveryFailed = true;
        m_errorMessage = kNotifyRecoveryFailedMessage;
        emit changed();
        co_return false;
    }
    ++m_notifyRecoveryAttempts;
    m_notifyRecoveryFailed = false;
    auto latch = AsyncLatch::create();
    m_notifyRecovery = latch;
    emit changed();
    qCInfo(lcSession).noquote() << "[DAC] DAC通知会话开始恢复 原因=" + reason + " 次数=" + QString::number(m_notifyRecoveryAttempts);
    const ConnectionContext context = captureConnectionContext();
    QPointer<DacDeviceProvider> self(this);
    bool ok = false;
    if (m_sessionHost && m_sessionPort) {
        const auto session = co_await m_client.createSessionEndpoint(m_sessionFsapiPath.value_or(QStringLiteral("/fsapi")),
                                                                     *m_sessionHost, *m_sessionPort);
        if (!self) co_return false;
        if (isConnectionContextCurrent(context)) {
            if (session) {
                m_sessionId = session->sessionId;
                m_sessionHost = session->host;
                m_sessionScheme = session->scheme;
                m_sessionPort = session->port;
                m_sessionFsapiPath = session->path;
                m_notifyFailureCount = 0;
                m_errorMessage.reset();
                ok = true;
                qCInfo(lcSession).noquote() << "[DAC] DAC通知会话恢复成功 连接代次=" + QString::number(m_generation);
            } else {
                m_notifyRecoveryFailed = true;
                m_errorMessage = kNotifyRecoveryFailedMessage;
                qCWarning(lcSession).noquote() << "[DAC] DAC通知会话恢复失败 错误=" + session.error().message;
            }
        }
    }
    m_notifyRecoveryOk = ok;
    if (m_notifyRecovery == latch) m_notifyRecovery.reset();
    latch->open();
    emit changed();
    if (ok && m_connected && !m_disposed) {
        startNetRemoteNotifies();
        requestImmediatePlaybackRefresh(QStringLiteral("通知会话恢复后同步设备状态"));
        Async::startDetached(refreshBluetoothStatus(QStringLiteral("通知会话恢复")), "DAC Bluetooth");
        // The list is read again on the recovered session.
        co_await refreshSourceModes();
    }
    co_return ok;
}

QCoro::Task<bool> DacDeviceProvider::setOutputPort(DacOutputPort port) {
    if (m_disposed || !m_connected || !m_hasSession || !m_connectedDevice) co_return false;
    const ServiceInfo device = *m_connectedDevice;
    const quint64 revision = ++m_outputRevision;
    m_pendingOutputPort = port;
    m_playback.outputPort = port;
    m_errorMessage.reset();
    emit changed();
    QPointer<DacDeviceProvider> self(this);
    DacTunnelTransactions::Query q;
    q.bytes = DacTunnelMessage::buildOutputPortQuery();
    q.reason = QStringLiteral("设置输出端口确认");
    q.sourceRevision = m_sourceRevision;
    q.isCurrent = [self, revision] { return self && self->m_outputRevision == revision; };
    // The setting and its confirming read run as one tunnel operation, nothing in between.
    q.beforeQuery = [self, device, port]() -> QCoro::Task<DacResult> {
        if (!self) co_return DacResult::success(false);
        co_return co_await self->setTunnelBytes(device, QStringLiteral("outputPort"), DacOutputPorts::bytes(port), std::nullopt);
    };
    const auto answer = co_await m_tunnel->exchange(q);
    if (!self || m_outputRevision != revision) co_return false;
    m_pendingOutputPort.reset();
    // The DAC's answer has already become the confirmed port; nothing else counts.
    const bool confirmed = answer && answer->snapshot.outputPort && m_confirmedOutputPort == port;
    if (!confirmed) {
        // Back to what the DAC last confirmed, which is where it is now, not what was shown before.
        m_playback.outputPort = m_confirmedOutputPort;
        qCDebug(lcSession).noquote() << "[DAC] DAC协议 输出端口设置未确认 请求=" + DacOutputPorts::label(port) + " 设备=" +
                                            (m_confirmedOutputPort ? DacOutputPorts::label(*m_confirmedOutputPort) : QStringLiteral("<空>"));
    }
    emit changed();
    co_return confirmed;
}

// ---------------------------------------------------------------- lifecycle and identity

void DacDeviceProvider::setAppForeground(bool foreground) {
    if (!foreground) {
        m_inBackground = true;
        return;
    }
    if (!m_inBackground) return;
    m_inBackground = false;
    if (!m_connected || m_disposed) return;
    // The old session may have expired while away: always start a new one.
    m_notifyRecoveryAttempts = 0;
    Async::startDetached(recoverNotificationSession(QStringLiteral("应用返回前台")), "DAC resume");
}

QCoro::Task<> DacDeviceProvider::persistIdentity(DacDeviceIdentity identity, std::optional<QString> key, quint64 generation) {
    const auto currentKey = [this] { return m_connectedDevice ? deviceKeyOf(*m_connectedDevice) : std::nullopt; };
    if (!key) key = currentKey();
    const auto unchanged = [&] { return !m_disposed && generation == m_generation && key == currentKey(); };
    if (!m_connectedDevice || !identity.hasReliableModel() || !unchanged()) co_return;
    ServiceInfo updated = *m_connectedDevice;
    updated.attributes.insert(QStringLiteral("dacModelName"), identity.modelName);
    if (identity.modelFamily) {
        updated.attributes.insert(QStringLiteral("dacModelFamily"), *identity.modelFamily);
        updated.model = identity.modelFamily;
    }
    updated.attributes.insert(QStringLiteral("dacFirmwareVersion"), identity.firmwareVersion);
    m_connectedDevice = updated;
    DacDeviceStateStore::SaveValues values;
    values.modelName = identity.modelName;
    values.modelFamily = identity.modelFamily;
    values.firmwareVersion = identity.firmwareVersion;
    const auto saved = m_store.saveConfiguredDevice(updated, m_sessionFsapiPath.value_or(QStringLiteral("/fsapi")), m_sessionScheme,
                                                    values, m_clock.now());
    if (!saved) {
        qCWarning(lcSession).noquote() << "[DAC] DAC identity not saved " + saved.error();
        co_return;
    }
    if (unchanged()) co_await loadConfiguredDevices();
}
