/*
 * Builds JSON replies from counts and indexes alone, so equal arguments give equal bytes. song()
 * supplies the row that song pages and the queue share, while libraryPage() wraps the album and
 * artist rows. Only installCommandRoute() touches a FakePlayer, and it makes its reply afresh for
 * each request.
 */
#include "fake_device_routes.h"
#include "fake_player.h"
#include <QJsonArray>
#include <functional>
#include <QJsonDocument>
#include <QJsonObject>

namespace FakeDeviceRoutes {

namespace {
// `i` counts from zero, but the id and the numbers in the texts are i + 1: song(0) has id 1 and
// the title "晴天 #1".
QJsonObject song(int i) {
    return {{"id", i + 1},
            {"name", QStringLiteral("%1 - 晴天 & Friends.flac").arg(i + 1)},
            {"title", QStringLiteral("晴天 #%1").arg(i + 1)},
            {"artist", "周杰伦"},
            {"album", "叶惠美"},
            {"path", QStringLiteral("/mnt/usb/Music/%1 - 晴天.flac").arg(i + 1)},
            {"duration", 269000},
            {"format", "FLAC"},
            {"sampleRate", "44100"},
            {"bitDepth", 16},
            {"coverArt", ""},
            {"trackId", 0}};
}
}  // namespace

QByteArray musicListPage(int count, int firstIndex) {
    QJsonArray data;
    // musicListPage(2, 50) gives ids 51 and 52, so pages do not overlap when `firstIndex` advances
    // by `count`.
    for (int i = 0; i < count; ++i) data.append(song(firstIndex + i));
    return QJsonDocument(QJsonObject{{"code", 200}, {"message", "success"}, {"data", data}}).toJson(QJsonDocument::Compact);
}

namespace {
QByteArray libraryPage(int count, const std::function<QJsonObject(int)>& row) {
    QJsonArray data;
    for (int i = 0; i < count; ++i) data.append(row(i));
    // `total` equals the rows sent and `hasMore` is false, so a single page is the whole library.
    return QJsonDocument(QJsonObject{{"code", 200}, {"message", "success"}, {"data", data}, {"total", count},
                                     {"hasMore", false}})
        .toJson(QJsonDocument::Compact);
}
}  // namespace

QByteArray albumPage(int count) {
    return libraryPage(count, [](int i) {
        return QJsonObject{{"id", i + 1},           {"name", QStringLiteral("叶惠美 %1").arg(i + 1)},
                           {"path", "/mnt/usb/Music"}, {"trackCount", 11.0},
                           {"lastModified", 1700000000}, {"artist", "周杰伦"},
                           {"addalbum", 0},           {"firstLetter", "Y"}};
    });
}

QByteArray artistPage(int count) {
    return libraryPage(count, [](int i) {
        return QJsonObject{{"id", i + 1},   {"name", QStringLiteral("Artist %1").arg(i + 1)},
                           {"songCount", 20}, {"albumCount", 2},
                           {"isArtistFollowed", i == 0}};
    });
}

QByteArray currentPlaylist(int count, int total) {
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        QJsonObject entry = song(i);
        // The path is sent under both `path` and `musicPath`.
        entry.insert("musicPath", entry.value("path"));
        entry.insert("playOrder", i);
        // Must agree with the fixed `currentIndex` of 1 below. With fewer than two entries none is
        // marked as playing. `total` is independent of `count`, so (3, 10) describes a queue of
        // ten with three entries sent.
        entry.insert("isCurrentPlaying", i == 1);
        data.append(entry);
    }
    return QJsonDocument(QJsonObject{{"code", 200}, {"total", total}, {"currentIndex", 1}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

void installCommandRoute(FakePlayer& player) {
    // Needs a handler, not a fixed route, because the request id differs from call to call.
    player.setRouteHandler("GET", QStringLiteral("/music/command"), [](const RecordedRequest& r) {
        return FakeReply::json(QJsonDocument(QJsonObject{{"code", 200},
                                                         {"message", "success"},
                                                         {"requestId", r.queryValue(QStringLiteral("requestId"))},
                                                         {"data", true}})
                                   .toJson(QJsonDocument::Compact));
    });
}

}  // namespace FakeDeviceRoutes
