#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "core/result/outcome.h"
#include "data/models/device/service_info.h"
#include "data/services/dac/dac_net_remote_client.h"
#include "data/services/dac/dac_net_remote_session.h"
#include "data/services/dac/dac_net_remote_target.h"
#include "data/services/dac/dac_playback_state.h"
#include "data/services/preferences/dac_device_state_store.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class AsyncLatch;
class Clock;
class DacTunnelTransactions;
class QJSEngine;
class QQmlEngine;

// The link to at most one configured DAC on the LAN: the configured DACs, the
// NetRemote session, the request chain and tunnel queue every job shares, and
// the DAC's shown state. The jobs (notification session, volume, inputs,
// playback) follow the link through its signals; each drops an answer whose
// connection context is no longer current. A job's change goes out as this
// provider's changed(): the shown state is one.
class APP_EXPORT DacDeviceProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectedChanged)
    Q_PROPERTY(bool connecting READ isConnecting NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasConfiguredDevices READ hasConfiguredDevices NOTIFY changed)

public:
    using DacResult = Expected<bool, DacNetRemoteError>;
    static inline const QString kTunnelNode = QStringLiteral("netRemote.platform.tunnel.app");
    static inline const QString kUnreachableMessage = QStringLiteral("DAC设备暂时不可达，请确认手机和设备在同一WiFi后重试");
    static inline const QString kMissingHostMessage = QStringLiteral("缺少DAC蓝牙地址，请重新配网后再连接");
    static inline const QString kChainCancelledMessage = QStringLiteral("DAC请求已取消：设备连接或通知会话已变化");

    enum class ValueSource { localPending, getUnverified, notifyConfirmed, legacyFallback };
    struct ConnectionContext {
        quint64 generation = 0;
        std::optional<QString> deviceKey;
        std::optional<QString> sessionId;
    };
    // One browse of the LAN for DACs announcing "_undok._tcp".
    using UndokDiscovery = std::function<QCoro::Task<Expected<QList<ServiceInfo>, QString>>()>;

    DacDeviceProvider(DacDeviceStateStore store, const DacNetRemoteClient& client, Clock& clock, QObject* parent = nullptr);
    ~DacDeviceProvider() override;
    static DacDeviceProvider* create(QQmlEngine*, QJSEngine*);

    void setUndokDiscovery(UndokDiscovery discovery) { m_undokDiscovery = std::move(discovery); }
    // Loads the records and reconnects to the most recently saved DAC; later calls share the first run.
    QCoro::Task<> initialize();
    QCoro::Task<Outcome<>> loadConfiguredDevices();
    QCoro::Task<bool> connectToDevice(ServiceInfo entry);
    // With `device`, only when that DAC is the connected one.
    QCoro::Task<> disconnectDevice(std::optional<ServiceInfo> device = std::nullopt);
    QCoro::Task<Outcome<>> removeConfiguredDevice(ServiceInfo entry);
    void dispose();

    bool isConnectedTo(const ServiceInfo& entry) const;
    bool isConfiguredDevice(const ServiceInfo& entry) const;
    bool hasConfiguredDevices() const { return !m_configuredDeviceInfos.isEmpty(); }
    const QList<QJsonObject>& configuredDeviceInfos() const { return m_configuredDeviceInfos; }
    bool isConnected() const { return m_connected; }
    bool isConnecting() const { return m_connecting; }
    bool hasSession() const { return m_hasSession; }
    bool isDisposed() const { return m_disposed; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    QString errorText() const { return m_errorMessage.value_or(QString()); }
    std::optional<ServiceInfo> connectedDevice() const { return m_connectedDevice; }
    std::optional<QString> sessionId() const { return m_session ? std::optional(m_session->sessionId) : std::nullopt; }
    const DacPlaybackState& playbackState() const { return m_playback; }

    static bool isSameDevice(const ServiceInfo& a, const ServiceInfo& b);
    // Serial, then "udn", "uuid", "mac", "macAddress", host name, address; trimmed, lower-cased.
    static std::optional<QString> deviceKeyOf(const ServiceInfo& entry);
    // The text a failed connection shows.
    static QString connectionErrorMessage(const DacNetRemoteError& error);

    ConnectionContext captureConnectionContext() const;
    bool isConnectionContextCurrent(const ConnectionContext& context) const;
    Expected<DacNetRemoteTarget, DacNetRemoteError> resolveNetRemoteTarget(const ServiceInfo& entry) const;
    // For the DAC settings page, which reads and writes through the same client and records.
    const DacNetRemoteClient& netRemoteClient() const { return m_client; }
    const DacDeviceStateStore& stateStore() const { return m_store; }

    // --- for the jobs that ride on the link ---
    Clock& clock() const { return m_clock; }
    // The shown state the jobs write; they announce a change with notifyChanged().
    DacPlaybackState& shownState() { return m_playback; }
    void setErrorMessage(std::optional<QString> message) { m_errorMessage = std::move(message); }
    void notifyChanged() { emit changed(); }
    // Moves whenever the DAC's input may have changed; tunnel answers carry it.
    int sourceRevision() const { return m_sourceRevision; }
    int bumpSourceRevision() { return ++m_sourceRevision; }
    void setSourceRevision(int revision) { m_sourceRevision = revision; }
    const std::optional<DacNetRemoteSession>& session() const { return m_session; }
    // A recovered notification session; the old requests' answers are dropped.
    void renewSession(const DacNetRemoteSession& session) { m_session = session; }
    void invalidateTransactions(const QString& reason);
    DacTunnelTransactions& tunnel() const { return *m_tunnel; }
    // One NetRemote call of the connection after the one before it; cancelled when the connection moved on meanwhile.
    QCoro::Task<DacResult> runInChain(std::function<QCoro::Task<DacResult>()> op);
    // A tunnel setting through the chain; `stillWanted` is asked again just before it is written.
    QCoro::Task<DacResult> setTunnelBytes(ServiceInfo device, QString reason, QList<int> bytes, std::function<bool()> stillWanted = {});
    // A plain node setting of the connected DAC, beside the request chain.
    QCoro::Task<DacResult> setNodeValue(QString node, qint64 value);
    // Read within the connection (and again on a recovered session), before it counts as up.
    void setLinkRead(std::function<QCoro::Task<>()> read) { m_linkRead = std::move(read); }
    QCoro::Task<> runLinkRead();
    // What the DAC said of itself, saved to its record when it is still the connected one.
    QCoro::Task<> persistIdentity(DacDeviceIdentity identity, std::optional<QString> key, quint64 generation);

signals:
    void changed();
    // Only when the connection itself comes or goes: a binding on it is not
    // re-run by every volume or playback change.
    void connectedChanged();
    // A connection starts or ends: the polls and the notification loop stop.
    void linkDown();
    // The connection's own values go: a new DAC is bound, or none is.
    void boundDeviceChanged();
    // The connection is up and its first reads done.
    void linkUp();

private:
    QCoro::Task<> refreshUndokDevices();
    std::optional<ServiceInfo> findUndokDeviceForInfo(const QJsonObject& record) const;
    ServiceInfo mergeConfiguredInfoWithUndok(const QJsonObject& record, const ServiceInfo& undok) const;
    std::optional<QJsonObject> findConfiguredDeviceInfo(const ServiceInfo& entry) const;
    std::optional<ServiceInfo> firstConfiguredDevice() const;
    void clearConnection();
    void clearPerConnectionValues();

    DacDeviceStateStore m_store;
    const DacNetRemoteClient& m_client;
    Clock& m_clock;
    UndokDiscovery m_undokDiscovery;
    QList<ServiceInfo> m_undokDevices;
    std::shared_ptr<AsyncLatch> m_initialized;
    std::shared_ptr<AsyncLatch> m_chainTail;
    std::function<QCoro::Task<>()> m_linkRead;

    QList<QJsonObject> m_configuredDeviceInfos;
    std::optional<ServiceInfo> m_connectedDevice;
    bool m_connecting = false;
    bool m_connected = false;
    std::optional<DacNetRemoteSession> m_session;
    std::optional<QString> m_errorMessage;
    bool m_hasSession = false;
    quint64 m_generation = 0;
    bool m_disposed = false;

    std::unique_ptr<DacTunnelTransactions> m_tunnel;
    DacPlaybackState m_playback;
    int m_sourceRevision = 0;
};
