/*
 * Gives a fake player a small music library over HTTP, with fixed songs and the routes that act on
 * them. Each handler builds its reply from the request and the constant song list and stores
 * nothing, so a removed song is still listed and a collection marked as favorite still reads as
 * not selected. Tests therefore check the requests that were sent, which actionBodies() reads back
 * from the player's log, rather than a changed library.
 */
#include "fake_library_song_routes.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>

namespace {
QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// The command id is returned as it came in, so the client can match the reply to its request. The
// outer code is 200 even for a refusal, which shows only in the data object.
QJsonObject actionReply(bool success, const QString& reason, const QString& commandId, bool container = false) {
    QJsonObject data{{"success", success}, {"reason", reason}, {"clientCommandId", commandId}};
    if (container) {
        data.insert("requiresContainerConfirmation", true);
        data.insert("affectedTracks", FakeLibrarySongRoutes::kCueTracks);
    }
    return {{"code", 200}, {"message", "success"}, {"data", data}};
}
}  // namespace

// The two raw literals join into one JSON object, the first ending in the comma that separates
// them. install() adds no route for this text, so a test has to serve it itself.
QByteArray FakeLibrarySongRoutes::features() {
    return R"({"httpLocalLibraryPlayNextV1":true,"httpLocalLibraryRemoveV1":true,"httpLocalLibraryDeleteFileV1":true,)"
           R"("httpMusicCategoryPagingV1":true})";
}

QList<QJsonObject> FakeLibrarySongRoutes::songs() {
    // A track id above 0 is what marks a song as part of a CUE, and isCue is the text "1" or "0",
    // not a number. The name is built from the title and the format, so song 2 is called "Flamenco
    // Sketches.flac" although its path ends in "Kind of Blue.cue".
    const auto song = [](int id, const QString& title, const QString& path, const QString& format, int trackId) {
        return QJsonObject{{"id", id},        {"name", title + "." + format.toLower()},
                           {"title", title},  {"artist", "Miles Davis"},
                           {"album", "Kind of Blue"}, {"path", path},
                           {"duration", 337'000}, {"format", format},
                           {"size", 41'943'040}, {"isCue", trackId > 0 ? "1" : "0"},
                           {"trackId", trackId}, {"isFavorite", 0}};
    };
    // The first song has a cover of its own on the player.
    QJsonObject first = song(1, "Blue in Green", "/storage/emulated/0/Music/Blue in Green.flac", "FLAC", 0);
    first.insert("coverArt", "/covers/blue-in-green.jpg");
    return {first,
            song(2, "Flamenco Sketches", "/storage/emulated/0/Music/Kind of Blue.cue", "FLAC", 2),
            song(3, "So What", "/storage/smb/nas/So What.mp3", "MP3", 0)};
}

void FakeLibrarySongRoutes::install(FakePlayer& player) {
    player.setRouteHandler("GET", "/music/music_list", [](const RecordedRequest& r) {
        QJsonArray rows;
        // All rows are on page 0, and a page value that is not a number also counts as 0. Later
        // pages are empty but still report a total of 3.
        if (r.queryValue("page").toInt() == 0)
            for (const QJsonObject& s : songs()) rows << s;
        return FakeReply::json(compact({{"code", 1}, {"message", "success"}, {"data", rows}, {"total", int(songs().size())}}));
    });
    // The confirmation is asked for only if the path ends in ".cue", the file is to be deleted and
    // the request does not confirm it. For song 2 the first request fails with
    // "container_confirmation_required" and 3 affected tracks, and the same request with
    // confirmContainerDeletion set to true succeeds. Absent flags read as false, so removing the
    // song without its file needs no confirmation.
    player.setRouteHandler("POST", "/music/library/remove", [](const RecordedRequest& r) {
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        const QString id = body.value("clientCommandId").toString();
        // Deleting a CUE source removes its other tracks too: the player asks first.
        const bool container = body.value("path").toString().endsWith(".cue") &&
                               body.value("deletePhysicalFile").toBool() && !body.value("confirmContainerDeletion").toBool();
        if (container) return FakeReply::json(compact(actionReply(false, "container_confirmation_required", id, true)));
        return FakeReply::json(compact(actionReply(true, "ok", id)));
    });
    // The album and artist pages ignore which album or artist was asked for and list the same
    // three songs.
    const auto songPage = [](const RecordedRequest& r) {
        QJsonArray rows;
        if (r.queryValue("page").toInt() == 0)
            for (const QJsonObject& s : songs()) rows << s;
        return FakeReply::json(compact({{"code", 1}, {"message", "success"}, {"data", rows}, {"total", int(songs().size())}}));
    };
    player.setRouteHandler("GET", "/music/artistsagg/album", songPage);
    player.setRouteHandler("GET", "/music/artistsagg/artist", songPage);
    // Albums and artists differ only in the base path, so both get the same pair of handlers: a
    // read at the base and an action at "/action" below it.
    for (const QString& base : {QStringLiteral("/music/library/collection"), QStringLiteral("/music/library/artist/collection")}) {
        player.setRouteHandler("GET", base, [](const RecordedRequest& r) {
            return FakeReply::json(compact({{"status", "OK"},
                                            {"groupIdentity", "group:" + r.queryValue("value")},
                                            {"selected", false},
                                            {"revision", 4},
                                            {"count", int(songs().size())}}));
        });
        // Selected is true only for the action "favorite"; any other action gets the same success
        // with false. Completed equals total, both 3, so an action never looks partly done.
        player.setRouteHandler("POST", base + "/action", [](const RecordedRequest& r) {
            const QJsonObject body = QJsonDocument::fromJson(r.body).object();
            const int n = int(songs().size());
            return FakeReply::json(compact({{"status", "OK"},
                                            {"groupIdentity", "group:" + body.value("value").toString()},
                                            {"selected", body.value("action").toString() == "favorite"},
                                            {"completed", n},
                                            {"total", n}}));
        });
    }
    // One playlist, with the catalogue revision an assignment names.
    player.setRoute("GET", "/music/all/playlists",
                    FakeReply::json(R"({"code":1,"catalogRevision":7,"playlists":[)"
                                    R"({"playListId":11,"playListName":"Late Night","songCount":2,"catalogRevision":7}]})"));
    player.setRouteHandler("POST", "/music/library/play-next", [](const RecordedRequest& r) {
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        return FakeReply::json(compact(actionReply(true, "ok", body.value("clientCommandId").toString())));
    });
}

// The action is the rest of the path after "/music/library/", so "remove" finds
// "/music/library/remove". A body that is not a JSON object gives an empty object, which keeps one
// entry per request.
QList<QJsonObject> FakeLibrarySongRoutes::actionBodies(const FakePlayer& player, const QString& action) {
    QList<QJsonObject> out;
    for (const RecordedRequest& r : player.requests("/music/library/" + action))
        out << QJsonDocument::fromJson(r.body).object();
    return out;
}
