#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_song_actions.h"
#include <QVariantMap>
#include <functional>

class AppleMusicCatalog;
class AppleMusicDeviceControlService;
class AppleMusicLibrary;
class AppleMusicSongSheets;

// The song entries over the service's clients: the login refreshes the
// tokens, additions go to the library or the player's queue; the playlist
// picker is the window's, the album and artist pages are pushed by route.
class APP_EXPORT AppleMusicDeviceSongActions final : public AppleMusicSongActions {
public:
    AppleMusicDeviceSongActions(AppleMusicDeviceControlService& control, AppleMusicLibrary& library,
                                AppleMusicCatalog& catalog)
        : m_control(control), m_library(library), m_catalog(catalog) {}

    // Pushes a page by route name with its properties; false when nothing could take it.
    using PageOpener = std::function<bool(const QString& route, const QVariantMap& properties)>;
    static inline const QString kAlbumPage = QStringLiteral("AppleMusicAlbumDetailPage");
    static inline const QString kArtistPage = QStringLiteral("AppleMusicArtistDetailPage");

    void useSheets(AppleMusicSongSheets* sheets) { m_sheets = sheets; }
    void usePages(PageOpener pages) { m_pages = std::move(pages); }

    QCoro::Task<Outcome<>> login() override;
    QCoro::Task<Outcome<bool>> addSongToLibrary(QString songId) override;
    QCoro::Task<Outcome<bool>> addSongsToLibraryPlaylist(QString playlistId, QStringList songIds) override;
    QCoro::Task<Outcome<QJsonObject>> addToCurrentPlaylistFromTrack(AppleMusicQueueTrack track) override;
    QCoro::Task<Outcome<QList<QJsonObject>>> searchCatalogAlbums(QString term, int limit) override;
    QCoro::Task<Outcome<QString>> pickLibraryPlaylist(QString artwork, QString artist, QString title) override;
    // The pages take the item as their `item`.
    QCoro::Task<Outcome<>> openArtist(QJsonObject item) override;
    QCoro::Task<Outcome<>> openAlbum(QJsonObject item) override;

private:
    AppleMusicDeviceControlService& m_control;
    AppleMusicLibrary& m_library;
    AppleMusicCatalog& m_catalog;
    AppleMusicSongSheets* m_sheets = nullptr;
    PageOpener m_pages;
};
