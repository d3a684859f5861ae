/*
 * Finds the per-user app data folder through QStandardPaths and creates it with any missing
 * parents, so callers get a path ready for files.
 */
#include "platform/sqlite_plugin.h"
#include "platform/plugin_registry.h"
#include <QDir>
#include <QStandardPaths>

void SqlitePlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<SqlitePlugin>());
}

QString SqlitePlugin::databasesPath() const {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(path);
    return path;
}
#include "moc_sqlite_plugin.cpp"
