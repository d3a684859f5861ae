#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_song_actions.h"

class AppleMusicCatalog;
class AppleMusicDeviceControlService;
class AppleMusicLibrary;

// The song entries over the service's clients: the login refreshes the
// tokens, additions go to the library or the player's queue. The playlist
// picker and the album and artist pages stay with the service's screens.
class APP_EXPORT AppleMusicDeviceSongActions final : public AppleMusicSongActions {
public:
    AppleMusicDeviceSongActions(AppleMusicDeviceControlService& control, AppleMusicLibrary& library,
                                AppleMusicCatalog& catalog)
        : m_control(control), m_library(library), m_catalog(catalog) {}

    QCoro::Task<Outcome<>> login() override;
    QCoro::Task<Outcome<bool>> addSongToLibrary(QString songId) override;
    QCoro::Task<Outcome<bool>> addSongsToLibraryPlaylist(QString playlistId, QStringList songIds) override;
    QCoro::Task<Outcome<QJsonObject>> addToCurrentPlaylistFromTrack(AppleMusicQueueTrack track) override;
    QCoro::Task<Outcome<QList<QJsonObject>>> searchCatalogAlbums(QString term, int limit) override;

private:
    AppleMusicDeviceControlService& m_control;
    AppleMusicLibrary& m_library;
    AppleMusicCatalog& m_catalog;
};
