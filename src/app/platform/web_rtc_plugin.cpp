/*
 * Hands the library path to the LoadedLibrary member, through which sessions later resolve the
 * receiver's functions by name.
 */
#include "platform/web_rtc_plugin.h"
#include "platform/plugin_registry.h"

WebRtcPlugin::WebRtcPlugin(const QString& libraryPath, QObject* parent)
    : PlatformPlugin(parent), m_library(libraryPath) {}

void WebRtcPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<WebRtcPlugin>());
}
#include "moc_web_rtc_plugin.cpp"
