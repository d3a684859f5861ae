/*
 * Registers the settings plug-in with the registrar and answers a request for any settings page
 * with a log line and false.
 */
#include "platform/app_settings_plugin.h"
#include "platform/plugin_registry.h"
#include <QDebug>
#include "core/log/log_categories.h"

void AppSettingsPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<AppSettingsPlugin>());
}
bool AppSettingsPlugin::openSettings(Page) {
    qCInfo(lcPlatform).noquote() << "[AppSettings] no settings opener on this desktop";
    return false;
}
#include "moc_app_settings_plugin.cpp"
