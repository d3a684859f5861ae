/*
 * Answers a fake player's album, artist and favourites requests from a fake music library. Each
 * handler picks its songs by name, then pageReply() cuts out the requested page. A name given a
 * size gets a made-up list of that length; any other name is looked up among the library's songs.
 */
#include "fake_album_library.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QJsonObject songJson(const FakeMusicLibrary::Song& s) {
    QJsonObject row = FakeMusicLibrary::songJson(s, s.id);
    row.insert("releaseYear", 1990 + s.id % 30);
    return row;
}

// Pages count from 0: page 1 of size 20 holds songs 20 to 39. A page past the end or below 0 has
// no rows, yet `total` still gives the full count.
QByteArray pageReply(const QList<FakeMusicLibrary::Song>& songs, int page, int pageSize) {
    QJsonArray rows;
    for (int i = page * pageSize; i >= 0 && i < songs.size() && i < (page + 1) * pageSize; ++i) rows.append(songJson(songs.at(i)));
    return QJsonDocument(QJsonObject{{"code", 1}, {"message", "success"}, {"data", rows}, {"total", int(songs.size())}})
        .toJson(QJsonDocument::Compact);
}
}  // namespace

QList<FakeMusicLibrary::Song> FakeAlbumLibrary::albumSongs(const QString& album) const {
    QList<FakeMusicLibrary::Song> out;
    // The default of -1 separates an unlisted album from one listed with size 0, which is returned
    // empty without a search.
    if (const int size = albumSizes.value(album, -1); size >= 0) {
        // A long album made of the library's songs under this album's name.
        for (int i = 0; i < size; ++i) {
            // Wraps round when the album is longer than the library; qMax keeps the remainder from
            // dividing by zero when the library has no songs.
            FakeMusicLibrary::Song s = m_library.song(i % qMax(1, m_library.songCount()));
            // A fresh id and path for each position keep repeated songs distinct.
            s.id = i + 1;
            s.album = album;
            s.inCue = false;
            s.path = QStringLiteral("/mnt/usb/Music/%1/%2.%3").arg(album).arg(i + 1).arg(s.format.toLower());
            out << s;
        }
        return out;
    }
    for (int i = 0; i < m_library.songCount(); ++i)
        if (const auto s = m_library.song(i); s.album == album) out << s;
    return out;
}

QList<FakeMusicLibrary::Song> FakeAlbumLibrary::artistSongs(const QString& artist) const {
    if (const int size = artistSizes.value(artist, -1); size >= 0) {
        // A long artist made of the library's songs, twenty to an album.
        QList<FakeMusicLibrary::Song>& songs = m_longArtists[artist];
        // The list is kept between requests and rebuilt only when the size set for this artist
        // changes, so paging through a long artist does not build it each time.
        if (songs.size() != size) {
            songs.clear();
            for (int i = 0; i < size; ++i) {
                FakeMusicLibrary::Song s = m_library.song(i % qMax(1, m_library.songCount()));
                s.id = i + 1;
                s.artist = artist;
                // Songs 0 to 19 go to album 1 and 20 to 39 to album 2, so 45 songs make three
                // albums.
                s.album = QStringLiteral("%1 Album %2").arg(artist).arg(i / 20 + 1);
                s.inCue = false;
                s.path = QStringLiteral("/mnt/usb/Music/%1/%2.%3").arg(s.album).arg(i + 1).arg(s.format.toLower());
                songs << s;
            }
        }
        return songs;
    }
    QList<FakeMusicLibrary::Song> out;
    for (int i = 0; i < m_library.songCount(); ++i)
        if (const auto s = m_library.song(i); s.artist == artist) out << s;
    return out;
}

void FakeAlbumLibrary::installAlbums(FakePlayer& player) const {
    // The handler keeps a bare `this`, so this object must outlive the player's use of it. A
    // missing page size reads as 0 and is raised to 1.
    player.setRouteHandler("GET", "/music/artistsagg/album", [this](const RecordedRequest& r) {
        return FakeReply::json(pageReply(albumSongs(r.queryValue("albumname")), r.queryValue("page").toInt(),
                                         qMax(1, r.queryValue("pageSize").toInt())));
    });
}

void FakeAlbumLibrary::install(FakePlayer& player) const {
    installAlbums(player);
    player.setRouteHandler("GET", "/music/artistsagg/artist", [this](const RecordedRequest& r) {
        // Artist pages hold 200 songs whatever page size is requested.
        return FakeReply::json(pageReply(artistSongs(r.queryValue("artistname")), r.queryValue("page").toInt(), 200));
    });
    player.setRouteHandler("GET", "/music/collect_list", [this](const RecordedRequest& r) {
        // The list is cut to favoriteCount before paging, so `total` counts the favourites and not
        // the whole album.
        return FakeReply::json(pageReply(albumSongs(r.queryValue("detailInfo")).mid(0, favoriteCount),
                                         r.queryValue("page").toInt(), qMax(1, r.queryValue("pageSize").toInt())));
    });
}
