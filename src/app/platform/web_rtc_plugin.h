#pragma once
#include "core/common/loaded_library.h"
#include "platform/platform_plugin.h"

class PluginRegistrar;

// WebRTC peer connections for screen mirroring. Their stack (GStreamer) is a
// library of its own beside the App library, loaded by the first session.
class APP_EXPORT WebRtcPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    // `libraryPath`: the receiver's library; by default the one beside the App library.
    explicit WebRtcPlugin(const QString& libraryPath = QStringLiteral("libVessanyRemoteScreen.so"),
                          QObject* parent = nullptr);
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("WebRtcPlugin"); }
    // The library's file is there; whether it loads is known at first use.
    bool isAvailable() const override { return m_library.isPresent(); }
    QString libraryPath() const { return m_library.path(); }
    QFunctionPointer resolve(const char* symbol) { return m_library.resolve(symbol); }

private:
    LoadedLibrary m_library;
};
