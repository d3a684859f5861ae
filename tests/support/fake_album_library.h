#pragma once
#include "fake_music_library.h"
#include <QHash>
#include <QString>

// The album, artist and favourite song lists of a generated library:
// "/music/artistsagg/album" (albumname, page, pageSize), "/music/artistsagg/artist"
// (artistname, page, 200 a page) and "/music/collect_list" (detailInfo, page,
// pageSize, type 1), each with `total`. An album named in `albumSizes` holds
// that many songs; the others hold the library's own ten.
class FakeAlbumLibrary {
public:
    explicit FakeAlbumLibrary(const FakeMusicLibrary& library) : m_library(library) {}

    QHash<QString, int> albumSizes;
    // An artist named here holds that many songs, made once and kept.
    QHash<QString, int> artistSizes;
    // Favourite songs of an album: the first this many of its songs.
    int favoriteCount = 5;

    QList<FakeMusicLibrary::Song> albumSongs(const QString& album) const;
    QList<FakeMusicLibrary::Song> artistSongs(const QString& artist) const;
    void install(FakePlayer& player) const;
    // Only the album list, beside favourites served by another fake.
    void installAlbums(FakePlayer& player) const;

private:
    const FakeMusicLibrary& m_library;
    mutable QHash<QString, QList<FakeMusicLibrary::Song>> m_longArtists;
};
