/*
 * Resolves the application's folders from Qt's standard locations and has each created before its
 * path is returned.
 */
#include "platform/path_provider_plugin.h"
#include "platform/plugin_registry.h"
#include <QDir>
#include <QStandardPaths>

namespace {
// mkpath also makes missing parents and accepts a folder that already exists, so this can run on
// every request.
QString ensured(const QString& path) {
    QDir().mkpath(path);
    return path;
}
}  // namespace

void PathProviderPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<PathProviderPlugin>());
}

QString PathProviderPlugin::applicationSupportDirectory() const {
    return ensured(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString PathProviderPlugin::applicationDocumentsDirectory() const {
    // Kept inside the app's own data folder rather than the user's Documents.
    return ensured(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/documents"));
}

// This is the cache location, not the system's shared temporary folder.
QString PathProviderPlugin::temporaryDirectory() const {
    return ensured(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}
#include "moc_path_provider_plugin.cpp"
