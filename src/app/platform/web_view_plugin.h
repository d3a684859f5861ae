#pragma once
#include "platform/platform_plugin.h"
#include <QUrl>

class PluginRegistrar;
class QQuickItem;

// An embedded web view (QtWebEngine's WebEngineView). The web engine is a
// QML module loaded by name on the first view, so the library never links
// it and the start-up never pays for it; without the module installed the
// plug-in reports itself unavailable.
class APP_EXPORT WebViewPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("WebViewPlugin"); }
    // Whether the web engine's QML module is installed (looked up on disk).
    bool isAvailable() const override;
    // A view showing `url` that fills `parent` and is owned by it; null when
    // the engine is missing or `parent` belongs to no QML engine.
    virtual QQuickItem* createView(QQuickItem* parent, const QUrl& url);
    // Chromium's sandbox refuses to run as root and takes the whole app down
    // with it: as root, unless the user chose otherwise, the engine starts
    // with the sandbox off. True when this call turned it off.
    static bool turnSandboxOffForRoot(bool runningAsRoot);
};
