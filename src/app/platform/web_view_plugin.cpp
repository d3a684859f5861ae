#include "platform/web_view_plugin.h"
#include "platform/plugin_registry.h"
#include <QDebug>

void WebViewPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<WebViewPlugin>());
}
