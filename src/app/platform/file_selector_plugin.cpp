#include "platform/file_selector_plugin.h"
#include "platform/plugin_registry.h"
#include <QDebug>

void FileSelectorPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<FileSelectorPlugin>());
}
QString FileSelectorPlugin::openFile(const QString&, const QStringList&) { return {}; }
QString FileSelectorPlugin::saveFile(const QString&, const QString&) { return {}; }
