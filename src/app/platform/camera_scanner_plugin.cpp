#include "camera_scanner_plugin.h"
#include "plugin_registry.h"
#include <QDebug>

void CameraScannerPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<CameraScannerPlugin>());
}
