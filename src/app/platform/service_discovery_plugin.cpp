/*
 * Chooses the DNS-SD implementation at build time and gives the fallback's answers: starting a
 * browse fails at once, and refreshing one finishes at once without resolving anything.
 */
#include "platform/service_discovery_plugin.h"
#include "platform/plugin_registry.h"
#include <QDebug>
#ifdef VSN_HAVE_AVAHI
#include "platform/avahi_service_discovery_plugin.h"
#include "core/log/log_categories.h"
#endif

void ServiceDiscoveryPlugin::registerWith(PluginRegistrar* registrar) {
#ifdef VSN_HAVE_AVAHI
    registrar->addPlugin(std::make_unique<AvahiServiceDiscoveryPlugin>());
#else
    registrar->addPlugin(std::make_unique<ServiceDiscoveryPlugin>());
#endif
}

bool ServiceDiscoveryPlugin::startBrowse(const QString& serviceType) {
    qCInfo(lcPlatform).noquote() << "[ServiceDiscovery] no DNS-SD browser on this machine";
    // Emitted before the return, so a directly connected listener hears of the failure before the
    // caller sees false.
    emit browseFailed(serviceType, QStringLiteral("unavailable"), true);
    return false;
}

// Ends the pass immediately, so code waiting for browsePassFinished is not left hanging.
void ServiceDiscoveryPlugin::refreshBrowse(const QString& serviceType) { emit browsePassFinished(serviceType); }

void ServiceDiscoveryPlugin::stopBrowse(const QString&) {}
#include "moc_service_discovery_plugin.cpp"
