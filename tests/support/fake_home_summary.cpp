/*
 * Turns the library's recent songs into a home summary, one row per song in the order
 * recentSongs() gives them. The favourites lists are present but empty, which lets a caller fill
 * them in.
 */
#include "fake_home_summary.h"
#include "fake_music_library.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace FakeHomeSummary {
QByteArray reply(const FakeMusicLibrary& library, int recent) {
    QJsonArray played;
    int recordId = 101;
    for (const FakeMusicLibrary::Song& s : library.recentSongs(recent)) {
        // Braced initialisers run left to right, so recordId is already raised when lastPlayTime
        // reads it: the first row has id 101 and a time ending in 102. Moving these entries would
        // change the times.
        played.append(QJsonObject{{"recordId", recordId++},
                                  {"id", s.id},
                                  {"name", s.title},
                                  {"title", s.title},
                                  {"artist", s.artist},
                                  {"album", s.album},
                                  {"path", s.path},
                                  {"format", s.format},
                                  {"coverArt", s.coverArt},
                                  {"lastPlayTime", 1'700'000'000 + recordId}});
    }
    const QJsonObject data{{"recentPlayed", played},
                           {"recentCollected", QJsonArray()},
                           {"favoriteArtists", QJsonArray()},
                           {"favoriteAlbums", QJsonArray()}};
    return QJsonDocument(QJsonObject{{"code", 200}, {"data", data}}).toJson(QJsonDocument::Compact);
}

}  // namespace FakeHomeSummary
