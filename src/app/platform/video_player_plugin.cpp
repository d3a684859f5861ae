/*
 * Reaches the player library only through two functions looked up by name, so nothing here links
 * to it. A function that cannot be resolved becomes false or a null player rather than an error.
 */
#include "platform/video_player_plugin.h"
#include "platform/plugin_registry.h"

VideoPlayerPlugin::VideoPlayerPlugin(const QString& libraryPath, QObject* parent)
    : PlatformPlugin(parent), m_library(libraryPath) {}

void VideoPlayerPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<VideoPlayerPlugin>());
}

bool VideoPlayerPlugin::isAvailable() const {
    using Decodes = bool (*)();
    // The cast is unchecked: the library's function must have exactly this signature.
    const auto decodes = reinterpret_cast<Decodes>(m_library.resolve("vsnVideoPlayerDecodes"));
    return decodes && decodes();
}

std::unique_ptr<QObject> VideoPlayerPlugin::createPlayer(const QUrl& source, QObject* videoOutput) {
    using Create = QObject* (*)(const QUrl&, QObject*);
    const auto create = reinterpret_cast<Create>(m_library.resolve("vsnCreateVideoPlayer"));
    return std::unique_ptr<QObject>(create ? create(source, videoOutput) : nullptr);
}
#include "moc_video_player_plugin.cpp"
