#pragma once
#include "app_export.h"
#include "presentation/screens/devices/device_screen_gateways.h"
#include "presentation/screens/devices/devices_services.h"
#include <memory>

class DeviceSettingsProvider;
class ApiService;
class Clock;
class ConnectivityPlugin;
class DacDeviceProvider;
class CurrentDeviceCommands;
class CurrentDeviceSource;
class DeviceDiscoveryControl;
class MusicProvider;
class MyApp;
class NetworkDiagnosticService;
class PlayerVolumeSource;
class PreferencesPlugin;
class PreferencesUtils;
class QmlCatalogue;
class RemoteKeyCommands;
class ToastUtils;
class WebSocketService;
class WifiNetworkNameReader;

// The Devices screens' pieces over the real services: the device session,
// the preferences, the DAC service, the playback state and the toast host.
// The root builds one (`wire`); screen tests build one over a loopback session.
class APP_EXPORT AppDevicesGateway final : public DeviceDiscoveryGateway,
                                           public DeviceConnectionGateway,
                                           public DeviceListStore,
                                           public DacGateway,
                                           public NowPlayingSource,
                                           public ScreenFeedback {
public:
    struct Deps {
        CurrentDeviceSource& session;
        CurrentDeviceCommands& sessionCommands;
        DeviceDiscoveryControl& discovery;
        PreferencesUtils& preferences;
        PreferencesPlugin& store;
        ToastUtils& toasts;
        QmlCatalogue& catalogue;
        MusicProvider& music;
        ApiService& api;
        DacDeviceProvider& dac;
        ConnectivityPlugin* connectivity;
        WebSocketService& webSocket;
        NetworkDiagnosticService& diagnostic;
        WifiNetworkNameReader& wifi;
        Clock& clock;
        PlayerVolumeSource& volume;
        DeviceSettingsProvider& settings;  // the close frame before a disconnect
        RemoteKeyCommands& keys;
    };
    // How long the player gets to read the close frame before the link goes.
    static constexpr qint64 kCloseSettleMs = 200;
    explicit AppDevicesGateway(Deps deps);

    // The gateway, the Wi-Fi name reader it reads and the services object
    // over them on `clock`, with the providers' change signals connected. A
    // piece set in `overrides` replaces the gateway's (screen tests).
    struct Wiring {
        std::unique_ptr<WifiNetworkNameReader> wifi;
        std::unique_ptr<AppDevicesGateway> gateway;
        std::unique_ptr<DevicesServices> services;
        Wiring();
        Wiring(Wiring&&) noexcept;
        Wiring& operator=(Wiring&&) noexcept;
        ~Wiring();
    };
    // The three session interfaces are the one session's (the root's, or a test's loopback one);
    // `keys`, the power commands, act on that session too (the root's own when none).
    static Wiring wire(MyApp& app, CurrentDeviceSource& session, CurrentDeviceCommands& sessionCommands,
                       DeviceDiscoveryControl& discovery, Clock& clock, const DevicesServices::Parts& overrides = {},
                       RemoteKeyCommands* keys = nullptr);

    // DeviceDiscoveryGateway
    QList<ServiceInfo> discovered() const override;
    bool isScanning() const override;
    QCoro::Task<std::optional<qint64>> startScan(QString reason) override;
    void stopScan(QString reason, qint64 lease) override;
    bool isHeldOffline(const ServiceInfo& device) const override;
    int acquireSelectionLease() override;
    void releaseSelectionLease(int lease) override;

    // DeviceConnectionGateway
    std::optional<ServiceInfo> currentDevice() const override;
    bool currentOnline() const override;
    bool sessionBusy() const override;
    bool manualConnectBusy() const override;
    QCoro::Task<bool> connectDevice(ServiceInfo device, CancelToken handle) override;
    QCoro::Task<bool> connectAddress(QString address, CancelToken handle) override;
    QCoro::Task<bool> switchToDevice(ServiceInfo device) override;
    QCoro::Task<> disconnect() override;
    QCoro::Task<bool> restartDevice(ServiceInfo device) override;
    QCoro::Task<bool> standbyDevice(ServiceInfo device) override;
    QString failureReason() const override;
    QString describeFailure(const QString& reason, int sheetRetries) const override;
    std::optional<QString> localAddress() const override;
    bool loopbackIsLan() const override;
    QCoro::Task<bool> probe(ServiceInfo device, bool isCurrent, std::optional<QString> localAddress) override;
    QCoro::Task<QList<NetworkDiagnosticResult>> diagnose(ServiceInfo device) override;

    // DeviceListStore
    QList<QJsonObject> savedDevices() const override;
    bool saveSavedDevices(const QList<QJsonObject>& list) override;
    std::optional<QJsonObject> lastConnected() const override;
    void saveLastConnected(const QJsonObject& device) override;
    void clearLastConnected() override;
    Expected<QList<QJsonObject>, QString> configuredDacs() const override;
    QVariant storedDacSsid(const ServiceInfo& entry) const override;
    bool hasSeenAddInitial() const override;
    void markAddInitialSeen() override;

    // DacGateway
    bool connectedTo(const ServiceInfo& entry) const override;
    bool connecting() const override;
    QCoro::Task<bool> connect(ServiceInfo entry) override;
    QCoro::Task<> disconnect(ServiceInfo entry) override;
    QCoro::Task<> disconnectCurrent() override;
    QCoro::Task<Outcome<>> remove(ServiceInfo entry) override;
    QString errorText() const override;
    bool lanActive() const override;
    QCoro::Task<std::optional<QString>> wifiName() override;

    // NowPlayingSource
    std::optional<MusicModel> localTrack() const override;
    std::optional<ThirdPartyMusicInfo> remoteTrack() const override;
    QString deviceCoverUrl(const QString& coverArt) const override;
    QString currentVolume() const override;
    QString maxVolumeLimit() const override;
    bool linearVolume() const override;

    // ScreenFeedback
    S catalogue() const override;
    void toast(const QString& text, qint64 delayMs = 0) override;
    void toastFor(const QString& text, qint64 durationMs) override;

private:
    Deps m_deps;
};
