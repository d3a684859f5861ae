#pragma once
#include "app_export.h"
#include "features/apple_music/application/apple_music_device_song_actions.h"
#include "features/apple_music/data/apple_music_library.h"
#include <QVariantMap>
#include <functional>
#include <memory>

struct AppleMusicClients;
class AppleMusicSongActionsController;

// The song entries of a page pushed from the section, over the service's
// clients: additions go through the device control and the library, the
// artist and album entries open their pages by route name.
class APP_EXPORT AppleMusicPageSongActions final : public AppleMusicSongActions {
public:
    using Opener = std::function<void(const QString& route, const QVariantMap& properties)>;
    AppleMusicPageSongActions(AppleMusicClients& clients, Opener open);
    // The entries of `sheet`, its picker offering the user's editable playlists.
    static std::unique_ptr<AppleMusicPageSongActions> attachedTo(AppleMusicSongActionsController& sheet,
                                                                 AppleMusicClients& clients, Opener open);

    QCoro::Task<Outcome<>> login() override { return m_device.login(); }
    QCoro::Task<Outcome<bool>> addSongToLibrary(QString songId) override { return m_device.addSongToLibrary(songId); }
    QCoro::Task<Outcome<bool>> addSongsToLibraryPlaylist(QString playlistId, QStringList songIds) override {
        return m_device.addSongsToLibraryPlaylist(playlistId, songIds);
    }
    QCoro::Task<Outcome<QJsonObject>> addToCurrentPlaylistFromTrack(AppleMusicQueueTrack track) override {
        return m_device.addToCurrentPlaylistFromTrack(track);
    }
    QCoro::Task<Outcome<QList<QJsonObject>>> searchCatalogAlbums(QString term, int limit) override {
        return m_device.searchCatalogAlbums(term, limit);
    }
    QCoro::Task<Outcome<>> openArtist(QJsonObject item) override;
    QCoro::Task<Outcome<>> openAlbum(QJsonObject item) override;

    AppleMusicLibrary& library() { return *m_library; }
    // For a read that may outlive the page: the library stays until its reply is in.
    std::shared_ptr<AppleMusicLibrary> sharedLibrary() const { return m_library; }

private:
    std::shared_ptr<AppleMusicLibrary> m_library;
    AppleMusicDeviceSongActions m_device;
    Opener m_open;
};
