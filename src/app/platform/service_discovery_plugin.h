#pragma once
#include "platform/platform_plugin.h"
#include <QByteArray>
#include <QHostAddress>
#include <QList>

class PluginRegistrar;

// One service instance resolved by the platform's DNS-SD browser.
struct APP_EXPORT ResolvedService {
    QString instanceName;  // full instance name, e.g. "Living room._vsnctrl._tcp.local"
    QString type;
    QString host;          // SRV target
    quint16 port = 0;
    QList<QHostAddress> addresses;  // A and AAAA answers, IPv4 first
    QList<QByteArray> txt;          // TXT character-strings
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

    // False when browsing could not start (browseFailed says why).
    virtual bool startBrowse(const QString& serviceType);
    // One browse pass: every instance known or answering now is resolved
    // again (serviceResolved), then browsePassFinished.
    virtual void refreshBrowse(const QString& serviceType);
    virtual void stopBrowse(const QString& serviceType);

signals:
    void serviceResolved(const ResolvedService& service);
    void serviceLost(const QString& instanceName, const QString& type);
    void browsePassFinished(const QString& type);
    // `fatal`: the browser is gone (daemon stopped) and the browse has ended.
    void browseFailed(const QString& type, const QString& reason, bool fatal);
};
