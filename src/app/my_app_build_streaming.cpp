// The streaming services' table: the one place that lists which services this
// build has. A service's folder under features/ supplies its StreamingService;
// its line here registers it. Everything else reaches it through the registry.
#include "my_app_members.h"
#include "data/services/device_api/api_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/netease_music/netease_music_service.h"
#include "features/qq_music/qq_music_service.h"

void MyApp::Members::registerStreamingServices() {
    m_streamingServices->add(std::make_unique<KugouMusicService>());
    m_streamingServices->add(std::make_unique<NeteaseMusicService>());
    m_streamingServices->add(std::make_unique<QqMusicService>(*m_api));
}
