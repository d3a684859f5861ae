#pragma once
#include "platform/platform_plugin.h"
#include <QLibrary>
#include <memory>

class PluginRegistrar;

// WebRTC peer connections for screen mirroring. Their stack (GStreamer) is a
// library of its own beside the App library, loaded by the first symbol asked
// of it, so the first frame does not wait for the loader to map it.
class APP_EXPORT WebRtcPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    // The library's file beside the App library: where the build puts it and
    // where the install does.
    static QString defaultLibraryPath();
    explicit WebRtcPlugin(QString libraryPath = defaultLibraryPath(), QObject* parent = nullptr);
    ~WebRtcPlugin() override;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("WebRtcPlugin"); }
    // The library's file is there; whether it loads is known at first use.
    bool isAvailable() const override;
    QString libraryPath() const { return m_library.fileName(); }
    // Loads the library on the first call (never unloaded); null when it
    // cannot be loaded or lacks the symbol.
    QFunctionPointer resolve(const char* symbol);

private:
    QLibrary m_library;
    bool m_failed = false;
};
