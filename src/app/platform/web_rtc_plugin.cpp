#include "platform/web_rtc_plugin.h"
#include "platform/plugin_registry.h"
#include <QDebug>

void WebRtcPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<WebRtcPlugin>());
}
