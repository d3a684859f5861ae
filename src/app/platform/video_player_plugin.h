#pragma once
#include "platform/platform_plugin.h"
#include <QUrl>
#include <memory>

class PluginRegistrar;
class QMediaPlayer;

// Video playback with Qt Multimedia (its GStreamer back end on Debian).
class APP_EXPORT VideoPlayerPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("VideoPlayerPlugin"); }
    // Whether the multimedia back end decodes any file format here.
    bool isAvailable() const override;
    // A player of `source` drawing on `videoOutput` (a VideoOutput item or a
    // QVideoSink; may be null) with sound on the default output. Not started.
    virtual std::unique_ptr<QMediaPlayer> createPlayer(const QUrl& source, QObject* videoOutput);
};
