// The streaming services' table: the one place that lists which services this
// build has. A service's folder under features/ supplies its StreamingService;
// its line here registers it. Everything else reaches it through the registry.
#include "my_app_members.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "features/apple_music/apple_music_service.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/netease_music/netease_music_service.h"
#include "features/qq_music/qq_music_service.h"

void MyApp::Members::registerStreamingServices() {
    // Each offers only what it has built so far; the rest answers "not available".
    m_streamingServices->add(std::make_unique<KugouMusicService>());
    m_streamingServices->add(std::make_unique<AppleMusicService>());
    m_streamingServices->add(std::make_unique<NeteaseMusicService>());
    m_streamingServices->add(std::make_unique<QqMusicService>());
}
