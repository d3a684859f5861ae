#pragma once
#include "platform/platform_plugin.h"

class PluginRegistrar;

// Picking pictures: the desktop's file dialog on image files, which goes
// through the desktop portal or the desktop's own dialog where Qt's platform
// theme has one. Needs a widget application; without one it is unavailable.
class APP_EXPORT PhotoLibraryPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("PhotoLibraryPlugin"); }
    bool isAvailable() const override;
    // The chosen image files, at most `maxCount` of them, or empty when
    // cancelled or unavailable. Blocks in the dialog's own event loop.
    virtual QStringList pickImages(int maxCount);
    // The file types offered.
    static QStringList imageNameFilters();
};
