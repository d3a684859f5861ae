#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "presentation/screens/devices/device_screen_rules.h"
#include "presentation/screens/devices/managed_device_list_model.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QPointer>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class ClockTimer;
class DacGateway;
class DeviceConnectFlow;
class DeviceConnectionGateway;
class DeviceDiscoveryGateway;
class DeviceListStore;
class NowPlayingSource;
class DevicesServices;
Q_MOC_INCLUDE("presentation/screens/devices/devices_services.h")
class DeviceMultiRoomController;
Q_MOC_INCLUDE("presentation/screens/devices/multiroom/device_multi_room_controller.h")
class S;

// The Devices tab: the managed device list (saved players, configured DACs and
// the connected player), their statuses, taps, options and the connected
// card's now-playing strip. Its page hands it the Devices services.
class APP_EXPORT DeviceScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ManagedDeviceListModel* devices READ devices CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY listChanged)
    Q_PROPERTY(DeviceConnectFlow* connectFlow READ connectFlow CONSTANT)
    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY nowPlayingChanged)
    Q_PROPERTY(QString trackTitle READ trackTitle NOTIFY nowPlayingChanged)
    Q_PROPERTY(QString trackArtist READ trackArtist NOTIFY nowPlayingChanged)
    Q_PROPERTY(QString coverSource READ coverSource NOTIFY nowPlayingChanged)
    Q_PROPERTY(QString coverFallback READ coverFallback NOTIFY nowPlayingChanged)
    // The connected player's volume: its label ("-" while unknown) and how full the bar is (0…1).
    Q_PROPERTY(QString volumeLabel READ volumeLabel NOTIFY nowPlayingChanged)
    Q_PROPERTY(double volumeFraction READ volumeFraction NOTIFY nowPlayingChanged)
    Q_PROPERTY(DeviceMultiRoomController* multiRoom READ multiRoom CONSTANT)
    // A pull-to-refresh runs: the list keeps its spinner until it is done.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(DevicesServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)

public:
    static constexpr qint64 kStatusScanMs = 8000;

    // QML's constructor runs on the clock the root serves to pages.
    explicit DeviceScreenController(QObject* parent = nullptr);
    explicit DeviceScreenController(Clock& clock, QObject* parent = nullptr);
    ~DeviceScreenController() override;
    DevicesServices* services() const;
    void setServices(DevicesServices* services);

    ManagedDeviceListModel* devices() { return &m_model; }
    bool empty() const { return m_managed.isEmpty(); }
    DeviceConnectFlow* connectFlow() const { return m_connectFlow; }
    DeviceMultiRoomController* multiRoom() const { return m_multiRoom; }
    const QList<ServiceInfo>& managedDevices() const { return m_managed; }
    bool statusScanActive() const { return m_statusScanActive; }
    bool refreshing() const { return m_refreshing; }

    bool hasTrack() const;
    QString trackTitle() const;
    QString volumeLabel() const;
    double volumeFraction() const;
    QString trackArtist() const;
    QString coverSource() const;
    QString coverFallback() const;

    // The tab was selected, switched back to, or forced after a lost device.
    Q_INVOKABLE void handleTabBecameVisible();
    Q_INVOKABLE void setAppActive(bool active);
    Q_INVOKABLE void tapDevice(int row);
    // [{key, label}] for the entry's options sheet.
    Q_INVOKABLE QVariantList optionsFor(int row) const;
    Q_INVOKABLE void runOption(int row, const QString& key);
    // The route the add button opens: model selection once the first-run page was seen.
    Q_INVOKABLE QString addDevicePage() const;
    Q_INVOKABLE void refresh();
    // The grouping sheet for the entry: create from its player card, edit from the group card.
    Q_INVOKABLE void openMultiRoomSheet(int row, bool edit);
    // The session changed: statuses follow; probes run only when the topology moved.
    Q_SLOT void deviceScreenSessionChanged() { onSessionChanged(); }

    QCoro::Task<> loadManagedDevices(bool probeNonCurrent = true);
    QCoro::Task<> refreshFromPull();
    QCoro::Task<> deleteDevice(ServiceInfo entry);
    QCoro::Task<> disconnectDevice(ServiceInfo entry);
    // Restart or standby of the connected player, told by a toast.
    QCoro::Task<> powerDevice(ServiceInfo entry, bool restart);
    QCoro::Task<> probeDevices(QList<ServiceInfo> devices);
    // A DAC is connected through the DAC service under the tab's connecting dialog, once
    // the computer is on its network (else its set-up opens); a failure toasts its error text.
    QCoro::Task<> connectDacDevice(ServiceInfo entry);
    // The Wi-Fi check before a DAC connect; without a network-name source every DAC may be tried.
    QCoro::Task<std::optional<bool>> validateDacReconnectTarget(ServiceInfo entry);

signals:
    void servicesChanged();
    void listChanged();
    void nowPlayingChanged();
    void refreshingChanged();
    void openNetworkDetection(const QString& name, const QString& address, int port);
    void openModelSelection();
    // The connected player's screen, mirrored.
    void openRemoteControl();
    // A configured DAC joins Wi-Fi again, set up as `model`.
    void openBluetoothSetup(const QString& model);
    // The connected player's rename dialog, opened on `name`.
    void openRename(const QString& name);

private:
    std::optional<ServiceInfo> onlinePlayer() const;
    bool isConnectedEntry(const ServiceInfo& entry) const;
    void setManaged(const QList<ServiceInfo>& list);
    QList<ServiceInfo> sorted(const QList<ServiceInfo>& list) const;
    void refreshStatuses(bool startScan, bool probe);
    void synchronize(bool probe);
    void onSessionChanged();
    QCoro::Task<> runStatusScan(qint64 generation);
    void stopStatusScan(const QString& reason);
    QString text(const QString& key) const;
    QCoro::Task<> reconfigureDac(ServiceInfo entry);
    // Drops the entry from the saved players (and as the last connected one); the reason when it could not.
    static std::optional<QString> removeSaved(DeviceListStore& store, const ServiceInfo& entry);
    S catalogue() const;
    void toast(const QString& text) const;
    QList<ServiceInfo> discovered() const;
    std::optional<ServiceInfo> currentDevice() const;
    bool currentOnline() const;
    bool dacConnectedTo(const ServiceInfo& entry) const;
    DeviceDiscoveryGateway* discovery() const;
    DeviceConnectionGateway* connection() const;
    DeviceListStore* store() const;
    DacGateway* dac() const;
    NowPlayingSource* nowPlaying() const;

    QPointer<DevicesServices> m_services;
    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_statusScanTimer;
    ManagedDeviceListModel m_model;
    DeviceConnectFlow* m_connectFlow = nullptr;
    DeviceMultiRoomController* m_multiRoom = nullptr;
    QList<ServiceInfo> m_managed;
    QString m_signature;
    bool m_hasRefreshedStatuses = false;
    bool m_probing = false;
    std::optional<ServiceInfo> m_lastCurrent;  // the last player the session held, to see a switch
    bool m_statusScanActive = false;
    bool m_refreshing = false;
    std::optional<qint64> m_statusScanLease;
    qint64 m_statusScanGeneration = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
