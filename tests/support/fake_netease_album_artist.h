#pragma once
#include "fake_player_netease.h"
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

// Albums and artists of the fake OpenAPI: the album header and its songs paged
// by the request (by default "al80", 80 songs, "City Nights" by "Artist 1"),
// an artist's songs paged by the request ("ar30", 30 songs, "Zone Artist")
// and its albums, and the album search the artist page pages its albums by.
// Members are read when a request comes, so a test edits them between calls.
class FakeNetEaseAlbumArtist {
public:
    struct Album {
        QString name;
        QString artist;
        QString picUrl;
        QJsonArray songs;
    };
    explicit FakeNetEaseAlbumArtist(FakeNetEaseOpenApi& api);
    void install();

    QHash<QString, Album> albums;        // by album id
    QHash<QString, QJsonArray> artistSongs;  // by artist id (or the name the page asks by)
    QHash<QString, QJsonArray> artistAlbums;  // album records by artist id
    int artistAlbumsStatus = 200;             // another: the artist's albums answer this HTTP status
    QJsonArray albumSearch;              // album records the album search pages through
    // The user's collected albums; collecting one adds its record, uncollecting removes it.
    QJsonArray collectedAlbums;

    // `count` album records "<prefix>1".."<prefix>N" by `artist`.
    static QJsonArray albumRecords(const QString& prefix, int count, const QString& artist);

    static inline const QString kAlbumPath = QStringLiteral("/openapi/music/basic/album/detail/get/v2");
    static inline const QString kAlbumSongsPath = QStringLiteral("/openapi/music/basic/album/song/list/get/v2");
    static inline const QString kArtistSongsPath = QStringLiteral("/openapi/music/basic/artists/song/list/get");
    static inline const QString kArtistAlbumsPath =
        QStringLiteral("/openapi/music/basic/search/song/by/album/artist/get/v2");
    static inline const QString kAlbumSearchPath = QStringLiteral("/openapi/music/basic/search/album/get/v2");
    static inline const QString kCollectedAlbumsPath = QStringLiteral("/openapi/music/basic/album/subed/get/v2");
    static inline const QString kCollectPath = QStringLiteral("/openapi/music/basic/album/sub");
    static inline const QString kUncollectPath = QStringLiteral("/openapi/music/basic/album/unsub");

private:
    FakeNetEaseOpenApi& m_api;
};
