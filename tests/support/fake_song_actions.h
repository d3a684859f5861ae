/*
 * Scripts the song actions of three services: each override records what it was asked and answers
 * from a public field the test sets beforehand. The answers come without waiting on anything but
 * the base class, so a flow under test runs through them in one go. The unset optionals matter:
 * they stand for a sheet or picker that cannot be shown, which differs from one closed without a
 * choice.
 */
#pragma once
#include "features/apple_music/data/apple_music_song_actions.h"
#include "features/kugou_music/data/kugou_song_actions.h"
#include "features/netease_music/data/netease_song_actions.h"
#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

// The streaming services' song actions as a test scripts them; every call is
// logged. Apple Music: its library, playlists, queue and pages.
namespace FakeSongActions {

class Apple final : public AppleMusicSongActions {
public:
    // Holds one entry per logged action, as a verb and its arguments joined by colons; opening an
    // album or artist goes to `opened` instead.
    QStringList calls;
    // Can be set to a failure as well as to a reply object, to script a queue that refuses the
    // track.
    Outcome<QJsonObject> queueReply = QJsonObject{{"code", 200}};
    QList<QJsonObject> albums;
    QJsonObject opened;
    std::optional<QString> picked;  // none: the picker is "not available"; empty: nothing picked
    bool loginThrows = false;
    std::function<void()> duringLogin;  // what happens while the sign-in is under way
    QCoro::Task<Outcome<>> login() override {
        calls << "login";
        // Runs after the call is logged and before the outcome is decided, so the callback can
        // still set `loginThrows` for this very sign-in.
        if (duringLogin) duringLogin();
        // Thrown inside the coroutine, so the exception reaches the caller where it awaits the
        // task, not where it calls `login`.
        if (loginThrows) throw std::runtime_error("apple broke");
        co_return Outcome<>{};
    }
    QCoro::Task<Outcome<bool>> addSongToLibrary(QString id) override {
        calls << "library:" + id;
        co_return true;
    }
    QCoro::Task<Outcome<QString>> pickLibraryPlaylist(QString artwork, QString artist, QString title) override {
        // Without a scripted pick the base class answers, and the call is not logged. A `picked`
        // holding an empty string is logged and returned as a success.
        if (!picked) co_return co_await AppleMusicSongActions::pickLibraryPlaylist(artwork, artist, title);
        calls << "pick:" + title;
        co_return *picked;
    }
    QCoro::Task<Outcome<bool>> addSongsToLibraryPlaylist(QString playlist, QStringList ids) override {
        calls << "playlist:" + playlist + ":" + ids.join(",");
        co_return true;
    }
    QCoro::Task<Outcome<QJsonObject>> addToCurrentPlaylistFromTrack(AppleMusicQueueTrack track) override {
        calls << "queue:" + track.resolvedSongId();
        co_return queueReply;
    }
    QCoro::Task<Outcome<QList<QJsonObject>>> searchCatalogAlbums(QString term, int limit) override {
        // The limit is only logged, as in "search:blue:5"; all of `albums` comes back even when it
        // holds more.
        calls << QStringLiteral("search:%1:%2").arg(term).arg(limit);
        co_return albums;
    }
    QCoro::Task<Outcome<>> openAlbum(QJsonObject item) override {
        // Shared with `openArtist` and overwritten by each, so it shows only the last page opened.
        opened = item;
        co_return Outcome<>{};
    }
    QCoro::Task<Outcome<>> openArtist(QJsonObject item) override {
        opened = item;
        co_return Outcome<>{};
    }
};

// NetEase Cloud Music's song sheet and pages.
struct NetEase final : NetEaseSongActions {
    std::optional<QString> choice;  // none: "not available"
    QList<StreamingSongSheetRequest> sheets;
    QList<NetEaseQueueCard> albums, artists;
    QCoro::Task<Outcome<StreamingSongSheetAnswer>> showSongSheet(StreamingSongSheetRequest request) override {
        // Recorded before the choice is looked at, so a test sees the request even when the sheet
        // is unsupported.
        sheets.append(request);
        if (!choice) co_return Failure{OutcomeKind::Unsupported, "not available"};
        co_return StreamingSongSheetAnswer{.chosen = *choice};
    }
    QCoro::Task<Outcome<>> openArtist(NetEaseQueueCard card) override {
        artists.append(card);
        co_return Outcome<>();
    }
    QCoro::Task<Outcome<>> openAlbum(NetEaseQueueCard card) override {
        albums.append(card);
        co_return Outcome<>();
    }
};
// RODAZ OvAv's song sheet and pages.
struct Kugou final : KugouSongActions {
    // Empty by default, which the sheet returns as a success with nothing chosen.
    QString choice;
    QStringList opened;
    QStringList sheets;  // the song ids asked about
    QList<StreamingSongSheetRequest> requests;  // what each sheet was asked to show
    QCoro::Task<Outcome<QString>> showSongActionSheet(StreamingSongSheetRequest request) override {
        // Both lists grow together, so an index in `sheets` points to the same request in
        // `requests`.
        sheets << request.songId;
        requests << request;
        co_return choice;
    }
    // The unnamed middle argument is left out of the log: song "7" by "Ann" is recorded as
    // "singer:7|Ann".
    QCoro::Task<Outcome<>> openSinger(QString songId, QString, QString singer) override {
        opened << "singer:" + songId + "|" + singer;
        co_return Outcome<>();
    }
    QCoro::Task<Outcome<>> openAlbum(QString songId, QString, QString album, QString singer) override {
        opened << "album:" + songId + "|" + album + "|" + singer;
        co_return Outcome<>();
    }
};

}  // namespace FakeSongActions
