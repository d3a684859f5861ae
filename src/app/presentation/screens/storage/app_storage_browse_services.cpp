/*
 * Adapts the storage pages' interface to the app's clients: most calls hand their arguments to one
 * collaborator in m_s and return its task unchanged. playNext, playCloudFiles and playWebDavFiles
 * wait for the reply instead, because they turn it into an Outcome. Playback questions are
 * answered from MusicProvider at the moment of the call, and the constructor relays its change
 * signals so that pages know when to ask again. Nothing is cached here, so a device switch needs
 * no reset in this class.
 */
#include "presentation/screens/storage/app_storage_browse_services.h"
#include "data/services/commands/library_edit_commands.h"
#include "data/services/commands/play_commands.h"
#include "data/services/commands/queue_commands.h"
#include "data/services/device_api/folder_api.h"
#include "data/services/device_api/storage_api.h"
#include "data/services/device_api/streaming_apps_api.h"
#include "data/services/session/current_device_source.h"
#include "providers/music_provider.h"

AppStorageBrowseServices::AppStorageBrowseServices(Services services, QObject* parent)
    : StorageBrowseServices(parent), m_s(services) {
    m_s.session.observeCurrentDevice(this, [this] { emit deviceChanged(); });
    // Two sources feed one signal, so a change that raises both reaches listeners twice; they
    // should compare before acting, as CdTrackListController::syncPlaybackSelection does.
    connect(&m_s.music, &MusicProvider::trackChanged, this, &StorageBrowseServices::playbackChanged);
    // nowPlayingMediaId() reads the contract, so without this relay a change of media identity
    // alone would go unnoticed.
    connect(&m_s.music, &MusicProvider::contractChanged, this, &StorageBrowseServices::playbackChanged);
}

bool AppStorageBrowseServices::isPrimaryControlAvailable() const { return m_s.play.isPrimaryControlAvailable(); }

// Empty when there is no current device, no endpoint identity or no sn, and also when the sn is
// blank, since it is trimmed: " A12 " gives "A12".
QString AppStorageBrowseServices::currentDeviceSn() const {
    if (!m_s.session.currentDevice()) return {};
    const auto identity = m_s.session.currentDeviceEndpointIdentity();
    return identity && identity->sn() ? identity->sn()->trimmed() : QString();
}

// serverIp and serverName keep the query's defaults, which is the one difference from
// serverFolderList.
QCoro::Task<ApiResult<FolderListResponse>> AppStorageBrowseServices::folderList(QString serverType, QString folder) {
    FolderApi::FolderListQuery query;
    query.serverType = std::move(serverType);
    query.folder = std::move(folder);
    return m_s.folders.getFolderList(std::move(query));
}

QCoro::Task<ApiResult<FolderListResponse>> AppStorageBrowseServices::serverFolderList(QString serverType, QString folder,
                                                                                  QString serverIp, QString serverName) {
    FolderApi::FolderListQuery query;
    query.serverType = std::move(serverType);
    query.folder = std::move(folder);
    query.serverIp = std::move(serverIp);
    query.serverName = std::move(serverName);
    return m_s.folders.getFolderList(std::move(query));
}

QCoro::Task<ApiResult<ServerListResponse>> AppStorageBrowseServices::serverList() { return m_s.storage.getServerList(); }

QCoro::Task<ApiResult<ServerOperationResponse>> AppStorageBrowseServices::loginServer(QString serverIp, bool guest,
                                                                                      QString password, QString account) {
    return m_s.storage.loginServerFolder(std::move(serverIp), guest, std::move(password), std::move(account));
}

// Unlike in loginServer, the password is optional, so "none given" and an empty string reach the
// client as different values.
QCoro::Task<ApiResult<ServerOperationResponse>> AppStorageBrowseServices::addServer(QString serverIp, bool guest,
                                                                                    std::optional<QString> password,
                                                                                    QString account) {
    return m_s.storage.addServerFolder(std::move(serverIp), guest, std::move(password), std::move(account));
}

QCoro::Task<ServiceCapabilitiesProbeResult> AppStorageBrowseServices::serviceCapabilities() {
    return m_s.session.resolveServiceCapabilities();
}

QCoro::Task<Outcome<>> AppStorageBrowseServices::playFolderFrom(QString folder, QString filePath) {
    return m_s.play.sendPlayMusicAllViaWebSocket(std::move(folder), QStringLiteral("fileStorage"), std::move(filePath));
}

QCoro::Task<Outcome<>> AppStorageBrowseServices::playFile(QString name, QString path) {
    return m_s.play.playMusicViaWebSocket(std::move(name), std::move(path));
}

// Waits for the edit command and folds its success flag and reason text into an Outcome. A
// "device_switched" reason comes back as Cancelled, so callers can treat it apart from a refusal.
QCoro::Task<Outcome<>> AppStorageBrowseServices::playNext(MusicModel track, QString expectedSn) {
    const LocalLibraryActionResult result = co_await m_s.libraryEdits.playLocalLibrarySongNext(std::move(track), expectedSn);
    if (result.success) co_return Outcome<>{};
    // Reasons are matched as exact text and any other one falls to Refused: "unsupported" gives
    // Unsupported, while "Unsupported" or an empty reason gives Refused. The reason itself is
    // passed on too, so the detail survives the mapping.
    const OutcomeKind kind = result.reason == u"unsupported"            ? OutcomeKind::Unsupported
                             : result.reason == u"device_switched"      ? OutcomeKind::Cancelled
                             : result.reason == u"device_not_connected" ? OutcomeKind::NotConnected
                                                                        : OutcomeKind::Refused;
    co_return Outcome<>::failure(kind, result.reason);
}

bool AppStorageBrowseServices::isPlaying(const MusicModel& track) const { return m_s.music.reads().isMusicPlaying(track); }

QCoro::Task<Outcome<>> AppStorageBrowseServices::playCloudFiles(QString cloudId, QStringList fileIds, QString songName) {
    const ApiDone played = co_await m_s.streamingApps.playCloudMusic(std::move(cloudId), std::move(fileIds), std::move(songName));
    if (played.ok()) co_return Outcome<>{};
    // Whatever the error, the kind is Refused; only the message tells one failure from another.
    co_return Outcome<>::failure(OutcomeKind::Refused, played.error.message);
}

QCoro::Task<Outcome<>> AppStorageBrowseServices::playWebDavFiles(QString filePath, QStringList filePaths, QString songName) {
    const ApiDone played = co_await m_s.storage.playWebDavMusic(std::move(filePath), std::move(filePaths), std::move(songName));
    if (played.ok()) co_return Outcome<>{};
    co_return Outcome<>::failure(OutcomeKind::Refused, played.error.message);
}

QCoro::Task<Outcome<>> AppStorageBrowseServices::addToQueue(QString name, QString path) {
    return m_s.queue.addSingleMusicToPlaylistViaWebSocket(std::move(name), std::move(path), 0);
}

// ok() alone doesn't make the read a success: CdTrackListController::runLoad also checks the
// reply's own code for 1 or 200.
QCoro::Task<ApiResult<CurrentCdTracksResponse>> AppStorageBrowseServices::currentCdTracks() {
    return m_s.storage.getCurrentCdTracks();
}

// A refusal can arrive inside an ok() reply, so callers must look at code, accepted and discId
// too, as CdTrackListController::runPlay does.
QCoro::Task<ApiResult<CurrentCdPlayResponse>> AppStorageBrowseServices::playCdTrack(QString discId, int trackNumber) {
    return m_s.storage.playCurrentCdTrack(std::move(discId), trackNumber);
}

QString AppStorageBrowseServices::controlPackage() const { return m_s.music.reads().controlMetadataKeySource(); }
QString AppStorageBrowseServices::nowPlayingMediaId() const { return m_s.music.state().contract.nowPlayingMediaIdentity; }
bool AppStorageBrowseServices::isDevicePlaying() const { return m_s.music.isPlaying(); }

QCoro::Task<ApiResult<FileFavoritesResponse>> AppStorageBrowseServices::fileFavorites() {
    return m_s.storage.getFileFavorites();
}

QCoro::Task<ApiResult<FileFavoriteBrowseResponse>> AppStorageBrowseServices::browseFileFavorite(qint64 favoriteId,
                                                                                                QString nodeRef,
                                                                                                QString cursor) {
    // The storage client takes the id as text, so 42 goes out as "42"; nodeRef and cursor pass
    // through unchanged, empty ones included.
    return m_s.storage.browseFileFavorite(QString::number(favoriteId), std::move(nodeRef), std::move(cursor));
}

QCoro::Task<ApiResult<FileFavoritePlayResponse>> AppStorageBrowseServices::playFileFavorite(qint64 favoriteId,
                                                                                            QString nodeRef) {
    return m_s.storage.playFileFavorite(QString::number(favoriteId), std::move(nodeRef));
}
#include "moc_app_storage_browse_services.cpp"
