#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_browse.h"
#include "features/apple_music/data/apple_music_catalog.h"

struct APP_EXPORT AppleMusicArtistDetailData {
    AppleMusicItem artist;
    std::optional<AppleMusicItem> latestRelease;
    QList<AppleMusicItem> topSongs;
    QList<AppleMusicItem> albums;
    QList<AppleMusicItem> relatedCollections;
};

// What the album, artist, playlist and song pages read: the catalogue first,
// the user's library after a catalogue miss when a user token is held. Only
// a missing developer token (and the song's own read) reach the caller.
class APP_EXPORT AppleMusicDetails {
public:
    template <class T>
    using Result = AppleMusicApiClient::Result<T>;
    using Tracks = Result<QList<AppleMusicTrackItem>>;
    static constexpr int kMaxTracks = 200;
    static constexpr int kCatalogTrackPage = 300;
    static constexpr int kLibraryTrackPage = 100;
    static constexpr int kMaxCollection = 300;
    static constexpr int kArtistListLimit = 20;
    static constexpr int kArtistPlaylistLimit = 10;
    static constexpr int kEquivalentBatch = 300;

    explicit AppleMusicDetails(AppleMusicApiClient& client) : m_client(client), m_catalog(client) {}

    QCoro::Task<Tracks> getAlbumTracks(QString albumId);
    QCoro::Task<Tracks> getPlaylistTracks(QString playlistId, QString storefront);
    QCoro::Task<Result<std::optional<AppleMusicItem>>> getPlaylistDetail(QString playlistId, QString storefront);
    QCoro::Task<Result<AppleMusicArtistDetailData>> getArtistDetail(QString artistId, QString artistName,
                                                                    QString artworkUrl);
    QCoro::Task<Result<std::optional<AppleMusicItem>>> getSongAlbum(QString songId, QString storefront);

    // Up to `maxItems` (1..300) tracks of a tracks path in pages; failures reach the caller.
    QCoro::Task<Tracks> getTrackCollection(int maxItems, int pageSize, int offset, QStringList path,
                                           bool withUserToken = false);
    // Ids made by the app for artists known by name alone; never sent to the API.
    static bool isSyntheticArtistId(const QString& id);
    static AppleMusicItem artistFallbackItem(const QString& id, const QString& name, const QString& artworkUrl);

    // --- regional Top 100 tracks ---
    struct EquivalentLookup {
        QHash<QString, AppleMusicTrackItem> tracksById;
        bool complete = true;
    };
    // The fifteen regional charts' tracks with their region's texts and the
    // player's storefront's playable equivalents; other playlists unchanged.
    QCoro::Task<QList<AppleMusicTrackItem>> localizeWeeklyTop100Tracks(QString playlistId, QString storefront,
                                                                     QList<AppleMusicTrackItem> tracks);
    QCoro::Task<EquivalentLookup> fetchEquivalentTrackLookup(QString playlistId, QStringList ids, QString source,
                                                             QString target);
    static EquivalentLookup parseEquivalentTrackMetadata(const QJsonObject& reply, const QStringList& requestedIds);

private:
    QCoro::Task<QList<AppleMusicItem>> artistRelation(QString artistId, int limit, QString relation);
    bool noDeveloperToken() const { return m_client.developerToken().isEmpty(); }
    AppleMusicApiClient& m_client;
    AppleMusicCatalog m_catalog;
};
