/*
 * Serves playlists and their songs from the `playlists` list and lets commands change that list.
 * install() registers three handlers on the player; they share this object's state, so a playlist
 * added, renamed or deleted through a command shows in the next successful list reply. Songs are
 * not stored: detailsReply() generates them from the song count. This object must outlive the
 * handlers.
 */
#include "fake_playlist_routes.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString FakePlaylistRoutes::songPath(qint64 id, int index) {
    return QStringLiteral("/music/p%1/%2.flac").arg(id).arg(index, 3, 10, QChar('0'));
}

QByteArray FakePlaylistRoutes::listReply() {
    // Codes are matched by position in the run of answers: {1, -1} serves the list, refuses the
    // second request and serves again from the third on.
    const int code = m_listAnswers < listCodes.size() ? listCodes.at(m_listAnswers) : 1;
    ++m_listAnswers;
    if (code != 1)
        return QJsonDocument(QJsonObject{{"code", code}, {"message", "busy"}, {"playlists", QJsonArray{}}}).toJson(QJsonDocument::Compact);
    QJsonArray rows;
    for (const Playlist& p : playlists)
        rows.append(QJsonObject{{"playListId", p.id},
                                {"playListName", p.name},
                                {"songCount", p.songCount},
                                {"coverUrls", QJsonArray::fromStringList(p.coverUrls)}});
    return QJsonDocument(QJsonObject{{"code", 1}, {"message", "success"}, {"playlists", rows}}).toJson(QJsonDocument::Compact);
}

QByteArray FakePlaylistRoutes::detailsReply(qint64 id, int page) const {
    if (refusedIds.contains(id)) return R"({"code":-1,"message":"获取收藏列表失败"})";
    int count = 0;
    // An unknown id ends with a count of 0, the same successful empty reply as one in emptyIds.
    for (const Playlist& p : playlists)
        if (p.id == id && !emptyIds.contains(id)) count = p.songCount;
    QJsonArray songs;
    // With 250 songs, page 2 covers indexes 200 to 249 and page 3 is empty, while total stays 250.
    for (int i = page * 100; i < qMin(count, (page + 1) * 100); ++i) {
        QJsonObject song{{"id", i + 1},
                         {"name", QStringLiteral("Track %1").arg(i + 1)},
                         {"title", QStringLiteral("Track %1").arg(i + 1)},
                         {"artist", i % 3 ? "Nils Frahm" : "Hania Rani"},
                         {"album", "Spaces"},
                         {"format", i % 2 ? "flac" : "dsf"},
                         {"path", songPath(id, i)}};
        // The second song has a cover of its own on the player.
        if (i == 1) song.insert("coverArt", QStringLiteral("/covers/%1-2.jpg").arg(id));
        songs.append(song);
    }
    return QJsonDocument(QJsonObject{{"code", 1}, {"message", "success"}, {"total", count}, {"data", songs}})
        .toJson(QJsonDocument::Compact);
}

void FakePlaylistRoutes::install(FakePlayer& player) {
    player.setRouteHandler("GET", "/music/all/playlists", [this](const RecordedRequest&) { return FakeReply::json(listReply()); });
    player.setRouteHandler("GET", "/music/all/playlists/details", [this](const RecordedRequest& r) {
        return FakeReply::json(detailsReply(r.queryValue("playListId").toLongLong(), r.queryValue("page").toInt()));
    });
    player.setRouteHandler("GET", "/music/command", [this](const RecordedRequest& r) {
        if (holdPlays && r.queryValue("action") == "play_music_all") return FakeReply::hang();
        // Runs before the list changes, and for playlist_update too, so a hook that reads
        // `playlists` sees the state before the command. A held play has returned above and does
        // not reach it.
        if (onCommand) onCommand(r);
        if (r.queryValue("action") == "playlist_update") {
            if (refuseUpdates) return FakeReply::json(R"({"code":0,"message":"refused"})");
            const QString operate = r.queryValue("playlist_operate");
            const qint64 id = r.queryValue("playlistId").toLongLong();
            // New ids count up from 1000, so a test's own playlists should stay below that to
            // remain distinct.
            if (operate == "add") playlists.append({m_nextId++, r.queryValue("playlist_name"), 0, {}});
            for (int i = 0; i < playlists.size(); ++i) {
                if (playlists.at(i).id != id) continue;
                if (operate == "delete") playlists.removeAt(i);
                else if (operate == "update") playlists[i].name = r.queryValue("playlist_name");
                // Leaves the loop at once because removeAt() has shifted the later rows. An id
                // that matches nothing still gets the success reply.
                break;
            }
        }
        return FakeReply::json(QJsonDocument(QJsonObject{{"code", 200},
                                                         {"message", "success"},
                                                         {"requestId", r.queryValue("requestId")},
                                                         {"data", true}})
                                   .toJson(QJsonDocument::Compact));
    });
}
