#pragma once
#include "platform/platform_plugin.h"
#include <QStringList>
#include <QUrl>

class PluginRegistrar;

// Opens URLs in other applications. Only the schemes a caller allows are
// opened (https unless told otherwise), so a device- or server-supplied link
// cannot start an arbitrary handler.
class APP_EXPORT UrlLauncherPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("UrlLauncherPlugin"); }

    static bool isAllowed(const QUrl& url, const QStringList& allowedSchemes);
    bool launch(const QUrl& url, const QStringList& allowedSchemes = {QStringLiteral("https")});

protected:
    virtual bool openExternally(const QUrl& url);
};
