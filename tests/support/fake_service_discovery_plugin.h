#pragma once
#include "platform/service_discovery_plugin.h"
#include <QStringList>

// A DNS-SD browser the test drives: it records browse calls and emits what
// the test tells it to.
class FakeServiceDiscoveryPlugin : public ServiceDiscoveryPlugin {
    Q_OBJECT
public:
    using ServiceDiscoveryPlugin::ServiceDiscoveryPlugin;
    bool isAvailable() const override { return true; }
    bool startBrowse(const QString& type) override {
        calls << "start:" + type;
        if (!failStartWith.isEmpty()) {
            emit browseFailed(type, failStartWith, true);
            return false;
        }
        return true;
    }
    void refreshBrowse(const QString& type) override { calls << "refresh:" + type; }
    void stopBrowse(const QString& type) override { calls << "stop:" + type; }

    // Resolves an instance of "_vsnctrl._tcp" at the given addresses.
    void resolve(const QString& instance, const QStringList& addresses, quint16 port, const QStringList& txt = {},
                 const QString& type = QStringLiteral("_vsnctrl._tcp")) {
        ResolvedService s;
        s.instanceName = instance + "." + type + ".local";
        s.type = type;
        s.host = instance.toLower().replace(' ', '-') + ".local";
        s.port = port;
        for (const QString& a : addresses) s.addresses << QHostAddress(a);
        for (const QString& t : txt) s.txt << t.toUtf8();
        emit serviceResolved(s);
    }

    QStringList calls;
    QString failStartWith;
};
