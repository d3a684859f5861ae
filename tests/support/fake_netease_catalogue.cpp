/*
 * Builds canned JSON records in the constructor and serves them through the routes that install()
 * registers on the fake API. The handlers capture the catalogue and look its members up per
 * request, so it has to outlive the last request the API answers. Lists that page go through
 * cataloguePage(), each route with its own default limit; the rest are returned whole. Collecting
 * and uncollecting a playlist edit the very list that the collected route pages, and the song list
 * route uses up its one-shot hold and fail entries as it answers.
 */
#include "fake_netease_catalogue.h"
#include <QJsonDocument>

namespace {
QJsonObject catalogueSong(const QString& id, const QString& name, const QString& artist) {
    QJsonObject song = FakeNetEaseOpenApi::songRecord(id, name, artist);
    // QJsonObject hands out values as copies, so the nested album is taken out, changed and put
    // back. Changing the copy alone would leave the song without its cover.
    QJsonObject album = song.value(u"album").toObject();
    album.insert(u"picUrl"_qs, u"https://p1.music.126.net/"_qs + id + u".jpg"_qs);
    song.insert(u"album"_qs, album);
    return song;
}

// A missing offset reads as 0, and a limit that is missing or not a number becomes the fallback.
// With 14 items, offset 12 and limit 12, the loop takes indexes 12 and 13 and returns two items;
// an offset past the end gives an empty array.
QJsonArray cataloguePage(const QJsonArray& all, const QJsonObject& biz, int fallbackLimit) {
    const int offset = biz.value(u"offset").toInt(), limit = biz.value(u"limit").toInt(fallbackLimit);
    QJsonArray slice;
    for (int i = offset; i < all.size() && i < offset + limit; ++i) slice.append(all.at(i));
    return slice;
}

QJsonObject catalogueNamed(const QString& id, const QString& name) {
    return {{u"id"_qs, id}, {u"name"_qs, name}, {u"coverImgUrl"_qs, u"https://p1.music.126.net/"_qs + id + u".jpg"_qs}};
}
}  // namespace

// Numbering starts at 1 and the artist is that number modulo 3, so songs 1, 2 and 3 are by "Artist
// 1", "Artist 2" and "Artist 0". A count of 0 gives an empty array.
QJsonArray FakeNetEaseCatalogue::songs(const QString& prefix, int count) {
    QJsonArray out;
    for (int i = 1; i <= count; ++i)
        out.append(catalogueSong(prefix + QString::number(i), u"Song "_qs + prefix + QString::number(i),
                                 u"Artist "_qs + QString::number(i % 3)));
    return out;
}

// The local static is filled on the first call and lives until the process ends, so the reference
// stays valid from one test to the next.
const QJsonArray& FakeNetEaseCatalogue::tenThousandSongs() {
    static const QJsonArray all = songs(u"big"_qs, 10'000);
    return all;
}

QJsonObject FakeNetEaseCatalogue::playlistRecord(const QString& id, const QString& name, int trackCount) {
    QJsonObject record = catalogueNamed(id, name);
    record.insert(u"trackCount"_qs, trackCount);
    record.insert(u"creator"_qs, QJsonObject{{u"nickname"_qs, u"Lin"_qs}});
    return record;
}

// The result has the shape of the default hifiModules entry: one "song" resource whose "res" is an
// array. A count of 0 still yields the resource, with an empty "res".
QJsonObject FakeNetEaseCatalogue::hifiSongModule(const QString& title, const QString& positionCode,
                                                 const QString& prefix, int count) {
    QJsonArray res;
    for (int i = 1; i <= count; ++i)
        res.append(QJsonObject{{u"resourceId"_qs, prefix + QString::number(i)},
                               {u"title"_qs, title + u" song "_qs + QString::number(i)},
                               {u"artistName"_qs, u"Artist "_qs + QString::number(i % 3)}});
    return {{u"title"_qs, title},
            {u"positionCode"_qs, positionCode},
            {u"resources"_qs, QJsonArray{QJsonObject{{u"resourceType"_qs, u"song"_qs}, {u"res"_qs, res}}}}};
}

// These are full paths, not built from the base that install() uses, so a route renamed there must
// be renamed here as well.
QStringList FakeNetEaseCatalogue::homePaths() {
    return {u"/openapi/music/basic/recommend/daily/mix"_qs,        u"/openapi/music/basic/recommend/daily/image"_qs,
            u"/openapi/music/basic/private/fm/roaming/song/list"_qs, u"/openapi/music/basic/recommend/playlist/get"_qs,
            u"/openapi/music/basic/song/play/intelligence/get"_qs,   u"/openapi/music/basic/artist/zone/tab/list"_qs,
            u"/openapi/music/basic/artist/zone/get/by/tab"_qs,       u"/openapi/music/basic/toplist/get/v2"_qs,
            u"/openapi/music/basic/recommend/style/songlist/get"_qs, u"/openapi/music/basic/playlist/radar/get"_qs};
}

// Only the members are filled here; no route answers from them until install() runs. The API is
// held by reference and must still exist then.
FakeNetEaseCatalogue::FakeNetEaseCatalogue(FakeNetEaseOpenApi& api) : m_api(api) {
    dailyBlocks = {
        QJsonObject{{u"resourceType"_qs, u"daily_song_rec"_qs}, {u"resourceId"_qs, u"daily-1"_qs},
                    {u"title"_qs, u"Daily"_qs}, {u"subTitle"_qs, u"Daily Songs"_qs}},
        QJsonObject{{u"resourceType"_qs, u"user_like"_qs}, {u"resourceId"_qs, u"like-1"_qs},
                    {u"title"_qs, u"Heart"_qs}, {u"extData"_qs, QJsonObject{{u"playlist"_qs, u"heart-pl"_qs},
                                                                           {u"songId"_qs, u"seed-1"_qs}}}},
        QJsonObject{{u"resourceType"_qs, u"fm"_qs}, {u"title"_qs, u"Roam"_qs},
                    {u"extData"_qs, QJsonObject{{u"songId"_qs, u"fm-seed"_qs}}}},
    };
    roamSongs = songs(u"fm"_qs, 3);
    recommendSongs = songs(u"rec"_qs, 35);
    // Fourteen heart songs, like the fourteen playlists below, exceed the default page of 12 on
    // their routes: the first page comes back full and the one at offset 12 holds two.
    heartSongs = songs(u"heart"_qs, 14);
    for (int i = 1; i <= 14; ++i) {
        QJsonObject p = catalogueNamed(u"pl"_qs + QString::number(i), u"Playlist "_qs + QString::number(i));
        p.insert(u"describe"_qs, u"Mood "_qs + QString::number(i));
        recommendPlaylists.append(p);
    }
    for (int i = 1; i <= 3; ++i) {
        QJsonObject r = catalogueNamed(u"radar"_qs + QString::number(i), u"Radar "_qs + QString::number(i));
        r.insert(u"creatorNickName"_qs, u"Curator"_qs);
        radar.append(r);
    }
    styleSongs = songs(u"style"_qs, 6);
    zoneTabs = {{u"areaTabList"_qs, QJsonArray{QJsonObject{{u"tab"_qs, u"cn"_qs}}, QJsonObject{{u"tab"_qs, u"all"_qs}}}},
                {u"bandTabList"_qs, QJsonArray{QJsonObject{{u"tab"_qs, u"male"_qs}}}}};
    for (int i = 1; i <= 5; ++i)
        zoneArtists.append(catalogueNamed(u"ar"_qs + QString::number(i), u"Zone Artist "_qs + QString::number(i)));
    const QStringList charts{u"Hot songs chart"_qs, u"Regional chart"_qs, u"The soaring chart"_qs};
    for (int i = 0; i < charts.size(); ++i) {
        // The same id goes into the chart's record and keys its songs, which is how the song list
        // route finds them. The first chart is "chart1" with songs "chart1-s1" to "chart1-s4".
        const QString id = u"chart"_qs + QString::number(i + 1);
        QJsonObject c = catalogueNamed(id, charts.at(i));
        c.insert(u"updateFrequency"_qs, u"Daily"_qs);
        toplists.append(c);
        chartSongs.insert(id, songs(id + u"-s"_qs, 4));
    }
    // A tag's id and name are the same text, so a request finds its playlistsByTag entry whichever
    // of the two it sends.
    for (const QString name : {u"华语"_qs, u"推荐"_qs, u"流行"_qs, u"官方"_qs, u"民谣"_qs})
        tags.append(QJsonObject{{u"id"_qs, name}, {u"name"_qs, name}});
    // The tag route pages by 20 unless told otherwise, so 25 playlists make one full page and a
    // second of five.
    for (int i = 1; i <= 25; ++i)
        tagPlaylists.append(catalogueNamed(u"tp"_qs + QString::number(i), u"Tag Playlist "_qs + QString::number(i)));
    // The first two keywords differ only by a leading space: they are distinct as served and equal
    // once trimmed.
    hotKeywords = QJsonArray{u" a"_qs, u"a"_qs, u"b"_qs};
    // The position code is served with a space on either side, so a comparison with the bare code
    // matches only after trimming.
    hifiModules = {QJsonObject{
        {u"title"_qs, u"Hi-Res"_qs},
        {u"positionCode"_qs, u" HIRES "_qs},
        {u"resources"_qs, QJsonArray{QJsonObject{{u"resourceType"_qs, u"song"_qs},
                                                 {u"res"_qs, QJsonArray{QJsonObject{{u"resourceId"_qs, u"hs1"_qs},
                                                                                    {u"title"_qs, u"Hi Song"_qs},
                                                                                    {u"artistName"_qs, u"A"_qs}}}}}}}}};
    // This module differs in shape from the hi-fi one: "res" is a single object and not an array,
    // its song uses "id" and "name", and the resource type is written "Song" with a capital.
    dolbyModules = {QJsonObject{
        {u"title"_qs, u""_qs},
        {u"positionCode"_qs, u"DOLBY_TOP"_qs},
        {u"resources"_qs, QJsonArray{QJsonObject{{u"resourceType"_qs, u"Song"_qs},
                                                 {u"res"_qs, QJsonObject{{u"id"_qs, u"ds1"_qs},
                                                                         {u"name"_qs, u"Atmos Song"_qs}}}}}}}};
}

void FakeNetEaseCatalogue::install() {
    // This names the object m_api refers to, so handlers that capture it by reference stay valid
    // after install() returns.
    FakeNetEaseOpenApi& api = m_api;
    const QString base = u"/openapi/music/basic"_qs;
    api.serveData(base + u"/recommend/daily/mix"_qs, [this](const QJsonObject&) {
        return QJsonObject{{u"blocks"_qs, dailyBlocks}};
    });
    api.serveData(base + u"/recommend/daily/image"_qs, [this](const QJsonObject&) {
        return QJsonObject{{u"imgUrl"_qs, dailyImage}};
    });
    api.serveData(base + u"/private/fm/roaming/song/list"_qs,
                  [this](const QJsonObject& biz) { return cataloguePage(roamSongs, biz, 3); });
    api.serveData(base + u"/recommend/songlist/get/v2"_qs,
                  [this](const QJsonObject&) { return recommendSongs; });  // the service ignores the limit
    api.serveData(base + u"/song/play/intelligence/get"_qs, [this](const QJsonObject& biz) {
        // This route is asked for a "count", which is copied over "limit" so that cataloguePage()
        // can be used. Without a count the inserted value is undefined, which removes the "limit"
        // key, and the default of 12 applies even if the request sent a limit.
        QJsonObject page = biz;
        page.insert(u"limit"_qs, biz.value(u"count"));
        return cataloguePage(heartSongs, page, 12);
    });
    api.serveData(base + u"/recommend/playlist/get"_qs, [this](const QJsonObject& biz) {
        return QJsonObject{{u"records"_qs, cataloguePage(recommendPlaylists, biz, 12)}};
    });
    api.serveData(base + u"/playlist/radar/get"_qs, [this](const QJsonObject&) { return radar; });
    api.serveData(base + u"/recommend/style/songlist/get"_qs, [this](const QJsonObject& biz) {
        return QJsonObject{{u"songListVos"_qs, cataloguePage(styleSongs, biz, 12)}};
    });
    api.serveData(base + u"/artist/zone/tab/list"_qs, [this](const QJsonObject&) { return zoneTabs; });
    api.serveData(base + u"/artist/zone/get/by/tab"_qs, [this](const QJsonObject& biz) {
        return QJsonObject{{u"artists"_qs, cataloguePage(zoneArtists, biz, 12)}};
    });
    api.serveData(base + u"/toplist/get/v2"_qs, [this](const QJsonObject&) { return toplists; });
    // A chart's songs by its id; any other playlist is the liked songs.
    const auto songPage = [this, &api](const QJsonObject& biz) {
        const QString id = biz.value(u"playlistId").toString();
        // A playlist's own songs win over a chart's, and the liked songs come last. The test is
        // contains() and not emptiness, so a playlist given an empty list is served as empty and
        // doesn't fall through to the liked songs.
        const QJsonArray& all = playlistSongs.contains(id) ? playlistSongs[id] : chartSongs.value(id, api.likedSongs);
        return QJsonValue(QJsonObject{{u"records"_qs, cataloguePage(all, biz, 100)}});
    };
    // This route takes the raw request because it may have to hang or return a prepared reply,
    // where a serveData handler only supplies data. It therefore decodes bizContent itself to
    // learn the playlist id before choosing.
    api.setRouteHandler("GET", base + u"/playlist/song/list/get/v3"_qs, [this, &api, songPage](const RecordedRequest& r) {
        const QJsonObject biz =
            QJsonDocument::fromJson(FakeNetEaseOpenApi::queryOf(r).value(u"bizContent").toString().toUtf8()).object();
        const QString id = biz.value(u"playlistId").toString();
        // The order of these checks decides what happens to an id in several sets. remove()
        // returns true only while the id is present, so an id both held and failing hangs once,
        // fails on the next request and is answered normally on the third.
        if (holdSongsOf.remove(id)) return FakeReply::hang();
        // A fault is looked up but not removed, so it repeats. While it stands, a fail entry for
        // the same id is not used up.
        if (const auto fault = faultSongsOf.constFind(id); fault != faultSongsOf.cend()) return *fault;
        if (failSongsOf.remove(id)) return FakeReply::json(R"({"code":500,"message":"list down"})");
        return api.answer(r, songPage);
    });
    // An id with no header answers an empty object, not an error.
    api.serveData(base + u"/playlist/detail/get/v2"_qs, [this](const QJsonObject& biz) {
        return playlistHeaders.value(biz.value(u"playlistId").toString());
    });
    // The list is passed as a pointer to member and read through this on each request, so one
    // handler body serves four routes and still sees later edits.
    const auto userList = [this, &api](const QString& path, QJsonArray FakeNetEaseCatalogue::*list) {
        api.serveData(path, [this, list](const QJsonObject& biz) {
            return QJsonObject{{u"records"_qs, cataloguePage(this->*list, biz, 20)}};
        });
    };
    userList(base + u"/playlist/created/get/v2"_qs, &FakeNetEaseCatalogue::createdPlaylists);
    userList(base + u"/playlist/subed/get/v2"_qs, &FakeNetEaseCatalogue::collectedPlaylists);
    userList(base + u"/album/subed/get/v2"_qs, &FakeNetEaseCatalogue::collectedAlbums);
    userList(base + u"/artist/subed/get/v2"_qs, &FakeNetEaseCatalogue::collectedArtists);
    // Recent plays are returned whole whatever the request's offset or limit, so the total equals
    // the number of records sent.
    api.serveData(base + u"/song/play/record/list"_qs, [this](const QJsonObject&) {
        return QJsonObject{{u"records"_qs, recentSongs}, {u"total"_qs, recentSongs.size()}};
    });
    api.serveData(base + u"/playlist/sub/v2"_qs, [this](const QJsonObject& biz) {
        const QString id = biz.value(u"id").toString();
        // A playlist without a header gets a record that uses its id as its name. A header's own
        // "id" must equal the key it is stored under, because uncollecting compares the record's
        // field.
        collectedPlaylists.prepend(playlistHeaders.value(id, playlistRecord(id, id)));
        return QJsonValue(true);
    });
    api.serveData(base + u"/playlist/unsub/v2"_qs, [this](const QJsonObject& biz) {
        const QString id = biz.value(u"id").toString();
        // Going from the end keeps the indexes still to be visited unchanged after a removal.
        // Every record with the id goes, and the answer is true even if none matched.
        for (int i = int(collectedPlaylists.size()) - 1; i >= 0; --i)
            if (collectedPlaylists.at(i).toObject().value(u"id").toString() == id) collectedPlaylists.removeAt(i);
        return QJsonValue(true);
    });
    api.serveData(base + u"/playlist/tag/get/v2"_qs, [this](const QJsonObject&) { return tags; });
    api.serveData(base + u"/playlist/oftag/get/v2"_qs, [this](const QJsonObject& biz) {
        // The tag is read from "tag" and, when that is missing or not a string, from "cat". A tag
        // with its own entry in playlistsByTag gets that list, even an empty one; others share
        // tagPlaylists.
        const QString tag = biz.value(u"tag").toString(biz.value(u"cat").toString());
        return QJsonObject{{u"records"_qs, cataloguePage(playlistsByTag.value(tag, tagPlaylists), biz, 20)}};
    });
    api.serveData(base + u"/search/hot/keyword/get/v2"_qs, [this](const QJsonObject&) { return hotKeywords; });
    api.serveData(base + u"/yida/hifi/get"_qs, [this](const QJsonObject&) {
        return QJsonObject{{u"moduleBaseInfos"_qs, hifiModules}};
    });
    api.serveData(base + u"/dolby/list/get/v3"_qs, [this](const QJsonObject&) {
        return QJsonObject{{u"moduleBaseInfos"_qs, dolbyModules}};
    });
}
