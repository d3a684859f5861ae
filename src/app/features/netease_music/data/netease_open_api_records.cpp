#include "features/netease_music/data/netease_open_api_records.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/domain/netease_track_quality_policy.h"
#include <QJsonArray>
#include <QSet>

namespace {
QString recordText(const QJsonValue& v) { return NetEaseOpenApiClient::asString(v); }
QJsonObject recordMap(const QJsonValue& v) { return v.isObject() ? v.toObject() : QJsonObject(); }

bool recordBool(const QJsonValue& v) {
    if (v.isBool()) return v.toBool();
    const QString s = recordText(v).toLower();
    return s == u"1" || s == u"true";
}

bool looksLikeOpenApiId(const QString& id) {
    if (id.size() < 24) return false;
    bool letter = false;
    for (const QChar c : id.toLower()) {
        if (c >= u'a' && c <= u'f') letter = true;
        else if (!(c >= u'0' && c <= u'9')) return false;
    }
    return letter;
}

QString urlText(const QJsonValue& v) {
    if (v.isString()) return v.toString().trimmed();
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (const char* k : {"url", "imgUrl", "coverImgUrl", "picUrl", "imageUrl", "image"})
            if (const QString t = recordText(o.value(QLatin1String(k))); !t.isEmpty()) return t;
    }
    return {};
}

QJsonObject recordCard(const QString& id, const QString& title, const QString& subtitle, const QString& cover,
                 const QString& type) {
    return QJsonObject{{u"id"_qs, id}, {u"title"_qs, title}, {u"subtitle"_qs, subtitle}, {u"coverUrl"_qs, cover},
                       {u"resourceType"_qs, type}, {u"vipPlayFlag"_qs, false}};
}
}  // namespace

QList<QJsonObject> NetEaseOpenApiRecords::gather(const QJsonObject& reply, const QStringList& places) {
    QList<QJsonObject> records;
    for (const QString& place : places) {
        const int dot = place.indexOf(u'.');
        const QJsonObject container = dot < 0 ? reply : recordMap(reply.value(place.left(dot)));
        const QJsonValue list = container.value(dot < 0 ? place : place.mid(dot + 1));
        if (!list.isArray()) continue;
        for (const QJsonValue& element : list.toArray()) records.append(recordMap(element));
    }
    return records;
}

QString NetEaseOpenApiRecords::songId(const QJsonObject& record) {
    const QJsonObject ext = recordMap(record.value(u"extData"));
    QStringList candidates;
    for (const QJsonValue& v : {record.value(u"extSongId"), ext.value(u"songId"), ext.value(u"extSongId"),
                                record.value(u"resourceId"), record.value(u"songId"), record.value(u"songID"),
                                record.value(u"song_id"), record.value(u"trackId"), record.value(u"id")})
        if (const QString t = recordText(v); !t.isEmpty()) candidates.append(t);
    for (const QString& c : candidates)
        if (looksLikeOpenApiId(c)) return c;
    return candidates.value(0);
}

QString NetEaseOpenApiRecords::imageUrl(const QJsonObject& record, const QList<QJsonValue>& extra) {
    const QJsonObject album = recordMap(record.value(u"album"));
    const QJsonObject cover = recordMap(record.value(u"cover"));
    QList<QJsonValue> candidates = extra;
    for (const char* k : {"coverImgUrl", "picUrl", "imgUrl", "imageUrl", "image", "cover"})
        candidates.append(record.value(QLatin1String(k)));
    candidates << recordMap(record.value(u"imageInfo")).value(u"url") << cover.value(u"url") << cover.value(u"imgUrl")
               << cover.value(u"coverImgUrl") << album.value(u"picUrl") << album.value(u"coverImgUrl")
               << album.value(u"imgUrl") << recordMap(album.value(u"imageInfo")).value(u"url");
    for (const QJsonValue& c : candidates) {
        const QString url = urlText(c);
        if (url.isEmpty()) continue;
        return url.startsWith(u"//") ? QStringLiteral("https:") + url : url;
    }
    return QStringLiteral("assets/images/icon_home_album.png");
}

QString NetEaseOpenApiRecords::joinNames(const QStringList& names) {
    QStringList kept;
    for (const QString& n : names)
        if (!n.trimmed().isEmpty() && !kept.contains(n.trimmed())) kept.append(n.trimmed());
    return kept.join(u'/');
}

std::optional<QJsonObject> NetEaseOpenApiRecords::songCard(const QJsonObject& record, const QString& kind) {
    const QString song = songId(record);
    const QString name = recordText(record.value(u"name"));
    const QJsonObject album = recordMap(record.value(u"album"));
    const QString albumId = recordText(album.value(u"id")), albumName = recordText(album.value(u"name"));
    const bool asAlbum = kind == u"album";
    const QString id = asAlbum ? (albumId.isEmpty() ? song : albumId) : song;
    const QString title = asAlbum ? (albumName.isEmpty() ? name : albumName) : name;
    if (id.isEmpty() || title.isEmpty()) return std::nullopt;
    QStringList names{recordText(record.value(u"artistName"))};
    for (const QJsonValue& a : record.value(u"artists").toArray()) names.append(recordText(recordMap(a).value(u"name")));
    const QString artists = joinNames(names);
    const QString cover = asAlbum ? imageUrl(record, {album.value(u"coverImgUrl"), album.value(u"picUrl"),
                                                      album.value(u"imageUrl")})
                                  : imageUrl(record);
    QJsonObject c = recordCard(id, title, artists, cover, kind);
    if (!song.isEmpty()) {
        c.insert(u"extSongId"_qs, song);
        c.insert(u"songId"_qs, song);
    }
    c.insert(u"artist"_qs, artists);
    c.insert(u"artistLine"_qs, artists);
    c.insert(u"albumName"_qs, albumName);
    c.insert(u"vipPlayFlag"_qs, record.contains(u"vipFlag") ? recordBool(record.value(u"vipFlag"))
                                                             : recordBool(record.value(u"vipPlayFlag")));
    if (!asAlbum) {
        const NetEaseTrackQualityInfo quality = NetEaseTrackQualityPolicy::resolve(record);
        if (quality.level) c.insert(u"qualityLevel"_qs, NetEaseTrackQualityPolicy::name(*quality.level));
        c.insert(u"hasDolby"_qs, quality.hasDolby);
    }
    return c;
}

std::optional<QJsonObject> NetEaseOpenApiRecords::artistCard(const QJsonObject& record) {
    const QString id = recordText(record.value(u"id")), name = recordText(record.value(u"name"));
    if (id.isEmpty() || name.isEmpty()) return std::nullopt;
    return recordCard(id, name, QStringLiteral("歌手"),
                imageUrl(record, {record.value(u"coverImgUrl"), record.value(u"picUrl"), record.value(u"img1v1Url")}),
                QStringLiteral("artist"));
}

std::optional<QJsonObject> NetEaseOpenApiRecords::albumCard(const QJsonObject& record) {
    const QString id = recordText(record.value(u"id")), name = recordText(record.value(u"name"));
    if (id.isEmpty() || name.isEmpty()) return std::nullopt;
    QString artist = recordText(record.value(u"artistName"));
    if (artist.isEmpty()) {
        QStringList names{recordText(recordMap(record.value(u"artist")).value(u"name"))};
        for (const QJsonValue& a : record.value(u"artists").toArray()) names.append(recordText(recordMap(a).value(u"name")));
        artist = joinNames(names);
    }
    QJsonObject c = recordCard(id, name, artist, imageUrl(record, {record.value(u"coverImgUrl"), record.value(u"picUrl")}),
                         QStringLiteral("album"));
    c.insert(u"artist"_qs, artist);
    c.insert(u"artistLine"_qs, artist);
    return c;
}

std::optional<QJsonObject> NetEaseOpenApiRecords::playlistCard(const QJsonObject& record) {
    const QString id = recordText(record.value(u"id")), name = recordText(record.value(u"name"));
    if (id.isEmpty() || name.isEmpty()) return std::nullopt;
    QString subtitle = recordText(record.value(u"creatorNickName"));
    if (subtitle.isEmpty()) subtitle = recordText(recordMap(record.value(u"creator")).value(u"nickname"));
    if (subtitle.isEmpty()) {
        const qint64 count = NetEaseOpenApiClient::asInt(record.value(u"trackCount"));
        if (count >= 1) subtitle = QStringLiteral("%1首").arg(count);
    }
    return recordCard(id, name, subtitle, imageUrl(record, {record.value(u"coverImgUrl"), record.value(u"picUrl")}),
                QStringLiteral("playlist"));
}

QList<QJsonObject> NetEaseOpenApiRecords::deduplicate(const QList<QJsonObject>& cards, int limit) {
    QList<QJsonObject> kept;
    QSet<QString> seen;
    for (const QJsonObject& c : cards) {
        if (kept.size() >= limit) break;
        const QString key = c.value(u"resourceType").toString() + u':' + c.value(u"id").toString();
        if (seen.contains(key)) continue;
        seen.insert(key);
        kept.append(c);
    }
    return kept;
}
