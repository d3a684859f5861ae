/*
 * Installs the replies for the app library and for browsing and playing from storage. The library
 * is fixed text joined from JSON fragments, whereas the browse and play handlers copy values from
 * the request into their reply, so a client can match the two. No state is kept between requests.
 */
#include "fake_discover_routes.h"
#include "fake_device_routes.h"
#include "fake_player.h"
#include <QJsonDocument>
#include <QJsonObject>

namespace FakeDiscoverRoutes {

// The fragments go in verbatim, so each must be a complete JSON value such as `[]`; an empty byte
// array would make the whole reply unparsable.
QByteArray library(const QByteArray& vsnMusicApps, const QByteArray& streamApps, const QByteArray& netfileApps) {
    return R"({"code":200,"message":"success","data":{"vsn_music_app":)" + vsnMusicApps + R"(,"stream_app":)" +
           streamApps + R"(,"netfile_app":)" + netfileApps + R"(,"video_app":[]}})";
}

void installApps(FakePlayer& player, const QByteArray& libraryReply) {
    player.setRoute("GET", "/apps/search", FakeReply::json(libraryReply));
    FakeDeviceRoutes::installCommandRoute(player);
}

void installStorageLink(FakePlayer& player) {
    player.setRoute("GET", "/server/velink/storages",
                    FakeReply::json(R"({"protocolVersion":1,"success":true,"storages":[)"
                                    R"({"id":"local-1","name":"Player disk","kind":"local","available":true},)"
                                    R"({"id":"baidu-1","name":"Baidu Netdisk","kind":"baidu","available":false}]})"));
    player.setRouteHandler("GET", "/server/velink/browse", [](const RecordedRequest& r) {
        const QString path = r.queryValue("path");
        // Any path other than "/" gets the one-track folder, even one that was not listed. The
        // storage id is echoed but does not change the content.
        const QByteArray items = path == u"/"
            ? R"([{"name":"Jazz","path":"/Jazz","isDirectory":true,"playable":false},)"
              R"({"name":"So What.flac","path":"/So What.flac","isDirectory":false,"playable":true,"size":31000000},)"
              R"({"name":"cover.jpg","path":"/cover.jpg","isDirectory":false,"playable":false,"size":120000}])"
            : R"([{"name":"Blue in Green.flac","path":"/Jazz/Blue in Green.flac","isDirectory":false,"playable":true}])";
        QJsonObject head{{"protocolVersion", 1}, {"success", true}, {"storageId", r.queryValue("storageId")},
                         {"path", path}, {"page", r.queryValue("page").toInt()}, {"hasMore", false}};
        QByteArray body = QJsonDocument(head).toJson(QJsonDocument::Compact);
        // Cuts the closing brace so that the ready-made item text can be added as a last member:
        // `{"page":1}` becomes `{"page":1,"items":[...]}`. This relies on `head` not being empty
        // and on the compact form ending in the brace.
        body.chop(1);
        return FakeReply::json(body + R"(,"items":)" + items + "}");
    });
    player.setRouteHandler("POST", "/server/velink/play", [](const RecordedRequest& r) {
        const QJsonObject sent = QJsonDocument::fromJson(r.body).object();
        return FakeReply::json(QJsonDocument(QJsonObject{{"protocolVersion", 1},
                                                         {"success", true},
                                                         {"requestId", sent.value("requestId")},
                                                         {"status", "submitted"}})
                                   .toJson(QJsonDocument::Compact));
    });
}

}  // namespace FakeDiscoverRoutes
