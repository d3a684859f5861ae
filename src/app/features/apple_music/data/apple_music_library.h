#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "features/apple_music/data/apple_music_favorite_library.h"
#include "features/apple_music/data/apple_music_records.h"

// The user's library through both tokens: the strict pages the hub reads
// (failures reach the caller) and the additions the song actions make.
class APP_EXPORT AppleMusicLibrary final : public AppleFavoriteLibrary {
public:
    static constexpr int kMaxPage = 100;
    static constexpr int kMaxSongs = 300;
    static constexpr int kMaxRecentlyAdded = 25;
    template <class T>
    using Result = AppleMusicApiClient::Result<T>;

    explicit AppleMusicLibrary(AppleMusicApiClient& client) : m_client(client) {}

    QCoro::Task<StreamingFavoriteRead<LoginStatus>> login() override;
    QCoro::Task<Entries> getLibrarySongsStrict(int limit, int offset) override;
    QCoro::Task<Entries> getLibraryPlaylistsStrict(int limit, int offset) override;
    QCoro::Task<Entries> getLibraryRecentlyAddedStrict(int limit, int offset) override;
    QCoro::Task<Entries> getLibraryAlbumsStrict(int limit, int offset) override;
    QCoro::Task<Entries> getLibraryArtistsStrict(int limit, int offset) override;

    QCoro::Task<Result<QList<AppleMusicTrackItem>>> librarySongs(int limit, int offset);
    QCoro::Task<Result<QList<AppleMusicItem>>> libraryItems(QString collection, int limit, int offset);
    // Up to kMaxRecentlyAdded from `offset` (the older path where the newer is missing).
    QCoro::Task<Result<QList<AppleMusicItem>>> libraryRecentlyAdded(int limit, int offset);
    // The recently added page's read: the newer path, and where it has nothing or fails, the older
    // one. A newer path that failed is a failure unless the older one has items.
    QCoro::Task<Result<QList<AppleMusicItem>>> getLibraryRecentlyAdded(int offset);
    // The library's artists, those without a picture completed from the catalogue or their page.
    QCoro::Task<Result<QList<AppleMusicItem>>> libraryArtistsWithArtwork(int limit, int offset);
    // Up to kEditablePlaylists of the user's playlists that may be changed; failures reach the caller.
    static constexpr int kEditablePlaylists = 25;
    QCoro::Task<Result<QList<AppleMusicItem>>> getEditableLibraryPlaylists();

    // --- lenient reads: a refused or failed request is logged and reads as empty;
    // a missing token still reaches the caller ---
    QCoro::Task<Result<QList<AppleMusicTrackItem>>> getLibrarySongs(int limit, int offset = 0);
    QCoro::Task<Result<QList<AppleMusicItem>>> getLibraryAlbums(int limit, int offset = 0);
    QCoro::Task<Result<QList<AppleMusicItem>>> getLibraryArtists(int limit, int offset = 0);
    QCoro::Task<Result<QList<AppleMusicItem>>> getLibraryPlaylists(int limit, int offset = 0);
    QCoro::Task<Result<QString>> getUserDisplayName();

    // False when nothing was sent or the library refused.
    QCoro::Task<bool> addCatalogResourceToLibrary(QString id, QString type);
    QCoro::Task<bool> addSongsToLibraryPlaylist(QString playlistId, QStringList songIds);
    // "songs", "albums", "artists", "playlists", or empty.
    static QString normalizeLibraryResourceType(const QString& type);
    static QStringList distinctIds(const QStringList& ids);

    static AppleFavoriteEntry entryOf(const AppleMusicItem& item);
    static AppleFavoriteEntry entryOf(const AppleMusicTrackItem& track);

private:
    QCoro::Task<Result<QList<AppleMusicItem>>> lenientItems(QString collection, int limit, int offset, QString label);
    std::optional<Failure> missingToken() const;
    QCoro::Task<bool> postSongsToLibraryPlaylist(QString type, QString playlistId, QStringList ids);
    AppleMusicApiClient& m_client;
};
