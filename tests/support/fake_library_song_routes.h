#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class FakePlayer;
struct RecordedRequest;

// A player whose library answers the single-song actions: "/music/library/remove"
// and "/music/library/play-next" (POST, JSON body), with a CUE source whose file
// deletion first asks for the container confirmation; a songs list of a few
// files on the player's own storage, on a share and inside that CUE, which
// every album and artist page lists too; and the album and artist collection
// reads and actions ("/music/library/collection", ".../artist/collection" and
// their "/action"), which succeed for every song; and one device playlist,
// "Late Night" (id 11), in "/music/all/playlists".
class FakeLibrarySongRoutes {
public:
    // The capability features that declare play next, removal and file deletion.
    static QByteArray features();
    // The songs "/music/music_list" serves, in its order.
    static QList<QJsonObject> songs();
    // Tracks of the CUE source's file.
    static constexpr int kCueTracks = 3;

    // Installs the songs lists and the action routes.
    static void install(FakePlayer& player);
    // The action requests received since the last clearLog(), as "remove"/"play-next" with their bodies.
    static QList<QJsonObject> actionBodies(const FakePlayer& player, const QString& action);
};
