/*
 * Hands the registrar a new camera scanner plug-in, which reports itself as unavailable.
 */
#include "platform/camera_scanner_plugin.h"
#include "platform/plugin_registry.h"
#include <QDebug>

void CameraScannerPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<CameraScannerPlugin>());
}
#include "moc_camera_scanner_plugin.cpp"
