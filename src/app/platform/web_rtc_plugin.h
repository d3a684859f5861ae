#pragma once
#include "platform/platform_plugin.h"

class PluginRegistrar;

// WebRTC peer connections for screen mirroring.
// Registered as a stand-in until this desktop build has a real one.
class APP_EXPORT WebRtcPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("WebRtcPlugin"); }
    bool isAvailable() const override { return false; }
};
