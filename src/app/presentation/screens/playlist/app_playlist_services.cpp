#include "presentation/screens/playlist/app_playlist_services.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/commands/favorite_commands.h"
#include "data/services/commands/library_edit_commands.h"
#include "data/services/commands/play_commands.h"
#include "data/services/commands/playback_readiness_commands.h"
#include "data/services/commands/queue_commands.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/collections_api.h"
#include "data/services/session/current_device_source.h"
#include "providers/music_provider.h"

AppPlaylistServices::AppPlaylistServices(Services services, QObject* parent)
    : PlaylistServices(parent), m_s(services) {
    m_s.session.observeCurrentDevice(this, [this] { emit deviceChanged(); });
}

bool AppPlaylistServices::isPrimaryControlAvailable() const { return m_s.play.isPrimaryControlAvailable(); }
bool AppPlaylistServices::isWebSocketConnected() const { return m_s.transport.isWebSocketConnected(); }

std::optional<QString> AppPlaylistServices::currentDeviceSn() const {
    if (!m_s.session.currentDevice()) return std::nullopt;
    if (const auto identity = m_s.session.currentDeviceEndpointIdentity(); identity && identity->sn()) {
        const QString sn = identity->sn()->trimmed();
        if (!sn.isEmpty()) return sn;
    }
    const QString sn = m_s.session.currentDevice()->sn.value_or(QString()).trimmed();
    if (sn.isEmpty()) return std::nullopt;
    return sn;
}

QString AppPlaylistServices::coverBaseUrl() const { return m_s.api.baseUrl(); }

QCoro::Task<ApiResult<PlaylistResponse>> AppPlaylistServices::playlists() {
    return m_s.collections.getPlaylistList();
}

QCoro::Task<ApiResult<CollectListResponse>> AppPlaylistServices::playlistPage(QString playlistId, QString name, int page) {
    return m_s.collections.getPlaylistDetails(std::move(playlistId), std::move(name), page);
}

QCoro::Task<Outcome<>> AppPlaylistServices::updatePlaylist(QString operate, QString playlistId, QString name,
                                                           QString oldName) {
    return m_s.edits.updateCustomPlaylist(std::move(operate), std::move(playlistId), std::move(name), std::move(oldName));
}

QCoro::Task<Outcome<>> AppPlaylistServices::playPlaylistFrom(QString playlistId, QString playAllPath) {
    return m_s.play.sendPlayMusicAllViaWebSocket(std::move(playlistId), QStringLiteral("playlist"), std::move(playAllPath));
}

QCoro::Task<Outcome<>> AppPlaylistServices::playSong(QString name, QString path, int trackId) {
    PlayCommands::WebSocketPlayOptions options;
    options.trackId = trackId;
    return m_s.play.playMusicViaWebSocket(std::move(name), std::move(path), options);
}

QCoro::Task<Outcome<>> AppPlaylistServices::waitForPlayback(QString expectedPath, QString name, int trackId) {
    return m_s.readiness.waitForLocalPlaybackReady(std::move(expectedPath), std::move(name), trackId);
}

QCoro::Task<Outcome<>> AppPlaylistServices::shuffleWhenReady(QString expectedPath, QString name, int trackId) {
    return m_s.readiness.setPlayModeWhenPlaybackReady(std::move(expectedPath), std::move(name), trackId);
}

QCoro::Task<Outcome<>> AppPlaylistServices::addToQueue(QString name, QString path, int trackId) {
    return m_s.queue.addMusicToPlaylistViaWebSocket(std::move(name), std::move(path), trackId);
}

QCoro::Task<Outcome<>> AppPlaylistServices::removeFromPlaylist(QString path, int trackId) {
    return m_s.edits.removeMusicFromCustomPlaylist(std::move(path), trackId);
}

QCoro::Task<Outcome<>> AppPlaylistServices::collectSong(bool favourite, QString name, QString path,
                                                        std::optional<qint64> startOffset, std::optional<qint64> trackId) {
    return m_s.favorites.collectSongViaWebSocket(favourite ? 1 : 0, std::move(name), std::move(path), startOffset, trackId);
}

void AppPlaylistServices::markPlaying(const MusicModel& song) {
    m_s.music.setCurrentPlayingMusic(song);
    m_s.music.setPlayingState(true);
}

void AppPlaylistServices::markShuffle() { m_s.music.setPlayMode(3); }
#include "moc_app_playlist_services.cpp"
