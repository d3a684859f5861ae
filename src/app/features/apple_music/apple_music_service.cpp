/*
 * Assembles Apple Music's clients and capabilities and describes the service to the registry.
 * Before usePlatform() the accessors give null or objects that answer "not available"; that call
 * builds the clients, then the connected set over them, then the song actions and search that
 * refer to both. Teardown has to run the other way round, so the order of the steps in
 * usePlatform() and of the members in the class matters. The describing half is fixed data and
 * needs no client.
 */
#include "features/apple_music/apple_music_service.h"
#include "core/async/clock.h"
#include "data/services/streaming/streaming_page_road.h"
#include "features/apple_music/application/apple_music_device_song_actions.h"
#include "features/apple_music/application/apple_music_hub.h"
#include "data/services/streaming/streaming_playback_staging.h"
#include "data/services/streaming/streaming_root_links.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "features/apple_music/data/apple_music_settings.h"
#include "features/apple_music/application/apple_music_queue_player.h"
#include "features/apple_music/data/apple_music_favorite_source.h"
#include "features/apple_music/data/apple_music_library.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"

// What the service offers once its clients are built.
struct AppleMusicConnected {
    // Members are built in declaration order: library comes before favorites and songActions,
    // which are constructed over it, and destruction runs in reverse. The clients come in by
    // reference and must outlive this struct.
    AppleMusicConnected(AppleMusicClients& clients, Clock& clock, StreamingPlaybackStaging& marks)
        : library(clients.client),
          favorites(library, clock),
          hub(clients.deviceControl, marks),
          queuePlayer(clients.deviceControl),
          songActions(clients.deviceControl, library, clients.catalog) {}
    AppleMusicLibrary library;
    AppleMusicFavoriteSource favorites;
    AppleMusicHub hub;
    AppleMusicQueuePlayer queuePlayer;
    AppleMusicDeviceSongActions songActions;
};

AppleMusicService::AppleMusicService() : m_songSheet(std::make_unique<AppleMusicSongActionsController>()) {}
AppleMusicService::~AppleMusicService() = default;

// Delegating to the default constructor makes m_songSheet exist before usePlatform() attaches it.
AppleMusicService::AppleMusicService(const StreamingRootLinks& root) : AppleMusicService() {
    usePlatform({root.api, root.settings, root.clock}, root.staging);
}

void AppleMusicService::usePlatform(const AppleMusicClients::Platform& platform,
                                    std::unique_ptr<StreamingPlaybackStaging> marks) {
    // Taken before the move below empties marks; the staging object itself does not change
    // address.
    StreamingPlaybackStaging& staging = *marks;
    // The hub built over the previous marks has to go before the next assignment destroys them.
    m_connected.reset();
    m_ownedMarks = std::move(marks);
    usePlatform(platform, staging);
}

void AppleMusicService::usePlatform(const AppleMusicClients::Platform& platform, StreamingPlaybackStaging& marks) {
    // On a repeated call the old song actions and search refer to pieces of the old connected set,
    // so both are replaced before it is reset.
    m_songActions = std::make_unique<AppleMusicRecentSongActions>(m_songActionService);
    m_search = std::make_unique<AppleMusicSearch>();
    wireSearch();
    // The connected set goes before the clients it was built over, which the next line replaces.
    m_connected.reset();
    m_clients = std::make_unique<AppleMusicClients>(platform);
    m_pendingPlay = std::make_unique<StreamingPlayFeedback>(platform.clock);
    m_connected = std::make_unique<AppleMusicConnected>(*m_clients, platform.clock, marks);
    AppleMusicConnected& connected = *m_connected;
    attachSheet(*m_songSheet);
    connected.songActions.useSheets(m_songSheet.get());
    // The service's pages go by route name on the registry's road (none until the service is added).
    connected.songActions.usePages([this](const QString& route, const QVariantMap& properties) {
        // The road is looked up on each call, so one that appears after usePlatform() is still
        // found. Without a road, or when opening fails, the result is false, which openPage()
        // reports as unavailable.
        StreamingPageRoad* road = pages();
        return road && road->open(StreamingPageRequest{route, properties, nullptr}).ok();
    });
    // Wraps the device's own actions, so it has to be made after m_connected; the hub gets this
    // wrapper, not the bare actions.
    m_songActions = std::make_unique<AppleMusicRecentSongActions>(connected.songActions, m_songSheet.get());
    connected.hub.useSongActions(m_songActions.get());
    m_search = std::make_unique<AppleMusicSearch>(m_clients->catalog, m_clients->searchChecks);
    m_search->useSongSheets(m_songSheet.get());
    // Wired again because m_search is a new object. With m_clients and m_connected now set,
    // wireSearch() picks the clients' hand-over and the device song actions instead of the
    // unavailable members.
    wireSearch();
}

void AppleMusicService::attachSheet(AppleMusicSongActionsController& sheet) {
    if (!m_connected) return;
    AppleMusicConnected& connected = *m_connected;
    // The playlist callback refers to the current m_connected. After another usePlatform() a
    // page's own sheet needs attaching again, since only m_songSheet is attached there.
    sheet.attach(connected.songActions, [&connected] { return connected.library.getEditableLibraryPlaylists(); });
}

// Gives the bare actions rather than the m_songActions wrapper around them; wireSearch() hands
// these to the search.
AppleMusicSongActions& AppleMusicService::songActionService() {
    return m_connected ? static_cast<AppleMusicSongActions&>(m_connected->songActions) : m_songActionService;
}

// Before usePlatform() hub() and queuePlayer() return null, but this falls back to m_favorites, so
// the favourites tab still has an object to ask.
StreamingFavorites* AppleMusicService::favorites() {
    return m_connected ? static_cast<StreamingFavorites*>(&m_connected->favorites) : &m_favorites;
}

StreamingHub* AppleMusicService::hub() { return m_connected ? &m_connected->hub : nullptr; }

StreamingQueuePlayer* AppleMusicService::queuePlayer() { return m_connected ? &m_connected->queuePlayer : nullptr; }

namespace {
// Its row in Discover shows the service's own logo; each app's picture is drawn the same wherever it shows.
void describeAppleMusicEntry(StreamingServiceProfile::Entry& entry) {
    const QString music = u"assets/images/third_party/app_icon_applemusic.svg"_qs;
    const QString discover = u"assets/images/third_party/icon_apple_discover_logo.svg"_qs;
    const QString classical = u"assets/images/apps/app_icon_apple_classical.svg"_qs;
    entry.rowIcon = discover;
    entry.pageRoute = u"AppleMusicPage"_qs;
    entry.appRows = {{u"Apple Music"_qs, music, u"Apple Music"_qs, {}},
                     {u"Apple Classical"_qs, classical, u"Apple Classical"_qs, {}}};
    entry.quickApps = {u"applemusic"_qs};
    entry.quickAppTableNames = {{u"applemusic"_qs, u"Apple Music"_qs}};
    entry.sourceAliases = {u"com.apple.android.music"_qs, u"com.apple.android.music.classical"_qs, u"applemusic"_qs,
                           u"apple music"_qs};
    // The service's own packageName() is a key here, though it is not among the aliases above. It
    // gets the Discover logo, while the two Android apps get their own pictures.
    entry.sourceIcons = {{u"com.apple.android.music"_qs, music},
                         {u"com.vessany.vsnapplemusic"_qs, discover},
                         {u"com.apple.android.music.classical"_qs, classical}};
    entry.sourceEntryName = u"appleMusic"_qs;
    entry.sourceEntryLabel = u"Apple Music"_qs;
}
}  // namespace

// Static and free of clients, so a profile can be filled without a service instance; describe()
// adds the settings keys on top.
void AppleMusicService::describeIdentity(StreamingServiceProfile& profile) {
    describeAppleMusicEntry(profile.entry);
    // Listed as written; installed in any case, or spelled without its blank ("Apple Music Classical"
    // is another app).
    profile.apps = {{u"Apple Music"_qs}, StreamingAppMatch::Fold::exact, {u"applemusic"_qs}};
    using T = FavoriteResourceType;
    using R = FavoriteMembershipRole;
    profile.displayName = u"Apple Music"_qs;
    profile.accent = u"#FB213E"_qs;
    profile.logo = u"assets/images/third_party/app_icon_applemusic.svg"_qs;
    StreamingServiceProfile::FavoritesTab& tab = profile.favorites;
    tab.searchRoute = u"AppleMusicSearchPage"_qs;
    tab.greaterChinaOrder = 3;
    // Two sections list albums and differ by role: apple_recently_added takes recentlyAdded,
    // apple_albums takes saved.
    tab.sections = {
        {u"apple_playlists"_qs, u"播放列表"_qs, T::playlist, R::saved, u"unifiedFavoritesSectionApplePlaylists"_qs},
        {u"apple_songs"_qs, u"歌曲"_qs, T::song, R::saved, u"unifiedFavoritesSectionAppleSongs"_qs},
        {u"apple_recently_added"_qs, u"最近添加"_qs, T::album, R::recentlyAdded, u"unifiedFavoritesSectionAppleRecentlyAdded"_qs},
        {u"apple_albums"_qs, u"专辑"_qs, T::album, R::saved, u"albumsTab"_qs},
        {u"apple_artists"_qs, u"艺人"_qs, T::artist, R::saved, u"artistsTab"_qs}};
}

void AppleMusicService::describe(StreamingServiceProfile& profile) {
    describeIdentity(profile);
    profile.settingsKeys = AppleMusicSettings::keys();
}
