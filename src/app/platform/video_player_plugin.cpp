#include "platform/video_player_plugin.h"
#include "platform/plugin_registry.h"
#include <QAudioOutput>
#include <QMediaFormat>
#include <QMediaPlayer>

void VideoPlayerPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<VideoPlayerPlugin>());
}

bool VideoPlayerPlugin::isAvailable() const {
    // Asked only when someone wants to know: it starts the back end.
    return !QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty();
}

std::unique_ptr<QMediaPlayer> VideoPlayerPlugin::createPlayer(const QUrl& source, QObject* videoOutput) {
    auto player = std::make_unique<QMediaPlayer>();
    player->setAudioOutput(new QAudioOutput(player.get()));
    if (videoOutput) player->setVideoOutput(videoOutput);
    player->setSource(source);
    return player;
}
