#pragma once
#include "platform_plugin.h"
#include <QHash>
#include <QHostAddress>

class PluginRegistrar;

// One service resolved by the platform's DNS-SD browser.
struct APP_EXPORT ResolvedService {
    QString name;
    QString type;
    QString host;
    QHostAddress address;
    quint16 port = 0;
    QHash<QString, QString> txt;
};

// The platform's DNS-SD (multicast DNS) browser. The base class is the
// stand-in for a machine without a DNS-SD daemon: browsing reports failure
// and the app's own multicast scanner carries discovery alone.
class APP_EXPORT ServiceDiscoveryPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("ServiceDiscoveryPlugin"); }
    bool isAvailable() const override { return false; }

    // False when browsing could not start; browseFailed says why.
    virtual bool startBrowse(const QString& serviceType);
    virtual void stopBrowse(const QString& serviceType);

signals:
    void serviceResolved(const ResolvedService& service);
    void serviceLost(const QString& name, const QString& type);
    void browseFailed(const QString& type, const QString& reason);
};
