/*
 * Serves the album and artist routes of a fake open API from containers held in memory, with one
 * album and one artist filled in by the constructor. Each handler looks its data up when asked, so
 * a test can change the containers after install(). Collecting and uncollecting edit
 * collectedAlbums, which the collected list then pages through. Both the API object, held by
 * reference, and this one must outlive the handlers.
 */
#include "fake_netease_album_artist.h"
#include "fake_netease_catalogue.h"

namespace {
// The limit falls back when it is absent or not a JSON number, and a negative offset counts as 0.
// With 80 entries, offset 60 and limit 30, the slice is the last 20; an offset past the end gives
// an empty array.
QJsonArray albumArtistPage(const QJsonArray& all, const QJsonObject& biz, int fallbackLimit) {
    const int offset = qMax(0, biz.value(u"offset").toInt()), limit = biz.value(u"limit").toInt(fallbackLimit);
    QJsonArray slice;
    for (int i = offset; i < all.size() && i < offset + limit; ++i) slice.append(all.at(i));
    return slice;
}
}  // namespace

// Numbering starts at 1: the prefix "ara" with a count of 4 gives ara1 to ara4.
QJsonArray FakeNetEaseAlbumArtist::albumRecords(const QString& prefix, int count, const QString& artist) {
    QJsonArray out;
    for (int i = 1; i <= count; ++i)
        out.append(QJsonObject{{u"id"_qs, prefix + QString::number(i)},
                               {u"name"_qs, u"Album "_qs + prefix + QString::number(i)},
                               {u"artistName"_qs, artist},
                               {u"picUrl"_qs, u"https://p1.music.126.net/"_qs + prefix + QString::number(i) + u".jpg"_qs}});
    return out;
}

FakeNetEaseAlbumArtist::FakeNetEaseAlbumArtist(FakeNetEaseOpenApi& api) : m_api(api) {
    // 80 songs here and 30 for the artist below just fill one page at the default limits of their
    // song routes.
    albums.insert(u"al80"_qs, {u"City Nights"_qs, u"Artist 1"_qs, u"https://p1.music.126.net/al80.jpg"_qs,
                               FakeNetEaseCatalogue::songs(u"al"_qs, 80)});
    artistSongs.insert(u"ar30"_qs, FakeNetEaseCatalogue::songs(u"ars"_qs, 30));
    artistAlbums.insert(u"ar30"_qs, albumRecords(u"ara"_qs, 4, u"Zone Artist"_qs));
}

void FakeNetEaseAlbumArtist::install() {
    m_api.serveData(kAlbumPath, [this](const QJsonObject& biz) -> QJsonValue {
        const QString id = biz.value(u"albumId").toString();
        // An unknown album is answered with an empty object. The test has to come first, since
        // operator[] would otherwise insert an empty album.
        if (!albums.contains(id)) return QJsonObject();
        const Album& a = albums[id];
        return QJsonObject{{u"id"_qs, id}, {u"name"_qs, a.name}, {u"artistName"_qs, a.artist}, {u"picUrl"_qs, a.picUrl}};
    }, "POST");
    m_api.serveData(kAlbumSongsPath, [this](const QJsonObject& biz) -> QJsonValue {
        // value() gives an empty album for an unknown id, so the reply has no records and the map
        // stays unchanged.
        return QJsonObject{{u"records"_qs, albumArtistPage(albums.value(biz.value(u"albumId").toString()).songs, biz, 80)}};
    }, "POST");
    m_api.serveData(kArtistSongsPath, [this](const QJsonObject& biz) -> QJsonValue {
        return QJsonObject{{u"records"_qs, albumArtistPage(artistSongs.value(biz.value(u"artistId").toString()), biz, 30)}};
    });
    m_api.setRouteHandler("GET", kArtistAlbumsPath, [this](const RecordedRequest& request) {
        // Any other status goes out before answer() is called, so the request gets no data at all.
        if (artistAlbumsStatus != 200) return FakeReply::withStatus(artistAlbumsStatus);
        return m_api.answer(request, [this](const QJsonObject& biz) -> QJsonValue {
            // artistId is preferred; id is used when artistId is absent or not a string.
            const QString id = biz.value(u"artistId").toString(biz.value(u"id").toString());
            return QJsonObject{{u"records"_qs, albumArtistPage(artistAlbums.value(id), biz, 30)}};
        });
    });
    m_api.serveData(kAlbumSearchPath, [this](const QJsonObject& biz) -> QJsonValue {
        return QJsonObject{{u"records"_qs, albumArtistPage(albumSearch, biz, 30)}};
    });
    m_api.serveData(kCollectedAlbumsPath, [this](const QJsonObject& biz) -> QJsonValue {
        return QJsonObject{{u"records"_qs, albumArtistPage(collectedAlbums, biz, 20)}};
    });
    m_api.serveData(kCollectPath, [this](const QJsonObject& biz) -> QJsonValue {
        const QString id = biz.value(u"albumId").toString();
        const Album a = albums.value(id);
        // New entries go to the end, without a check for one already there. An id not in albums is
        // still added, with empty name and artist.
        collectedAlbums.append(QJsonObject{{u"id"_qs, id}, {u"name"_qs, a.name}, {u"artistName"_qs, a.artist}});
        return QJsonObject();
    });
    m_api.serveData(kUncollectPath, [this](const QJsonObject& biz) -> QJsonValue {
        const QString id = biz.value(u"albumId").toString();
        // Walks backwards so that a removal does not shift entries still to be looked at, and goes
        // on after a match, since collecting twice leaves two entries.
        for (int i = int(collectedAlbums.size()) - 1; i >= 0; --i)
            if (collectedAlbums.at(i).toObject().value(u"id").toString() == id) collectedAlbums.removeAt(i);
        return QJsonObject();
    });
}
