/*
 * Declares the QML singleton that implements PlayerSongActions on top of the app's session,
 * commands and repository. Its collaborators arrive together in one struct of references, and
 * callers see only the base class's interface and its tasks.
 */
#pragma once
#include "app_export.h"
#include "presentation/screens/music/player_song_actions.h"

// Forward declarations are enough, since the header only names these types by reference or
// pointer.
class ApiService;
class FavoriteCommands;
class LibraryEditCommands;
class CurrentDeviceSource;
class MusicRepository;
class NowPlayingCommands;
class QJSEngine;
class QQmlEngine;
class QueueCommands;
class StreamingServiceRegistry;

// The app's song actions: the root builds one over the session, the command
// families and the library repository.
class APP_EXPORT DevicePlayerSongActions : public PlayerSongActions {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // Plain references, nothing owned: each object must outlive the actions built over it. Members
    // are filled by position in a braced list, so a new one changes what callers must pass.
    struct Services {
        CurrentDeviceSource& session;
        ApiService& api;
        FavoriteCommands& favorites;
        QueueCommands& queue;
        LibraryEditCommands& libraryEdit;
        NowPlayingCommands& nowPlaying;
        MusicRepository& repository;
        const StreamingServiceRegistry& streaming;
    };
    explicit DevicePlayerSongActions(Services services, QObject* parent = nullptr);
    // The constructor needs Services, so the QML engine cannot build the singleton itself and
    // calls this instead.
    static DevicePlayerSongActions* create(QQmlEngine*, QJSEngine*);

    QCoro::Task<std::optional<bool>> externalFavorite(ExternalFavorite favorite) override;
    QCoro::Task<bool> collectSong(bool collect, QString title, QString path, std::optional<qint64> startOffset,
                                  std::optional<qint64> trackId) override;
    QCoro::Task<bool> addToQueue(QString title, QString path, int trackId) override;
    QCoro::Task<bool> addToCustomPlaylist(int playlistId, QString path, int trackId) override;
    bool supportsEditSongInformation() const override;
    // Asks the device, whereas supportsEditSongInformation answers at once; nullopt if the
    // capabilities could not be resolved.
    QCoro::Task<std::optional<bool>> probeEditSongInformation() override;
    QCoro::Task<bool> editSongInformation(SongEdit edit, QString path, int trackId) override;
    QCoro::Task<std::optional<CurrentPlaylistItem>> currentPlayingMusic() override;
    QCoro::Task<Outcome<QString>> currentSongQuality(ThirdPartyMusicInfo track) override;
    // May be null; the object belongs to its streaming service, so callers must not delete it.
    StreamingQuality* streamingQuality(const ThirdPartyMusicInfo& track) const override;
    bool setsOwnFavorite(const ThirdPartyMusicInfo& track) const override;
    // Points at the referenced registry and so is not null here.
    const StreamingServiceRegistry* streamingServices() const override { return &m_services.streaming; }
    std::optional<QString> localCoverPath(const QString& name, const QString& path) override;
    QCoro::Task<PlaylistListSource::Reply> customPlaylists(bool includeCatalogRevision) override;
    QString deviceBaseUrl() const override;

private:
    Services m_services;
};
