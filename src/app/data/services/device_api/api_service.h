#pragma once
#include "data/services/device_api/api_request.h"
#include "data/services/device_api/api_result.h"
#include "app_export.h"
#include "data/models/library/album_list_response.h"
#include "data/models/library/artist_list_response.h"
#include "data/models/library/collect_albums_response.h"
#include "data/models/library/collect_list_response.h"
#include "data/models/device/connection_response.h"
#include "data/models/playback/current_playlist_response.h"
#include "data/models/device/device_audio_format_category.h"
#include "data/services/device_api/device_http_success_event.h"
#include "data/services/device_api/http_api_compatibility_event.h"
#include "data/models/library/local_album_action.h"
#include "data/models/library/local_collection_scope.h"
#include "data/models/library/local_library_action_result.h"
#include "data/models/playback/music_command_result.h"
#include "data/models/library/music_library_overview_response.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "data/models/library/playlist_response.h"
#include "data/models/library/recent_played_page.h"
#include "data/models/library/recent_played_remove_capability.h"
#include "data/models/library/recent_played_remove_result.h"
#include "data/models/library/recently_collected_artists_response.h"
#include "core/json/ordered_json.h"
#include "data/models/playback/search_play_capabilities.h"
#include "data/models/playback/search_play_result.h"
#include "data/models/device/service_capabilities.h"
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class Clock;
class QNetworkAccessManager;
struct MusicHomeSummary;
struct ServiceInfo;

// The one HTTP client of the player's device API. Every endpoint family
// sends through send(), which adds the per-request time-outs, cancellation,
// the request hooks (tagging, success evidence, missing-route notices) and
// the announced-length check of the body. The families live in their own
// source files (api_service_*.cpp) but are members of this one class.
class APP_EXPORT ApiService : public QObject {
    Q_OBJECT
public:
    // A player the client can be bound to.
    struct Device {
        QString name;
        QString address;
        int port = 0;  // below 1: the default 5000
        QString sn;
    };

    // Where a fenced request was going and which endpoint generation it belongs to.
    struct DeviceEndpointSnapshot {
        QString baseUrl;
        QUrl uri;
        quint64 deviceEndpointGeneration = 0;
    };

    // This computer's LAN IPv4 address toward a host (empty host: any), or empty.
    using LocalAddressLookup = std::function<QString(const QString& host)>;

    static constexpr int kDefaultDevicePort = 5000;
    static constexpr qint64 kCompatibilityEventWindowMs = 5'000;

    explicit ApiService(QNetworkAccessManager* network = nullptr, Clock* clock = nullptr,
                        LocalAddressLookup localAddress = {}, QObject* parent = nullptr);
    ~ApiService() override;

    // The process-wide instance.
    static ApiService& instance();

    // ---- transport -------------------------------------------------------
    // Sends one request. Never throws; failures come back in ApiReply::error.
    QCoro::Task<ApiReply> send(ApiRequest request);
    // GET whose 2xx body is returned; failures carry the readable texts of errorText().
    QCoro::Task<ApiResult<QJsonValue>> get(const QString& path, const StrictUrlQuery& query = {});

    quint64 deviceEndpointGeneration() const { return m_deviceEndpointGeneration; }
    std::optional<QDateTime> oldestActiveDeviceHttpRequestStartedAt() const;
    QString baseUrl() const;
    QNetworkAccessManager& network() { return *m_network; }

    // The response check: the body of a 2xx reply; otherwise the missing-route
    // check and "HTTP错误: " + status. Transport failures pass through.
    ApiResult<QJsonValue> handleResponse(const ApiRequest& request, const ApiReply& reply);
    // Logs a transport failure and gives its user-facing text.
    static QString handleError(const ApiError& error);
    static QString errorText(const ApiError& error);

    ApiResult<DeviceEndpointSnapshot> captureDeviceEndpoint(const QString& path) const;
    ApiError ensureDeviceEndpointCurrent(const DeviceEndpointSnapshot& snapshot) const;

    // ---- reply helpers (pure) ---------------------------------------------
    static bool isSuccessfulCommandResponse(const QJsonObject& reply);
    static bool isTruthyDataFlag(const QJsonValue& value);
    static bool isValidDeviceBusinessPayload(const QString& path, const QJsonValue& body);
    static bool isUnknownRequestPathPayload(const QJsonObject& reply);
    static bool isUnknownRequestPathMessage(const QJsonValue& value);
    static std::optional<QJsonObject> normalizeMapResponse(const QJsonValue& body, const QString& label);
    static ApiResult<QJsonObject> decodeJsonObjectFromText(const QByteArray& text, const QString& label);
    static QString compactPreview(const QString& text);
    static qint64 remainingRequestTimeout(qint64 elapsedMs, qint64 budgetMs);
    static void putStringIfNotEmpty(StrictUrlQuery& query, const QString& key, const QString& value);
    static void putStringIfNotEmpty(QJsonObject& object, const QString& key, const QString& value);
    // A JSON value as text for log lines and messages ("null" for none).
    static QString jsonText(const QJsonValue& value);
    // A URL for the log: secrets in the query are masked.
    static QString urlForLog(const QUrl& url);
    // Microseconds since the epoch, for request ids.
    qint64 nowMicros() const;

    // ---- device binding ----------------------------------------------------
    static Device deviceFrom(const ServiceInfo& info);
    void setMdnsDevice(const ServiceInfo& info) { setMdnsDevice(deviceFrom(info)); }
    void setBonsoirDevice(const ServiceInfo& info) { setBonsoirDevice(deviceFrom(info)); }
    void setMdnsDevice(const Device& device);
    void clearMdnsDevice();
    void setBonsoirDevice(const Device& device);
    void clearBonsoirDevice();
    bool hasActiveDeviceEndpoint() const;
    QString currentDeviceSn() const;
    std::optional<Device> mdnsDevice() const { return m_mdnsDevice; }
    // Address a command goes to: a given one, else the current device, else
    // the secondary device; none when no device is bound.
    std::optional<QString> resolveTargetDeviceIp(const QString& deviceIp = {}) const;
    std::optional<QString> localIp() const;
    std::optional<QString> localIpToward(const QString& host) const;
    // Drops every pooled connection (after a network change).
    void resetHttpClient();
    // Registration with a device. Every failure but cancellation answers a
    // response with code -1; only a cancellation comes back as a failure.
    QCoro::Task<ApiResult<ConnectionResponse>> connectToMdnsDevice(Device device, CancelToken token = {});
    // These never fail: a failure answers code -1.
    QCoro::Task<ConnectionResponse> connectToBonsoirDevice();
    QCoro::Task<ConnectionResponse> disconnectFromMdnsDevice(Device device);

    // ---- capability probes ---------------------------------------------------
    // Never fails: 404, 405 and 501 are `unsupported`, anything else unusable `failed`.
    QCoro::Task<ServiceCapabilitiesProbeResult> probeServiceCapabilities();
    QCoro::Task<SearchPlayCapabilitiesProbeResult> probeSearchPlayCapabilities();

    // ---- music commands --------------------------------------------------------
    // Inputs shared by the playback commands; empty texts are not sent.
    struct PlaybackContext {
        QString source;  // metadata_key_source
        QString targetPackage;
        QString controlContextId;
        QString requestId;
        QString clientCommandId;
    };
    QCoro::Task<MusicCommandResult> sendMusicCommandResult(QString action, StrictUrlQuery parameters,
                                                           std::optional<int> expectedActualMode = std::nullopt);
    QCoro::Task<bool> sendMusicCommand(QString action, StrictUrlQuery parameters);
    static MusicCommandResult musicCommandRejection(const QJsonObject& reply);

    QCoro::Task<MusicCommandResult> playMusic(QString songPath, QString songName, QString typePlay, int trackId = 0,
                                              PlaybackContext context = {});
    QCoro::Task<MusicCommandResult> pauseMusic(QString songPath, QString songName, int trackId = 0,
                                               PlaybackContext context = {});
    QCoro::Task<MusicCommandResult> nextTrack(PlaybackContext context = {});
    QCoro::Task<MusicCommandResult> previousTrack(PlaybackContext context = {});
    QCoro::Task<bool> sendMusicProgress(int percent, qint64 positionMs, QString songName, PlaybackContext context = {});
    QCoro::Task<bool> setPlayMode(QString controlContextId, int mode, QString source, QString targetPackage);
    struct PlayAllRequest {
        QString listType;  // music_all_type
        QString listValue; // music_all
        QString musicPath;
        QString requestId;
        QString playbackScope;
        QString playbackScopeRoot;
        QString autoAdvancePolicy;
        int trackId = 0;
    };
    QCoro::Task<MusicCommandResult> playMusicAllResult(PlayAllRequest request);
    QCoro::Task<bool> playMusicAll(PlayAllRequest request);
    QCoro::Task<bool> collectSong(QString songName, QString songPath, bool collect, int trackId = 0,
                                  std::optional<qint64> startOffset = std::nullopt);
    QCoro::Task<bool> collectAlbum(QString albumName, bool collect, QString artist = {});
    QCoro::Task<bool> collectArtist(QString artistName, bool collect);
    QCoro::Task<bool> addMusicToCustomPlaylist(int playlistId, QString songPath, int trackId = 0);
    QCoro::Task<bool> removeMusicFromCustomPlaylist(QString songPath, int trackId = 0);
    QCoro::Task<bool> updatePlaylist(QString name, QString playlistId, QString operate, QString pastName = {});
    QCoro::Task<bool> editSongInformation(QString songPath, QString title, QString artist, QString album,
                                          QString style, int trackId = 0);
    QCoro::Task<bool> scanFolder(QString path);
    QCoro::Task<bool> scanDelFolder(QString path);
    QCoro::Task<bool> launchStreamingApp(QString type, QString packageName, QString deepLinkUrl);
    QCoro::Task<std::optional<int>> getPlayMode(QString deviceIp = {});
    struct PlayContextRequest {
        QString contextId;
        QString contextName;
        QString contextType;
        QString requestId;
        QString targetMusicId;
        QString targetPath;
        QString targetTitle;
        int trackId = 0;
    };
    QCoro::Task<bool> playMusicContext(PlayContextRequest request);
    QCoro::Task<std::optional<QJsonObject>> setMusicMuted(bool muted, QString output = {});

    // ---- search play -------------------------------------------------------------
    QCoro::Task<SearchPlayResult> playSearchSongKeepingQueue(QJsonObject item, QString operation, QString requestId,
                                                             QString source);

    // ---- now playing and library-load coordination ---------------------------------
    bool isMusicListRequestActive() const { return m_activeMusicListRequestCount > 0; }
    int activeMusicListRequestCount() const { return m_activeMusicListRequestCount; }
    QCoro::Task<std::optional<QJsonObject>> getMusicProgress(QString deviceIp);
    // The playing entry of the current queue; single-flight, and skipped while a page loads.
    QCoro::Task<std::optional<CurrentPlaylistItem>> getCurrentPlayingMusic(QString deviceIp);
    QCoro::Task<std::optional<NowPlayingSnapshot>> getNowPlayingV2(QString deviceIp);

    // ---- current queue ------------------------------------------------------------
    enum class LocalPlaylistReplaceStatus { success, unsupported, failed };
    QCoro::Task<CurrentPlaylistResponse> getCurrentPlaylist(QString deviceIp, int page, int pageSize,
                                                            QString typePlay = QStringLiteral("default"));
    QCoro::Task<bool> removeCurrentPlaylistItem(CurrentPlaylistItem item, bool retryOnTimeout = true);
    QCoro::Task<bool> clearCurrentPlaylist(std::optional<CurrentPlaylistItem> expectedItem, int expectedTotal);
    QCoro::Task<LocalPlaylistReplaceStatus> replaceLocalCurrentPlaylist(int index, QList<MusicModel> tracks);
    // Waits (at most 15 s) for an in-flight current-playing read before a page load.
    QCoro::Task<ApiError> waitForCurrentPlayingRequestBeforeMusicList(CancelToken token = {});

    // ---- library page loads -----------------------------------------------------
    QCoro::Task<ApiResult<QJsonObject>> getMusicList(CancelToken token, QString format, int page, int pageSize,
                                                     QString sortType = {});

    // Album and artist pages: fenced to the device they were asked of. A reply
    // the page reader rejects fails with Kind::Format.
    QCoro::Task<ApiResult<AlbumListResponse>> getAlbumList(CancelToken token, int page, int pageSize,
                                                           bool pagingVersion, QString letter = {});
    QCoro::Task<ApiResult<ArtistListResponse>> getArtistList(CancelToken token, int page, int pageSize,
                                                             bool pagingVersion, QString letter = {});

    // ---- library categories and summaries -------------------------------------------
    // The device's map as it arrives (a made-up one for a missing route or a failure).
    QCoro::Task<QJsonObject> getGenreCategories();
    // The default list on failure.
    QCoro::Task<CollectListResponse> getGenreCategoryMusicList(QString jsonKey, int page = 0, int pageSize = 20);
    // The categories the reader accepts, in the device's order.
    QCoro::Task<ApiResult<QList<DeviceAudioFormatCategory>>> getAudioFormatCategories();
    // MusicLibraryOverviewResponse::failure() when the overview could not be had.
    QCoro::Task<MusicLibraryOverviewResponse> getMusicLibraryOverview();
    // Fails with Kind::Unsupported (status in `status`) when the firmware lacks
    // the summary, with Kind::Format when the reply cannot be read as one.
    QCoro::Task<ApiResult<MusicHomeSummary>> getMusicHomeSummary(CancelToken token, int limit);
    static bool isMusicHomeSummaryUnsupportedPayload(const QJsonObject& reply);

    // ---- favourites, recent plays and playlists ----------------------------------------
    // These answer the record's defaultValue() on any failure (logged).
    QCoro::Task<CollectListResponse> getCollectList(QString detailInfo, int page, int type, int pageSize = 0);
    QCoro::Task<CollectAlbumsResponse> getCollectAlbums(int page, int type);
    QCoro::Task<CollectListResponse> getAlbumMusicList(QString albumName, int page, int pageSize);
    QCoro::Task<CollectListResponse> getArtistMusicList(QString artistName, int page);
    // Cancellations fail; other failures fail only with `throwOnError`, else the default list.
    QCoro::Task<ApiResult<CollectListResponse>> getRecentlyCollected(QString artist, int page, int pageSize,
                                                                     CancelToken token = {}, bool throwOnError = false);
    QCoro::Task<ApiResult<RecentlyCollectedArtistsResponse>> getRecentlyCollectedArtists(CancelToken token,
                                                                                         int pageSize);
    QCoro::Task<ApiResult<RecentPlayedPage>> getRecentlyPlayedPage(QString ip = {}, int limit = 100,
                                                                   QString cursor = {}, CancelToken token = {});
    // The device's answer to the removal HELLO (none: no device or no readable answer).
    // Never fail: an unreadable or missing answer reads as "not supported" / a failure result.
    QCoro::Task<RecentPlayedRemoveCapability> probeRecentPlayedRemoveCapability();
    QCoro::Task<RecentPlayedRemoveResult> removeRecentlyPlayedRecord(QString musicPath, QString recordId,
                                                                     qint64 startOffset, qint64 trackId);
    QCoro::Task<PlaylistResponse> getPlaylistList(bool includeCatalogRevision = false);
    QCoro::Task<CollectListResponse> getPlaylistDetails(QString playListId, QString playListName, int page = 0);

    // ---- keyword search pages -------------------------------------------------------------
    struct SearchPage {
        QJsonArray items;  // the entry objects, in the device's order
        bool hasMore = false;
        qint64 nextOffset = 0;
        qint64 total = 0;
    };
    static int normalizeSearchLimit(int limit);
    static SearchPage parseSearchPage(const QJsonValue& body, int limit);
    // A page whose entries the item reader rejects fails with Kind::Format.
    QCoro::Task<ApiResult<QList<ArtistItem>>> searchArtistsByKeywordPage(QString keyword, CancelToken token, int limit,
                                                                         int offset);
    QCoro::Task<ApiResult<QList<AlbumItem>>> searchAlbumsByKeywordPage(QString keyword, CancelToken token, int limit,
                                                                       int offset);
    QCoro::Task<ApiResult<QList<MusicModel>>> searchSinglesBySourcePage(QString keyword, CancelToken token, int limit,
                                                                        int offset);
    // Every page of the external source; empty on any failure.
    QCoro::Task<QList<MusicModel>> searchSinglesBySource(QString keyword, CancelToken token = {});

signals:
    void apiCompatibilityEvent(const HttpApiCompatibilityEvent& event);
    void deviceHttpSuccess(const DeviceHttpSuccessEvent& event);
    // Fired when the in-flight current-playing read ends.
    void currentPlayingRequestFinished();

    // ---- scanning, folders, storage, library actions, artwork, lyrics, karaoke, AI encyclopedia (records named with `struct` are declared here first) ----
public:
    // The preference store for the scan sync client id and the language choice
    // (else the registry's); the base of the covers folder (else the platform's).
    void setPreferences(class PreferencesPlugin* preferences) { m_extraPreferences = preferences; }
    void setCoversBaseDirectory(const QString& directory) { m_extraCoversBase = directory; }

    // Scan folders. Failures answer ScanFolderListResponse::defaultValue();
    // the progress read answers the folder's raw progress object, or none.
    QCoro::Task<struct ScanFolderListResponse> getScanFolderList();
    QCoro::Task<struct ScanFolderListResponse> getScanFolderListV2();
    QCoro::Task<std::optional<QJsonObject>> getScanProgress(QString path);
    // "ADD", "RESCAN" or "DELETE"; the device's snapshot after the command.
    QCoro::Task<struct ScanFolderListResponse> sendScanSyncV2Command(QString operation, QString path,
                                                                     std::optional<qint64> expectedGeneration = {},
                                                                     QString clientCommandId = {});
    QString scanSyncClientId();
    QString newScanCommandId() const;
    bool isChineseMode() const;
    static QJsonValue localizeScanFolderListResponse(const QJsonValue& body);
    static std::optional<QJsonObject> pickScanProgress(const QJsonObject& reply, const QString& path);

    // Folder browsing.
    struct FolderListQuery {
        QString folder;
        QString serverName;
        QString serverIp;
        QString serverType;
    };
    QCoro::Task<struct FolderListResponse> getFolderList(FolderListQuery query = {});
    struct ScanMusicListQuery {
        QString folderName;
        QString folderPath;
        int page = 0;
        int pageSize = 30;
        bool hierarchyMode = false;
        QString sortType;
        QString pageToken;
    };
    // Failures answer ScanMusicListResponse::defaultValue(); a device without
    // the asked hierarchy or sort support answers code -1 with its own message.
    QCoro::Task<struct ScanMusicListResponse> getScanMusicList(ScanMusicListQuery query);
    // The device's preview, or the fixed "stale" (device changed meanwhile)
    // and "unavailable" (any failure) answers.
    QCoro::Task<struct FolderContinuationPreviewResponse> getFolderContinuationPreview();
    static struct FolderContinuationPreviewResponse folderContinuationPreviewAnswer(bool stale);

    // Servers, file favourites, WebDAV, storage links, CD.
    QCoro::Task<struct ServerListResponse> getServerList();
    QCoro::Task<struct ServerOperationResponse> loginServerFolder(QString serverIp, bool anonymous, QString password,
                                                                  QString userName);
    QCoro::Task<struct ServerOperationResponse> addServerFolder(QString serverIp, bool anonymous,
                                                                std::optional<QString> password, QString userName);
    QCoro::Task<struct FileFavoritesResponse> getFileFavorites();
    QCoro::Task<struct FileFavoriteBrowseResponse> browseFileFavorite(QString favoriteId, QString nodeRef = {},
                                                                      QString cursor = {});
    QCoro::Task<struct FileFavoritePlayResponse> playFileFavorite(QString favoriteId, QString nodeRef);
    QCoro::Task<bool> playWebDavMusic(QString filePath, QStringList filePaths, QString songName);
    // Storage-link failures: kind Other with the error code as message, or the fence's kinds.
    QCoro::Task<ApiResult<QJsonObject>> getVeLinkData(QString action, StrictUrlQuery parameters = {});
    QCoro::Task<ApiError> playVeLinkMusic(QString path, QString storageId);
    QCoro::Task<struct CurrentCdTracksResponse> getCurrentCdTracks();
    QCoro::Task<struct CurrentCdPlayResponse> playCurrentCdTrack(QString discId, int trackNumber);
    // Text with every URL query removed: server passwords travel in queries.
    static QString withoutUrlQueries(const QString& text);

    // Library song actions never fail: the result carries the reason. The
    // batch, task and collection requests are fenced to the current device and
    // fail with the fence's errors, their format errors ("Invalid batch
    // response", ...) and the transport errors their status tables leave out.
    QCoro::Task<LocalLibraryActionResult> removeLocalLibrarySong(struct MusicModel song, QString clientCommandId = {},
                                                                 bool confirmContainerDeletion = false,
                                                                 bool deletePhysicalFile = false);
    QCoro::Task<LocalLibraryActionResult> playLocalLibrarySongNext(struct MusicModel song);
    QCoro::Task<LocalLibraryActionResult> sendLocalLibraryAction(QString path, struct MusicModel song,
                                                                 QString clientCommandId, bool confirmContainerDeletion,
                                                                 bool deletePhysicalFile);
    // `requestJson`: the batch request's ordered JSON text.
    QCoro::Task<ApiResult<struct LocalLibraryBatchResponse>> submitLocalLibraryBatch(QByteArray requestJson);
    // "create" (the ordered `payload` as body), "get" or "retry" (by `taskId`).
    QCoro::Task<ApiResult<struct LocalLibraryAllTaskStatus>> localLibraryAllTask(QString operation,
                                                                                 QByteArray payload = {},
                                                                                 QString taskId = {});
    // Without payload a read of the collection state, with one an action.
    QCoro::Task<ApiResult<struct LocalAlbumActionResult>> localAlbumRequest(LocalCollectionScope scope, QString value,
                                                                            std::optional<QByteArray> payload = {});
    struct LocalAlbumActionRequest {
        LocalCollectionScope scope = LocalCollectionScope::album;
        QString value;  // the collection's group identity
        LocalAlbumAction action = LocalAlbumAction::favorite;
        QString clientCommandId;  // a fresh one when empty
        std::optional<bool> expected;
        std::optional<bool> desired;
        std::optional<qint64> sourceRevision;
        std::optional<qint64> playlistId;
        std::optional<qint64> expectedRevision;
    };
    QCoro::Task<ApiResult<struct LocalAlbumActionResult>> applyLocalAlbum(LocalAlbumActionRequest request);

    // Covers and singer photos. Entries are (title, path) and (artistName, artistPath).
    // Replies: {"code", "message", "data": [{"songName"|"artistName", "coverContent"}]};
    // saved covers also carry the "path" of the entry they were matched to by title.
    // The photo call fails only when cancelled; other failures are the failure value.
    QCoro::Task<QJsonObject> getMusicCoversAlternative(QList<QPair<QString, QString>> songs);
    QCoro::Task<ApiResult<QJsonObject>> getSingerPhotos(QList<QPair<QString, QString>> singers, CancelToken token = {});
    static QByteArray bracketFormBody(const QString& boundary, const QString& listName, const QString& firstField,
                                      const QString& secondField, const QList<QPair<QString, QString>>& entries);
    static QJsonObject parseCoverData(const QJsonValue& body);
    static QJsonObject parseSingerPhotoData(const QJsonValue& body);
    QString coversDirectory() const;
    // Writes each cover inside the covers folder; returns the distinct files saved.
    // Items carry "songName", "coverContent" and, when known, the song's cover "path".
    int saveCoverImages(const QJsonArray& items);
    // A safe name inside the covers folder (see safeMediaFileName); the cover
    // path keeps same-named songs apart.
    static QString coverFileName(const QString& songName, const QString& songPath = {});

    // Lyrics.
    struct LyricQuery {
        QString album;
        QString artist;
        int durationSec = 0;
        QString musicPath;
        QString remoteSourceId;
        QString songId;
        QString sourcePlatform;
        QString title;
        int trackId = 0;
    };
    QCoro::Task<std::optional<QJsonObject>> getLyricsV2(LyricQuery query);
    QCoro::Task<std::optional<QJsonObject>> searchLyricsByAi(LyricQuery query);
    QCoro::Task<std::optional<QJsonObject>> clearCurrentLyricCache(LyricQuery query);
    QCoro::Task<std::optional<QJsonObject>> getManualLyricSearchSeed(QString artist, QString musicPath, QString title,
                                                                     int trackId = 0);
    QCoro::Task<std::optional<QJsonObject>> searchManualLyricCandidates(QString artist, QString musicPath,
                                                                        QString title, int trackId = 0);
    QCoro::Task<std::optional<QJsonObject>> applyManualLyricCandidate(QJsonObject candidate, QString musicPath,
                                                                      int trackId = 0);
    QCoro::Task<std::optional<QJsonObject>> searchManualLyricsByAi(QJsonObject request, int trackId = 0);
    QCoro::Task<std::optional<QJsonObject>> getLyricSettings();
    QCoro::Task<std::optional<QJsonObject>> updateLyricSettings(bool localEnabled, bool networkEnabled, bool aiEnabled,
                                                                bool aiDisableAutoScroll);
    QCoro::Task<std::optional<QJsonObject>> clearAllLyricCache();
    static QString withLyricTrackSuffix(const QString& path, int trackId);
    static void normalizeFetchOriginSourceFields(QJsonObject& reply);
    // The common pattern of the device feature routes: "ip" first, the reply
    // object or none (logged "[ApiService] <method> 失败: ...").
    using FeatureParams = QList<QPair<QString, QJsonValue>>;
    QCoro::Task<std::optional<QJsonObject>> deviceFeatureRequest(QString method, QByteArray httpMethod, QString path,
                                                                 FeatureParams params, bool paramsInBody,
                                                                 int receiveTimeoutMs = 0, CancelToken token = {},
                                                                 QString deviceIp = {}, ApiError* failure = nullptr);

    // Karaoke.
    QCoro::Task<std::optional<QJsonObject>> getKaraokeState(QString songId, QString sourcePackage);
    QCoro::Task<std::optional<QJsonObject>> setKaraokeMode(QString mode, QString songId, QString sourcePackage);
    QCoro::Task<std::optional<QJsonObject>> setKaraokeGuideVocalVolume(double volume, QString songId,
                                                                       QString sourcePackage);

    // AI encyclopedia. The stream hands each event to `onEvent` as its line
    // arrives (return false to stop); it ends with no error after a terminal
    // event or a single plain reply, else with the failure that ended it.
    static constexpr qint64 kEncyclopediaLineCap = 256 * 1024;
    QCoro::Task<std::optional<QJsonObject>> getEncyclopedia(QString artist, QString title);
    QCoro::Task<ApiResult<QJsonObject>> searchEncyclopediaByAi(QString artist, QString title, bool forceWebSearch,
                                                               CancelToken token = {}, QString deviceIp = {});
    QCoro::Task<ApiError> streamEncyclopediaByAi(QString artist, QString title, bool forceWebSearch,
                                                 CancelToken token, std::function<bool(const QJsonObject&)> onEvent);
    QCoro::Task<std::optional<QJsonObject>> getAiEncyclopediaSettings();
    QCoro::Task<std::optional<QJsonObject>> updateAiEncyclopediaSettings(bool autoParseEnabled);
    static bool isAiEncyclopediaTerminalEvent(const QJsonObject& event);
    // Set through setPreferences() and setCoversBaseDirectory() only.
    class PreferencesPlugin* m_extraPreferences = nullptr;
    QString m_extraCoversBase;

private:
    struct DeviceHttpRequestActivity {
        quint64 deviceEndpointGeneration = 0;
        QDateTime startedAt;
    };
    class MusicListLoadScope;

    QUrl resolveRequestUrl(const QString& path, const StrictUrlQuery& query) const;
    std::optional<quint64> tagCurrentDeviceRequest(ApiRequest& request, const QUrl& url);
    void finishCurrentDeviceRequest(std::optional<quint64> token);
    void notifyDeviceHttpSuccessIfValid(const ApiRequest& request, const ApiReply& reply);
    void notifyMissingApiIfNeeded(const ApiRequest& request, int status);
    void emitApiCompatibilityEvent(const QString& method, const QString& path, int status);
    bool hostMatchesCurrentDevice(const QUrl& url) const;
    // `read` turns the reply into the caller's record and gives the number of
    // rows for the log, or none with the reader's error.
    using PageReader = std::function<std::optional<int>(const QJsonObject& reply, QString* error)>;
    QCoro::Task<ApiError> getAggregatePage(QString kind, CancelToken token, int page, int pageSize,
                                           bool pagingVersion, QString letter, PageReader read);
    using QueryForAddress = std::function<StrictUrlQuery(const QString& localIp)>;
    using LineForAddress = std::function<QString(const QString& localIp)>;
    // `read` fills the caller's record and gives an error text (empty when it
    // read); any failure is logged with `failureLine` and leaves the record as it was.
    using RecordReader = std::function<QString(const QJsonObject& reply)>;
    QCoro::Task<> plainListRead(QString path, QueryForAddress buildQuery, LineForAddress startLine,
                                    QString replyLine, QString failureLine, RecordReader read);
    // The device's answer as a map (none when there is no device or it is not
    // an object), or the transport failure.
    QCoro::Task<ApiResult<std::optional<QJsonObject>>> sendRecentPlayedMutation(QByteArray body);
    QCoro::Task<ApiResult<SearchPage>> fetchSearchPage(QString path, StrictUrlQuery query, CancelToken token, int limit);

    QNetworkAccessManager* m_network = nullptr;
    Clock* m_clock = nullptr;
    LocalAddressLookup m_localAddress;
    QString m_baseUrl;           // the current device's endpoint
    QString m_secondaryBaseUrl;  // the secondary slot's endpoint
    QHash<QString, qint64> m_lastApiCompatibilityEventAtMs;
    int m_activeMusicListRequestCount = 0;
    bool m_currentPlayingRequestRunning = false;
    quint64 m_deviceEndpointGeneration = 0;
    quint64 m_deviceRequestTokenSeed = 0;
    QHash<quint64, DeviceHttpRequestActivity> m_activeDeviceHttpRequests;
    std::optional<Device> m_bonsoirDevice;
    std::optional<Device> m_mdnsDevice;
};
