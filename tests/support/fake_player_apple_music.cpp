/*
 * Builds the JSON and HTML of a fake Apple Music catalogue and player, and sets the player's part
 * as routes on a FakePlayer. Resource builders return objects, which a test collects in an array
 * and passes to a reply builder for the finished bytes. The two functions that take a player
 * replace what their routes answered before; the only state kept between calls is the revision
 * counter of reportPlaying().
 */
#include "fake_player_apple_music.h"
#include <QJsonDocument>

namespace FakeAppleMusic {
QByteArray loginReply(const QString& developerToken, const QString& userToken, const QString& version) {
    // "user" and "1.0.3" give "user&&&1.0.3"; with an empty version the separator is left out too.
    const QString payload = version.isEmpty() ? userToken : userToken + QStringLiteral("&&&") + version;
    const QJsonObject data{{"developerToken", developerToken}, {"musicUserToken", payload}};
    return QJsonDocument(QJsonObject{{"code", 200}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// The replies are fixed at this call, so other tokens need another call. The hand-over routes
// accept any query or body; what the client sent is checked through the player's request log.
void installRoutes(FakePlayer& player, const QString& developerToken, const QString& userToken,
                   const QString& version) {
    player.setRoute("GET", kLogin, FakeReply::json(loginReply(developerToken, userToken, version)));
    const FakeReply accepted = FakeReply::json(R"({"code":200,"message":"ok","data":true})");
    player.setRoute("GET", kPlaySingle, accepted);
    player.setRoute("GET", kPlaylist, accepted);
    player.setRoute("POST", kListAdd, accepted);
    player.setRoute("GET", kQueueSelect, accepted);
}

// The id stands both at the top and in playParams. The artwork address keeps {w}, {h} and {f} as
// literal placeholders for the reader to fill in.
QJsonObject song(const QString& id, const QString& name, const QString& artist) {
    const QJsonObject attributes{{"name", name},
                                 {"artistName", artist},
                                 {"albumName", QStringLiteral("Album of ") + name},
                                 {"durationInMillis", 245000},
                                 {"url", QStringLiteral("https://music.example.test/song/") + id},
                                 {"artwork", QJsonObject{{"url", QStringLiteral("https://img.example.test/{w}x{h}bb.{f}")}}},
                                 {"playParams", QJsonObject{{"id", id}, {"kind", "song"}}}};
    return {{"id", id}, {"type", "songs"}, {"attributes", attributes}};
}

// Carries only name and artist, without the url, artwork and playParams that song() has.
QJsonObject album(const QString& id, const QString& name, const QString& artist) {
    const QJsonObject attributes{{"name", name}, {"artistName", artist}};
    return {{"id", id}, {"type", "albums"}, {"attributes", attributes}};
}

QByteArray searchReply(const QJsonArray& songs, const QJsonArray& albums, const QJsonArray& artists) {
    QJsonObject results;
    // An empty group is left out rather than sent as an empty list, so three empty arrays give
    // {"results":{}}.
    if (!songs.isEmpty()) results.insert("songs", QJsonObject{{"data", songs}});
    if (!albums.isEmpty()) results.insert("albums", QJsonObject{{"data", albums}});
    if (!artists.isEmpty()) results.insert("artists", QJsonObject{{"data", artists}});
    return QJsonDocument(QJsonObject{{"results", results}}).toJson(QJsonDocument::Compact);
}

QJsonObject resource(const QString& id, const QString& type, const QString& name, const QJsonObject& extra) {
    QJsonObject attributes = extra;
    // Inserted after `extra` is copied, so the argument wins over a "name" in `extra`.
    attributes.insert("name", name);
    return {{"id", id}, {"type", type}, {"attributes", attributes}};
}

QJsonObject playlist(const QString& id, const QString& name, const QString& storefront) {
    // The two-argument arg() fills both markers in one pass, so a "%2" inside the storefront would
    // not be replaced by the id.
    return resource(id, "playlists", name,
                    {{"url", QStringLiteral("https://music.example.test/%1/playlist/x/%2").arg(storefront, id)},
                     {"artwork", QJsonObject{{"url", QStringLiteral("https://img.example.test/pl/{w}x{h}bb.{f}")}}}});
}

QByteArray dataReply(const QJsonArray& data) {
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

QByteArray chartReply(const QString& type, const QJsonArray& data) {
    // Each type holds a list of charts here, where searchReply() has a single object.
    const QJsonObject results{{type, QJsonArray{QJsonObject{{"data", data}}}}};
    return QJsonDocument(QJsonObject{{"results", results}}).toJson(QJsonDocument::Compact);
}
}  // namespace FakeAppleMusic

FakeReply FakeAppleMusic::artistPage(const QByteArray& image, bool contentFirst) {
    // `image` goes in unescaped, so the caller writes "&" as "&amp;" where the page should have
    // it.
    const QByteArray meta = contentFirst ? "<meta content=\"" + image + "\" property=\"og:image\">"
                                         : "<meta property=\"og:image\" content=\"" + image + "\">";
    FakeReply reply = FakeReply::json("<html><head><meta charset=\"utf-8\">\n" + meta + "\n</head><body></body></html>");
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

void FakeAppleMusic::reportPlaying(FakePlayer& player, const QString& songId, const QString& title, const QString& artist,
                                   bool playing) {
    // Shared by all players in the process, so each call reports a higher revision than the one
    // before, even on a new player.
    static int revision = 0;
    const QJsonObject snapshot{
        {"code", 1},
        {"serviceInstanceId", "svc"},
        {"snapshotRevision", ++revision},
        {"controlContextId", "apple-ctx"},
        {"active", true},
        {"source", QJsonObject{{"packageName", "com.vessany.vsnapplemusic"}, {"kind", "app"}}},
        {"track", QJsonObject{{"title", title}, {"artist", artist}, {"mediaId", songId}}},
        {"playback", QJsonObject{{"isPlaying", playing}, {"positionMs", 1000}, {"durationMs", 200000}}}};
    // The route holds this one snapshot: repeated polls get the same revision and position until
    // the next call.
    player.setRoute("GET", "/music/now_playing/v2", FakeReply::json(QJsonDocument(snapshot).toJson(QJsonDocument::Compact)));
}
