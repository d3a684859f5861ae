#pragma once
#include "app_export.h"
#include "data/services/dac/dac_net_remote_target.h"
#include "data/services/dac/dac_playback_state.h"
#include "data/services/dac/dac_source_mode.h"
#include "data/services/dac/dac_tunnel_snapshot.h"
#include "providers/dac_device_provider.h"
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class AsyncLatch;
class DacNotifySession;
class QJSEngine;
class QQmlEngine;

// The connected DAC's inputs and outputs: its input list, switching input
// with read-back and roll-back, the output port, the audio format the tunnel
// reports and the Bluetooth receiver. Follows the link's binding.
class APP_EXPORT DacInputsProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static inline const QString kValidModesNode = QStringLiteral("netRemote.sys.caps.validModes");
    static inline const QString kModeNode = QStringLiteral("netRemote.sys.mode");
    static constexpr qint64 kModeReadTimeoutMs = 1200;
    static constexpr qint64 kBluetoothReadTimeoutMs = 1800;

    DacInputsProvider(DacDeviceProvider& link, DacNotifySession& notifies, QObject* parent = nullptr);
    static DacInputsProvider* create(QQmlEngine*, QJSEngine*);

    // The inputs the connected DAC offers, in its order; read once per connection.
    const QList<DacSourceMode>& sourceModes() const { return m_sourceModes; }
    bool sourceModesRefreshing() const { return m_sourceModesRefreshing; }
    QCoro::Task<bool> refreshSourceModes();
    QCoro::Task<bool> refreshSourceModesForTarget(DacNetRemoteTarget target, DacDeviceProvider::ConnectionContext context);
    // Switches the DAC's input; shown at once, true only when the DAC reads
    // back that input, else the state before the call comes back whole.
    QCoro::Task<bool> setSource(qint64 key);
    std::optional<QString> sourceLabelFor(std::optional<qint64> sourceId) const;
    // Selects an output port; true only when the DAC's port report confirms it.
    // Shown at once; a port the DAC does not confirm is put back.
    QCoro::Task<bool> setOutputPort(DacOutputPort port);

    // Whether a device is connected to the DAC's Bluetooth receiver; none until read once.
    std::optional<bool> isBluetoothConnected() const { return m_bluetoothConnected; }
    // The DAC's Bluetooth receiver and its connected devices; `trigger` is for the log.
    QCoro::Task<bool> refreshBluetoothStatus(QString trigger);
    // The DAC's report as it arrives; notifies only on a change.
    void applyBluetoothConnected(std::optional<bool> connected);

    // --- for the playback refresh and the notifications ---
    // An input switch not yet confirmed.
    std::optional<qint64> pendingSource() const { return m_pendingSource; }
    void setPendingSource(std::optional<qint64> source) { m_pendingSource = source; }
    // The DAC announced input `id`; a switch whose read-back timed out counts it.
    void noteSourceNotified(std::optional<qint64> id);
    // A chosen port awaiting its confirming read.
    std::optional<DacOutputPort> pendingOutputPort() const { return m_pendingOutputPort; }
    std::optional<DacOutputPort> confirmedOutputPort() const { return m_confirmedOutputPort; }
    void setConfirmedOutputPort(DacOutputPort port) { m_confirmedOutputPort = port; }
    void setCachedAudioInfo(const DacAudioFormatInfo& info) { m_cachedAudioInfo = info; }
    std::optional<qint64> audioNotificationSourceId() const { return m_audioNotificationSourceId; }
    void setAudioNotificationSourceId(std::optional<qint64> id) { m_audioNotificationSourceId = id; }
    // The audio format to show for `sourceId`: stale when the input moved on.
    std::optional<DacAudioFormatInfo> audioInfoForSource(std::optional<qint64> sourceId) const;
    // The tunnel's audio format query; one at a time per input, shared by who asks meanwhile.
    QCoro::Task<std::optional<DacTunnelSnapshot>> queryTunnelAudioFormat(QString reason);
    QCoro::Task<std::optional<DacTunnelSnapshot>> runTunnelQuery(QList<int> bytes, QString reason, std::function<bool()> isCurrent);

signals:
    void changed();
    // A confirmed switch wants the playback state read again.
    void playbackRefreshWanted(QString reason);

private:
    void forget();
    void dropReadsInFlight();
    // The DAC's current input read back after a switch; none when it gave none or the connection moved on.
    QCoro::Task<std::optional<qint64>> readDacInputSource(DacNetRemoteTarget target);
    bool restoreSourceAfterFailedSet(const DacPlaybackState& before, quint64 requestRevision, qint64 key,
                                     bool changesSource, int inputRevision);
    QCoro::Task<> refreshAfterSourceSwitch(qint64 key, QString label, int revision);

    DacDeviceProvider& m_link;
    DacNotifySession& m_notifies;
    std::optional<qint64> m_pendingSource;
    QList<DacSourceMode> m_sourceModes;
    bool m_sourceModesRefreshing = false;
    quint64 m_sourceRequestRevision = 0;
    int m_modeNotifyCount = 0;
    std::optional<qint64> m_lastNotifiedSourceId;
    std::shared_ptr<AsyncLatch> m_sourceSetInFlight;  // the input SET on its way, if any
    quint64 m_outputRevision = 0;
    std::optional<DacOutputPort> m_pendingOutputPort;
    std::optional<DacOutputPort> m_confirmedOutputPort;
    std::optional<qint64> m_audioNotificationSourceId;
    std::optional<DacAudioFormatInfo> m_cachedAudioInfo;
    struct AudioQueryInFlight {
        quint64 generation = 0;
        int sourceRevision = 0;
        std::shared_ptr<AsyncLatch> done;
        std::shared_ptr<std::optional<DacTunnelSnapshot>> result;
    };
    std::optional<AudioQueryInFlight> m_audioQuery;
    std::optional<bool> m_bluetoothConnected;
    bool m_bluetoothRefreshing = false;
    std::optional<QString> m_queuedBluetoothTrigger;
    QString m_lastBluetoothLine;
    bool m_bluetoothListSupported = true;
};
