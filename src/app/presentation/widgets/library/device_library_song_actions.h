/*
 * Binds the abstract library song actions to the app's services, so pages and controllers can work
 * against the base class alone. The services arrive together as a struct of references, and the
 * overrides turn requests into calls on them. Forward declarations suffice here because the
 * services are only referred to.
 */
#pragma once
#include "app_export.h"
#include "presentation/widgets/library/library_song_actions.h"

class ApiService;
class DeviceCommandTransport;
class CurrentDeviceSource;
class LibraryEditCommands;
class MusicProvider;
class PlayerSongActions;
class QJSEngine;
class QQmlEngine;

// The app's library song actions: the root builds one over the session, the
// library's edit commands, the playback state and the player's song actions,
// which already send the queue, playlist and favourite commands.
class APP_EXPORT DeviceLibrarySongActions : public LibrarySongActions {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The members are references, so each service must exist before this object and outlive it.
    // The set cannot be reassigned later either.
    struct Services {
        CurrentDeviceSource& session;
        DeviceCommandTransport& transport;
        LibraryEditCommands& libraryEdit;
        PlayerSongActions& player;
        MusicProvider& music;
        ApiService& api;
    };
    explicit DeviceLibrarySongActions(Services services, QObject* parent = nullptr);
    // With no default constructor, the QML engine has to obtain the singleton through this
    // factory. Neither engine argument is used.
    static DeviceLibrarySongActions* create(QQmlEngine*, QJSEngine*);

    std::optional<QString> currentDeviceSn() const override;
    bool isPrimaryControlAvailable() const override;
    bool isWebSocketConnected() const override;
    std::optional<Capabilities> knownCapabilities() const override;
    QCoro::Task<std::optional<Capabilities>> probeCapabilities() override;
    QCoro::Task<LocalLibraryActionResult> removeSong(MusicModel song, QString expectedSn, bool deleteFile,
                                                     QString clientCommandId, bool confirmContainerDeletion) override;
    QCoro::Task<LocalLibraryActionResult> playNext(MusicModel song, QString expectedSn) override;
    QCoro::Task<bool> addToQueue(MusicModel song) override;
    QCoro::Task<bool> addToCustomPlaylist(int playlistId, MusicModel song) override;
    QCoro::Task<bool> collect(bool favorite, MusicModel song) override;
    void showFavorite(const MusicModel& song, bool favorite) override;
    std::unique_ptr<CollectionActions> collectionActions(LocalCollectionScope scope) override;

private:
    // Copying the struct copies the references, not the services behind them.
    Services m_services;
};
