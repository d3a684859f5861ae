#pragma once
#include "platform/platform_plugin.h"

class PluginRegistrar;

// Picking pictures from the photo library.
// Registered as a stand-in until this desktop build has a real one.
class APP_EXPORT PhotoLibraryPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("PhotoLibraryPlugin"); }
    bool isAvailable() const override { return false; }
    // The chosen image files, or empty when cancelled or unavailable.
    virtual QStringList pickImages(int maxCount);
};
