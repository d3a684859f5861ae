#include "platform/photo_library_plugin.h"
#include "platform/plugin_registry.h"
#include <QDebug>

void PhotoLibraryPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<PhotoLibraryPlugin>());
}
QStringList PhotoLibraryPlugin::pickImages(int) { return {}; }
