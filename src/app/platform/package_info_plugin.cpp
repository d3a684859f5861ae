/*
 * Answers with the application's identity, all of it fixed at compile time.
 */
#include "platform/package_info_plugin.h"
#include "platform/plugin_registry.h"

void PackageInfoPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<PackageInfoPlugin>());
}

QString PackageInfoPlugin::appName() const { return QStringLiteral("Vessany Home"); }
QString PackageInfoPlugin::packageName() const { return QStringLiteral("com.vessany.home"); }
// The macro must expand to a string literal, because QStringLiteral accepts nothing else.
QString PackageInfoPlugin::version() const { return QStringLiteral(VSN_APP_VERSION); }
QString PackageInfoPlugin::buildNumber() const { return QStringLiteral(VSN_APP_BUILD_NUMBER); }
#include "moc_package_info_plugin.cpp"
