#include "features/kugou_music/kugou_music_service.h"
#include "core/async/detached_task.h"
#include "data/services/search/streaming_search_checks.h"
#include "data/services/streaming/streaming_root_links.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "features/kugou_music/data/kugou_music_lyric_retry.h"
#include "features/kugou_music/data/kugou_music_settings.h"
#include "features/kugou_music/application/kugou_favorite_hub.h"
#include "features/kugou_music/application/kugou_queue_player.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_bi_report_service.h"
#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "features/kugou_music/data/kugou_favorite_operations.h"
#include "features/kugou_music/data/kugou_favorite_song_overrides.h"
#include "features/kugou_music/data/kugou_mine_account_service.h"
#include "features/kugou_music/data/kugou_phone_areas.h"
#include "features/kugou_music/data/kugou_recent_plays.h"
#include "features/kugou_music/data/kugou_credentials_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_entry_content_service.h"
#include "features/kugou_music/data/kugou_favorite_source.h"
#include "features/kugou_music/data/kugou_music_api.h"
#include "features/kugou_music/data/kugou_music_home_service.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include "data/services/device_api/api_service.h"
#include "features/kugou_music/presentation/kugou_song_login_window.h"

// Built in the order they lean on each other; destroyed in reverse.
struct KugouMusicService::Client {
    explicit Client(const Links& l)
        : api(l.api),
          config(l.clock),
          credentials(api, config),
          platform(l.settings, config, credentials),
          device(api, l.clock),
          auth(api, platform, config, l.credentials, l.preferences),
          home(platform, config, auth, device),
          catalogue(platform, l.clock),
          entryContent(platform, credentials, config, auth, [apiService = &l.api] { return apiService->localIp(); }),
          checks(l.clock),
          favorites(home),
          hub(device, auth),
          queuePlayer(device),
          reports(api, l.clock),
          overrides(l.clock),
          favoriteOperations(platform, config, auth, home, overrides, reports),
          recentPlays(platform, config, auth),
          phoneAreas(platform, auth),
          mine(platform, config, auth, home, recentPlays, favoriteOperations),
          songLoginWindow(l.clock) {
        home.useFavoriteOverrides(&overrides);
        // Changes made under one login say nothing about the next one.
        QObject::connect(&auth, &KugouAuthService::authChanged, &auth, [this] { overrides.clear(); });
        platform.useAuthClearer([this] { Async::startDetached(auth.clearAuth(), "kugou expired login"); });
        ApiService* apiService = &l.api;
        auth.useDevicePresence([apiService] { return !apiService->baseUrl().isEmpty(); });
        device.useRemoteAuthApplier([this](const KugouDeviceLoginState& state) {
            Async::startDetached(auth.applyRemoteAuth(state), "kugou remote login");
        });
    }
    KugouMusicApi api;
    KugouRuntimeConfig config;
    KugouCredentialsService credentials;
    KugouPlatformClient platform;
    KugouMusicDeviceControlService device;
    KugouAuthService auth;
    KugouMusicHomeService home;
    KugouCatalogueService catalogue;
    KugouEntryContentService entryContent;
    StreamingSearchChecks checks;
    KugouFavoriteSource favorites;
    KugouFavoriteHub hub;
    KugouQueuePlayer queuePlayer;
    KugouBiReportService reports;
    KugouFavoriteSongOverrides overrides;
    KugouFavoriteOperations favoriteOperations;
    KugouRecentPlays recentPlays;
    KugouPhoneAreas phoneAreas;
    KugouMineAccountService mine;
    KugouSongLoginWindow songLoginWindow;
};

KugouMusicService::KugouMusicService() : m_search(std::make_unique<KugouMusicSearch>()) {
    m_search->useResultsControls(m_noHandOver, *m_sheet);
}

KugouMusicService::KugouMusicService(Links links) : m_client(std::make_unique<Client>(links)) {
    m_search = std::make_unique<KugouMusicSearch>(m_client->home, m_client->checks);
    m_search->useResultsControls(m_client->device, *m_sheet);
    m_client->hub.useSongActions(m_sheet.get());
    // The service's own pages open through the road the registry gives it.
    const auto road = [this] { return pages(); };
    m_search->usePages(road);
    m_sheet->usePages(road);
}

KugouMusicService::KugouMusicService(const StreamingRootLinks& root)
    : KugouMusicService(Links{root.api, root.clock, root.settings, root.preferences, root.credentials}) {}

KugouMusicService::~KugouMusicService() = default;

std::unique_ptr<KugouMineServices> KugouMusicService::makeMineServices() {
    if (!m_client) return std::make_unique<KugouMineServices>(KugouMineServices::Links{});
    Client& c = *m_client;
    return std::make_unique<KugouMineServices>(
        KugouMineServices::Links{&c.home, &c.recentPlays, &c.device, &c.mine, m_sheet.get(), &c.auth, &c.catalogue,
                                 &c.favoriteOperations, &c.reports, &m_songActions});
}

std::unique_ptr<KugouSongSheet> KugouMusicService::makeSheet() const {
    if (!m_client) return std::make_unique<KugouSongSheet>(std::nullopt);
    Client& c = *m_client;
    return std::make_unique<KugouSongSheet>(
        KugouSongSheet::Links{c.device, c.favoriteOperations, c.mine, c.home, c.auth, c.config, c.songLoginWindow});
}

StreamingFavorites* KugouMusicService::favorites() {
    if (m_client) return &m_client->favorites;
    return &m_favorites;
}

StreamingHub* KugouMusicService::hub() { return m_client ? &m_client->hub : nullptr; }
StreamingQueuePlayer* KugouMusicService::queuePlayer() { return m_client ? &m_client->queuePlayer : nullptr; }
KugouMusicDeviceControlService* KugouMusicService::deviceControl() const { return m_client ? &m_client->device : nullptr; }
KugouAuthService* KugouMusicService::auth() const { return m_client ? &m_client->auth : nullptr; }
KugouFavoriteOperations* KugouMusicService::favoriteOperations() const {
    return m_client ? &m_client->favoriteOperations : nullptr;
}
KugouRecentPlays* KugouMusicService::recentPlays() const { return m_client ? &m_client->recentPlays : nullptr; }
KugouBiReportService* KugouMusicService::biReports() const { return m_client ? &m_client->reports : nullptr; }
KugouPhoneAreas* KugouMusicService::phoneAreas() const { return m_client ? &m_client->phoneAreas : nullptr; }
KugouMineAccountService* KugouMusicService::mineAccount() const { return m_client ? &m_client->mine : nullptr; }
QString KugouMusicService::runtimeUserId() const { return m_client ? m_client->config.userId() : QString(); }

KugouCatalogueService* KugouMusicService::catalogue() const { return m_client ? &m_client->catalogue : nullptr; }

namespace {
using MineOverview = KugouMusicHomeProvider::MineOverview;

MineOverview kugouMineOverviewOf(const KugouMineOverviewPayload& p) {
    MineOverview o;
    o.nickname = p.user.nickname;
    o.avatarUrl = p.user.avatarUrl;
    o.loggedIn = p.user.loggedIn;
    o.favoriteSongTotal = p.favoriteSongs.total;
    o.favoriteSongCovers = p.favoriteSongCovers;
    o.selfPlaylists = {p.selfPlaylists.total, p.selfPlaylists.playlists};
    o.favoritePlaylists = {p.favoritePlaylists.total, p.favoritePlaylists.playlists};
    o.favoriteSingers = p.favoriteSingers;
    o.favoriteAlbums = p.favoriteAlbums;
    o.recentPlayed = p.recentPlayed;
    return o;
}

// A free function, not a capturing coroutine lambda: the provider may drop its reader while a read runs.
QCoro::Task<KugouPlatformClient::Result<MineOverview>> readKugouMine(KugouMineAccountService& mine, bool forceRecentPlayed,
                                                                     std::function<void(const MineOverview&)> core) {
    auto first = [core = std::move(core)](const KugouMineOverviewPayload& p) {
        if (core) core(kugouMineOverviewOf(p));
    };
    const auto read = co_await mine.fetchMineOverview(forceRecentPlayed, std::move(first));
    if (!read) co_return KugouPlatformClient::Result<MineOverview>(read.failure());
    co_return KugouPlatformClient::Result<MineOverview>::success(kugouMineOverviewOf(*read));
}
}  // namespace

std::unique_ptr<KugouMusicHomeProvider> KugouMusicService::createHomeProvider(KugouMusicHomeProvider::MineReader mine) const {
    if (!m_client) return nullptr;
    if (!mine) {
        KugouMineAccountService* account = &m_client->mine;
        mine = [account](bool forceRecentPlayed, std::function<void(const MineOverview&)> core) {
            return readKugouMine(*account, forceRecentPlayed, std::move(core));
        };
    }
    return std::make_unique<KugouMusicHomeProvider>(m_client->catalogue, m_client->auth, m_client->config, std::move(mine));
}

void KugouMusicService::useLoopbackTlsConfiguration(const QSslConfiguration& configuration) {
    if (m_client) m_client->platform.useLoopbackTlsConfiguration(configuration);
}

namespace {
// Its app on the player, listed under several names (the brand name "RODAZ OvAv" among them), leads
// the list under the service's one name, starts before its page opens, and the page waits for a
// sign-in. Each of its two apps' pictures is drawn the same wherever the app shows.
void describeKugouEntry(StreamingServiceProfile::Entry& entry) {
    const QString music = u"assets/images/apps/app_icon_kugou_music.svg"_qs;
    const QString hifi = u"assets/images/svg/icon_player_source_kugou_hifi.svg"_qs;
    entry.leadsList = true;
    entry.namesRow = true;
    entry.rowIcon = hifi;
    entry.pageRoute = u"KugouMusicPage"_qs;
    entry.signInRoute = u"KugouLoginPage"_qs;
    entry.playerPackage = u"com.vessany.kugouhifi"_qs;
    entry.badgeView = u"qrc:/Vessany/features/kugou_music/presentation/KugouEntryBadge.qml"_qs;
    // Both names the player lists the service under read as the service's one name.
    entry.appRows = {{u"酷狗音乐"_qs, music, {}, {}}, {u"酷狗HIFI"_qs, hifi, {}, {}}};
    entry.greaterChinaOnlyApps = {u"酷狗音乐"_qs, u"酷狗HIFI"_qs, u"RODAZ OVAV"_qs, u"RODAZ OvAv"_qs};
    // Home knows any Kugou HiFi spelling, every listed name among them, by one canonical name.
    entry.quickApps = {u"kugou_hifi"_qs};
    entry.namedQuickApps = entry.quickApps;
    entry.quickAppTableNames = {{u"kugou_hifi"_qs, u"酷狗HIFI"_qs}};
    entry.spellings = {{u"kugou"_qs, u"hifi"_qs}, {u"酷狗"_qs, u"hifi"_qs}};
    entry.spelledAsListed = true;
    entry.darkTile = true;
    entry.sourceAliases = {u"kugouhifi"_qs, u"kugou_hifi"_qs, u"rodaz ovav"_qs};
    entry.sourceIcons = {{u"com.vessany.kugouhifi"_qs, hifi}, {u"com.kugou.playerHD"_qs, music}};
    entry.sourceEntryName = u"kugouHifi"_qs;
}

// A free function, not a capturing coroutine lambda: the check may outlive the hook's call.
QCoro::Task<Outcome<bool>> kugouSignedIn(KugouAuthService* auth) { co_return co_await auth->isLoggedIn(); }
}  // namespace

void KugouMusicService::describeIdentity(StreamingServiceProfile& profile) {
    describeKugouEntry(profile.entry);
    // Its app's names, the brand name among them, in any case and spacing; installed under any Kugou name.
    profile.apps = {{u"酷狗HIFI"_qs, u"酷狗音乐"_qs, u"KugouHiFi"_qs, u"RODAZ OvAv"_qs},
                    StreamingAppMatch::Fold::ignoringCaseAndSpace,
                    {u"kugou"_qs, u"酷狗"_qs}};
    using T = FavoriteResourceType;
    using R = FavoriteMembershipRole;
    // The Rodaz OvAv app on the player.
    profile.displayName = u"RODAZ OvAv"_qs;
    profile.titleKey = u"kugouServiceName"_qs;
    profile.accent = u"#FFD2A6"_qs;
    profile.logo = u"assets/images/svg/icon_player_source_kugou_hifi.svg"_qs;
    StreamingServiceProfile::FavoritesTab& tab = profile.favorites;
    tab.searchRoute = u"KugouSearchPage"_qs;
    tab.greaterChinaOnly = true;
    tab.greaterChinaOrder = 4;
    tab.sections = {
        {u"kugou_self_playlists"_qs, u"自建歌单"_qs, T::playlist, R::owned, u"unifiedFavoritesSectionKugouCreatedPlaylists"_qs},
        {u"kugou_songs"_qs, u"收藏单曲"_qs, T::song, R::saved, u"kugouFavoriteSongsLabel"_qs},
        {u"kugou_playlists"_qs, u"收藏歌单"_qs, T::playlist, R::saved, u"unifiedFavoritesSectionKugouSavedPlaylists"_qs},
        {u"kugou_albums"_qs, u"收藏专辑"_qs, T::album, R::saved, u"homeSectionAlbums"_qs},
        {u"kugou_artists"_qs, u"收藏艺人"_qs, T::artist, R::saved, u"homeSectionArtists"_qs}};
}

void KugouMusicService::describe(StreamingServiceProfile& profile) {
    describeIdentity(profile);
    profile.settingsKeys = KugouMusicSettings::keys();
    profile.resumesOwnSession = true;
    // A Kugou track the player found no lyrics for is asked once more by its external path.
    profile.lyricRetry = KugouMusicLyricRetry::rule();
    // Its sign-in state and badge text come from its client; without one they stay "not available".
    if (m_client) {
        profile.entry.isSignedIn = [auth = &m_client->auth] { return kugouSignedIn(auth); };
        profile.entry.badgeText = [content = &m_client->entryContent] { return content->fetchEntryContent(); };
    }
    if (KugouMusicDeviceControlService* device = deviceControl()) {
        profile.otherMusicSent = [device] { device->invalidatePendingPlayback(); };
        profile.hookOwner = device;
    }
}
