#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include "data/services/dac/dac_net_remote_client.h"
#include "data/services/dac/dac_net_remote_target.h"
#include "providers/dac_device_provider.h"
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The connected DAC's volume and mute: a setting is shown at once, written
// through the link's tunnel and kept only when the DAC confirms it; a late
// echo of an overtaken setting is dropped. Follows the link's binding.
class APP_EXPORT DacVolumeProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double volume READ volumePercent NOTIFY changed)
    Q_PROPERTY(bool muted READ muted NOTIFY changed)

public:
    using ValueSource = DacDeviceProvider::ValueSource;
    static inline const QString kMuteNode = QStringLiteral("netRemote.sys.audio.mute");
    static inline const QString kLegacyVolumeNode = QStringLiteral("netRemote.sys.audio.volume");
    static constexpr int kStaleVolumeLimit = 8;
    // The confirming volume read; by default the tunnel's own volume query
    // (0x67), answered through the change notifications.
    using TunnelVolumeQuery = std::function<QCoro::Task<std::optional<int>>(DacNetRemoteTarget target, int expectedRaw)>;

    explicit DacVolumeProvider(DacDeviceProvider& link, QObject* parent = nullptr);
    static DacVolumeProvider* create(QQmlEngine*, QJSEngine*);

    void setTunnelVolumeQuery(TunnelVolumeQuery query) { m_tunnelVolumeQuery = std::move(query); }
    // A confirming read over the older 0…255 volume node, for use while the tunnel's
    // notification reader is missing: a reading within that node's rounding of the
    // requested value confirms it; any other reading is the DAC's value.
    static TunnelVolumeQuery legacyNodeVolumeQuery(const DacNetRemoteClient& client);
    static std::optional<int> confirmedFromLegacy(std::optional<int> legacy, int expectedRaw);

    double volumePercent() const { return m_volumePercent; }
    bool muted() const { return m_muted; }
    std::optional<int> volumeRaw() const { return m_volumeRaw; }
    std::optional<ValueSource> volumeSource() const { return m_volumeSource; }

    // Answers true when the DAC confirmed exactly the requested value.
    QCoro::Task<bool> setVolume(ServiceInfo device, double percent);
    QCoro::Task<bool> setMuted(ServiceInfo device, bool muted);
    // A tunnel volume report of the DAC (from the notification reader):
    // whether to take it, or drop it as the late echo of an overtaken setting.
    bool acceptRemoteVolumeRaw(int value, bool answeredQuery);
    // The notification reader's path for one tunnel volume report.
    void applyTunnelVolumeReport(int value, bool answeredQuery);
    // A tunnel query of the connected DAC through the tunnel queue: the report's volume, or none.
    QCoro::Task<std::optional<int>> queryTunnelVolume(QString reason, std::optional<int> expectedRaw);

    // --- for the playback refresh and the notifications, which read the DAC's own values ---
    // A volume report already accepted.
    void takeNotifiedVolume(int raw);
    void adoptMuted(bool muted) { m_muted = muted; }
    // The legacy node's reading counts while nothing better is known.
    void noteLegacyReading(std::optional<int> legacyRaw);
    // The volume a refresh shows: a pending setting, then the tunnel's, then the legacy node's.
    void takeRefreshedVolume(std::optional<int> tunnelRaw, std::optional<int> legacyRaw);

signals:
    void changed();

private:
    void forget();
    void applyVolumeRaw(std::optional<int> value);
    quint64 beginVolumeRequest(int value);
    void rememberStaleVolumeRaw(std::optional<int> value);
    bool finishVolumeRequest(std::optional<int> read, std::optional<int> savedRaw, std::optional<ValueSource> savedSource,
                             quint64 revision, int requested, double savedPercent);
    void restoreVolumeBeforeRequest(std::optional<int> savedRaw, std::optional<ValueSource> savedSource, double savedPercent);
    void clearRequests();

    DacDeviceProvider& m_link;
    TunnelVolumeQuery m_tunnelVolumeQuery;
    double m_volumePercent = 50;
    bool m_muted = false;
    std::optional<int> m_volumeRaw;
    std::optional<ValueSource> m_volumeSource;
    std::optional<int> m_pendingVolumeRaw;
    std::optional<int> m_latestRequestedVolumeRaw;
    quint64 m_volumeRevision = 0;
    QList<int> m_staleVolumeRaws;
    std::optional<int> m_tunnelVolumeRaw;
};
