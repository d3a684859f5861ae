#pragma once
#include "app_export.h"
#include "data/services/realtime/web_socket_connection_error.h"
#include "data/services/realtime/web_socket_connection_status.h"
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>

class AsyncLatch;
class Clock;
class ClockTimer;
class PreferencesPlugin;
class QNetworkAccessManager;
class QWebSocket;
class WebSocketPlatformDelegate;

// How the delay of the next reconnect is chosen: `fast` 1 s (return to the
// foreground), `standard` the timing policy's delay, `delayed` 10 s (the
// peer closed the link).
enum class ReconnectMode { fast, standard, delayed };

// The one WebSocket client of the process, bound to at most one device URL
// (ws://<device>:5100). Publishes every received frame except heartbeat
// replies on `messageReceived` and every status change on `statusChanged`,
// keeps the link alive with a ping every 5 s and a 30 s silence watchdog,
// reconnects within limits when the link fails, and asks each new link for
// the device's product information.
class APP_EXPORT WebSocketService : public QObject {
    Q_OBJECT
public:
    // host, port, time-out → whether the probe passed.
    using ReachabilityProbe = std::function<QCoro::Task<bool>(QString host, int port, qint64 timeoutMs)>;
    // host → whether a reconnect may go ahead (same local network).
    using SameSubnetCheck = std::function<QCoro::Task<bool>(QString host)>;
    // Asked before a reconnect is scheduled and before a scheduled one runs.
    using ReconnectGate = std::function<bool()>;

    static constexpr int kMaxReconnectAttempts = 3;
    static constexpr qint64 kConnectTimeoutMs = 10'000;
    // Well above the largest frame a device sends; anything bigger ends the link.
    static constexpr qint64 kMaxIncomingFrameBytes = 16LL * 1024 * 1024;
    static constexpr qint64 kMaxIncomingMessageBytes = 16LL * 1024 * 1024;
    static constexpr qint64 kHeartbeatIntervalMs = 5'000;
    static constexpr qint64 kSilenceTimeoutMs = 30'000;
    static constexpr qint64 kDelayedReconnectMs = 10'000;
    static constexpr qint64 kFastReconnectMs = 1'000;
    static constexpr quint16 kHttpFallbackPort = 5000;
    static constexpr qint64 kTcpProbeTimeoutMs = 2'000;
    static constexpr qint64 kHttpProbeTimeoutMs = 3'000;
    static constexpr qint64 kProductInfoWindowMs = 750;
    static constexpr qint64 kLegacyMarkLifetimeMs = 7LL * 24 * 3600 * 1000;
    static inline const QString kLegacyCapabilityCacheKey = QStringLiteral("screen_mirroring_legacy_capability_cache_v1");
    static inline const QString kUnreachableRecoveryRequester = QStringLiteral("device_provider");

    // `preferences` holds the legacy capability cache; without one the
    // cache lives in memory only.
    explicit WebSocketService(Clock& clock, PreferencesPlugin* preferences = nullptr, QObject* parent = nullptr);
    ~WebSocketService() override;

    // Dependencies (tests and the app root set these once, before use).
    void setPlatformDelegate(std::unique_ptr<WebSocketPlatformDelegate> delegate);
    void setTcpProbe(ReachabilityProbe probe) { m_tcpProbe = std::move(probe); }
    void setHttpHealthProbe(ReachabilityProbe probe) { m_httpHealthProbe = std::move(probe); }

    // Connection.
    QCoro::Task<bool> connect(QString serverUrl);
    void disconnect();
    void dispose();
    bool sendMessage(const QString& text);
    bool queryCurrentMusicInfo();

    // Reconnection.
    QCoro::Task<bool> quickReconnect();
    void resetReconnectState();
    bool tryAcquireUnreachableRecovery();
    void releaseUnreachableRecovery();

    // Session target: the host (and device) the realtime session wants.
    void setSessionTargetHost(const QString& host, const QString& stableDeviceId);
    void clearSessionTargetHost();
    bool isConnectedToSessionTarget() const;

    // Product information of the connected device.
    QCoro::Task<std::optional<QJsonObject>> resolveDeviceProductInfo();
    std::optional<QJsonObject> deviceProductInfo() const { return m_deviceProductInfo; }
    std::optional<QString> senderPlatform() const { return m_senderPlatform; }
    std::optional<QString> receiverLatencyProfile() const { return m_receiverLatencyProfile; }
    std::optional<int> protocolVersion() const { return m_protocolVersion; }

    // Readable state.
    WebSocketConnectionStatus status() const { return m_status; }
    std::optional<QString> serverUrl() const { return m_serverUrl; }
    std::optional<QString> serverHost() const;
    quint64 generation() const { return m_generation; }
    quint64 transportGeneration() const { return m_transportGeneration; }
    std::optional<QString> lastErrorKey() const { return m_lastErrorKey; }
    // The typed failure that ended the last link, when it was one of ours (an oversized frame).
    std::optional<WebSocketConnectionError> lastLinkError() const { return m_lastLinkError; }
    int reconnectAttempts() const { return m_reconnectAttempts; }
    int maxReconnectAttempts() const { return kMaxReconnectAttempts; }
    ReconnectMode reconnectMode() const { return m_reconnectMode; }
    std::optional<bool> lastTcpProbeReachable() const { return m_lastTcpProbeReachable; }
    bool isTcpBlocked() const { return m_isTcpBlocked; }
    std::optional<QString> tcpProbeMessage() const { return m_tcpProbeMessage; }
    std::optional<QString> sessionTargetHost() const { return m_sessionTargetHost; }
    std::optional<QString> sessionStableDeviceId() const { return m_sessionStableDeviceId; }
    // Delay of the pending reconnect, when one is armed (for the devices screens' diagnostics).
    std::optional<qint64> pendingReconnectDelayMs() const;

    // Writable by the session and the app root.
    bool autoReconnectEnabled() const { return m_autoReconnectEnabled; }
    void setAutoReconnectEnabled(bool enabled) { m_autoReconnectEnabled = enabled; }
    void setSameSubnetCheck(SameSubnetCheck check) { m_sameSubnetCheck = std::move(check); }
    void setReconnectGate(ReconnectGate gate) { m_reconnectGate = std::move(gate); }

    // "ws://host:5100" and bare "host:5100" alike; none when no host results.
    static std::optional<QUrl> resolveServerUri(const std::optional<QString>& text);
    // A heartbeat reply: JSON whose "type" is "pong".
    static bool isHeartbeatResponse(const QString& text);

signals:
    void statusChanged(WebSocketConnectionStatus status);
    void messageReceived(const QString& text);

private:
    struct PendingProductInfo;

    // True when the frame went out whole.
    static bool sendWholeText(QWebSocket* channel, const QString& text);

    QCoro::Task<bool> performConnect(quint64 gen);
    bool isCurrentConnectionAttempt(quint64 gen, const QString& url) const;
    bool isCurrentTransport(quint64 gen, const QString& url, quint64 transport, QWebSocket* channel) const;
    void startListening(quint64 gen, quint64 transport);
    void cancelSubscription();
    void dropChannel(bool closeNormally);
    void onFrame(const QString& text, quint64 transport);
    void startHeartbeat();
    void stopHeartbeat();
    void sendHeartbeat();
    void resetHeartbeatTimeout();
    // Stops the heartbeat and drops the channel of a link that has ended.
    void endLink();
    void handleConnectionError(std::optional<quint64> gen = std::nullopt,
                               std::optional<quint64> transport = std::nullopt);
    void handleConnectionClosed(quint64 gen, quint64 transport);
    void handleOversizedData(quint64 gen, quint64 transport);
    void updateStatus(WebSocketConnectionStatus status);

    void scheduleReconnect(quint64 gen);
    QCoro::Task<> scheduleReconnectInternal(quint64 gen);
    bool canContinueReconnect(quint64 gen, const QString& url) const;
    QCoro::Task<bool> isServerTcpReachable(QString url, quint64 gen);
    qint64 reconnectDelayByMode(qint64 standardDelayMs) const;
    void giveUp(const QString& errorKey);
    void setTcpProbeResult(bool reachable, bool tcpBlocked = false);
    void clearTcpProbeResult();
    void onReconnectTimer();

    void beginDeviceProductInfoResolution(quint64 transport);
    void requestDeviceProductInfo(quint64 transport);
    void cacheDeviceProductInfo(const QString& text, quint64 transport);
    void clearDeviceProductInfo();
    void ensureLegacyCapabilityCacheLoaded();
    void persistLegacyCapabilityCache();
    void rememberLegacyCapabilityHint(quint64 transport);
    bool hasFreshLegacyCapabilityHint();
    void forgetLegacyCapabilityHint();
    qint64 wallNowMs() const;

    Clock& m_clock;
    QPointer<PreferencesPlugin> m_preferences;
    std::unique_ptr<WebSocketPlatformDelegate> m_platformDelegate;
    ReachabilityProbe m_tcpProbe;
    ReachabilityProbe m_httpHealthProbe;
    QNetworkAccessManager* m_network = nullptr;

    QPointer<QWebSocket> m_channel;
    std::optional<QString> m_serverUrl;
    WebSocketConnectionStatus m_status = WebSocketConnectionStatus::disconnected;
    bool m_disposed = false;
    std::unique_ptr<ClockTimer> m_heartbeatTimer;
    std::unique_ptr<ClockTimer> m_reconnectTimer;
    std::unique_ptr<ClockTimer> m_heartbeatTimeoutTimer;
    quint64 m_reconnectTimerGeneration = 0;
    QString m_reconnectTimerUrl;
    int m_reconnectAttempts = 0;
    ReconnectMode m_reconnectMode = ReconnectMode::standard;
    std::optional<qint64> m_lastConnectedAtMs;
    std::optional<qint64> m_lastReconnectAttemptAtMs;
    int m_heartbeatFailureCount = 0;
    quint64 m_generation = 0;
    quint64 m_transportGeneration = 0;
    std::optional<quint64> m_reconnectGateGeneration;
    std::optional<bool> m_lastTcpProbeReachable;
    bool m_isTcpBlocked = false;
    std::optional<QString> m_tcpProbeMessage;
    std::optional<QString> m_lastErrorKey;
    std::optional<WebSocketConnectionError> m_lastLinkError;
    bool m_autoReconnectEnabled = true;
    std::optional<QString> m_unreachableRecoveryOwner;
    std::optional<QString> m_sessionTargetHost;
    std::optional<QString> m_sessionStableDeviceId;

    std::optional<QJsonObject> m_deviceProductInfo;
    std::optional<quint64> m_deviceProductInfoTransportGeneration;
    std::shared_ptr<PendingProductInfo> m_deviceProductInfoPending;
    std::optional<qint64> m_deviceProductInfoStartedAtMs;
    std::optional<QString> m_senderPlatform;
    std::optional<QString> m_receiverLatencyProfile;
    std::optional<int> m_protocolVersion;
    bool m_legacyCapabilityCacheLoaded = false;
    QHash<QString, qint64> m_legacyCapabilityHints;  // stable device id → expiry, ms since the epoch

    SameSubnetCheck m_sameSubnetCheck;
    ReconnectGate m_reconnectGate;
    std::optional<qint64> m_lastPingSentAtMs;
};
