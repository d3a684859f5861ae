#pragma once
#include "platform/platform_plugin.h"

class PluginRegistrar;

// Camera QR-code scanner for pairing codes; this desktop has no camera.
// Registered as a stand-in until this desktop build has a real one.
class APP_EXPORT CameraScannerPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("CameraScannerPlugin"); }
    bool isAvailable() const override { return false; }
};
