#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "domain/device/device_status_message_data.h"
#include "domain/device/http_heartbeat_failure_policy.h"
#include "data/models/device/service_capabilities.h"
#include "data/models/device/service_info.h"
#include "data/services/discovery/discovery_scan_lifecycle.h"
#include "data/services/realtime/web_socket_connection_status.h"
#include "data/services/session/capped_reconnect_backoff.h"
#include "data/services/session/device_endpoint_identity.h"
#include "data/services/session/current_device_commands.h"
#include "data/services/session/current_device_source.h"
#include "data/services/session/device_discovery_control.h"
#include "data/services/session/device_link.h"
#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

class ApiService;
class AsyncLatch;
class Clock;
class ClockTimer;
class ConnectivityPlugin;
class DiscoveryCandidateVerifier;
class DiscoveryDeviceRegistry;
class DualMdnsScanner;
class PreferencesUtils;
class RealtimeMessageRouter;
class WebSocketService;
struct DeviceHttpSuccessEvent;
struct DiscoveryKnownPlayers;

// The one current player and how it is reached: the HTTP main connection
// (connect, heartbeat, offline marking, reconnect), discovery control and the
// realtime WebSocket session that screens ask for on demand; frames that are
// not about the link go to the `RealtimeMessageRouter` it feeds. The link is one
// `DeviceLink` (state plus reason) moved only through `moveLink`; whether a
// player is offline is decided by `DeviceLink::next` and nowhere else. It
// publishes one `CurrentDevice` value. The rest of the app reads it through
// `CurrentDeviceSource`, asks through `CurrentDeviceCommands` and picks players
// through `DeviceDiscoveryControl`; only the root sees the session whole.
// Plain C++: QML sees it through `MdnsDeviceProvider`. Every callback a
// screen or the root listens to is a signal, so several listeners coexist.
// The implementation is split by seam: device_session_{connect,health,
// discovery,realtime,capabilities,saved}.cpp.
class APP_EXPORT DeviceSession : public QObject,
                                 public CurrentDeviceSource,
                                 public CurrentDeviceCommands,
                                 public DeviceDiscoveryControl {
    Q_OBJECT

public:
    static constexpr qint64 kForegroundHeartbeatMs = 2'000;
    static constexpr qint64 kBackgroundHeartbeatMs = 30'000;
    static constexpr qint64 kHeartbeatRetryMs = 500;
    static constexpr qint64 kHealthProbeTimeoutMs = 3'000;
    static constexpr qint64 kConnectGuardMs = 15'000;
    static constexpr qint64 kAutomaticResumeMs = 800;
    static constexpr qint64 kReconnectScanWaitMs = 8'000;
    static constexpr qint64 kReconnectScanPollMs = 300;
    static constexpr qint64 kPendingWebSocketRequestMs = 30'000;
    static constexpr int kWebSocketPort = 5100;
    static constexpr int kMaxSerialLength = 64;
    static constexpr qint64 kForcedOfflineMs = 30'000;
    static constexpr qint64 kRestartReconnectDelayMs = 8'000;
    static constexpr qint64 kRestartReconnectIntervalMs = 5'000;
    static constexpr qint64 kRestartReconnectWindowMs = 90'000;
    static constexpr qint64 kDisconnectNoticeMs = 1'000;

    // Wi-Fi or Ethernet: a local network to validate; anything else must be confirmed as a loss.
    static bool hasLocalNetwork(bool wifi, bool ethernet) { return wifi || ethernet; }
    // Newest online announcement of `reference`: same normalised serial, else same identity.
    static std::optional<ServiceInfo> findDeviceForReconnect(const QList<ServiceInfo>& discovered,
                                                             const ServiceInfo& reference);
    static int scoreReconnectCandidate(const ServiceInfo& candidate, const ServiceInfo& reference);
    static ServiceInfo mergeDeviceForReconnect(const ServiceInfo& saved, const ServiceInfo& found);
    static std::optional<ServiceInfo> serviceInfoFromHistory(const QJsonObject& saved, const QDateTime& now);

    // What the session asks of the network; tests point these at loopback.
    struct Network {
        std::function<std::optional<QString>(const QString& target)> localAddress;
        std::function<QCoro::Task<bool>(QString host, int port, int timeoutMs)> tcpReachable;
        std::function<QCoro::Task<bool>(QString host, int port, int timeoutMs)> httpHealthy;
        std::function<QCoro::Task<std::optional<QString>>(QString host, int port, int timeoutMs)> httpSerial;
    };

    using ConnectOptions = DeviceConnectOptions;

    DeviceSession(ApiService& api, WebSocketService& webSocket, RealtimeMessageRouter& router,
                  DualMdnsScanner& scanner, PreferencesUtils& preferences, Clock& clock, ConnectivityPlugin* connectivity = nullptr,
                       Network network = {}, QObject* parent = nullptr);
    ~DeviceSession() override;

    // Binds the clients once. A run that failed is retried by the next call.
    QCoro::Task<bool> initialize() override;
    void dispose();

    // ---- state -------------------------------------------------------------
    // The link to the current player; `none` while nothing is current and no attempt runs.
    DeviceLinkState linkState() const override;
    bool isConnecting() const override { return m_link.isConnecting(); }
    bool isHttpMainOnline() const override { return m_link.isOnline(); }
    bool isReachable() const override { return m_link.isReachable(); }
    bool hasCurrentDevice() const override { return m_currentDevice.has_value(); }
    QString currentDeviceName() const override { return m_currentDevice ? m_currentDevice->name : QString(); }
    QString currentDeviceAddress() const override { return m_currentDevice ? m_currentDevice->address : QString(); }
    CurrentDevice currentDeviceValue() const override;
    QMetaObject::Connection observeCurrentDevice(QObject* context, std::function<void()> onChange) override;
    QMetaObject::Connection observeDeviceDisconnected(QObject* context, std::function<void()> onDisconnect) override;
    // The now-playing v2 snapshot of the current player (one owner: here).
    const std::optional<NowPlayingSnapshot>& nowPlayingV2Snapshot() const override { return m_nowPlayingV2Snapshot; }
    void setNowPlayingV2Snapshot(std::optional<NowPlayingSnapshot> snapshot) override { m_nowPlayingV2Snapshot = std::move(snapshot); }
    // Keeps `snapshot` unless it is older than the one held from the same
    // service instance; answers the snapshot held afterwards.
    std::optional<NowPlayingSnapshot> acceptNowPlayingV2Snapshot(const NowPlayingSnapshot& snapshot);
    // Online is the link's state; the stored record keeps no copy of it.
    std::optional<ServiceInfo> currentDevice() const override;
    QString errorMessage() const override { return m_errorMessage.value_or(QString()); }
    QString connectionDiagnosticMessage() const override { return m_connectionDiagnosticMessage.value_or(QString()); }
    std::optional<QString> httpMainUnavailableReason() const {
        return m_link.reason.isEmpty() ? std::nullopt : std::optional<QString>(m_link.reason);
    }
    QList<ServiceInfo> discoveredDevices() const override { return m_discoveredDevices; }
    bool isWebSocketConnected() const override;
    bool isRealtimeSessionRequested() const override { return m_realtimeSessionRequested; }
    bool isHeartbeatInFlight() const override { return m_heartbeatInFlight != nullptr; }
    bool isManualSelectionActive() const override { return !m_manualLeases.isEmpty(); }
    std::optional<QString> localAddressFor(const QString& target) const override { return m_network.localAddress(target); }
    bool isCurrentDeviceHealthy() const override;
    bool hasConfirmedHttpMainFailure() const override;
    // The current endpoint; its serial is the confirmed capabilities' when they carry one.
    std::optional<DeviceEndpointIdentity> currentDeviceEndpointIdentity() const override;
    QString connectionHealthContext() const override;
    QString connectionHealthDiagnosticSummary() const override;
    quint64 connectionGeneration() const override { return m_connectionGeneration; }
    quint64 networkGeneration() const { return m_networkGeneration; }

    // ---- connecting ----------------------------------------------------------
    QCoro::Task<bool> connectToDeviceByIp(QString address, std::optional<CancelToken> handle) override;
    QCoro::Task<bool> connectToDeviceByIp(QString address) { return connectToDeviceByIp(std::move(address), std::nullopt); }
    QCoro::Task<bool> connectToDevice(ServiceInfo device, ConnectOptions options) override;
    QCoro::Task<bool> connectToDevice(ServiceInfo device) { return connectToDevice(std::move(device), ConnectOptions()); }
    QCoro::Task<bool> connectToLastDevice(HttpMainConnectionOrigin origin) override;
    QCoro::Task<bool> ensurePrimaryControlAvailable(HttpMainConnectionOrigin origin = HttpMainConnectionOrigin::resumeAuto) override;
    bool cancelActiveAutomaticHttpConnection(const QString& reason) override;
    // The user ends the connection: the device is told and forgotten.
    QCoro::Task<> disconnectDevice() override;
    QCoro::Task<bool> switchToDevice(ServiceInfo device) override;
    // Another player was picked and its attempt has not begun (then: connecting).
    bool isSwitchingDevice() const override { return m_link.isSwitching(); }
    void updateCurrentDeviceName(const QString& name) override;
    // Local effect of a standby or shutdown the device accepted: the device is
    // cleared and its announcements are ignored for 30 s.
    void applyShutdownDisconnect(std::optional<ServiceInfo> device = std::nullopt) override;
    // Local effect of an accepted restart: reconnection attempts from 8 s on, every 5 s, for 90 s.
    void applyRestartDisconnect(std::optional<ServiceInfo> device = std::nullopt) override;
    bool isRestartAutoReconnectPending() const;
    bool isAutomaticHttpConnectionActive() const override;
    int acquireManualDeviceSelectionLease() override;
    void releaseManualDeviceSelectionLease(int lease) override;

    // ---- health --------------------------------------------------------------
    QCoro::Task<bool> checkHttpMainConnectionNow(QString reason,
                                                 std::optional<quint64> identityVerifiedNetworkGeneration = std::nullopt) override;
    QCoro::Task<bool> ensureHttpMainConnectionRegistration(QString reason, bool force = false);
    void setAppForeground(bool foreground) override;

    // ---- service capabilities ----------------------------------------------------
    // Known capabilities at once unless forced; a failed probe falls back to
    // the confirmed ones unless forced.
    QCoro::Task<ServiceCapabilitiesProbeResult> resolveServiceCapabilities(bool forceRefresh = false) override;
    std::optional<ServiceCapabilities> serviceCapabilities() const override { return m_serviceCapabilities; }
    // The last probe's outcome, and whether a load for the current endpoint is out.
    ServiceCapabilitiesProbeResult serviceCapabilitiesProbeResult() const override { return m_serviceCapabilitiesProbeResult; }
    bool isServiceCapabilitiesLoadInFlight() const override;

    // ---- discovery -------------------------------------------------------------
    QCoro::Task<> startScanning(QString reason);
    // A screen that needs discovery takes over a running scan or starts one;
    // the lease it gets back lets only its own stop end the scan.
    QCoro::Task<std::optional<qint64>> startOrClaimScanning(QString reason) override;
    QCoro::Task<> stopScanning(QString reason, std::optional<qint64> expectedLeaseId = std::nullopt) override;
    bool isScanning() const override;

    // ---- saved players and the realtime link's feedback -----------------------------
    // Models or names of this series are DACs, not players: never listed.
    static inline const QString kDacSeriesLabel = QStringLiteral("ZOD");
    static bool isDacDevice(const ServiceInfo& device);
    // Players saved by earlier connections by key ("sn:" + serial, else
    // "addr:" + address), first record wins; DACs left out.
    QList<QPair<QString, ServiceInfo>> savedDeviceCache() const;
    // A saved player or a configured DAC exists: the splash opens the tab shell.
    bool hasSavedDevice() const override;
    // The check the WebSocket client runs before it reconnects (installed by
    // `initialize`): false only when this computer's LAN address is known and
    // outside the host's /24.
    QCoro::Task<bool> checkSameSubnet(QString host);
    // What the connecting dialog shows of the realtime link.
    std::optional<DeviceStatusMessageData> linkStatusMessage() const override { return m_linkStatusMessage; }
    std::optional<bool> diagnosticTcpReachable() const { return m_linkTcpReachable; }
    WebSocketConnectionStatus webSocketStatus() const override { return m_webSocketStatus; }
    int webSocketReconnectAttempts() const override;
    int webSocketMaxReconnectAttempts() const override;

    // ---- realtime session --------------------------------------------------------
    QCoro::Task<bool> ensureRealtimeSession(QString reason, bool forceReconnect = false,
                                            bool keepRequestedOnFailure = false) override;
    void releaseRealtimeSession(const QString& reason) override;

signals:
    // Screens bind to this one notification; it fires once per change.
    void changed();
    void deviceDisconnected();
    void httpMainConnected(const QString& reason);
    // The current device moved to a new address while nothing held it.
    void reconnectDelegateRequested(const ServiceInfo& device);
    // A running connection operation was abandoned ("http_connection_timeout", "preempted_by_...").
    void connectionOperationCancelled(const QString& reason);

private:
    struct ActiveOperation;
    struct SharedRun;

    // connect internals
    QCoro::Task<bool> runHttpMainConnect(ServiceInfo target, HttpMainConnectionOrigin origin, bool allowRouted,
                                         bool requireIdentity, std::optional<CancelToken> handle,
                                         QString label);
    bool cancelActiveHttpMainConnection(bool onlyAutomatic, const QString& reason);
    void restoreAfterFailedHttpConnect(const std::optional<ServiceInfo>& previous, const DeviceLink& previousLink);
    QCoro::Task<bool> isDeviceAvailableOnCurrentNetwork(ServiceInfo device, bool allowRouted, QString reason,
                                                        bool verifyRoutedService);
    QCoro::Task<> applyConnectionDiagnostic(QString host, int port, quint64 generation);
    void resetConnectionDiagnostics();
    void disconnectRealtimeSessionForHttpMainConnect(const ServiceInfo& target, const QString& label);
    void scheduleAutomaticHttpResume(qint64 delayMs);
    void persistConnectedDeviceHistory(const ServiceInfo& device, const QString& successLog);

    // heartbeat
    void startHttpHeartbeat();
    void stopHttpHeartbeat();
    void scheduleHttpHeartbeat(qint64 delayMs);
    QCoro::Task<bool> sendHttpHeartbeat(std::optional<quint64> identityVerifiedNetworkGeneration = std::nullopt);
    QCoro::Task<bool> performHttpHeartbeat(std::optional<quint64> identityVerifiedNetworkGeneration,
                                           std::shared_ptr<SharedRun> run);
    qint64 normalHeartbeatPeriod() const;
    qint64 nextOfflineRetryDelay();
    void recordHttpMainSuccess(const ServiceInfo& device, const QString& reason, bool isBusinessEvidence);
    void setHttpMainUnavailable(const QString& reason, bool notify = true);
    // `wasOnline`: the HTTP main state before a path loss the caller already recorded.
    void setDeviceFullyOffline(const ServiceInfo& device, const QString& reason,
                               std::optional<bool> wasOnline = std::nullopt);
    void markCurrentDeviceSubnetMismatch(const ServiceInfo& device);
    void markDeviceOffline(const ServiceInfo& device);
    void markDeviceOnline(ServiceInfo& device);
    void handleDeviceHttpSuccess(const DeviceHttpSuccessEvent& event);
    enum class IdentityVerification { matched, mismatch, unavailable };
    QCoro::Task<IdentityVerification> verifyExpectedDeviceIdentity(ServiceInfo device, QString reason);

    // discovery
    void onDevicesChanged(const QList<ServiceInfo>& devices);
    void onDeviceLost(const ServiceInfo& device);
    void refreshPublishedDiscoveryDevices(const QList<ServiceInfo>& devices);
    std::optional<ServiceInfo> findDeviceForReconnect(const ServiceInfo& reference) const;
    QCoro::Task<std::optional<ServiceInfo>> waitForMatchingDevice(ServiceInfo reference, qint64 sinceMs);
    bool isForcedOffline(const ServiceInfo& device);
    bool isHeldOffline(const ServiceInfo& device) const override;
    static std::optional<QString> deviceKey(const ServiceInfo& device);
    void handleConnectivityChange(bool hasLan);
    void confirmLocalNetworkUnavailable(quint64 generation);
    void invalidateTransportsForConfirmedNetworkChange();
    QCoro::Task<> validateCurrentDeviceAfterWifiChange(quint64 generation, ServiceInfo device);
    QCoro::Task<> restartDiscoveryAfterNetworkChange(quint64 generation);
    void onDevicesVerified();
    // The current player and the one connected to last, by serial and by address.
    DiscoveryKnownPlayers knownPlayers();
    QCoro::Task<std::optional<qint64>> beginAndCompleteScan(QString reason);
    void reconcileScanLifecycleWithScanner(const QString& reason);

    // realtime session
    void onWebSocketStatus(WebSocketConnectionStatus status);
    void scheduleRealtimeSessionRecovery(const QString& reason);
    bool shouldRecoverRealtimeSession() const;
    QCoro::Task<> recoverRealtimeSession(QString reason);
    void closeRealtimeSession(const QString& reason);
    void handleReconnectFailure();
    void applyLocalDisconnect(std::optional<ServiceInfo> device, const QString& reason, bool forcedOffline);
    void scheduleRestartAutoReconnect(const ServiceInfo& device);
    QCoro::Task<> runRestartAutoReconnect(ServiceInfo target, quint64 generation);
    void cancelRestartAutoReconnect(const QString& reason);
    void cancelRealtimeSessionRecovery(const QString& reason, bool resetBackoff);
    void restoreRequestedRealtimeSessionAfterHttpConnect(const QString& reason);

    // messages
    void handleWebSocketMessage(const QString& message);
    void handleReturnConnectInfo(const QJsonObject& message);
    QCoro::Task<> adoptReportedAddress(QString address, QString expectedSerial, quint64 connectionGeneration);

    struct CapabilitiesLoad;
    QCoro::Task<ServiceCapabilitiesProbeResult> loadServiceCapabilities(bool allowCachedOnFailure);
    QCoro::Task<ServiceCapabilitiesProbeResult> performServiceCapabilitiesProbe(bool allowCached, quint64 endpointGeneration,
                                                                               quint64 capabilitiesGeneration,
                                                                               ServiceInfo device);
    void resetServiceCapabilities();
    void refreshServiceCapabilitiesDetached();
    void refreshDeviceIdentityViaHttp(const ServiceCapabilities& capabilities);

    void notify();
    // Every change of the link goes through here.
    void moveLink(DeviceLinkEvent event, const QString& reason = {});
    // An abandoned attempt puts the old link back; a doubt raised meanwhile stays.
    void restoreLink(DeviceLink link) {
        link.identity = m_link.identity;
        m_link = link;
    }
    void setCurrentDevice(const std::optional<ServiceInfo>& device);

    ApiService& m_api;
    WebSocketService& m_webSocket;
    RealtimeMessageRouter& m_router;
    DualMdnsScanner& m_scanner;
    PreferencesUtils& m_preferences;
    Clock& m_clock;
    ConnectivityPlugin* m_connectivity = nullptr;
    Network m_network;

    std::shared_ptr<SharedRun> m_initializeRun;
    bool m_isInitialized = false;
    bool m_isDisposed = false;
    bool m_isAppForeground = true;

    // current device and its HTTP main connection
    std::optional<ServiceInfo> m_currentDevice;
    DeviceLink m_link;
    bool m_allowRoutedPrivateNetwork = false;
    std::shared_ptr<ActiveOperation> m_activeOperation;
    std::shared_ptr<SharedRun> m_primaryControlRun;
    std::shared_ptr<SharedRun> m_registrationRun;
    QSet<int> m_manualLeases;
    int m_lastManualLease = 0;
    std::unique_ptr<ClockTimer> m_automaticResumeTimer;
    std::unique_ptr<ClockTimer> m_restartReconnectTimer;
    quint64 m_restartReconnectGeneration = 0;
    bool m_restartReconnectRunning = false;
    std::optional<QString> m_errorMessage;
    std::optional<bool> m_lastDiagnosticTcpReachable;
    std::optional<DeviceStatusMessageData> m_linkStatusMessage;
    std::optional<bool> m_linkTcpReachable;
    std::optional<QString> m_connectionDiagnosticMessage;

    // heartbeat
    std::unique_ptr<ClockTimer> m_heartbeatTimer;
    std::shared_ptr<SharedRun> m_heartbeatInFlight;
    QString m_heartbeatInFlightContext;
    HttpHeartbeatFailurePolicy m_failurePolicy;
    int m_offlineRetryStep = 0;
    int m_skippedHeartbeatCount = 0;

    // capabilities
    std::optional<ServiceCapabilities> m_serviceCapabilities;
    ServiceCapabilitiesProbeResult m_serviceCapabilitiesProbeResult;
    std::shared_ptr<CapabilitiesLoad> m_capabilitiesLoad;
    quint64 m_serviceCapabilitiesGeneration = 0;

    // now playing
    std::optional<NowPlayingSnapshot> m_nowPlayingV2Snapshot;

    // discovery
    QList<ServiceInfo> m_discoveredDevices;
    std::unique_ptr<DiscoveryDeviceRegistry> m_registry;
    std::unique_ptr<DiscoveryCandidateVerifier> m_verifier;
    quint64 m_scanStartedInNetworkGeneration = 0;
    QHash<QString, qint64> m_forcedOfflineUntilMs;
    DiscoveryScanLifecycle m_scanLifecycle;
    bool m_scanRequested = false;  // the lifecycle is active (mirrors it for the frame handlers)
    std::unique_ptr<ClockTimer> m_localNetworkLossTimer;

    // realtime session
    WebSocketConnectionStatus m_webSocketStatus = WebSocketConnectionStatus::disconnected;
    bool m_realtimeSessionRequested = false;
    std::unique_ptr<ClockTimer> m_realtimeRecoveryTimer;
    bool m_isRecoveringRealtimeSession = false;
    CappedReconnectBackoff m_realtimeBackoff{{1'000, 3'000, 5'000, 10'000, 30'000}};

    // generations
    quint64 m_connectionGeneration = 0;
    quint64 m_endpointGeneration = 0;  // bumped with every set or clear of the current player
    quint64 m_networkGeneration = 0;
    quint64 m_heartbeatGeneration = 0;
    quint64 m_realtimeRecoveryGeneration = 0;
};
