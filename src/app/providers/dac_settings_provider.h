#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include "data/services/dac/dac_net_remote_list_item.h"
#include <QCoroTask>
#include <QObject>
#include <optional>

class Clock;
class DacDeviceProvider;

// What the DAC settings page shows. Texts the DAC did not report read "未知".
struct APP_EXPORT DacSettingsState {
    static inline const QString kUnknown = QStringLiteral("未知");
    static inline const QString kDefaultModelName = QStringLiteral("DAC-X1");

    QString deviceName = kDefaultModelName;
    QString firmwareVersion = kUnknown;
    QString modelName = kDefaultModelName;
    QString networkStatus = kUnknown;
    QString wifiName = kUnknown;
    QString ipAddress = kUnknown;
    QString macAddress = kUnknown;
    QString signalStrength = kUnknown;
    bool bluetoothEnabled = true;
    bool bluetoothConnected = false;
    QString bluetoothStatus = kUnknown;
    QString bluetoothConnectionStatus = kUnknown;
    QString bluetoothName = kUnknown;
    bool isLoading = false;
    bool isSavingName = false;
    std::optional<QString> errorMessage;

    static DacSettingsState initial(const QString& deviceName = {}, const QString& modelName = {});
    bool operator==(const DacSettingsState&) const = default;
};

enum class DacFirmwareUpdateState { idle, checking, updateAvailable, upToDate, checkFailed, unknown };

struct APP_EXPORT DacFirmwareUpdateInfo {
    DacFirmwareUpdateState state = DacFirmwareUpdateState::unknown;
    std::optional<QString> version;
    std::optional<QString> summary;
    int progress = 0;  // 0..100
    bool mandatory = false;
    static DacFirmwareUpdateState stateOf(qint64 value);
};

// The settings of one configured DAC for one visit of its settings page:
// read once over NetRemote, renamed in the app's own records, and its
// firmware checked and started on the DAC. Built by the page, gone with it.
class APP_EXPORT DacSettingsProvider : public QObject {
    Q_OBJECT
public:
    static inline const QString kIsuControl = QStringLiteral("netRemote.sys.isu.control");
    static inline const QString kIsuState = QStringLiteral("netRemote.sys.isu.state");
    static inline const QString kIsuVersion = QStringLiteral("netRemote.sys.isu.version");
    static inline const QString kIsuSummary = QStringLiteral("netRemote.sys.isu.summary");
    static inline const QString kIsuProgress = QStringLiteral("netRemote.sys.isu.softwareUpdateProgress");
    static inline const QString kIsuMandatory = QStringLiteral("netRemote.sys.isu.mandatory");
    // Read together, in this order, in one request.
    static inline const QString kFriendlyNameNode = QStringLiteral("netRemote.sys.info.friendlyName");
    static inline const QString kFirmwareNode = QStringLiteral("netRemote.sys.info.version");
    static inline const QString kSsidNode = QStringLiteral("netRemote.sys.net.wlan.connectedSSID");
    static inline const QString kIpNode = QStringLiteral("netRemote.sys.net.wlan.ip");
    static inline const QString kRssiNode = QStringLiteral("netRemote.sys.net.wlan.rssi");
    static inline const QString kConnectionStatusNode = QStringLiteral("netRemote.sys.net.wlan.connectionStatus");
    static inline const QString kMacNode = QStringLiteral("netRemote.sys.net.wlan.macAddress");
    // Not every DAC answers these (nor the Bluetooth receiver's nodes); each one missing only leaves its value unknown.
    static inline const QString kModelNode = QStringLiteral("netRemote.sys.info.modelName");
    static inline const QString kDiscoverableNode = QStringLiteral("netRemote.bluetooth.discoverableState");
    static inline const QString kBluetoothServiceNode = QStringLiteral("netRemote.bluetooth.bms.state");
    static constexpr qint64 kSettingsReadTimeoutMs = 2500;
    static constexpr qint64 kOptionalReadTimeoutMs = 1800;
    static constexpr qint64 kFirmwareReadTimeoutMs = 2500;
    static constexpr qint64 kFirmwarePollMs = 400;
    static constexpr qint64 kFirmwareCheckLimitMs = 20'000;
    // Longer names do not fit the device lists; the DAC keeps none of its own.
    static constexpr int kAliasMaxLength = 32;

    DacSettingsProvider(DacDeviceProvider& dacs, Clock& clock, QObject* parent = nullptr);
    ~DacSettingsProvider() override;

    const DacSettingsState& state() const { return m_state; }
    bool isCheckingFirmwareUpdate() const { return m_checkingFirmware; }
    bool isStartingFirmwareUpdate() const { return m_startingFirmware; }
    const std::optional<ServiceInfo>& device() const { return m_device; }

    QCoro::Task<> load(ServiceInfo device);
    QCoro::Task<bool> rename(QString name);
    QCoro::Task<std::optional<DacFirmwareUpdateInfo>> checkFirmwareUpdate();
    QCoro::Task<bool> startFirmwareUpdate();
    void dispose();

    // Trimmed, control characters dropped, at most kAliasMaxLength characters.
    static QString cleanAlias(const QString& name);
    // Value texts of what the DAC reports.
    static QString firmwareText(const QString& reported);
    static QString signalText(std::optional<qint64> strength);
    static QString ipText(const QVariant& reported);
    static QString ssidText(const QString& reported);
    static QString networkText(std::optional<qint64> status, const QString& ipAddress, const QString& ssid);
    // What the DAC's Bluetooth nodes say, as the page's Bluetooth fields.
    struct BluetoothReading {
        std::optional<qint64> discoverable;
        std::optional<qint64> service;   // bms.state
        std::optional<qint64> receiver;  // bmr.connectStatus
        QList<DacNetRemoteListItem> devices;
        std::optional<QString> storedName;
    };
    static void applyBluetooth(DacSettingsState& state, const BluetoothReading& reading);
    // A stored name the DAC advertised for Wi-Fi set-up is not its Bluetooth audio name.
    static std::optional<QString> bluetoothDisplayName(const std::optional<QString>& stored);

signals:
    void changed();

private:
    void notify();
    bool current(quint64 generation) const { return !m_disposed && generation == m_generation; }

    DacDeviceProvider& m_dacs;
    Clock& m_clock;
    DacSettingsState m_state;
    std::optional<ServiceInfo> m_device;
    std::optional<DacFirmwareUpdateInfo> m_lastFirmware;
    bool m_checkingFirmware = false;
    bool m_startingFirmware = false;
    bool m_disposed = false;
    quint64 m_generation = 0;  // moved by every load and by disposal
};
