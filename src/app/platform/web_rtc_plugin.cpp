#include "web_rtc_plugin.h"
#include "plugin_registry.h"
#include <QDebug>

void WebRtcPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<WebRtcPlugin>());
}
