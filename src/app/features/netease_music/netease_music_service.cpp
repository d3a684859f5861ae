/*
 * Builds and owns the pieces of the NetEase Cloud Music service, wires them together and describes
 * the service to the rest of the app. Construction has two stages: the constructor makes the song
 * sheet and screens, and useOpenApi later adds the player, client, library, search, playback
 * feedback and picture loading. Until that second stage, several accessors return null or a
 * fallback and useNowPlaying does nothing. describe fills a profile with fixed data and with
 * callbacks that lead back into this object.
 */
#include "features/netease_music/netease_music_service.h"
#include "data/services/streaming/streaming_root_links.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "features/netease_music/data/netease_music_settings.h"
#include "data/services/search/streaming_search_checks.h"
#include "features/netease_music/application/netease_music_hub.h"
#include "features/netease_music/application/netease_music_home_provider.h"
#include "features/netease_music/data/netease_album_detail.h"
#include "features/netease_music/data/netease_artist_detail.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_image_cache.h"
#include "features/netease_music/data/netease_image_fetcher.h"
#include "features/netease_music/presentation/netease_sheet_screens.h"
#include "features/netease_music/presentation/netease_song_sheet.h"
#include "core/log/log_categories.h"
#include <QSysInfo>
#include "features/netease_music/data/netease_favorite_source.h"
#include "features/netease_music/data/netease_music_api.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/data/netease_open_api_library.h"
#include "features/netease_music/data/netease_open_api_search.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "features/netease_music/data/netease_mine_data.h"
#include "features/netease_music/data/netease_playlist_detail.h"
#include "providers/music_provider.h"

namespace {
// A free coroutine: the reader's frame holds the data pointer, not the provider's std::function.
QCoro::Task<Outcome<QString>> neteaseHomeNickname(NetEaseMineData* mine) {
    // The frame keeps a raw pointer across this wait, so the NetEaseMineData must outlive the
    // running task.
    const auto profile = co_await mine->getMineProfile();
    if (!profile) co_return profile.failure();
    QString nickname = profile->nickname;
    co_return nickname;
}
// The cache's fetch: any failure is no picture, logged with its reason.
QCoro::Task<std::optional<QByteArray>> neteaseCoverBytes(NetEaseImageFetcher* fetcher, QString address) {
    // The address is a by-value parameter because the coroutine may suspend here; its frame then
    // owns the text for the log line below, even if the caller's string is gone.
    const NetEaseImageFetcher::Result bytes = co_await fetcher->fetch(address);
    if (!bytes) {
        qCDebug(lcUi).noquote() << QStringLiteral("[NetEaseNativeImage] byte fetch failed: platform=%1, url=%2, kind=%3")
                                       .arg(QSysInfo::productType(), address).arg(int(bytes.kind()));
        co_return std::nullopt;
    }
    co_return *bytes;
}
}  // namespace

// Members are initialised in declaration order, so m_sheet must be declared before m_screens,
// whose initialiser dereferences it.
NeteaseMusicService::NeteaseMusicService()
    : m_sheet(std::make_unique<NetEaseSongSheet>()), m_screens(std::make_unique<NetEaseSheetScreens>(*m_sheet, m_quality)) {
    m_songActionService.usePages(*this);
    // The screens receive the artwork object before it has an image cache; useOpenApi attaches the
    // cache to this same object later.
    m_screens->useArtwork(&m_artwork);
}
// Delegating first means the sheet and screens exist when useOpenApi runs, which dereferences
// m_sheet in its last step.
NeteaseMusicService::NeteaseMusicService(const StreamingRootLinks& root) : NeteaseMusicService() {
    useOpenApi(root.api, root.settings, root.clock);
}
NeteaseMusicService::~NeteaseMusicService() = default;

// The order of the steps is a dependency order: most constructors dereference pointers set further
// up, so moving one above its source would dereference an empty unique_ptr. The player comes first
// because the client, search, library and device control all take it. The clock's address is kept
// for createHomeProvider, so the clock must outlive its use there.
void NeteaseMusicService::useOpenApi(ApiService& api, StreamingServiceSettings& settings,
                                     Clock& clock) {
    m_player = std::make_unique<NeteaseMusicApi>(api);
    m_client = std::make_unique<NetEaseOpenApiClient>(api, settings, clock);
    m_client->useLoginRefresh(*m_player);
    m_checks = std::make_unique<StreamingSearchChecks>(clock);
    m_openApiSearch = std::make_unique<NetEaseOpenApiSearch>(*m_client, *m_player);
    m_library = std::make_unique<NetEaseOpenApiLibrary>(*m_client, *m_player);
    m_feedback = std::make_unique<StreamingPlayFeedback>(clock);
    m_control = std::make_unique<NetEaseDeviceControl>(*m_player, clock);
    // The first callback hands back the token that pend gives for a song id, and the second drops
    // a wait by such a token. Both capture the raw feedback pointer, not this, so the feedback
    // object must stay alive as long as the control can call them.
    m_control->useFeedback({[feedback = m_feedback.get()](const QString& songId) { return feedback->pend(songId); },
                            [feedback = m_feedback.get()](quint64 token) { feedback->drop(token); }});
    m_favoriteSource = std::make_unique<NetEaseFavoriteSource>(*m_library, clock);
    m_hub = std::make_unique<NetEaseMusicHub>(*m_library, *m_control, m_songActionService);
    m_queuePlayer = std::make_unique<NetEaseQueuePlayer>(*m_control);
    m_search = std::make_unique<NeteaseMusicSearch>(*m_openApiSearch, *m_checks);
    m_search->useResultsControls(*m_control, m_songActionService);
    // The screens already took m_quality in the constructor, when there was no player to give it;
    // this completes the link.
    m_quality.usePlayer(*m_player);
    m_mine = std::make_unique<NetEaseMineData>(*m_client, *m_library, clock);
    m_playlistDetails = std::make_unique<NetEasePlaylistDetailData>(*m_client);
    m_albumDetails = std::make_unique<NetEaseAlbumDetailData>(*m_client, *m_openApiSearch);
    m_artistDetails = std::make_unique<NetEaseArtistDetailData>(*m_client, *m_openApiSearch);

    m_clock = &clock;
    m_imageFetcher = std::make_unique<NetEaseImageFetcher>(clock);
    // Passes on settings that may have arrived before the fetcher existed. useArtworkSettings
    // covers the opposite order, so either call may come first.
    m_imageFetcher->useArtworkSettings(m_artworkSettings);
    NetEaseImageFetcher* fetcher = m_imageFetcher.get();
    // The cache reaches the fetcher through a raw pointer, so the fetcher is built first and must
    // not be replaced while the cache still uses the old one. A failed fetch reaches the cache as
    // nullopt.
    m_imageCache = std::make_unique<NetEaseImageCache>(
        [fetcher](QString address) { return neteaseCoverBytes(fetcher, std::move(address)); }, clock);
    m_artwork.useImageCache(m_imageCache.get());
    m_songActionService.use(*m_sheet, *m_control, *m_mine);
}

// Keeps a copy besides applying the settings, because the fetcher may not exist yet; useOpenApi
// reads that copy.
void NeteaseMusicService::useArtworkSettings(const NeteaseArtworkRules::Settings& settings) {
    m_artworkSettings = settings;
    m_artwork.setSettings(settings);
    if (m_imageFetcher) m_imageFetcher->useArtworkSettings(settings);
}

std::unique_ptr<NetEaseMusicHomeProvider> NeteaseMusicService::createHomeProvider(QObject* parent) {
    // One check covers everything dereferenced below: m_clock, m_control and m_mine are set by the
    // same useOpenApi call as the client.
    if (!m_client) return nullptr;
    auto provider = std::make_unique<NetEaseMusicHomeProvider>(*m_client, *m_clock, parent);
    provider->useHandOver(*m_control);
    // The radar row is titled with the signed-in listener's name.
    NetEaseMineData* mine = m_mine.get();
    provider->useNicknameReader([mine] { return neteaseHomeNickname(mine); });
    return provider;
}

// Never null: the built-in m_favorites answers until useOpenApi creates the real source. A pointer
// fetched before that call keeps naming the fallback, so callers should ask again afterwards.
StreamingFavorites* NeteaseMusicService::favorites() {
    if (m_favoriteSource) return m_favoriteSource.get();
    return &m_favorites;
}

// Null until useOpenApi has run, as is queuePlayer().
StreamingHub* NeteaseMusicService::hub() { return m_hub.get(); }

StreamingQueuePlayer* NeteaseMusicService::queuePlayer() { return m_queuePlayer.get(); }

void NeteaseMusicService::useNowPlaying(const MusicProvider& music) {
    // Without feedback there is no pending play to follow, so no marks are made; useOpenApi has to
    // come before this call for it to have any effect.
    if (!m_feedback) return;
    // The player's report of the pending song, by its id, ends the wait.
    m_marks = std::make_unique<RegistryRowMarks>(music, m_playbackHooks);
    m_marks->followFeedback(m_feedback.get());
    // Must follow the assignment above, so that after a repeated call the screens point at the new
    // marks and not at the replaced ones.
    m_screens->usePlayback(m_marks.get());
}

namespace {
// Its one picture: its row, its quick app and the player's source. Among other makers' apps the
// player starts it by its package.
void describeNeteaseEntry(StreamingServiceProfile::Entry& entry) {
    const QString icon = u"assets/images/third_party/app_icon_wangyicloud.svg"_qs;
    // One string feeds the maker's app, the row, the quick app and the region list, which keeps
    // these entries equal to each other.
    const QString name = u"网易云音乐"_qs;
    entry.makersApps = {{name, u"com.netease.cloudmusic.iot"_qs}};
    entry.pageRoute = u"NetEaseMusicPage"_qs;
    entry.appRows = {{name, icon, name, u"NetEase Cloud Music"_qs}};
    entry.greaterChinaOnlyApps = {name};
    entry.quickApps = {name};
    entry.sourceAliases = {u"com.netease.cloudmusic.iot"_qs, u"com.netease.cloudmusic"_qs, u"netease"_qs,
                           u"netease_music"_qs, name};
    // The same two packages that NeteaseTrackIdentity::isOwnValue accepts; both show one icon.
    entry.sourceIcons = {{u"com.netease.cloudmusic.iot"_qs, icon}, {u"com.vessany.vsncloudmusic"_qs, icon}};
    entry.sourceEntryName = u"netease"_qs;
    entry.sourceEntryLabel = name;
}
}  // namespace

// Writes fixed values only and reads no member, so it gives the same result before and after
// useOpenApi.
void NeteaseMusicService::describeIdentity(StreamingServiceProfile& profile) {
    describeNeteaseEntry(profile.entry);
    // Listed by its Chinese name; installed under any name holding its brand.
    profile.apps = {{u"网易云音乐"_qs}, StreamingAppMatch::Fold::ignoringCaseAndSpace, {u"网易云"_qs, u"netease"_qs}};
    using T = FavoriteResourceType;
    using R = FavoriteMembershipRole;
    profile.displayName = u"网易云音乐"_qs;
    profile.titleKey = u"unifiedFavoritesSourceNetEase"_qs;
    profile.accent = u"#E5484D"_qs;
    profile.logo = u"assets/images/third_party/app_icon_wangyicloud.svg"_qs;
    StreamingServiceProfile::FavoritesTab& tab = profile.favorites;
    tab.searchRoute = u"NetEaseSearchPage"_qs;
    tab.greaterChinaOnly = true;
    tab.greaterChinaOrder = 2;
    // Playlists appear in two sections that differ by role: owned for those the listener created,
    // saved for those collected.
    tab.sections = {
        {u"netease_created_playlists"_qs, u"我创建的歌单"_qs, T::playlist, R::owned, u"unifiedFavoritesSectionNetEaseCreatedPlaylists"_qs},
        {u"netease_liked_songs"_qs, u"我喜欢的音乐"_qs, T::song, R::liked, u"unifiedFavoritesSectionNetEaseLikedSongs"_qs},
        {u"netease_collected_playlists"_qs, u"我收藏的歌单"_qs, T::playlist, R::saved, u"unifiedFavoritesSectionNetEaseSavedPlaylists"_qs},
        {u"netease_albums"_qs, u"我收藏的专辑"_qs, T::album, R::saved, u"unifiedFavoritesSectionLocalSavedAlbums"_qs},
        {u"netease_artists"_qs, u"我收藏的歌手"_qs, T::artist, R::saved, u"unifiedFavoritesSectionNetEaseSavedArtists"_qs}};
}

// The callbacks set here capture this, so the profile must not call them once the service is
// destroyed.
void NeteaseMusicService::describe(StreamingServiceProfile& profile) {
    describeIdentity(profile);
    profile.settingsKeys = NeteaseMusicSettings::keys();
    // The cover rules read the image CDN and web origin from the settings too.
    profile.readSettings = [this](const StreamingServiceSettings& settings) {
        useArtworkSettings(
            {settings.value(NeteaseMusicSettings::kImageDomain), settings.value(NeteaseMusicSettings::kWebOrigin)});
    };
    // A NetEase song sent to the player stops "preparing" once the player reports it.
    profile.nowPlaying = [this](const MusicProvider& music) { useNowPlaying(music); };
    profile.playFeedback = [this] { return playbackFeedback(); };
}
