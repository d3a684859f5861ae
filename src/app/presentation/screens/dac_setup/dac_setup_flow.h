#pragma once
#include "app_export.h"
#include <QObject>
#include "data/services/ble/ble_central.h"
#include "data/services/ble/fsapi_service.h"
#include "presentation/screens/dac_setup/ble_device_scan_controller.h"
#include "presentation/screens/dac_setup/dac_setup_services.h"
#include "presentation/screens/dac_setup/wifi_network_list_controller.h"
#include "presentation/screens/dac_setup/wifi_password_controller.h"
#include <QPointer>
#include <memory>
#include <qqmlregistration.h>

class Clock;

// One DAC set-up from the scan page to the end: the scan page makes it and
// hands it to the Wi-Fi pages above it. It owns the page controllers and the
// provisioning service that the Wi-Fi list page opens and the password page
// borrows, so the link lives exactly as long as the Wi-Fi list page.
class APP_EXPORT DacSetupFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DacSetupServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeNameChanged)
    Q_PROPERTY(QString deviceModel READ deviceModel WRITE setDeviceModel NOTIFY deviceModelChanged)
    Q_PROPERTY(BleDeviceScanController* scan READ scan NOTIFY servicesChanged)
    Q_PROPERTY(WifiNetworkListController* wifiList READ wifiList NOTIFY stageChanged)
    Q_PROPERTY(WifiPasswordController* password READ password NOTIFY stageChanged)
    Q_PROPERTY(WifiPasswordController* openNetwork READ openNetwork NOTIFY stageChanged)
    Q_PROPERTY(QString deviceTitle READ deviceTitle NOTIFY stageChanged)
public:
    // QML's constructor runs on the clock the root serves to pages.
    explicit DacSetupFlow(QObject* parent = nullptr);
    explicit DacSetupFlow(Clock& clock, QObject* parent = nullptr);
    ~DacSetupFlow() override;

    DacSetupServices* services() const { return m_services; }
    void setServices(DacSetupServices* services);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    QString deviceModel() const { return m_deviceModel; }
    void setDeviceModel(const QString& model);

    BleDeviceScanController* scan() const { return m_scan.get(); }
    WifiNetworkListController* wifiList() const { return m_wifiList.get(); }
    WifiPasswordController* password() const { return m_password.get(); }
    WifiPasswordController* openNetwork() const { return m_openNetwork.get(); }
    // The system's name for the DAC, else the default model name.
    QString deviceTitle() const { return m_deviceTitle; }

    // The Wi-Fi list page of a listed DAC; an earlier one is released first.
    Q_INVOKABLE WifiNetworkListController* openDevice(const QString& deviceId);
    // The Wi-Fi list page is left: the link goes with it.
    Q_INVOKABLE void closeDevice();
    Q_INVOKABLE WifiPasswordController* openPassword(const QString& ssid);
    Q_INVOKABLE void closePassword();
    // An open network is set up from the list page itself, without a passphrase.
    Q_INVOKABLE void configureOpenNetwork(const QString& ssid);
    // An error text in the chosen language (set-up errors may be the DAC's Chinese).
    Q_INVOKABLE QString gate(const QString& text) const;

signals:
    void servicesChanged();
    void localeNameChanged();
    void deviceModelChanged();
    void stageChanged();

private:
    std::unique_ptr<WifiPasswordController> makePassword(const QString& ssid);

    Clock& m_clock;
    QPointer<DacSetupServices> m_services;
    QString m_localeName;
    QString m_deviceModel;
    QString m_deviceTitle;
    BleDevice m_selectedDevice;
    std::unique_ptr<BleDeviceScanController> m_scan;
    std::unique_ptr<FsapiService> m_fsapi;
    std::unique_ptr<WifiNetworkListController> m_wifiList;
    std::unique_ptr<WifiPasswordController> m_password;
    std::unique_ptr<WifiPasswordController> m_openNetwork;
};
