#pragma once
#include "fake_music_library.h"
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The genre lists of a generated library: "/music/genrecategory" (code 1, one
// entry per genre: jsonKey, displayName, songCount) and
// "/music/genrecategory/categorymusiclist" (jsonKey, page from 0, pageSize,
// with `total`). A genre's songs are the library's songs filed under its key.
class FakeGenreLibrary {
public:
    explicit FakeGenreLibrary(const FakeMusicLibrary& library) : m_library(library) {}

    // Key and song count per genre, in the order the player lists them.
    QList<QPair<QString, int>> genres{{"Pop", 12}, {"Rock", 450}, {"Jazz", 8}, {"Hip-Hop/Rap", 30},
                                      {"Unknown", 5}, {"Shoegaze", 3}};
    // When set, the categories reply as it stands.
    QByteArray categoriesBody;

    QList<FakeMusicLibrary::Song> songs(const QString& key) const;
    QByteArray categoriesReply() const;
    QByteArray songsReply(const QString& key, int page, int pageSize) const;
    void install(FakePlayer& player) const;

private:
    const FakeMusicLibrary& m_library;
};
