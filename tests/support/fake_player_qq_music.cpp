/*
 * Plays the QQ Music side of a FakePlayer: install() registers a handler for each route, and the
 * handlers build their JSON from this object's lists and switches when a request arrives, so a
 * test can change them between requests. `songs` is the base catalogue; `liked`, `recent` and
 * `purchased` hold indexes into it, so reordering `songs` changes what they mean. Requests that
 * like, collect, follow, create or delete edit the same lists that later pages are cut from.
 * Playing takes two steps: an accepted play request stores the song in m_taken, and
 * startTakenSong() turns it into what the now-playing route reports. The handlers capture `this`,
 * so this object must live as long as the player can still call them.
 */
#include "fake_player_qq_music.h"
#include "fake_player.h"
#include <QJsonDocument>
#include <functional>
#include <utility>

namespace {
// Wraps `data` in the code/message/data object these routes answer with. The code here is part of
// the body and independent of the HTTP status: a caller that wants both to fail has to set both,
// as loginReply() does for 401.
QByteArray qqEnvelope(const QJsonValue& data, int code = 200, const QString& message = QStringLiteral("ok")) {
    return QJsonDocument(QJsonObject{{"code", code}, {"message", message}, {"data", data}}).toJson(QJsonDocument::Compact);
}
QJsonArray qqArray(const QList<QJsonObject>& items) {
    QJsonArray out;
    for (const QJsonObject& o : items) out.append(o);
    return out;
}
}  // namespace

// The song as a row of any list. The numeric id goes out as a string under both `id` and `songId`,
// which matters to songByJson(): it reads `songId` as a number, so a row sent back unchanged is
// found through its `songMid`.
QJsonObject FakePlayerQqMusic::Song::toJson() const {
    QJsonObject o{{"resourceType", "song"}, {"id", QString::number(id)}, {"songId", QString::number(id)},
                  {"songMid", mid}, {"title", title}, {"artist", artist}, {"album", title + " Album"},
                  {"playable", playable}, {"vip", vip}, {"songType", 0}};
    // Songs without a quality or without singers lack the field altogether instead of carrying an
    // empty array.
    if (!quality.isEmpty()) o.insert("qualityTags", QJsonArray{quality});
    QJsonArray list;
    for (const QString& name : singers)
        list.append(QJsonObject{{"singerMid", QStringLiteral("smid-") + name}, {"name", name}});
    if (!list.isEmpty()) o.insert("singers", list);
    return o;
}

// Songs that depend on their position alone, so tests can predict them: song 6 has id 1000 + 6 =
// 1006, mid "qqmid6", artist "Singer 1" (6 % 5), is vip (6 % 7 == 6) and has quality "dolby" (6 %
// 4 == 2).
QList<FakePlayerQqMusic::Song> FakePlayerQqMusic::catalogue(int count) {
    // The empty last entry gives every fourth song (3, 7, 11...) no quality, which toJson() turns
    // into a missing `qualityTags`.
    static const QStringList qualities{"flac", "hq", "dolby", ""};
    QList<Song> out;
    for (int n = 0; n < count; ++n)
        out.append({1000 + n, QStringLiteral("qqmid%1").arg(n), QStringLiteral("QQ Song %1").arg(n),
                    QStringLiteral("Singer %1").arg(n % 5), true, n % 7 == 6, qualities.at(n % qualities.size())});
    return out;
}

// The prefix keeps the ids of different lists apart, and "Own" playlists also get their own folder
// range: "Own" 0 is id "own0" in folder 7000, while "Collected" 1 is id "collected1" in folder
// 7101. The ranges stay separate up to 100 own playlists.
QList<QJsonObject> FakePlayerQqMusic::playlists(const QString& prefix, int count) {
    QList<QJsonObject> out;
    for (int n = 0; n < count; ++n)
        out.append({{"resourceType", "playlist"}, {"id", QStringLiteral("%1%2").arg(prefix.toLower()).arg(n)},
                    {"folderId", QStringLiteral("%1").arg(7000 + n + (prefix == "Own" ? 0 : 100))},
                    {"title", QStringLiteral("%1 Playlist %2").arg(prefix).arg(n)}, {"songCount", 10 + n}});
    return out;
}

QList<QJsonObject> FakePlayerQqMusic::collection(const QString& kind, int count) {
    QList<QJsonObject> out;
    for (int n = 0; n < count; ++n) {
        // Artists have a `mid` and a `name` and no `resourceType`. Any other kind gets
        // album-shaped rows with `id` equal to `albumId`; collectReply() looks albums up by the
        // latter.
        if (kind == u"artist")
            out.append({{"id", QString::number(500 + n)}, {"mid", QStringLiteral("singermid%1").arg(n)},
                        {"name", QStringLiteral("Singer %1").arg(n)}});
        else
            out.append({{"resourceType", kind}, {"id", QString::number(800 + n)}, {"albumId", QString::number(800 + n)},
                        {"title", QStringLiteral("Album %1").arg(n)}, {"artist", QStringLiteral("Singer %1").arg(n)}});
    }
    return out;
}

// The body for the chosen login state, with the HTTP status written to `status`, which must not be
// null. An empty result means no usable answer, and the login route turns it into a 502.
QByteArray FakePlayerQqMusic::loginReply(int* status) const {
    *status = 200;
    switch (login) {
    case Login::signedIn: return qqEnvelope(QJsonObject{{"isLogin", true}, {"installed", true}});
    case Login::signedOut: return qqEnvelope(QJsonObject{{"isLogin", false}, {"installed", true}});
    // Leaves `isLogin` out, which is a different case from sending it as false.
    case Login::withoutIsLogin: return qqEnvelope(QJsonObject{{"installed", true}});
    // Still says `isLogin` is true, so a reader that looks at that field alone would take the
    // account as usable.
    case Login::notInstalled: return qqEnvelope(QJsonObject{{"installed", false}, {"isLogin", true}});
    case Login::status401: *status = 401; return qqEnvelope(QJsonObject{}, 401, "unauthorized");
    case Login::status403: *status = 403; return qqEnvelope(QJsonObject{}, 403, "consent required");
    case Login::status404: *status = 404; return qqEnvelope(QJsonObject{}, 404, "not installed");
    case Login::noReply: break;
    }
    return {};
}

// Cuts one zero-based page out of `items`. With 45 items, page 2 and pageSize 20 it takes items 40
// to 44, and `hasMore` is false because 3 * 20 is not below 45. A page past the end is an empty
// list, not an error.
QByteArray FakePlayerQqMusic::itemsPage(const QList<QJsonObject>& items, const RecordedRequest& r) const {
    const int page = qMax(0, r.queryValue("page").toInt());
    // A missing or unreadable pageSize reads as 0 and becomes 1, so such a request gets a single
    // item per page.
    const int size = qMax(1, r.queryValue("pageSize").toInt());
    const QList<QJsonObject> slice = items.mid(page * size, size);
    const bool more = (page + 1) * size < items.size();
    QJsonObject data{{"page", page}, {"pageSize", size}, {"totalCount", int(items.size())}, {"hasMore", more},
                     {"items", qqArray(slice)}};
    // `nextPage` is present only while more follows; its absence marks the last page just as
    // `hasMore` does.
    if (more) data.insert("nextPage", page + 1);
    return qqEnvelope(data);
}

// Answers one kind of search. Failures are code 500 in the envelope only, since the search route
// passes no HTTP status along. Kinds without a list here, playlists and audiobooks, get a valid
// empty page.
QByteArray FakePlayerQqMusic::searchReply(const RecordedRequest& r, const QString& kind) const {
    if (searchDown) return qqEnvelope(QJsonObject{}, 500, QStringLiteral("busy"));
    if (kind == u"songs") {
        // Fails chosen pages of the song search only, so a test can let page 0 load and page 1
        // break.
        if (failingSearchPages.contains(r.queryValue("page").toInt()))
            return qqEnvelope(QJsonObject{}, 500, QStringLiteral("busy"));
        QList<QJsonObject> hits;
        for (const Song& s : songs) hits.append(s.toJson());
        // The song search decides its own page size: the request is copied and its pageSize
        // replaced by searchPageSize before itemsPage() reads it. The old item has to go first,
        // because addQueryItem() adds a second one instead of overwriting.
        RecordedRequest paged = r;
        paged.query.removeAllQueryItems("pageSize");
        paged.query.addQueryItem("pageSize", QString::number(searchPageSize));
        return itemsPage(hits, paged);
    }
    if (kind == u"albums") return itemsPage(albums, r);
    if (kind == u"artists") return itemsPage(singers, r);
    return itemsPage({}, r);
}

// Pages the liked songs by cursor, where "c" plus a number is the position in `liked` to go on
// from. With 5 likes and likedPageSize 2, no cursor gives positions 0 and 1 and the cursor "c2",
// and "c4" gives the last song and no cursor.
QByteArray FakePlayerQqMusic::likedReply(const RecordedRequest& r) const {
    const QString cursor = r.queryValue("cursor");
    // A cursor that is missing or doesn't start with "c" restarts at the first song.
    const int from = cursor.startsWith(u'c') ? cursor.mid(1).toInt() : 0;
    QList<QJsonObject> page;
    for (int i = from; i < liked.size() && page.size() < likedPageSize; ++i) page.append(songs.value(liked.at(i)).toJson());
    const int next = from + int(page.size());
    const bool more = next < liked.size();
    QJsonObject data{{"pageSize", likedPageSize}, {"totalCount", int(liked.size())}, {"hasMore", more},
                     {"items", qqArray(page)}};
    if (more) data.insert("cursor", QStringLiteral("c%1").arg(next));
    return qqEnvelope(data);
}

// Serves both the reading and the setting of the quality: each ends with the current key and the
// options, so a set request can be checked from its own reply.
QByteArray FakePlayerQqMusic::qualityReply(const RecordedRequest& r, int* status) {
    *status = 200;
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();
    if (r.path.endsWith(u"/set")) {
        const QString key = body.value("qualityKey").toString();
        // The refused key is turned down before currentQuality is touched. The refusal's code, 400
        // if it has none, serves as the HTTP status and as the envelope's code.
        if (!refusedKey.isEmpty() && key == refusedKey) {
            *status = refusal.value("code").toInt(400);
            return qqEnvelope(refusal.value("data"), *status, refusal.value("message").toString());
        }
        // A key that isn't among the options changes nothing, and the reply then still names the
        // old quality.
        if (qualityOptions.contains(key)) currentQuality = key;
    }
    QJsonArray options;
    for (const QString& k : qualityOptions) options.append(QJsonObject{{"qualityKey", k}});
    return qqEnvelope(QJsonObject{{"currentQualityKey", currentQuality}, {"options", options}});
}

// Finds the catalogue song a request names, by mid or by numeric id; the first match in `songs`
// wins. The two guards keep a missing field, read as an empty string or 0, from matching a song
// that lacks that value.
std::optional<FakePlayerQqMusic::Song> FakePlayerQqMusic::songByJson(const QJsonObject& track) const {
    const QString mid = track.value("songMid").toString();
    const qint64 id = track.value("songId").toInteger();
    for (const Song& s : songs)
        if ((!mid.isEmpty() && s.mid == mid) || (id > 0 && s.id == id)) return s;
    return std::nullopt;
}

// Works out which song a play request means and remembers it if playReply accepts the play. The
// reply itself is the configured one, whatever was asked, and an empty one becomes a 502 in the
// route. Nothing starts playing here; that is left to startTakenSong().
QByteArray FakePlayerQqMusic::playReplyFor(const RecordedRequest& r) {
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();
    // Three request shapes: the single route's body is the song itself, a body with `sourceType`
    // names it in `selectedSong`, and otherwise it is the entry of `tracks` at `currentIndex`. An
    // index outside the array gives an empty object, which matches no song.
    const QJsonObject chosen =
        r.path == u"/qq/music/single"  ? body
        : body.contains("sourceType") ? body.value("selectedSong").toObject()
                                      : body.value("tracks").toArray().at(body.value("currentIndex").toInt()).toObject();
    // Only code 200 changes m_taken, so a refused play leaves the song taken before. An accepted
    // play of a song that isn't in the catalogue clears it.
    if (QJsonDocument::fromJson(playReply).object().value("code").toInt() == 200) m_taken = songByJson(chosen);
    return playReply;
}

// Makes the last accepted song the current one, paused if `playing` is false. If no song was
// taken, the player goes back to reporting no track. The raised revision marks the next snapshot
// as newer than the one before.
void FakePlayerQqMusic::startTakenSong(bool playing) {
    m_playing = m_taken;
    m_isPlaying = playing;
    ++m_revision;
}

// The now-playing snapshot. Without a current song it has just the code, the instance and the
// revision, with no `track` or `playback` at all.
QByteArray FakePlayerQqMusic::nowPlaying() const {
    QJsonObject snapshot{{"code", 1}, {"serviceInstanceId", "svc"}, {"snapshotRevision", m_revision}};
    if (m_playing) {
        // The same form favoriteReply() compares with, so an identity read from a snapshot can be
        // sent back to query or set the like.
        const QString identity = QStringLiteral("qqmusic:song:mid:") + m_playing->mid;
        snapshot.insert("controlContextId", "qq-ctx");
        snapshot.insert("active", true);
        snapshot.insert("source", QJsonObject{{"packageName", "com.vessany.qqmusic"}, {"kind", "app"}});
        QJsonObject track = namesSongByPath
                                ? QJsonObject{{"title", m_playing->title}, {"artist", m_playing->artist},
                                              {"songPath", QStringLiteral("qq://song/%1").arg(m_playing->id)}}
                                : QJsonObject{{"title", m_playing->title}, {"artist", m_playing->artist},
                                              {"mediaId", m_playing->mid}, {"songPath", identity}, {"identity", identity}};
        if (reportsFavorite) {
            // Worked out from `liked` on each call, so a like set through the favorite route shows
            // in the next snapshot.
            bool favorite = false;
            for (int i : liked) favorite = favorite || songs.value(i).mid == m_playing->mid;
            track.insert("favorite", favorite);
        }
        snapshot.insert("track", track);
        snapshot.insert("playback",
                        QJsonObject{{"isPlaying", m_isPlaying}, {"positionMs", 1000}, {"durationMs", 200000}});
    }
    return QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
}

// Registers all routes, the larger groups through installBrowse(), installLibrary() and
// installOwnPlaylists(). Calling it once is enough: changes to the lists and switches take effect
// on the next request.
void FakePlayerQqMusic::install(FakePlayer& player) {
    // Both login routes share this handler, so they agree on the login state. The delay applies to
    // the 502 as well.
    const auto loginRoute = [this](const RecordedRequest&) {
        int status = 200;
        const QByteArray body = loginReply(&status);
        FakeReply reply = body.isEmpty() ? FakeReply::withStatus(502) : FakeReply::json(body, status);
        reply.delayMs = loginDelayMs;
        return reply;
    };
    player.setRouteHandler("POST", "/qq/music/login", loginRoute);
    player.setRouteHandler("POST", "/qq/music/auth/status", loginRoute);
    for (const char* kind : {"songs", "albums", "artists", "playlists", "audiobooks"})
        player.setRouteHandler("GET", QStringLiteral("/qq/music/search/") + kind,
                               [this, k = QString::fromLatin1(kind)](const RecordedRequest& r) {
                                   return FakeReply::json(searchReply(r, k));
                               });
    player.setRouteHandler("GET", "/qq/music/mine/liked/songs", [this](const RecordedRequest& r) {
        // The first page has no cursor and is served normally; only the following ones are held or
        // failed. Holding is tested first, so it wins if both switches are on. detailReply() obeys
        // the same two switches.
        if (holdDetailNextPages && !r.queryValue("cursor").isEmpty()) {
            FakeReply held;
            held.action = FakeReply::Action::Hold;
            return held;
        }
        if (failDetailNextPages && !r.queryValue("cursor").isEmpty()) return FakeReply::withStatus(503, "busy");
        return FakeReply::json(likedReply(r));
    });
    player.setRouteHandler("GET", "/qq/music/mine/playlists",
                           [this](const RecordedRequest& r) { return FakeReply::json(itemsPage(ownPlaylists, r)); });
    player.setRouteHandler("GET", "/qq/music/mine/collected/playlists", [this](const RecordedRequest& r) {
        return FakeReply::json(itemsPage(collectedPlaylists, r));
    });
    player.setRouteHandler("GET", "/qq/music/mine/collected/albums",
                           [this](const RecordedRequest& r) { return FakeReply::json(itemsPage(albums, r)); });
    player.setRouteHandler("GET", "/qq/music/mine/followed/artists",
                           [this](const RecordedRequest& r) { return FakeReply::json(itemsPage(singers, r)); });
    for (const char* path : {"/qq/music/quality", "/qq/music/quality/set"})
        player.setRouteHandler("POST", path, [this](const RecordedRequest& r) {
            // The status has to be handed on here, because a refused key fails in HTTP as well as
            // in the envelope.
            int status = 200;
            const QByteArray body = qualityReply(r, &status);
            return FakeReply::json(body, status);
        });
    installBrowse(player);
    installLibrary(player);
    installOwnPlaylists(player);
    for (const char* path : {"/qq/music/playlist", "/qq/music/single", "/qq/music/list/add"})
        player.setRouteHandler("POST", path, [this](const RecordedRequest& r) {
            const QByteArray reply = playReplyFor(r);
            return reply.isEmpty() ? FakeReply::withStatus(502) : FakeReply::json(reply);
        });
    player.setRouteHandler("GET", "/music/now_playing/v2", [this](const RecordedRequest&) {
        // std::exchange clears the switch as it reads it, so exactly one request is held and the
        // one after it gets a snapshot again.
        if (std::exchange(holdNextNowPlaying, false)) return FakeReply::hold();
        return FakeReply::json(nowPlaying());
    });
}

// One-letter filter ids counted up from "a": letters(3) is "a", "b", "c". They are letters up to a
// count of 26.
QStringList FakePlayerQqMusic::letters(int count) {
    QStringList out;
    for (int n = 0; n < count; ++n) out.append(QString(QChar(u'a' + n)));
    return out;
}

// Answers the browse pages and the profile, told apart by the last part of the path.
FakeReply FakePlayerQqMusic::browseReply(const RecordedRequest& r) const {
    const QString kind = r.path.section(u'/', -1);
    // A zone of every kind of row: seven songs, videos, albums and playlists (typed loosely).
    const auto zoneSections = [this](const QString& f) {
        QJsonArray seven, videos;
        // Uses songs 1 to 7, while song 0 is the zone's single top item, so eight catalogue songs
        // fill a zone without repeats. With fewer, value() supplies default songs and the row
        // keeps its length.
        for (int i = 1; i <= 7; ++i) seven.append(songs.value(i).toJson());
        for (int i = 0; i < 2; ++i)
            videos.append(QJsonObject{{"resourceType", "mv"}, {"id", QStringLiteral("mv%1").arg(i)},
                                      {"vid", QStringLiteral("v%1").arg(i)}, {"title", QStringLiteral("Video %1").arg(i)}});
        return QJsonArray{QJsonObject{{"title", "Zone " + f}, {"type", "SONG"}, {"items", seven}},
                          QJsonObject{{"title", "Videos " + f}, {"type", "mv"}, {"items", videos}},
                          QJsonObject{{"title", "Albums " + f}, {"type", "album"}, {"items", qqArray(albums)}},
                          QJsonObject{{"title", "Lists " + f}, {"type", " Playlist "}, {"items", qqArray(collectedPlaylists)}}};
    };
    QJsonObject data;
    QString filter = r.queryValue("filterId");
    // The first three categories are the common ones, the rest by mood and by scene.
    const auto filtersOf = [](const QStringList& ids) {
        QJsonArray out;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            // Entries 0 to 2 have a group id and no group title, 3 to 5 have both, and the rest
            // have a title but an empty group id, so grouping by id or by title alone has to cope
            // with a blank.
            const QString group = i < 3 ? QStringLiteral("playlist-common") : i < 6 ? QStringLiteral("mood") : QString();
            out.append(QJsonObject{{"id", ids.at(i)}, {"title", QStringLiteral("Category ") + ids.at(i).toUpper()},
                                   {"groupId", group}, {"groupTitle", i < 3 ? QString() : i < 6 ? QStringLiteral("心情") : QStringLiteral("场景")}});
        }
        return out;
    };
    if (kind == u"zones") {
        // An unknown or missing filter falls back to the first one, and `selectedFilterId` tells
        // the app which one it got.
        if (!zoneFilters.contains(filter)) filter = zoneFilters.value(0);
        data = {{"title", "Zones"}, {"filters", filtersOf(zoneFilters)}, {"selectedFilterId", filter},
                {"items", QJsonArray{songs.value(0).toJson()}},
                {"sections", zoneSections(filter)}};
    } else if (kind == u"playlists") {
        if (!playlistFilters.contains(filter)) filter = playlistFilters.value(0);
        const int page = r.queryValue("page").toInt();
        // Returns before the delay at the end is applied, so a failing page comes back at once
        // even for a slow filter.
        if (failingPlaylistPages.contains(page)) return FakeReply::json(qqEnvelope(QJsonObject{}, 500, "busy"));
        QJsonArray items;
        // Five playlists a page, numbered on across pages and named after the filter: filter "b",
        // page 1, n = 2 gives "pl-b-7". A row from the wrong filter or page can therefore be told
        // by its id.
        for (int n = 0; n < 5; ++n)
            items.append(QJsonObject{{"resourceType", "playlist"}, {"id", QStringLiteral("pl-%1-%2").arg(filter).arg(page * 5 + n)},
                                     {"title", QStringLiteral("Playlist %1 %2").arg(filter).arg(page * 5 + n)}});
        const bool more = page + 1 < playlistPages;
        data = {{"title", "Playlists"}, {"filters", filtersOf(playlistFilters)}, {"selectedFilterId", filter},
                {"items", items}, {"page", page}, {"hasMore", more}};
        if (more) data.insert("nextPage", page + 1);
    } else if (kind == u"artists") {
        // Singers are paged by offset, not by page number. With singerCount 45, offset 40 gives
        // singers 40 to 44 and no `nextOffset`, as 40 + 20 is not below 45.
        const int offset = r.queryValue("offset").toInt();
        QJsonArray items;
        for (int n = offset; n < qMin(singerCount, offset + 20); ++n)
            items.append(QJsonObject{{"id", QString::number(500 + n)}, {"name", QStringLiteral("Singer %1").arg(n)}});
        const bool more = offset + 20 < singerCount;
        // The four chosen filters are only echoed; the singers listed are the same for every
        // choice.
        data = {{"filters", QJsonObject{{"area", r.queryValue("area")}, {"sex", r.queryValue("sex")},
                                        {"genre", r.queryValue("genre")}, {"index", r.queryValue("index")}}},
                {"filterOptions", singerFilterOptions},
                {"offset", offset}, {"limit", 20}, {"totalCount", singerCount}, {"hasMore", more}, {"items", items}};
        if (more) data.insert("nextOffset", offset + 20);
    } else if (kind == u"audiobooks") {
        // Five categories (the last without a number: inert), programmes and two ranks ("abc" opens nothing).
        QJsonArray categories{QJsonObject{{"id", "1"}, {"name", "Novels"}, {"categoryId", 1}}};
        // The ids follow from the array's size before each append: one category is already there,
        // so these become "2", "3" and "4". They have no `categoryId`, unlike the first.
        for (const char* name : {"Children", "Music", "Stories"})
            categories.append(QJsonObject{{"id", QString::number(categories.size() + 1)}, {"name", name}});
        categories.append(QJsonObject{{"id", "abc"}, {"name", "Other"}});
        // The first programme has no listen or song count, while the others have both, for example
        // 24690 and 20 for "ab2".
        QJsonArray programmes{QJsonObject{{"resourceType", "audiobook"}, {"id", "ab1"}, {"title", "Book"}}};
        for (int i = 2; i <= 4; ++i)
            programmes.append(QJsonObject{{"resourceType", "audiobook"}, {"id", QStringLiteral("ab%1").arg(i)},
                                          {"title", QStringLiteral("Book %1").arg(i)}, {"listenCount", 12345 * i},
                                          {"songCount", 10 * i}});
        data = {{"categories", categories},
                {"recommendations", programmes},
                {"ranks", QJsonArray{QJsonObject{{"id", "12"}, {"title", "Rank 12"}, {"items", qqArray(collectedAudiobooks)}},
                                     QJsonObject{{"id", "abc"}, {"title", "Rank abc"}, {"items", qqArray(collectedAudiobooks)}}}}};
    } else {
        data = profile;
    }
    FakeReply reply = FakeReply::json(qqEnvelope(data));
    // Looked up with the filter after the fallback above, so a zone or playlist request that names
    // no filter waits as long as the first category does. A filter without an entry has no delay.
    reply.delayMs = delayMsByFilter.value(filter);
    return reply;
}

// One page of 20 songs under the configured artistHeader. The fields set here replace those of the
// same name in the header.
QJsonObject FakePlayerQqMusic::artistDetail(const RecordedRequest& r) const {
    const int page = qMax(0, r.queryValue("page").toInt());
    QJsonArray items;
    for (int n = page * 20; n < qMin(artistSongCount, (page + 1) * 20); ++n)
        items.append(artistSongsFromCatalogue && n < songs.size()
                         ? songs.at(n).toJson()
                         : Song{50000 + n, QStringLiteral("bigmid%1").arg(n), QStringLiteral("Singer Song %1").arg(n),
                                QStringLiteral("Singer Detail"), true, false, {}, {}}
                               .toJson());
    const bool more = (page + 1) * 20 < artistSongCount;
    QJsonObject data = artistHeader;
    data.insert("complete", true);
    data.insert("page", page);
    data.insert("pageSize", 20);
    data.insert("hasMore", more);
    data.insert("items", items);
    // followedSingers holds ids as text and is changed by the artist favorite route, so following
    // a singer shows the next time the page is read. The header's `singerId` must be a string, as
    // toString() gives an empty one for a number.
    data.insert("isCollected", followedSingers.contains(artistHeader.value("singerId").toString()));
    if (more) data.insert("nextPage", page + 1);
    return data;
}

// Answers the album, playlist, rank, artist and recommendation pages. The order of the checks
// counts: held pages first, then the HTTP failure, then a refusal in the envelope, and only then
// content. The first two spare page 0; the refusal applies to every page.
FakeReply FakePlayerQqMusic::detailReply(const RecordedRequest& r) const {
    const bool byCursor = r.path.endsWith(u"/detail/playlist");
    // Playlists go by cursor and the others by page number. Here the number after "c" counts
    // pages, so "c2" is page 2, whereas in likedReply() it is a position in the list.
    const int page = byCursor ? r.queryValue("cursor").mid(1).toInt() : r.queryValue("page").toInt();
    if (holdDetailNextPages && page > 0) {
        FakeReply held;
        held.action = FakeReply::Action::Hold;
        return held;
    }
    if (failDetailNextPages && page > 0) return FakeReply::withStatus(503, "busy");
    if (detailCode != 200) return FakeReply::json(qqEnvelope(QJsonObject{}, detailCode, "请先登录QQ音乐"));
    if (r.path == u"/qq/music/detail/artist") return FakeReply::json(qqEnvelope(artistDetail(r)));
    QJsonArray items;
    for (const Song& s : songs.mid(page * detailPageSongs, detailPageSongs)) items.append(s.toJson());
    // Depends on detailPages alone, not on how many songs are left, so a test can announce more
    // pages than the catalogue fills; those have no items.
    const bool more = page + 1 < detailPages;
    QJsonObject data{{"complete", true}, {"title", QStringLiteral("Detail ") + r.path.section(u'/', -1)},
                     {"page", page}, {"pageSize", 20}, {"hasMore", more}, {"items", items}};
    // With detailEmptyCursor the reply still says `hasMore` but gives no cursor to go on with.
    if (byCursor && more && !detailEmptyCursor) data.insert("cursor", QStringLiteral("c%1").arg(page + 1));
    // Put in after the standard fields so that a test can override any of them. The artist's
    // albums replace `items` last and so win even over these.
    for (auto it = detailExtra.begin(); it != detailExtra.end(); ++it) data.insert(it.key(), it.value());
    if (r.path.endsWith(u"/albums")) data.insert("items", qqArray(albums));
    return FakeReply::json(qqEnvelope(data));
}

// A home page whose song rows share no song: 10 to 16, 17 to 19, 20, 21, and 22 with 23. The at()
// calls need a catalogue of at least 24 songs. Songs 0 to 9 aren't used, so a home song can be
// told from those.
QJsonObject FakePlayerQqMusic::homeCatalogue() {
    const QList<Song> all = catalogue(30);
    QJsonArray seven, latest;
    for (int i = 10; i < 17; ++i) seven.append(all.at(i).toJson());
    for (int i = 17; i < 20; ++i) latest.append(all.at(i).toJson());
    QJsonArray treasures, ai;
    for (const QJsonObject& p : playlists(QStringLiteral("Treasure"), 4)) treasures.append(p);
    QJsonObject million = playlists(QStringLiteral("Million"), 1).first();
    // Only this playlist has a `resourceId`, and it is placed ahead of the two "Ai" ones, which
    // makes three in that row.
    million.insert("resourceId", "211111");
    ai.append(million);
    for (const QJsonObject& p : playlists(QStringLiteral("Ai"), 2)) ai.append(p);
    QJsonArray releases;
    for (const QJsonObject& a : collection(QStringLiteral("album"), 3)) releases.append(a);
    return {{"complete", true},
            {"userName", "QQ Listener"},
            {"forYouSong", all.at(20).toJson()},
            {"dailySong", all.at(21).toJson()},
            {"treasures", treasures},
            {"songs", seven},
            {"aiPlaylists", ai},
            {"newSongs", QJsonArray{all.at(22).toJson(), all.at(23).toJson()}},
            {"latestSongs", latest},
            {"newReleases", releases}};
}

// The choices for each singer filter. Values start at -1 for the first title and count up, so in
// `area` the first is "-1" and the second "0"; inserting a title shifts the values after it.
QJsonObject FakePlayerQqMusic::singerOptions() {
    const auto options = [](const QStringList& titles) {
        QJsonArray out;
        for (qsizetype i = 0; i < titles.size(); ++i)
            out.append(QJsonObject{{"value", QString::number(i - 1)}, {"title", titles.at(i)}});
        return out;
    };
    return {{"area", options({"全部", "内地", "港台", "欧美"})},
            {"sex", options({"全部", "男", "女", "组合"})},
            {"genre", options({"全部", "流行", "摇滚"})},
            {"index", options({"热门", "A", "B"})}};
}

void FakePlayerQqMusic::installBrowse(FakePlayer& player) {
    player.setRouteHandler("GET", "/qq/music/home", [this](const RecordedRequest&) {
        // The failure is put in the envelope only; no HTTP status is passed on.
        if (homeStatus != 200) return FakeReply::json(qqEnvelope(QJsonObject{}, homeStatus, "busy"));
        return FakeReply::json(qqEnvelope(home));
    });
    player.setRouteHandler("GET", "/qq/music/search/hot-keywords", [this](const RecordedRequest&) {
        return FakeReply::json(qqEnvelope(QJsonObject{{"items", hotWords}}));
    });
    for (const char* path : {"/qq/music/browse/zones", "/qq/music/browse/playlists", "/qq/music/browse/artists",
                             "/qq/music/browse/audiobooks", "/qq/music/mine/profile"})
        player.setRouteHandler("GET", path, [this](const RecordedRequest& r) { return browseReply(r); });
    for (const char* path : {"/qq/music/detail/album", "/qq/music/detail/playlist", "/qq/music/detail/rank",
                             "/qq/music/detail/artist", "/qq/music/detail/artist/albums",
                             "/qq/music/recommend/daily/songs", "/qq/music/recommend/personal/songs"})
        player.setRouteHandler("GET", path, [this](const RecordedRequest& r) { return detailReply(r); });
    // Ranks in two groups, and an empty third the app leaves out.
    player.setRouteHandler("GET", "/qq/music/browse/ranks", [](const RecordedRequest&) {
        const auto rank = [](int id) {
            return QJsonObject{{"resourceType", "rank"}, {"id", QString::number(id)}, {"title", QStringLiteral("Rank %1").arg(id)}};
        };
        return FakeReply::json(qqEnvelope(QJsonObject{
            {"groups", QJsonArray{QJsonObject{{"title", "Peak"}, {"items", QJsonArray{rank(4), rank(26)}}},
                                  QJsonObject{{"title", "Empty"}, {"items", QJsonArray{}}},
                                  QJsonObject{{"title", "Region"}, {"items", QJsonArray{rank(5)}}}}}}));
    });
    // An audiobook rank: the collected audiobooks, with `count` and without `limit`.
    player.setRouteHandler("GET", "/qq/music/browse/audiobooks/rank", [this](const RecordedRequest&) {
        return FakeReply::json(qqEnvelope(QJsonObject{{"count", 120}, {"hasMore", true}, {"nextPage", 1},
                                                      {"items", qqArray(collectedAudiobooks)}}));
    });
    // New songs by tag ("1" to "3", songs from tag*3) and new albums by area ("0", "1"); none asked: the first.
    for (const char* kind : {"new-songs", "new-albums"})
        player.setRouteHandler("GET", QStringLiteral("/qq/music/browse/") + kind, [this](const RecordedRequest& r) {
            const bool forSongs = r.path.endsWith(u"new-songs");
            const QStringList ids = forSongs ? QStringList{"1", "2", "3"} : QStringList{"0", "1"};
            QString chosen = r.queryValue(forSongs ? "tag" : "area");
            // A tag or area that isn't offered falls back to the first one.
            if (!ids.contains(chosen)) chosen = ids.first();
            // The first filter has an empty id on purpose beside the usable ones and is never the
            // selected one.
            QJsonArray filters{QJsonObject{{"id", ""}, {"title", "untagged"}}};
            for (const QString& id : ids) filters.append(QJsonObject{{"id", id}, {"title", QStringLiteral("Tag ") + id}});
            QList<int> newSongs;
            // Tag "2" with newSongsPerFilter 3 gives songs 6, 7 and 8. The remainder wraps round
            // the end of a short catalogue, so `songs` must not be empty when songs are asked for.
            for (int n = 0; n < newSongsPerFilter; ++n) newSongs.append((chosen.toInt() * 3 + n) % int(songs.size()));
            // Each area shows a single album, the one at that index; with too few albums the list
            // is empty.
            const QList<QJsonObject> items = forSongs ? songsAt(newSongs) : albums.mid(chosen.toInt(), 1);
            FakeReply reply = FakeReply::json(
                qqEnvelope(QJsonObject{{"filters", filters}, {"selectedFilterId", chosen}, {"items", qqArray(items)}}));
            // Tests the value as sent, not the one chosen, so a request that fell back to the
            // first filter isn't held under that filter's id.
            if (heldNewContentFilters.contains(r.queryValue(forSongs ? "tag" : "area"))) reply.action = FakeReply::Action::Hold;
            return reply;
        });
    // An audiobook category, 20 programmes a page by number.
    player.setRouteHandler("GET", "/qq/music/browse/audiobooks/category", [this](const RecordedRequest& r) {
        // With audiobookCategoryCount 45, page 2 holds programmes 40 to 44, album ids 9040 to
        // 9044, and no `nextPage`.
        const int page = qMax(0, r.queryValue("page").toInt());
        QJsonArray items;
        for (int n = page * 20; n < qMin(audiobookCategoryCount, (page + 1) * 20); ++n)
            items.append(QJsonObject{{"resourceType", "audiobook"}, {"id", QStringLiteral("cat-ab%1").arg(n)},
                                     {"albumId", QString::number(9000 + n)},
                                     {"title", QStringLiteral("Programme %1").arg(n)}});
        const bool more = (page + 1) * 20 < audiobookCategoryCount;
        QJsonObject data{{"page", page}, {"pageSize", 20}, {"totalCount", audiobookCategoryCount}, {"hasMore", more},
                         {"items", items}};
        if (more) data.insert("nextPage", page + 1);
        return FakeReply::json(qqEnvelope(data));
    });
}

// Routes that change the user's own playlists and followed singers. A non-empty refusal text makes
// its route answer code 1 with that text and leave the lists alone.
void FakePlayerQqMusic::installOwnPlaylists(FakePlayer& player) {
    player.setRouteHandler("POST", "/qq/music/mine/playlists/create", [this](const RecordedRequest& r) {
        if (!createRefusal.isEmpty()) return FakeReply::json(qqEnvelope(QJsonObject{}, 1, createRefusal));
        const QString name = QJsonDocument::fromJson(r.body).object().value("folderName").toString();
        // The folder number follows from the current length: with two own playlists the new one
        // gets folder 7502 and id "own-7502". The range begins well above the 7000s that
        // playlists() hands out.
        const QString folder = QString::number(7500 + ownPlaylists.size());
        ownPlaylists.append({{"resourceType", "playlist"}, {"id", "own-" + folder}, {"folderId", folder},
                             {"title", name}, {"songCount", 0}});
        return FakeReply::json(qqEnvelope(QJsonObject{{"folderId", folder}}));
    });
    player.setRouteHandler("POST", "/qq/music/mine/playlists/delete", [this](const RecordedRequest& r) {
        if (!deleteRefusal.isEmpty()) return FakeReply::json(qqEnvelope(QJsonObject{}, 1, deleteRefusal));
        // Accepts the folder id as a string or a number and compares it as text, the way the
        // playlists store it.
        const QJsonValue sent = QJsonDocument::fromJson(r.body).object().value("folderId");
        const QString folder = sent.isString() ? sent.toString() : QString::number(sent.toInteger());
        ownPlaylists.removeIf([&](const QJsonObject& p) { return p.value("folderId").toString() == folder; });
        FakeReply reply = FakeReply::json(qqEnvelope(QJsonObject{{"deleted", true}}));
        // The playlist is already removed when the reply is held, so a test can see the app wait
        // while the player's own list has changed.
        if (holdDeletes) reply.action = FakeReply::Action::Hold;
        return reply;
    });
    player.setRouteHandler("POST", "/qq/music/artist/favorite/set", [this](const RecordedRequest& r) {
        if (!followRefusal.isEmpty()) return FakeReply::json(qqEnvelope(QJsonObject{}, 1, followRefusal));
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        const QString id = QString::number(body.value("singerId").toInteger());
        // Removing the id before adding it keeps it in the list at most once, however often a
        // follow is repeated. The reply is then read from the list itself.
        followedSingers.removeAll(id);
        if (body.value("isFavorite").toBool()) followedSingers.append(id);
        return FakeReply::json(qqEnvelope(QJsonObject{{"isFavorite", followedSingers.contains(id)}}));
    });
}

// Rows for a list of catalogue indexes, in the given order. An index outside `songs` yields a
// default song, so the result has as many rows as there are indexes.
QList<QJsonObject> FakePlayerQqMusic::songsAt(const QList<int>& indexes) const {
    QList<QJsonObject> out;
    for (int i : indexes) out.append(songs.value(i).toJson());
    return out;
}

// Song likes against `liked`, by the sent mid or id (query) or identity (set).
QByteArray FakePlayerQqMusic::favoriteReply(const RecordedRequest& r) {
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();
    const QString identity = body.value("songIdentity").toString();
    int index = -1;
    for (int i = 0; i < songs.size(); ++i) {
        const Song& s = songs.at(i);
        const bool byQuery = (!body.value("songMid").toString().isEmpty() && body.value("songMid").toString() == s.mid) ||
                             body.value("songId").toInteger() == s.id;
        const bool byIdentity = identity == QStringLiteral("qqmusic:song:mid:") + s.mid ||
                                identity == QStringLiteral("qqmusic:song:id:") + QString::number(s.id);
        // The loop doesn't stop at a match, so with several matching songs the last one counts.
        if (byQuery || byIdentity) index = i;
    }
    if (index < 0) return qqEnvelope(QJsonObject{}, 1, QStringLiteral("歌曲不存在"));
    if (r.path.endsWith(u"/set")) {
        // Taking the song out first avoids duplicates, and prepending puts the newest like on top:
        // with likes 3 and 5, liking 5 again gives 5, 3. likedReply() serves the songs in this
        // order.
        liked.removeAll(index);
        if (body.value("targetFavorite").toBool()) liked.prepend(index);
    }
    return qqEnvelope(QJsonObject{{"isFavorite", liked.contains(index)}});
}

// Album and playlist collects change the collected lists; an unknown id is refused.
QByteArray FakePlayerQqMusic::collectReply(const RecordedRequest& r) {
    if (refuseCollect) return qqEnvelope(QJsonObject{}, 1, QStringLiteral("busy"));
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();
    const bool album = r.path.startsWith(u"/qq/music/album");
    const QString key = album ? QStringLiteral("albumId") : QStringLiteral("folderId");
    const QString id = body.value(key).isString() ? body.value(key).toString()
                                                  : QString::number(body.value(key).toInteger());
    QList<QJsonObject>& collected = album ? albums : collectedPlaylists;
    if (id.isEmpty()) return qqEnvelope(QJsonObject{}, 1, QStringLiteral("参数错误"));
    const bool want = body.value("isFavorite").toBool();
    qsizetype at = -1;
    for (qsizetype i = 0; i < collected.size(); ++i)
        if (collected.at(i).value(key).toString() == id) at = i;
    // Repeating a request is harmless: an id already listed isn't added twice, and removing one
    // that isn't there changes nothing. An id not listed before is added with a title made from
    // it, such as "Album 900".
    if (want && at < 0)
        collected.append({{"resourceType", album ? "album" : "playlist"}, {"id", id}, {key, id},
                          {"title", (album ? QStringLiteral("Album ") : QStringLiteral("Playlist ")) + id}});
    if (!want && at >= 0) collected.removeAt(at);
    return qqEnvelope(QJsonObject{{"isFavorite", want}});
}

// Adds a song to one of the user's own playlists, and refuses a folder that isn't in ownPlaylists.
// Only the note in ownPlaylistSongs changes; the playlist's `songCount` stays as it was.
QByteArray FakePlayerQqMusic::addToOwnReply(const RecordedRequest& r) {
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();
    const QString folder = QString::number(body.value("folderId").toInteger());
    bool own = false;
    for (const QJsonObject& p : ownPlaylists) own = own || p.value("folderId").toString() == folder;
    if (!own) return qqEnvelope(QJsonObject{}, 1, QStringLiteral("歌单不存在"));
    // Records which key the app sent: "id:1004" if there is a songId, otherwise "mid:" and the
    // mid. A request with both is noted by its id.
    ownPlaylistSongs[folder].append(body.contains("songId")
                                        ? QStringLiteral("id:%1").arg(body.value("songId").toInteger())
                                        : QStringLiteral("mid:") + body.value("songMid").toString());
    return qqEnvelope(QJsonObject{{"added", true}});
}

void FakePlayerQqMusic::installLibrary(FakePlayer& player) {
    player.setRouteHandler("GET", "/qq/music/mine/recent/songs", [this](const RecordedRequest&) {
        return FakeReply::json(qqEnvelope(QJsonObject{{"hasMore", false}, {"items", qqArray(songsAt(recent))}}));
    });
    // Functions instead of the lists themselves, so that each request reads the list as it is then
    // and not as it was at install. The handler keeps its own copy of the function, because
    // `pages` ends with this method.
    const QList<std::pair<const char*, std::function<QList<QJsonObject>()>>> pages{
        {"/qq/music/mine/purchased/songs", [this] { return songsAt(purchased); }},
        {"/qq/music/mine/purchased/albums", [this] { return purchasedAlbums; }},
        {"/qq/music/mine/purchased/audiobooks", [this] { return purchasedAudiobooks; }},
        {"/qq/music/mine/collected/audiobooks", [this] { return collectedAudiobooks; }}};
    for (const auto& [path, items] : pages)
        player.setRouteHandler("GET", path,
                               [this, items](const RecordedRequest& r) { return FakeReply::json(itemsPage(items(), r)); });
    for (const char* path : {"/qq/music/favorite/query", "/qq/music/favorite/set"})
        player.setRouteHandler("POST", path,
                               [this](const RecordedRequest& r) { return FakeReply::json(favoriteReply(r)); });
    for (const char* path : {"/qq/music/album/favorite/set", "/qq/music/playlist/favorite/set"})
        player.setRouteHandler("POST", path, [this](const RecordedRequest& r) {
            // A held collect never reaches collectReply(), so the lists stay unchanged, unlike a
            // held delete, which has already taken effect.
            if (!holdCollect) return FakeReply::json(collectReply(r));
            FakeReply held;
            held.action = FakeReply::Action::Hold;
            return held;
        });
    player.setRouteHandler("POST", "/qq/music/mine/playlists/songs/add",
                           [this](const RecordedRequest& r) { return FakeReply::json(addToOwnReply(r)); });
}
