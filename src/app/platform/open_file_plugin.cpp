/*
 * Hands a local file to the desktop's default application.
 */
#include "platform/open_file_plugin.h"
#include "platform/plugin_registry.h"
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void OpenFilePlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<OpenFilePlugin>());
}

bool OpenFilePlugin::open(const QString& filePath) {
    // A directory or a missing path stops here and never reaches the desktop.
    if (!QFileInfo(filePath).isFile()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
}
#include "moc_open_file_plugin.cpp"
