#pragma once
#include "app_export.h"
#include "providers/device_settings_provider.h"
#include <QObject>
#include <QPointer>
#include <optional>
#include <qqmlregistration.h>

// The player's addresses for the network page: the one IP it reports goes to
// the Wi-Fi card or the Ethernet card by its Wi-Fi flag. An empty text means
// "not connected".
class APP_EXPORT NetworkSettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeviceSettingsProvider* settings READ settings WRITE setSettings NOTIFY settingsChanged REQUIRED)
    Q_PROPERTY(QString wifiIp READ wifiIp NOTIFY addressesChanged)
    Q_PROPERTY(QString wifiMac READ wifiMac NOTIFY addressesChanged)
    Q_PROPERTY(QString ethernetIp READ ethernetIp NOTIFY addressesChanged)
    Q_PROPERTY(QString ethernetMac READ ethernetMac NOTIFY addressesChanged)

public:
    struct Addresses {
        QString wifiIp;
        QString wifiMac;
        QString ethernetIp;
        QString ethernetMac;
        bool operator==(const Addresses&) const = default;
    };
    static Addresses addressesOf(const std::optional<DeviceSettingsInfo>& settings);

    explicit NetworkSettingsController(QObject* parent = nullptr);

    DeviceSettingsProvider* settings() const { return m_settings; }
    void setSettings(DeviceSettingsProvider* settings);
    QString wifiIp() const { return current().wifiIp; }
    QString wifiMac() const { return current().wifiMac; }
    QString ethernetIp() const { return current().ethernetIp; }
    QString ethernetMac() const { return current().ethernetMac; }

signals:
    void settingsChanged();
    void addressesChanged();

private:
    Addresses current() const { return addressesOf(m_settings ? m_settings->settings() : std::nullopt); }

    QPointer<DeviceSettingsProvider> m_settings;
    QMetaObject::Connection m_connection;
};
