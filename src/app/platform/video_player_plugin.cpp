#include "video_player_plugin.h"
#include "plugin_registry.h"
#include <QDebug>

void VideoPlayerPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<VideoPlayerPlugin>());
}
