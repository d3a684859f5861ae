/*
 * Prepares the replies behind a player's home screen: a summary extended with favourites, the app
 * list and the display routes. The summary is returned as bytes for the caller to serve, while the
 * two install functions register their routes on the player themselves.
 */
#include "fake_home_shelves.h"
#include "fake_discover_routes.h"
#include "fake_home_summary.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace FakeHomeShelves {

QByteArray summary(const FakeMusicLibrary& library, int recent, int albums, int artists) {
    QJsonObject reply = QJsonDocument::fromJson(FakeHomeSummary::reply(library, recent)).object();
    // value() hands back a copy, so the edited `data` has to be inserted into the reply again
    // below or the favourites would be lost.
    QJsonObject data = reply.value("data").toObject();
    QJsonArray albumRows, artistRows;
    // Counting starts at 1 to match the names. An album's songCount is written as a string, "3"
    // for "Album 1", while an artist's songNum is a number.
    for (int i = 1; i <= albums; ++i)
        albumRows.append(QJsonObject{{"album", QString("Album %1").arg(i)},
                                     {"artist", QString("Artist %1").arg(i)},
                                     {"coverArt", ""},
                                     {"songCount", QString::number(i + 2)}});
    for (int i = 1; i <= artists; ++i)
        artistRows.append(QJsonObject{{"artist", QString("Artist %1").arg(i)}, {"singerPhoto", ""}, {"songNum", i}});
    data.insert("favoriteAlbums", albumRows);
    data.insert("favoriteArtists", artistRows);
    reply.insert("data", data);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

void installQuickApps(FakePlayer& player, const char* musicApps) {
    FakeDiscoverRoutes::installApps(
        player, FakeDiscoverRoutes::library(musicApps,
                                            R"([{"app_name":"Tidal","install":"true"},{"app_name":"Spotify","install":"true"}])",
                                            R"([{"app_name":"Ve-Link","install":"true"}])"));
}

void installDisplay(FakePlayer& player) {
    player.setRoute("GET", "/player/display/vu/styles",
                    FakeReply::json(R"({"code":1,"protocolVersion":1,"styles":["twin","classic"],"lastSelectedStyleId":"twin"})"));
    player.setRouteHandler("POST", "/player/display", [](const RecordedRequest& r) {
        // The request's own fields are the base of the reply, and code and status go in afterwards
        // so they win over fields of the same name. A body that is not a JSON object yields just
        // those two. The styles route is fixed, so applying a style leaves lastSelectedStyleId at
        // "twin".
        QJsonObject reply = QJsonDocument::fromJson(r.body).object();
        reply.insert("code", 1);
        reply.insert("status", "applied");
        return FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    });
}

}  // namespace FakeHomeShelves
