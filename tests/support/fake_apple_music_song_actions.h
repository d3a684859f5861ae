/*
 * Most overrides append a "verb:argument" line to one shared list, so its order is the order of
 * the calls, and answer from a field set by the test or with plain success. Opening an album or
 * artist adds no line there: the item goes into `opened`, where a later one overwrites it.
 */
#pragma once
#include "features/apple_music/data/apple_music_song_actions.h"
#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

// Apple Music's song actions as a test scripts them (its library, playlists, queue and pages);
// every call is logged.
namespace FakeSongActions {

class Apple final : public AppleMusicSongActions {
public:
    QStringList calls;
    Outcome<QJsonObject> queueReply = QJsonObject{{"code", 200}};
    QList<QJsonObject> albums;
    QJsonObject opened;
    std::optional<QString> picked;  // none: the picker is "not available"; empty: nothing picked
    bool loginThrows = false;
    std::function<void()> duringLogin;  // what happens while the sign-in is under way
    QCoro::Task<Outcome<>> login() override {
        calls << "login";
        // Runs after the call is logged and before `loginThrows` is read, so the callback can
        // still decide whether this sign-in throws.
        if (duringLogin) duringLogin();
        if (loginThrows) throw std::runtime_error("apple broke");
        co_return Outcome<>{};
    }
    QCoro::Task<Outcome<bool>> addSongToLibrary(QString id) override {
        calls << "library:" + id;
        co_return true;
    }
    QCoro::Task<Outcome<QString>> pickLibraryPlaylist(QString artwork, QString artist, QString title) override {
        // With nothing scripted the base class's own answer is passed on and no line is logged.
        if (!picked) co_return co_await AppleMusicSongActions::pickLibraryPlaylist(artwork, artist, title);
        calls << "pick:" + title;
        co_return *picked;
    }
    QCoro::Task<Outcome<bool>> addSongsToLibraryPlaylist(QString playlist, QStringList ids) override {
        // Playlist "p1" with ids "a" and "b" is logged as "playlist:p1:a,b".
        calls << "playlist:" + playlist + ":" + ids.join(",");
        co_return true;
    }
    QCoro::Task<Outcome<QJsonObject>> addToCurrentPlaylistFromTrack(AppleMusicQueueTrack track) override {
        calls << "queue:" + track.resolvedSongId();
        co_return queueReply;
    }
    QCoro::Task<Outcome<QList<QJsonObject>>> searchCatalogAlbums(QString term, int limit) override {
        calls << QStringLiteral("search:%1:%2").arg(term).arg(limit);
        co_return albums;
    }
    QCoro::Task<Outcome<>> openAlbum(QJsonObject item) override {
        opened = item;
        co_return Outcome<>{};
    }
    QCoro::Task<Outcome<>> openArtist(QJsonObject item) override {
        opened = item;
        co_return Outcome<>{};
    }
};

}  // namespace FakeSongActions
