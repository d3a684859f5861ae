#pragma once
#include "platform/platform_plugin.h"
#include <QCoroTask>
#include <QHostAddress>
#include <QList>
#include <optional>

class PluginRegistrar;

// Local addresses of this computer on its LAN.
class APP_EXPORT NetworkInfoPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    struct Address {
        QString interfaceName;
        QHostAddress ip;
        QHostAddress netmask;
        int prefixLength = -1;
        bool isWireless = false;
    };

    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("NetworkInfoPlugin"); }

    // The IPv4 addresses of interfaces that can reach players: up, running,
    // multicast-capable, not loopback and not a container or VM bridge.
    // Wireless interfaces first.
    virtual QList<Address> lanIPv4Addresses() const;
    // The address players should answer to, or empty when offline.
    virtual QString wifiIPv4() const;
    virtual QString wifiSubmask() const;
    // The Wi-Fi network name from NetworkManager; none where the desktop
    // does not tell it within a second. Never blocks the calling thread.
    virtual QCoro::Task<std::optional<QString>> wifiName() const;

    static bool isVirtualInterfaceName(const QString& name);
};
