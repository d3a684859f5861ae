#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class FakePlayer;
struct RecordedRequest;

// The player's own playlists on a fake player: "/music/all/playlists",
// "/music/all/playlists/details" in pages of 100, and the "playlist_update"
// music command, which changes the list as a player would.
class FakePlaylistRoutes {
public:
    struct Playlist {
        qint64 id = 0;
        QString name;
        int songCount = 0;
        QStringList coverUrls;
    };
    QList<Playlist> playlists;
    // Codes of the list's first answers (then 1): -1 is a refusal.
    QList<int> listCodes;
    // Refuse every "playlist_update" with code 0.
    bool refuseUpdates = false;
    // Leave every "play_music_all" unanswered (a song that stays preparing).
    bool holdPlays = false;
    // Playlists whose songs the player refuses to list (code -1), or lists as none.
    QList<qint64> refusedIds;
    QList<qint64> emptyIds;
    // Every other command the player took, for the rest of the fake player to act on.
    std::function<void(const RecordedRequest&)> onCommand;

    // Installs the two list routes and a "/music/command" route that answers
    // every command with code 200 (and runs "playlist_update").
    void install(FakePlayer& player);
    // The song at `index` of playlist `id`: "/music/p<id>/<index>.flac".
    static QString songPath(qint64 id, int index);

private:
    QByteArray listReply();
    QByteArray detailsReply(qint64 id, int page) const;
    int m_listAnswers = 0;
    qint64 m_nextId = 1000;
};
