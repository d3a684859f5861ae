#pragma once
#include "core/common/loaded_library.h"
#include "platform/platform_plugin.h"
#include <QUrl>
#include <memory>

class PluginRegistrar;

// Video playback with Qt Multimedia (its GStreamer back end on Debian), a
// library of its own beside the App library, loaded when first asked.
class APP_EXPORT VideoPlayerPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    explicit VideoPlayerPlugin(const QString& libraryPath = QStringLiteral("libVessanyVideoPlayer.so"),
                               QObject* parent = nullptr);
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("VideoPlayerPlugin"); }
    // Whether the multimedia back end decodes any file format here (loads the library).
    bool isAvailable() const override;
    QString libraryPath() const { return m_library.path(); }
    // A QMediaPlayer of `source` drawing on `videoOutput` (a VideoOutput item
    // or a QVideoSink; may be null) with sound on the default output. Not
    // started; null when the library cannot be loaded.
    virtual std::unique_ptr<QObject> createPlayer(const QUrl& source, QObject* videoOutput);

private:
    mutable LoadedLibrary m_library;
};
