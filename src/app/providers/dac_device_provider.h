#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "core/result/outcome.h"
#include "data/models/device/service_info.h"
#include "data/services/dac/dac_net_remote_client.h"
#include "data/services/dac/dac_net_remote_target.h"
#include "data/services/dac/dac_playback_state.h"
#include "data/services/dac/dac_source_mode.h"
#include "data/services/dac/dac_tunnel_snapshot.h"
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
class ClockTimer;
class DacNetRemoteNotificationRequest;
class DacTunnelTransactions;
struct DacNetRemoteNotify;
class QJSEngine;
class QQmlEngine;

// The one state object of DAC control on the LAN: the configured DACs, the
// connection to at most one of them over NetRemote, and its volume and mute.
// Every step that resumes after a wait checks the connection generation (or
// its connection context) and leaves the state alone when it moved on.
class APP_EXPORT DacDeviceProvider : public QObject {
    Q_OBJECT
    using DacResultOf = Expected<bool, DacNetRemoteError>;
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectedChanged)
    Q_PROPERTY(bool connecting READ isConnecting NOTIFY changed)
    Q_PROPERTY(double volume READ volumePercent NOTIFY changed)
    Q_PROPERTY(bool muted READ muted NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasConfiguredDevices READ hasConfiguredDevices NOTIFY changed)

public:
    static inline const QString kTunnelNode = QStringLiteral("netRemote.platform.tunnel.app");
    static inline const QString kMuteNode = QStringLiteral("netRemote.sys.audio.mute");
    static inline const QString kLegacyVolumeNode = QStringLiteral("netRemote.sys.audio.volume");
    static inline const QString kUnreachableMessage = QStringLiteral("DAC设备暂时不可达，请确认手机和设备在同一WiFi后重试");
    static inline const QString kMissingHostMessage = QStringLiteral("缺少DAC蓝牙地址，请重新配网后再连接");
    static inline const QString kChainCancelledMessage = QStringLiteral("DAC请求已取消：设备连接或通知会话已变化");
    static inline const QString kNotifyRecoveryFailedMessage = QStringLiteral("设备通知恢复失败，请重新连接设备");
    static constexpr int kStaleVolumeLimit = 8;
    // Two recoveries without a good poll between them, and notifications are given up.
    static constexpr int kMaxNotifyRecoveries = 2;
    // A DAC that answers every poll at once must not be polled back to back.
    static constexpr qint64 kNotifyPollSpacingMs = 250;

    enum class ValueSource { localPending, getUnverified, notifyConfirmed, legacyFallback };
    struct ConnectionContext {
        quint64 generation = 0;
        std::optional<QString> deviceKey;
        std::optional<QString> sessionId;
    };
    // The confirming volume read; by default the tunnel's own volume query
    // (0x67), answered through the change notifications.
    using TunnelVolumeQuery = std::function<QCoro::Task<std::optional<int>>(DacNetRemoteTarget target, int expectedRaw)>;
    // One browse of the LAN for DACs announcing "_undok._tcp".
    using UndokDiscovery = std::function<QCoro::Task<Expected<QList<ServiceInfo>, QString>>()>;
    static constexpr qint64 kPlaybackPollMs = 5000;
    static constexpr qint64 kPositionPollMs = 1000;
    static constexpr qint64 kPositionReadTimeoutMs = 1200;
    static constexpr qint64 kDelayedRefreshMs = 800;
    static constexpr qint64 kBluetoothReadTimeoutMs = 1800;
    // The playback nodes of one full refresh, in reply order.
    static const QStringList& playbackNodes();

    DacDeviceProvider(DacDeviceStateStore store, const DacNetRemoteClient& client, Clock& clock, QObject* parent = nullptr);
    ~DacDeviceProvider() override;
    static DacDeviceProvider* create(QQmlEngine*, QJSEngine*);

    void setTunnelVolumeQuery(TunnelVolumeQuery query) { m_tunnelVolumeQuery = std::move(query); }
    void setUndokDiscovery(UndokDiscovery discovery) { m_undokDiscovery = std::move(discovery); }
    // The DACs the last undok browse found.
    const QList<ServiceInfo>& undokDevices() const { return m_undokDevices; }
    // Minimised or hidden counts as background; back in front, a connected DAC gets a new notification session.
    void setAppForeground(bool foreground);
    // A confirming read over the older 0…255 volume node, for use while the tunnel's
    // notification reader is missing: a reading within that node's rounding of the
    // requested value confirms it; any other reading is the DAC's value.
    static TunnelVolumeQuery legacyNodeVolumeQuery(const DacNetRemoteClient& client);
    static std::optional<int> confirmedFromLegacy(std::optional<int> legacy, int expectedRaw);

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

    // Answers true when the DAC confirmed exactly the requested value.
    QCoro::Task<bool> setVolume(ServiceInfo device, double percent);
    QCoro::Task<bool> setMuted(ServiceInfo device, bool muted);
    // A tunnel volume report of the DAC (from the notification reader):
    // whether to take it, or drop it as the late echo of an overtaken setting.
    bool acceptRemoteVolumeRaw(int value, bool answeredQuery);
    // The notification reader's path for one tunnel volume report.
    void applyTunnelVolumeReport(int value, bool answeredQuery);

    bool isConnected() const { return m_connected; }
    bool isConnecting() const { return m_connecting; }
    bool hasSession() const { return m_hasSession; }
    double volumePercent() const { return m_volumePercent; }
    bool muted() const { return m_muted; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    QString errorText() const { return m_errorMessage.value_or(QString()); }
    std::optional<ServiceInfo> connectedDevice() const { return m_connectedDevice; }
    std::optional<QString> sessionId() const { return m_sessionId; }
    std::optional<int> volumeRaw() const { return m_volumeRaw; }
    std::optional<ValueSource> volumeSource() const { return m_volumeSource; }
    quint64 connectionGeneration() const { return m_generation; }

    static bool isSameDevice(const ServiceInfo& a, const ServiceInfo& b);
    // Serial, then "udn", "uuid", "mac", "macAddress", host name, address; trimmed, lower-cased.
    static std::optional<QString> deviceKeyOf(const ServiceInfo& entry);
    // The text a failed connection shows.
    static QString connectionErrorMessage(const DacNetRemoteError& error);

    // Whether a device is connected to the DAC's Bluetooth receiver; none until read once.
    std::optional<bool> isBluetoothConnected() const { return m_bluetoothConnected; }
    const DacPlaybackState& playbackState() const { return m_playback; }
    bool notificationsRunning() const { return m_notifyLoopRunning; }
    bool notificationRecoveryFailed() const { return m_notifyRecoveryFailed; }
    static inline const QString kPlayControlNode = QStringLiteral("netRemote.play.control");
    static inline const QString kPlayPositionNode = QStringLiteral("netRemote.play.position");
    // Transport: play-control 1 play, 2 pause, 3 next, 4 previous; a refused command answers false.
    QCoro::Task<bool> togglePlayPause();
    QCoro::Task<bool> nextTrack();
    QCoro::Task<bool> previousTrack();
    QCoro::Task<bool> seekToProgress(double fraction);
    QCoro::Task<bool> seekToPositionMs(qint64 ms);
    // The full playback refresh: the playback nodes first (shown at once),
    // then the tunnel's format, port, identity and volume; true when the final state was built.
    QCoro::Task<bool> refreshPlayback();
    QCoro::Task<bool> refreshPosition();
    bool playbackRefreshing() const { return m_playbackRefreshing; }
    bool playbackPolling() const { return m_playbackTimer != nullptr; }
    bool positionPolling() const { return m_positionTimer != nullptr; }
    // The DAC's Bluetooth receiver and its connected devices; `trigger` is for the log.
    QCoro::Task<bool> refreshBluetoothStatus(QString trigger);
    // Selects an output port; true only when the DAC's port report confirms it.
    // Shown at once; a port the DAC does not confirm is put back.
    QCoro::Task<bool> setOutputPort(DacOutputPort port);
    static inline const QString kValidModesNode = QStringLiteral("netRemote.sys.caps.validModes");
    static inline const QString kModeNode = QStringLiteral("netRemote.sys.mode");
    static constexpr qint64 kModeReadTimeoutMs = 1200;
    // The inputs the connected DAC offers, in its order; read once per connection.
    const QList<DacSourceMode>& sourceModes() const { return m_sourceModes; }
    bool sourceModesRefreshing() const { return m_sourceModesRefreshing; }
    QCoro::Task<bool> refreshSourceModes();
    // Switches the DAC's input; shown at once, true only when the DAC reads
    // back that input, else the state before the call comes back whole.
    QCoro::Task<bool> setSource(qint64 key);
    std::optional<QString> sourceLabelFor(std::optional<qint64> sourceId) const;
    // One batch of the notification long poll, applied to the playback state.
    void applyNetRemoteNotifies(const QList<DacNetRemoteNotify>& batch);
    // A tunnel query of the connected DAC through the tunnel queue: the report's snapshot, or none.
    QCoro::Task<std::optional<int>> queryTunnelVolume(QString reason, std::optional<int> expectedRaw);
    // The DAC's report as it arrives; notifies only on a change.
    void applyBluetoothConnected(std::optional<bool> connected);

    ConnectionContext captureConnectionContext() const;
    bool isConnectionContextCurrent(const ConnectionContext& context) const;
    Expected<DacNetRemoteTarget, DacNetRemoteError> resolveNetRemoteTarget(const ServiceInfo& entry) const;
    // For the DAC settings page, which reads and writes through the same client and records.
    const DacNetRemoteClient& netRemoteClient() const { return m_client; }
    const DacDeviceStateStore& stateStore() const { return m_store; }

signals:
    void changed();
    // Only when the connection itself comes or goes: a binding on it is not
    // re-run by every volume or playback change.
    void connectedChanged();

private:
    struct PlaybackNodeValues;
    void startPlaybackPolling();
    void stopPlaybackPolling();
    void syncPositionPolling();
    void startPositionPolling();
    void stopPositionPolling();
    void requestImmediatePlaybackRefresh(const QString& reason);
    QCoro::Task<> runImmediatePlaybackRefresh(QString reason);
    QCoro::Task<> refreshPlaybackAfterDelay();
    void finishPlaybackRefresh(const ConnectionContext& context);
    bool isPlaybackRefreshSourceCurrent(int revisionAtStart, std::optional<qint64> pendingAtStart,
                                        std::optional<qint64> readId, const QString& stage) const;
    void logPlaybackValues(const QList<QVariant>& values);
    // Written only when what the DAC says of itself changed.
    void logIdentityValue(const std::optional<QString>& friendlyName, const std::optional<QString>& version,
                          const std::optional<DacDeviceIdentity>& identity);
    std::optional<int> effectiveRemoteVolumeRaw(std::optional<int> tunnel, std::optional<int> legacy) const;
    std::optional<DacAudioFormatInfo> audioInfoForSource(std::optional<qint64> sourceId) const;
    DacPlaybackState buildPlaybackState(const PlaybackNodeValues& v, std::optional<qint64> sourceId,
                                        std::optional<QString> sourceLabel, std::optional<DacDeviceIdentity> identity,
                                        const DacNetRemoteTarget& target) const;
    QCoro::Task<std::optional<DacTunnelSnapshot>> readTunnelSnapshots(DacNetRemoteTarget target, std::optional<qint64> sourceId,
                                                                      int sourceRevision, ConnectionContext context);
    QCoro::Task<std::optional<DacTunnelSnapshot>> queryTunnelAudioFormat(QString reason);
    QCoro::Task<std::optional<DacTunnelSnapshot>> runTunnelQuery(QList<int> bytes, QString reason, std::function<bool()> isCurrent);
    QCoro::Task<> refreshAfterSourceSwitch(qint64 key, QString label, int revision);
    QCoro::Task<> persistIdentity(DacDeviceIdentity identity, std::optional<QString> key, quint64 generation);
    QCoro::Task<> refreshUndokDevices();
    std::optional<ServiceInfo> findUndokDeviceForInfo(const QJsonObject& record) const;
    ServiceInfo mergeConfiguredInfoWithUndok(const QJsonObject& record, const ServiceInfo& undok) const;
    void startNetRemoteNotifies();
    void stopNetRemoteNotifies();
    QCoro::Task<> listenNetRemoteNotifies();
    QCoro::Task<bool> recoverNotificationSession(QString reason);
    QCoro::Task<bool> setPlaybackControl(int control);
    QCoro::Task<bool> refreshSourceModesForTarget(DacNetRemoteTarget target, ConnectionContext context);
    // The DAC's current input read back after a switch; none when it gave none or the connection moved on.
    QCoro::Task<std::optional<qint64>> readDacInputSource(DacNetRemoteTarget target);
    bool restoreSourceAfterFailedSet(const DacPlaybackState& before, quint64 requestRevision, qint64 key,
                                     bool changesSource, int inputRevision);
    QCoro::Task<DacResultOf> setNodeValue(QString node, qint64 value);
    std::optional<QJsonObject> findConfiguredDeviceInfo(const ServiceInfo& entry) const;
    std::optional<ServiceInfo> firstConfiguredDevice() const;
    void invalidateTransactions(const QString& reason);
    void clearConnection();
    void clearPerConnectionValues();
    void resetRequestBookkeeping();
    QCoro::Task<Expected<bool, DacNetRemoteError>> runInChain(std::function<QCoro::Task<Expected<bool, DacNetRemoteError>>()> op);
    QCoro::Task<Expected<bool, DacNetRemoteError>> setTunnelBytes(ServiceInfo device, QString reason, QList<int> bytes,
                                                                  std::optional<quint64> volumeRevision);
    void applyVolumeRaw(std::optional<int> value);
    quint64 beginVolumeRequest(int value);
    void rememberStaleVolumeRaw(std::optional<int> value);
    bool finishVolumeRequest(std::optional<int> read, std::optional<int> savedRaw, std::optional<ValueSource> savedSource,
                             quint64 revision, int requested, double savedPercent);
    void restoreVolumeBeforeRequest(std::optional<int> savedRaw, std::optional<ValueSource> savedSource, double savedPercent);

    DacDeviceStateStore m_store;
    const DacNetRemoteClient& m_client;
    Clock& m_clock;
    TunnelVolumeQuery m_tunnelVolumeQuery;
    UndokDiscovery m_undokDiscovery;
    QList<ServiceInfo> m_undokDevices;
    bool m_inBackground = false;
    std::shared_ptr<AsyncLatch> m_initialized;
    std::shared_ptr<AsyncLatch> m_chainTail;

    QList<QJsonObject> m_configuredDeviceInfos;
    std::optional<ServiceInfo> m_connectedDevice;
    bool m_connecting = false;
    bool m_connected = false;
    std::optional<QString> m_sessionId;
    std::optional<QString> m_sessionHost;
    std::optional<QString> m_sessionScheme;
    std::optional<int> m_sessionPort;
    std::optional<QString> m_sessionFsapiPath;
    std::optional<QString> m_errorMessage;
    bool m_hasSession = false;
    quint64 m_generation = 0;
    bool m_disposed = false;

    double m_volumePercent = 50;
    bool m_muted = false;
    std::optional<int> m_volumeRaw;
    std::optional<ValueSource> m_volumeSource;
    std::optional<int> m_pendingVolumeRaw;
    std::optional<int> m_latestRequestedVolumeRaw;
    quint64 m_volumeRevision = 0;
    QList<int> m_staleVolumeRaws;
    std::optional<int> m_tunnelVolumeRaw;
    std::optional<bool> m_bluetoothConnected;

    std::unique_ptr<DacTunnelTransactions> m_tunnel;
    DacPlaybackState m_playback;
    int m_sourceRevision = 0;
    std::optional<qint64> m_pendingSource;
    QList<DacSourceMode> m_sourceModes;
    bool m_sourceModesRefreshing = false;
    quint64 m_sourceRequestRevision = 0;
    int m_modeNotifyCount = 0;
    std::optional<qint64> m_lastNotifiedSourceId;
    quint64 m_outputRevision = 0;
    std::optional<DacOutputPort> m_pendingOutputPort;

    std::unique_ptr<ClockTimer> m_playbackTimer;
    std::unique_ptr<ClockTimer> m_positionTimer;
    bool m_playbackRefreshing = false;
    bool m_positionRefreshing = false;
    std::optional<QString> m_queuedRefreshReason;
    QString m_lastPlaybackValuesLine;
    std::optional<ValueSource> m_identitySource;
    std::optional<qint64> m_audioNotificationSourceId;
    std::optional<DacAudioFormatInfo> m_cachedAudioInfo;
    std::optional<DacOutputPort> m_confirmedOutputPort;
    struct AudioQueryInFlight {
        quint64 generation = 0;
        int sourceRevision = 0;
        std::shared_ptr<AsyncLatch> done;
        std::shared_ptr<std::optional<DacTunnelSnapshot>> result;
    };
    std::optional<AudioQueryInFlight> m_audioQuery;
    bool m_bluetoothRefreshing = false;
    std::optional<QString> m_queuedBluetoothTrigger;
    QString m_lastBluetoothLine;
    QString m_lastIdentityLine;
    bool m_bluetoothListSupported = true;

    bool m_notifyLoopRunning = false;
    quint64 m_notifyGeneration = 0;
    std::shared_ptr<DacNetRemoteNotificationRequest> m_notifyRequest;
    std::shared_ptr<AsyncLatch> m_notifyRecovery;  // set while a recovery runs
    std::shared_ptr<AsyncLatch> m_sourceSetInFlight;  // the input SET on its way, if any
    bool m_notifyRecoveryOk = false;
    bool m_notifyRecoveryFailed = false;
    int m_notifyRecoveryAttempts = 0;
    int m_notifyFailureCount = 0;
    qint64 m_lastNotifyPollMs = -1;
};
