#include "platform/video_player_plugin.h"
#include "platform/plugin_registry.h"
#include <QDebug>

void VideoPlayerPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<VideoPlayerPlugin>());
}
