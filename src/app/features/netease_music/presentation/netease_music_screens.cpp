/*
 * Gives QML one object through which NetEase's pages reach the service, the player and pieces
 * owned by the app root. create() builds it from the root and hands over the search play, store
 * and palette afterwards; an object built directly has null for those three until they are given.
 * The getters for the service's parts keep nothing and ask the service on each call, so a part is
 * null whenever the service is, and callers check each pointer. Only the quick songs are made and
 * kept here.
 */
#include "features/netease_music/presentation/netease_music_screens.h"
#include "features/netease_music/presentation/netease_memory_warnings.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "features/netease_music/application/netease_mine_provider.h"
#include "features/netease_music/application/netease_music_home_provider.h"
#include "features/netease_music/data/netease_home_songs.h"
#include "features/netease_music/data/netease_open_api_library.h"
#include "features/netease_music/netease_music_service.h"
#include "features/unified_favorites/presentation/favorite_hub_services.h"
#include "app_localizations.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include "providers/music_provider.h"
#include "data/services/commands/search_play_commands.h"
#include "data/services/media_sync/cover_palette_extractor.h"

NetEaseMusicScreens* NetEaseMusicScreens::create(QQmlEngine*, QJSEngine*) {
    MusicProvider* music = MyApp::forQml(&MyApp::musicProvider);
    if (!music) {
        // The empty object returned here keeps its null service and player, as nothing sets them
        // after construction.
        qCWarning(lcStreaming, "[NetEaseMusicScreens] QML asked for the NetEase screens before the app root exists");
        return new NetEaseMusicScreens(nullptr, nullptr);
    }
    auto* screens = new NetEaseMusicScreens(MyApp::streamingServiceForQml<NeteaseMusicService>(), music);
    screens->useRootPieces(MyApp::forQml(&MyApp::searchPlayCommands), MyApp::forQml(&MyApp::preferenceStore));
    screens->usePalette(MyApp::forQml(&MyApp::coverPalette));
    // Signal to signal: the hub's change is passed on, so pages listen to this object alone.
    connect(MyApp::forQml(&MyApp::favoriteHubServices), &FavoriteHubServices::deviceChanged, screens,
            &NetEaseMusicScreens::deviceChanged);
    return screens;
}

// m_memoryWarnings starts as a copy of m_ownWarnings, so the header must declare m_ownWarnings
// first: members initialise in declaration order.
NetEaseMusicScreens::NetEaseMusicScreens(NeteaseMusicService* service, const MusicProvider* music, QObject* parent)
    : QObject(parent), m_service(service), m_music(music), m_ownWarnings(new NetEaseMemoryWarnings(this)),
      m_memoryWarnings(m_ownWarnings) {}

NetEaseMemoryWarnings* NetEaseMusicScreens::memoryWarnings() const {
    // The QPointer turns null when the given warnings object is destroyed; the own one, a child of
    // this object, then takes over.
    return m_memoryWarnings ? m_memoryWarnings.data() : m_ownWarnings;
}
void NetEaseMusicScreens::useMemoryWarnings(NetEaseMemoryWarnings* warnings) {
    // Null goes back to the own warnings. No signal tells of the swap, so a page that has already
    // connected, as the playlist page does in setScreens(), stays on the earlier object.
    m_memoryWarnings = warnings ? warnings : m_ownWarnings;
}

// Defined here because the header only forward-declares NetEaseHomeSongs, which the unique_ptr
// must see whole to delete.
NetEaseMusicScreens::~NetEaseMusicScreens() = default;

NetEaseOpenApiClient* NetEaseMusicScreens::client() const { return m_service ? m_service->openApiClient() : nullptr; }
NetEaseDeviceControl* NetEaseMusicScreens::deviceControl() const {
    return m_service ? m_service->deviceControl() : nullptr;
}
NetEaseMineData* NetEaseMusicScreens::mineData() const { return m_service ? m_service->mineData() : nullptr; }
NeteaseMusicApi* NetEaseMusicScreens::player() const { return m_service ? m_service->playerApi() : nullptr; }

NetEasePlaylistDetailData* NetEaseMusicScreens::playlistDetails() const {
    return m_service ? m_service->playlistDetails() : nullptr;
}
NetEaseAlbumDetailData* NetEaseMusicScreens::albumDetails() const {
    return m_service ? m_service->albumDetails() : nullptr;
}
NetEaseArtistDetailData* NetEaseMusicScreens::artistDetails() const {
    return m_service ? m_service->artistDetails() : nullptr;
}
NetEaseSongActions* NetEaseMusicScreens::songSheetActions() const {
    return m_service ? m_service->songSheetActions() : nullptr;
}
StreamingSongActions* NetEaseMusicScreens::rowSongActions() const {
    return m_service ? m_service->songActions() : nullptr;
}
NetEaseSongSheet* NetEaseMusicScreens::songSheet() const { return m_service ? m_service->songSheet() : nullptr; }
NetEaseFavoriteLibrary* NetEaseMusicScreens::library() const {
    return m_service ? m_service->openApiLibrary() : nullptr;
}
NetEaseImageCache* NetEaseMusicScreens::imageCache() const { return m_service ? m_service->imageCache() : nullptr; }
StreamingPlayFeedback* NetEaseMusicScreens::playbackFeedback() const { return m_service ? m_service->playbackFeedback() : nullptr; }

std::unique_ptr<NetEaseMusicHomeProvider> NetEaseMusicScreens::createHomeProvider(QObject* parent) const {
    return m_service ? m_service->createHomeProvider(parent) : nullptr;
}

std::unique_ptr<NetEaseMineProvider> NetEaseMusicScreens::createMineProvider(QObject* parent) const {
    // The provider takes both by reference, so one missing part means no provider.
    if (!mineData() || !player()) return nullptr;
    return std::make_unique<NetEaseMineProvider>(*mineData(), *player(), parent);
}

NetEaseHomeSongs* NetEaseMusicScreens::quickSongs() {
    // A call without a client stores nothing, so a later call tries again.
    if (!m_quickSongs && client()) m_quickSongs = std::make_unique<NetEaseHomeSongs>(*client());
    return m_quickSongs.get();
}

S NetEaseMusicScreens::textsFor(const QString& localeName) {
    // "zh_TW" looks up "zh" and "TW"; "en" looks up "en" with an empty second part.
    return lookupS(localeName.section(QLatin1Char('_'), 0, 0), localeName.section(QLatin1Char('_'), 1, 1));
}
#include "moc_netease_music_screens.cpp"
