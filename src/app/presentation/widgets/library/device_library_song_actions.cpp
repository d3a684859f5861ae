/*
 * Answers the library pages by forwarding each request to a service of the current player: the
 * session gives serial and capabilities, the transport gives reachability, the edit commands
 * remove songs and play them next, and the player's song actions handle queue, playlist and
 * favourite. Favourite results that arrive later come back as two signals relayed in the
 * constructor. Whole albums and artists go through a wrapper object that is built for each request
 * for one. Nothing read from the services is cached here, so an answer holds only for the moment
 * of the call.
 */
#include "presentation/widgets/library/device_library_song_actions.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/commands/library_edit_commands.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/library_batch/api_local_album_action_gateway.h"
#include "data/services/session/current_device_source.h"
#include "my_app.h"
#include "presentation/screens/music/player_song_actions.h"
#include "providers/music_provider.h"
#include <memory>

namespace {
// The braces fill Capabilities by position: playNext, remove, deleteFile. All three are plain
// bools, so a changed field order would still compile and swap the rights.
LibrarySongActions::Capabilities declared(const ServiceCapabilities& caps) {
    return {caps.supportsHttpLocalLibraryPlayNextV1(), caps.supportsHttpLocalLibraryRemoveV1(),
            caps.supportsHttpLocalLibraryDeleteFileV1()};
}
// The device gateway behind the interface the sheet takes. A request keeps
// the gateway it runs on: a sheet closed meanwhile takes this wrapper with it.
class GatewayCollectionActions final : public CollectionActions {
public:
    explicit GatewayCollectionActions(ApiLocalAlbumActionGateway gateway)
        : m_gateway(std::make_shared<ApiLocalAlbumActionGateway>(std::move(gateway))) {}
    bool isCurrentDevice() const override { return m_gateway->isCurrentDevice(); }
    QCoro::Task<ApiResult<LocalAlbumActionResult>> read(QString value) override {
        // The local copy lives in the coroutine frame, so the gateway survives while the request
        // is suspended even when the wrapper is destroyed. Nothing after the co_await may touch a
        // member.
        const std::shared_ptr<ApiLocalAlbumActionGateway> gateway = m_gateway;
        co_return co_await gateway->read(value);
    }
    QCoro::Task<ApiResult<PlaylistResponse>> playlists() override {
        const std::shared_ptr<ApiLocalAlbumActionGateway> gateway = m_gateway;
        co_return co_await gateway->playlists();
    }
    // The action, the group and the playlist come by value for the same reason: the frame owns
    // them, whatever the caller does with its own while the request runs.
    QCoro::Task<ApiResult<LocalAlbumActionResult>> apply(LocalAlbumAction action, LocalAlbumActionResult current,
                                                         std::optional<PlaylistItem> playlist) override {
        const std::shared_ptr<ApiLocalAlbumActionGateway> gateway = m_gateway;
        co_return co_await gateway->apply(action, current, playlist);
    }

private:
    std::shared_ptr<ApiLocalAlbumActionGateway> m_gateway;
};

// A song without a track number is sent as track 0. collect() passes the optional itself instead,
// so there a missing number stays distinct from 0.
int trackOf(const MusicModel& song) { return int(song.trackId.value_or(0)); }
// An absent title is sent as the name; an empty one is sent empty.
QString songName(const MusicModel& song) { return song.title ? *song.title : song.name; }
}  // namespace

DeviceLibrarySongActions::DeviceLibrarySongActions(Services services, QObject* parent)
    : LibrarySongActions(parent), m_services(services) {
    connect(&m_services.player, &PlayerSongActions::collectSucceeded, this, &LibrarySongActions::collectSucceeded);
    connect(&m_services.player, &PlayerSongActions::collectFailed, this, &LibrarySongActions::collectFailed);
}

// QML receives the instance MyApp provides instead of constructing one. The removals in flight are
// stored in the object, so a second instance would not see those of the first.
DeviceLibrarySongActions* DeviceLibrarySongActions::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::librarySongActions);
}

// The result is trimmed and never an empty string. An identity of " A1 " gives "A1"; a blank
// identity falls through to the device record, and a blank there too gives none.
std::optional<QString> DeviceLibrarySongActions::currentDeviceSn() const {
    // The session knows a new player's serial before its service record has it.
    if (const auto identity = m_services.session.currentDeviceEndpointIdentity(); identity && identity->sn()) {
        const QString sn = identity->sn()->trimmed();
        if (!sn.isEmpty()) return sn;
    }
    const auto device = m_services.session.currentDevice();
    if (!device || !device->sn || device->sn->trimmed().isEmpty()) return std::nullopt;
    return device->sn->trimmed();
}

bool DeviceLibrarySongActions::isPrimaryControlAvailable() const { return m_services.transport.isPrimaryControlAvailable(); }
bool DeviceLibrarySongActions::isWebSocketConnected() const { return m_services.transport.isWebSocketConnected(); }

// Nothing is requested from the player here. None means not read yet, which differs from a value
// with all three flags false.
std::optional<LibrarySongActions::Capabilities> DeviceLibrarySongActions::knownCapabilities() const {
    const auto caps = m_services.session.serviceCapabilities();
    if (!caps) return std::nullopt;
    return declared(*caps);
}

QCoro::Task<std::optional<LibrarySongActions::Capabilities>> DeviceLibrarySongActions::probeCapabilities() {
    CurrentDeviceSource& session = m_services.session;  // lives as long as the root, like this object
    const auto probe = co_await session.resolveServiceCapabilities(false);
    // Both a status of available and a value are needed. A failed probe gives none, not a set of
    // false flags, and the caller decides what that means.
    if (probe.status != ServiceCapabilitiesProbeStatus::available || !probe.capabilities) co_return std::nullopt;
    co_return declared(*probe.capabilities);
}

// The calls hand back the command's own task: no coroutine frame of ours
// outlives the page that awaits it.
QCoro::Task<LocalLibraryActionResult> DeviceLibrarySongActions::removeSong(MusicModel song, QString expectedSn,
                                                                           bool deleteFile, QString clientCommandId,
                                                                           bool confirmContainerDeletion) {
    // The order differs from this method's own: the command takes the container confirmation
    // before the file deletion. Both are bools, so swapping them would compile and turn a plain
    // library removal into something else.
    return m_services.libraryEdit.removeLocalLibrarySong(std::move(song), expectedSn, clientCommandId,
                                                         confirmContainerDeletion, deleteFile);
}

QCoro::Task<LocalLibraryActionResult> DeviceLibrarySongActions::playNext(MusicModel song, QString expectedSn) {
    return m_services.libraryEdit.playLocalLibrarySongNext(std::move(song), expectedSn);
}

QCoro::Task<bool> DeviceLibrarySongActions::addToQueue(MusicModel song) {
    return m_services.player.addToQueue(songName(song), song.path, trackOf(song));
}

QCoro::Task<bool> DeviceLibrarySongActions::addToCustomPlaylist(int playlistId, MusicModel song) {
    return m_services.player.addToCustomPlaylist(playlistId, song.path, trackOf(song));
}

QCoro::Task<bool> DeviceLibrarySongActions::collect(bool favorite, MusicModel song) {
    return m_services.player.collectSong(favorite, songName(song), song.path, song.startOffset, song.trackId);
}

void DeviceLibrarySongActions::showFavorite(const MusicModel& song, bool favorite) {
    // Nothing may be playing, or another song may be. Without the identity check, a favourite set
    // from a list would mark whatever track is current.
    const auto& current = m_services.music.state().track.currentMusic;
    if (current && current->hasSamePlaybackIdentity(song)) m_services.music.updateCurrentMusicFavoriteStatus(favorite);
}

std::unique_ptr<CollectionActions> DeviceLibrarySongActions::collectionActions(LocalCollectionScope scope) {
    // The clients are fetched anew for each wrapper, and both pointers are dereferenced, so they
    // must be set by the time this is called. The scope is fixed at construction, so one wrapper
    // serves either an album or an artist.
    const DeviceApiClients& clients = m_services.transport.clients();
    return std::make_unique<GatewayCollectionActions>(
        ApiLocalAlbumActionGateway(m_services.api, *clients.collections, *clients.libraryActions, scope));
}
#include "moc_device_library_song_actions.cpp"
