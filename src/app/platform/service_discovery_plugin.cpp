#include "service_discovery_plugin.h"
#include "plugin_registry.h"
#include <QDebug>

void ServiceDiscoveryPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<ServiceDiscoveryPlugin>());
}

bool ServiceDiscoveryPlugin::startBrowse(const QString& serviceType) {
    qInfo().noquote() << "[ServiceDiscovery] no DNS-SD browser on this machine";
    emit browseFailed(serviceType, QStringLiteral("unavailable"));
    return false;
}

void ServiceDiscoveryPlugin::stopBrowse(const QString&) {}
