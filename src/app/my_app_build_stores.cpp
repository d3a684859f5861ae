// Construction, steps 1–9: platform stores, log, storage, networks, device
// links, repositories, caches, media sync, lyrics, support and updates.
#include "my_app_members.h"
#include "platform/memory_release.h"
#include "platform/package_info_plugin.h"
#include "platform/sqlite_plugin.h"
#include "platform/path_provider_plugin.h"
#include "core/log/diagnostic_log_service.h"
#include "data/database/database_helper.h"
#include "data/repositories/device_music_home_summary_api.h"
#include "data/repositories/device_ve_link_repository.h"
#include "data/repositories/favorite_repository.h"
#include "data/repositories/music_home_summary_repository.h"
#include "data/repositories/music_repository.h"
#include "data/repositories/search_history_repository.h"
#include "data/repositories/search_repository.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/covers_api.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/lyrics_api.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "data/services/preferences/scan_sync_settings.h"
#include "data/services/library/ai_encyclopedia_memory_cache.h"
#include "data/services/library/genre_classification_service.h"
#include "data/services/lyrics/lyric_service.h"
#include "presentation/widgets/lyrics/device_lyric_source.h"
#include "presentation/screens/encyclopedia/device_ai_encyclopedia_source.h"
#include "data/services/media_sync/cover_palette_extractor.h"
#include "data/services/media_sync/cover_sync_service.h"
#include "data/services/media_sync/device_artwork_service.h"
#include "data/services/media_sync/media_sync_manager.h"
#include "data/services/media_sync/singer_photo_cache_service.h"
#include "data/services/media_sync/singer_photo_sync_service.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/support/app_update_service.h"
#include "data/services/support/mobile_support_cooldown_store.h"
#include "data/services/support/mobile_support_service.h"
#include "data/services/support/version_service.h"
#include "platform/plugin_registry.h"
#include "platform/connectivity_plugin.h"
#include "data/services/session/network_diagnostic_service.h"
#include "platform/preferences_plugin.h"
#include "platform/service_discovery_plugin.h"
#include <QNetworkAccessManager>
#include "core/log/log_categories.h"

namespace {
// The registered plug-in, or a stand-in kept by the root when the registry
// has none (a tool or a test that registers only some).
template <class T>
T* registeredOrOwn(PluginRegistry& registry, std::unique_ptr<T>& own) {
    if (T* found = registry.find<T>()) return found;
    own = std::make_unique<T>();
    return own.get();
}

// The device's lyrics call for the lyric service's query.
LyricService::Fetcher deviceLyricFetcher(LyricsApi& api) {
    return [&api](LyricService::Query query) -> QCoro::Task<std::optional<LyricsReply>> {
        const ApiResult<LyricsReply> lyrics = co_await api.getLyricsV2(DeviceLyricSource::requestOf(query));
        co_return lyrics.ok() ? std::optional<LyricsReply>(*lyrics) : std::nullopt;
    };
}

// The device's singer photo call, read back into the cache's reply.
SingerPhotoCacheService::Fetcher deviceSingerPhotoFetcher(CoversApi& api) {
    return [&api](QJsonArray entries) -> QCoro::Task<std::optional<SingerPhotoCacheService::PhotoReply>> {
        QList<QPair<QString, QString>> singers;
        for (const QJsonValue& entry : std::as_const(entries)) {
            const QJsonObject o = entry.toObject();
            singers.append({o.value(QStringLiteral("artistName")).toString(),
                            o.value(QStringLiteral("artistPath")).toString()});
        }
        const ApiResult<SingerPhotoResponse> result = co_await api.getSingerPhotos(std::move(singers));
        if (!result.ok()) {
            qCWarning(lcApp).noquote() << "[MyApp] singer photos failed: " + result.error.message;
            co_return std::nullopt;
        }
        SingerPhotoCacheService::PhotoReply reply;
        reply.code = int(result->code);
        reply.message = result->message;
        for (const SingerPhotoItem& item : result->data) {
            const QString content = item.coverContent.value_or(QString());
            reply.items.append({item.artistName, content.isEmpty() ? std::nullopt : std::optional<QString>(content)});
        }
        co_return reply;
    };
}
}  // namespace

void MyApp::Members::buildStores(PluginRegistry& registry, const LocalAddressLookup& localAddress) {
    m_preferenceStore = registeredOrOwn(registry, m_ownPreferenceStore);
    m_sqlite = registeredOrOwn(registry, m_ownSqlite);
    m_paths = registeredOrOwn(registry, m_ownPaths);
    m_packageInfo = registeredOrOwn(registry, m_ownPackageInfo);

    // The log comes first so that every later line, Qt's own warnings and an
    // uncaught error all reach it.
    m_diagnosticLog = std::make_unique<DiagnosticLogService>(m_clock);
    QString logError;
    if (!m_diagnosticLog->initialize(m_paths->applicationSupportDirectory(), &logError))
        qCWarning(lcApp).noquote() << "[DiagnosticLog] initialization failed:" << logError;
    m_diagnosticLog->installMessageHandler();
    m_diagnosticLog->installTerminateHandler();

    m_database = std::make_unique<DatabaseHelper>(m_sqlite->databasesPath());
    // Only judged here (no read, no wait); the user hears of a file set aside once the toasts stand.
    m_database->checkFile();
    m_preferences = std::make_unique<PreferencesUtils>(*m_preferenceStore, m_clock);

    m_deviceNetwork = std::make_unique<QNetworkAccessManager>();
    m_webNetwork = std::make_unique<QNetworkAccessManager>();

    ApiService::LocalAddressLookup apiLocalAddress;
    if (localAddress)
        apiLocalAddress = [localAddress](const QString& host) { return localAddress(host).value_or(QString()); };
    m_api = std::make_unique<ApiService>(m_deviceNetwork.get(), m_clock, std::move(apiLocalAddress));
    m_apiClients = std::make_unique<DeviceApiClients>(*m_api, ScanSyncSettings::fromPreferences(*m_preferenceStore));
    m_webSocket = std::make_unique<WebSocketService>(m_clock, m_preferenceStore);
    DiscoveryEnvironment discovery{m_clock};
    m_scanner = std::make_unique<DualMdnsScanner>(discovery);
    m_networkDiagnostic = std::make_unique<NetworkDiagnosticService>(m_clock, registry.find<ConnectivityPlugin>());

    m_genres = std::make_unique<GenreClassificationService>();
    m_musicRepository = std::make_unique<MusicRepository>(m_apiClients->library.get(), m_database.get(), m_preferences.get());
    m_searchHistoryRepository = std::make_unique<SearchHistoryRepository>(*m_database, m_clock);
    m_searchRepository = std::make_unique<SearchRepository>(*m_database, *m_preferences, *m_genres);
    m_favoriteRepository = std::make_unique<FavoriteRepository>(*m_database);
    m_deviceVeLinkRepository = std::make_unique<DeviceVeLinkRepository>(*m_apiClients->storage);
    m_musicHomeSummaryApi = std::make_unique<DeviceMusicHomeSummaryApi>(*m_apiClients->library, *m_apiClients->collections);
    m_musicHomeSummaryRepository = std::make_unique<MusicHomeSummaryRepository>(*m_musicHomeSummaryApi);

    m_deviceArtwork = std::make_unique<DeviceArtworkService>(DeviceArtworkService::forApi(*m_api, m_clock));
    // Back on Home, the covers of the lists scrolled through are fetched again if they are shown again.
    releaseWithClosedPages(m_deviceArtwork.get(), [artwork = m_deviceArtwork.get()] { artwork->dropCachedCovers(); });
    m_singerPhotoCache = std::make_unique<SingerPhotoCacheService>(deviceSingerPhotoFetcher(*m_apiClients->covers), m_clock);
    m_encyclopediaCache = std::make_unique<AiEncyclopediaMemoryCache>(m_clock);
    m_coverPalette = std::make_unique<CoverPaletteExtractor>(m_clock);

    m_coverSync = std::make_unique<CoverSyncService>(
        MediaFileSyncService::Dependencies{m_api.get(), m_apiClients->covers.get(), m_database.get(), m_clock, {}, m_paths});
    m_singerPhotoSync = std::make_unique<SingerPhotoSyncService>(
        MediaFileSyncService::Dependencies{m_api.get(), m_apiClients->covers.get(), m_database.get(), m_clock, {}, m_paths});
    m_mediaSync = std::make_unique<MediaSyncManager>(
        MediaSyncManager::Dependencies{m_coverSync.get(), m_singerPhotoSync.get(), m_database.get(), m_clock});

    m_lyrics = std::make_unique<LyricService>(deviceLyricFetcher(*m_apiClients->lyrics));
    m_lyricSource = std::make_unique<DeviceLyricSource>(*m_lyrics, *m_apiClients->lyrics, *m_apiClients->karaoke);
    m_encyclopediaSource = std::make_unique<DeviceAiEncyclopediaSource>(*m_apiClients->encyclopedia, *m_encyclopediaCache);
    m_supportCooldowns = std::make_unique<MobileSupportCooldownStore>(*m_preferenceStore, m_clock);
    MobileSupportService::Options support;
    support.network = m_webNetwork.get();
    support.packageInfo = m_packageInfo;
    support.storedDeviceSn = [preferences = m_preferences.get()] { return preferences->getDeviceSn().value_or(QString()); };
    support.buildArchive = [log = m_diagnosticLog.get()](QJsonObject manifest) -> QCoro::Task<std::optional<QString>> {
        QString error;
        const QString path = log->buildArchive(manifest, &error);
        if (path.isEmpty()) {
            qCWarning(lcApp).noquote() << "[MyApp] log archive failed: " + error;
            co_return std::nullopt;
        }
        co_return path;
    };
    support.deleteArchive = [log = m_diagnosticLog.get()](const QString& path) { log->deleteArchive(path); };
    m_support = std::make_unique<MobileSupportService>(std::move(support), m_clock);
    m_versionService = std::make_unique<VersionService>(
        *m_webNetwork, QUrl(QString::fromLatin1(VersionService::kDefaultManifestUrl)), m_packageInfo);
    m_appUpdate = std::make_unique<AppUpdateService>();
}
