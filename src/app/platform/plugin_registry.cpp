/*
 * Owns the plug-ins, their registrars and the method channels, and looks them up by name. A
 * registrar writes plug-ins and handlers into the registry that made it.
 */
#include "platform/plugin_registry.h"

PlatformPlugin::~PlatformPlugin() = default;

namespace {
PluginRegistry* g_current = nullptr;
}

void PluginRegistrar::addPlugin(std::unique_ptr<PlatformPlugin> plugin) {
    if (plugin) m_registry.m_plugins.push_back(std::move(plugin));
}

void PluginRegistrar::addMethodCallHandler(const QString& channel, MethodChannel::Handler handler) {
    m_registry.channel(channel)->setHandler(std::move(handler));
}

PluginRegistry::PluginRegistry() = default;

PluginRegistry::~PluginRegistry() {
    // Another registry may have become current since, and that one must stay.
    if (g_current == this) g_current = nullptr;
}

PluginRegistrar* PluginRegistry::registrarFor(const QString& pluginKey) {
    // Held by pointer, so the returned address stays valid as the list grows.
    m_registrars.push_back(std::make_unique<PluginRegistrar>(*this, pluginKey));
    return m_registrars.back().get();
}

QStringList PluginRegistry::registrationOrder() const {
    QStringList names;
    for (const auto& r : m_registrars) names.append(r->name());
    return names;
}

PlatformPlugin* PluginRegistry::find(const QString& pluginName) const {
    // With duplicate names the first one added wins.
    for (const auto& p : m_plugins)
        if (p->pluginName() == pluginName) return p.get();
    return nullptr;
}

MethodChannel* PluginRegistry::channel(const QString& name) {
    // Creates the channel on first request, so callers may fetch it before its handler is set.
    auto& slot = m_channels[name];
    if (!slot) slot = std::make_shared<MethodChannel>(name);
    return slot.get();
}

PluginRegistry* PluginRegistry::current() { return g_current; }

void PluginRegistry::setCurrent(PluginRegistry* registry) { g_current = registry; }
