/*
 * Serves a fake player's favourites, recent plays, app list and settings from the public fields of
 * one object. The handlers hold `this` and build each body when the request comes in, so a field
 * changed between two requests shows in the second answer, and the object has to outlive the
 * player's use of its routes. install() does not register installRecentCommand() or takeCommand():
 * the first is set up by its own call, the second has to be handed each command. Both change the
 * same lists that the page builders read, so a removal shows in the next page served.
 */
#include "fake_favorites_routes.h"
#include "fake_player.h"
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
}  // namespace

// `commands` and `removesById` are captured by reference and must live as long as the route does.
void FakeFavoritesRoutes::installRecentCommand(FakePlayer& player, QList<QJsonObject>& commands, const bool& removesById) {
    player.setRouteHandler("POST", "/scan/v2/command", [this, &commands, &removesById](const RecordedRequest& r) {
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        commands << body;
        QJsonObject answer{{"code", 200}, {"complete", true}, {"resourceType", "recent_played"}, {"resourceVersion", 1}};
        if (body.value("operation").toString() == u"DELETE") {
            answer.insert("deleted", true);
            // An id that is missing or not a number reads as -1, so a DELETE without an id matches
            // only records numbered -1; the default recordId is 0. Every record carrying the id
            // goes, duplicates included.
            recent.removeIf([&](const Recent& rec) {
                return rec.recordId == body.value("recordId").toInteger(-1)
                       || rec.recordId == body.value("payload").toObject().value("recordId").toInteger(-1);
            });
        } else {
            answer.insert("identityCheckVersion", 1);
            answer.insert("capabilities", QJsonObject{{"removeByRecordId", removesById}});
        }
        return FakeReply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });
}

void FakeFavoritesRoutes::install(FakePlayer& player) {
    player.setRouteHandler("GET", "/music/collect_list", [this](const RecordedRequest& r) {
        return FakeReply::json(collectList(r.queryValue("page").toInt()));
    });
    player.setRouteHandler("GET", "/music/collect_lbums", [this](const RecordedRequest& r) {
        return FakeReply::json(collectAlbums(r.queryValue("type").toInt(), r.queryValue("page").toInt()));
    });
    player.setRouteHandler("GET", "/music/recently_played", [this](const RecordedRequest& r) {
        return FakeReply::json(recentPage(r.queryValue("cursor")));
    });
    player.setRouteHandler("GET", "/apps/search", [this](const RecordedRequest&) {
        return FakeReply::json(compact({{"code", 200}, {"data", QJsonObject{{"vsn_music_app", apps}}}}));
    });
    player.setRouteHandler("GET", "/settings/get_info", [this](const RecordedRequest&) {
        return FakeReply::json(settingsInfo());
    });
}

void FakeFavoritesRoutes::takeCommand(const RecordedRequest& command) {
    if (command.queryValue("action") != u"collectSong" || command.queryValue("song_collect") != u"0") return;
    // Finds the index by rebuilding each favourite's path: "/music/fav/3.flac" adds 3. The
    // contains() check keeps an index from being listed twice when the same un-like arrives again,
    // and an unknown path changes nothing.
    for (int i = 0; i < songs; ++i)
        if (command.queryValue("song_path") == QStringLiteral("/music/fav/%1.flac").arg(i) && !unliked.contains(i))
            unliked.append(i);
}

QByteArray FakeFavoritesRoutes::collectList(int page) const {
    // Pages are cut from the songs still liked, so an un-like moves later songs up. With 150 songs
    // and index 0 un-liked, page 0 holds indexes 1 to 100, page 1 holds 101 to 149, and `total` is
    // 149. Ids and paths keep the original index, so a song stays recognisable when its page
    // changes.
    QList<int> kept;
    for (int i = 0; i < songs; ++i)
        if (!unliked.contains(i)) kept.append(i);
    QJsonArray data;
    for (int i : kept.mid(page * 100, 100))
        data.append(QJsonObject{{"id", i + 1},
                                {"name", songName(i) + ".flac"},
                                {"title", songName(i)},
                                {"artist", QStringLiteral("Singer %1").arg(i % 4)},
                                {"path", QStringLiteral("/music/fav/%1.flac").arg(i)},
                                {"coverArt", QStringLiteral("/music/fav/cover%1.jpg").arg(i)},
                                {"trackId", 0}});
    return compact({{"code", 200}, {"message", "success"}, {"data", data}, {"total", int(kept.size())}});
}

QByteArray FakeFavoritesRoutes::collectAlbums(int type, int page) const {
    if (refuseAlbums) return compact({{"code", -1}, {"message", "收藏专辑读取失败"}, {"data", QJsonArray{}}});
    // Type 1 asks for albums; any other value, including a missing one that toInt() reads as 0,
    // gets artists.
    const int count = type == 1 ? albums : artists;
    QJsonArray data;
    // Page 1 of 130 rows runs from 100 to 129; a page past the end gives an empty list with the
    // success code.
    for (int i = page * 100; i < std::min(count, (page + 1) * 100); ++i) {
        if (type == 1)
            data.append(QJsonObject{{"albumName", albumName(i)},
                                    {"singerName", artistName(i % 5)},
                                    {"songNum", 10 + i},
                                    {"coverArt", QStringLiteral("/music/fav/album%1.jpg").arg(i)}});
        else
            data.append(QJsonObject{{"singerName", artistName(i)}, {"songNum", 3 + i}});
    }
    return compact({{"code", 1}, {"data", data}});
}

QByteArray FakeFavoritesRoutes::recentPage(const QString& cursor) const {
    // A cursor is one letter and the start position, so "c100" starts at 100. No cursor, or one
    // whose rest is not a number, starts at the first record.
    const int from = cursor.isEmpty() ? 0 : cursor.mid(1).toInt();
    const int to = std::min<int>(recent.size(), from + recentPageSize);
    QJsonArray data;
    for (int i = from; i < to; ++i) {
        const Recent& r = recent.at(i);
        // recordId belongs to the record, but lastPlayTime and path come from the position in the
        // list, so removing a record changes both for the ones after it.
        QJsonObject o{{"recordId", r.recordId},
                      {"lastPlayTime", 1700 + i},
                      {"name", r.name + ".flac"},
                      {"title", r.name},
                      {"artist", QStringLiteral("Recent Singer")},
                      {"path", QStringLiteral("/music/recent/%1.flac").arg(i)}};
        if (!r.sourcePlatform.isEmpty()) o.insert("sourcePlatform", r.sourcePlatform);
        if (!r.album.isEmpty()) o.insert("album", r.album);
        if (!r.sourceId.isEmpty()) o.insert("sourceId", r.sourceId);
        if (!r.coverArt.isEmpty()) o.insert("coverArt", r.coverArt);
        if (!r.musicId.isEmpty()) o.insert("music_id", r.musicId);
        data.append(o);
    }
    // `hasMore` and `nextCursor` follow the same test and must stay in step. With 250 records in
    // pages of 100 the cursors are "c100" and "c200", and the third page has none.
    QJsonObject page{{"code", 1}, {"contractVersion", 2}, {"hasMore", to < recent.size()}, {"data", data}};
    if (to < recent.size()) page.insert("nextCursor", QStringLiteral("c%1").arg(to));
    return compact(page);
}

QByteArray FakeFavoritesRoutes::settingsInfo() const {
    QJsonObject common{{"device_name", "Den"}};
    if (!timeZone.isEmpty()) common.insert("time_zone", timeZone);
    if (!timeZoneId.isEmpty()) common.insert("time_zone_id", timeZoneId);
    return compact({{"code", 200}, {"message", "getInfo"}, {"data", QJsonObject{{"common", common}}}});
}
