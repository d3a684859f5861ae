#pragma once
#include "app_export.h"
#include "platform/method_channel.h"
#include "platform/platform_plugin.h"
#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

class PluginRegistry;

// What a plug-in's registration entry receives: the place to put itself.
class APP_EXPORT PluginRegistrar {
public:
    PluginRegistrar(PluginRegistry& registry, QString name) : m_registry(registry), m_name(std::move(name)) {}
    const QString& name() const { return m_name; }
    void addPlugin(std::unique_ptr<PlatformPlugin> plugin);
    void addMethodCallHandler(const QString& channel, MethodChannel::Handler handler);

private:
    PluginRegistry& m_registry;
    QString m_name;
};

// Holds the native plug-ins in registration order and the handlers of the
// method channels. App code looks plug-ins up by interface; a channel with
// no handler answers "not implemented".
class APP_EXPORT PluginRegistry {
public:
    PluginRegistry();
    ~PluginRegistry();
    PluginRegistry(const PluginRegistry&) = delete;
    PluginRegistry& operator=(const PluginRegistry&) = delete;

    PluginRegistrar* registrarFor(const QString& pluginKey);

    // Plug-in names in the order they were registered.
    QStringList registrationOrder() const;

    template <class T>
    T* find() const {
        for (const auto& p : m_plugins)
            if (auto* t = qobject_cast<T*>(p.get())) return t;
        return nullptr;
    }
    PlatformPlugin* find(const QString& pluginName) const;

    MethodChannel* channel(const QString& name);

    // The registry the running app was started with; tests install their own.
    static PluginRegistry* current();
    static void setCurrent(PluginRegistry* registry);

private:
    friend class PluginRegistrar;
    std::vector<std::unique_ptr<PluginRegistrar>> m_registrars;
    std::vector<std::unique_ptr<PlatformPlugin>> m_plugins;
    QHash<QString, std::shared_ptr<MethodChannel>> m_channels;
};
