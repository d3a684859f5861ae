#include "providers/dac_device_provider.h"
#include "providers/dac_settings_provider.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/services/dac/dac_volume_scale.h"
#include "my_app.h"
#include <QPointer>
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
    m_tunnelVolumeQuery = [](DacNetRemoteTarget, int) -> QCoro::Task<std::optional<int>> { co_return std::nullopt; };
}

DacDeviceProvider::~DacDeviceProvider() { dispose(); }

std::optional<int> DacDeviceProvider::confirmedFromLegacy(std::optional<int> legacy, int expectedRaw) {
    const auto converted = DacVolumeScale::legacyToProtocolRaw(legacy);
    if (!converted) return std::nullopt;
    // One legacy step is 600/255 protocol units, rounded to the protocol's steps of 5.
    if (std::abs(*converted - DacVolumeScale::normalizeRaw(expectedRaw)) <= 5) return expectedRaw;
    return converted;
}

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

std::optional<ServiceInfo> DacDeviceProvider::firstConfiguredDevice() const {
    // Undok discovery is not built yet: every candidate comes from its record alone.
    for (const QJsonObject& r : m_configuredDeviceInfos) {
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
        if (auto device = firstConfiguredDevice()) co_await connectToDevice(*device);
    }
    latch->open();
}

void DacDeviceProvider::invalidateTransactions(const QString& reason) {
    ++m_generation;
    qCDebug(lcSession).noquote() << "[DacDeviceProvider] DAC invalidate transactions reason=" + reason +
                                        " generation=" + QString::number(m_generation);
}

void DacDeviceProvider::clearConnection() {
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
    m_identity.reset();
    m_bluetoothConnected.reset();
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
    const quint64 generation = m_generation;
    m_connected = false;
    m_hasSession = false;
    m_connecting = true;
    m_errorMessage.reset();
    emit changed();
    QPointer<DacDeviceProvider> self(this);
    const auto stale = [&] { return !self || m_disposed || generation != m_generation; };

    std::optional<DacNetRemoteError> failure;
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
            // Read within the connection, so no request of it outlives the client.
            if (!failure) {
                co_await readDeviceStatus();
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

// ---------------------------------------------------------------- identity and Bluetooth

void DacDeviceProvider::applyIdentity(std::optional<Identity> identity) {
    if (m_identity == identity) return;
    m_identity = std::move(identity);
    emit changed();
}

void DacDeviceProvider::applyBluetoothConnected(std::optional<bool> connected) {
    if (m_bluetoothConnected == connected) return;
    m_bluetoothConnected = connected;
    emit changed();
}

QCoro::Task<bool> DacDeviceProvider::readDeviceStatus() {
    if (m_disposed || !m_connected || !m_connectedDevice) co_return false;
    const auto target = resolveNetRemoteTarget(*m_connectedDevice);
    if (!target) co_return false;
    QPointer<DacDeviceProvider> self(this);
    const ConnectionContext context = captureConnectionContext();
    const QStringList nodes{DacSettingsProvider::kModelNode, DacSettingsProvider::kFirmwareNode,
                            DacSettingsProvider::kBluetoothStateNode};
    const auto values = co_await m_client.getMultiple(target->fsapiPath, target->host, nodes, target->port, target->scheme);
    if (!self || !isConnectionContextCurrent(context)) co_return false;
    if (!values) {
        qCWarning(lcSession).noquote() << "[DacDeviceProvider] DAC status read failed " + values.error().message;
        co_return false;
    }
    const auto text = [&](int i) {
        const QString t = values->value(i).isValid() ? values->value(i).toString().trimmed() : QString();
        return t.isEmpty() ? std::nullopt : std::optional(t);
    };
    Identity identity{text(0), text(1)};
    if (identity.firmwareVersion) identity.firmwareVersion = DacSettingsProvider::firmwareText(*identity.firmwareVersion);
    applyIdentity(identity.modelName || identity.firmwareVersion ? std::optional(identity) : std::nullopt);
    bool ok = false;
    const int state = values->value(2).toInt(&ok);
    // 2 is "connected"; connecting and idle both count as not connected.
    if (values->value(2).isValid() && ok) applyBluetoothConnected(state == 2);
    co_return true;
}
