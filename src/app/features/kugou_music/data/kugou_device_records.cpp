/*
 * Builds the JSON objects that describe tracks, cards and sources to the player, and the cards for
 * songs, albums, playlists and singers. The factories fill plain fields without trimming; cleaning
 * happens in the toJson methods, mostly through one shared helper that leaves blank values out. A
 * card can also be turned into a single track, which then takes the track's own route to JSON.
 */
#include "features/kugou_music/data/kugou_device_records.h"
#include <QJsonArray>

namespace {
// Inserts the trimmed value, or nothing when it is blank, so the receiver sees a missing key
// instead of an empty string.
void putString(QJsonObject& o, const QString& key, const QString& value) {
    const QString t = value.trimmed();
    if (!t.isEmpty()) o.insert(key, t);
}
}  // namespace

QJsonObject KugouDeviceTrack::toJson() const {
    QJsonObject o;
    const QString trimmedId = id.trimmed();
    // The id goes out under both names even when empty; isValid() is the check for that, and it is
    // not made here.
    o.insert(QStringLiteral("id"), trimmedId);
    o.insert(QStringLiteral("songId"), trimmedId);
    // A blank type falls back to "song". The type is sent in its given case, but compared in lower
    // case below, so "Song" still counts as a song and gets no "name".
    const QString type = resourceType.trimmed().isEmpty() ? QStringLiteral("song") : resourceType.trimmed();
    o.insert(QStringLiteral("resourceType"), type);
    putString(o, QStringLiteral("title"), title);
    putString(o, QStringLiteral("songName"), title);
    if (type.toLower() != u"song") putString(o, QStringLiteral("name"), title);
    putString(o, QStringLiteral("artist"), artist);
    putString(o, QStringLiteral("singerName"), artist);
    putString(o, QStringLiteral("album"), album);
    putString(o, QStringLiteral("albumName"), album);
    putString(o, QStringLiteral("coverUrl"), coverUrl);
    putString(o, QStringLiteral("albumPicUrl"), coverUrl);
    putString(o, QStringLiteral("qualityLabel"), qualityLabel);
    putString(o, QStringLiteral("highestQuality"), highestQuality);
    if (!supportQuality.isEmpty()) {
        QJsonArray qualities;
        // Blank entries are skipped one by one, so a list holding only blanks is sent as an empty
        // array, while an empty list sends no key at all.
        for (const QString& q : supportQuality)
            if (!q.trimmed().isEmpty()) qualities.append(q.trimmed());
        o.insert(QStringLiteral("supportQuality"), qualities);
    }
    // Zero, the field's default, means the length is not known and is left out.
    if (duration > 0) o.insert(QStringLiteral("duration"), duration);
    // Three states: unset sends neither key, while true and false are both sent, so an explicit
    // false differs from not knowing.
    if (collect) {
        o.insert(QStringLiteral("collect"), *collect);
        o.insert(QStringLiteral("isFavorite"), *collect);
    }
    return o;
}

// The song's id fills both id and extSongId, and the album name becomes the subtitle.
KugouDeviceCard KugouDeviceCard::song(const KugouDeviceTrack& track) {
    KugouDeviceCard c;
    c.category = c.resourceType = QStringLiteral("song");
    c.id = track.id;
    c.title = track.title;
    c.subtitle = track.album;
    c.imageUrl = track.coverUrl;
    c.artist = track.artist;
    c.extSongId = track.id;
    return c;
}

// The album id is repeated in extAlbumId, while extSongId may name a song and is left out of the
// JSON when empty.
KugouDeviceCard KugouDeviceCard::album(const QString& albumId, const QString& title, const QString& artist,
                                       const QString& imageUrl, const QString& extSongId) {
    KugouDeviceCard c;
    c.category = c.resourceType = QStringLiteral("album");
    c.id = albumId;
    c.title = title;
    c.subtitle = artist;
    c.imageUrl = imageUrl;
    c.artist = artist;
    c.extAlbumId = albumId;
    c.extSongId = extSongId;
    return c;
}

// Subtitle and artist stay empty, so toJson() omits both for a playlist.
KugouDeviceCard KugouDeviceCard::playlist(const QString& playlistId, const QString& title, const QString& imageUrl,
                                          const QString& extSongId) {
    KugouDeviceCard c;
    c.category = c.resourceType = QStringLiteral("playlist");
    c.id = playlistId;
    c.title = title;
    c.imageUrl = imageUrl;
    c.extPlaylistId = playlistId;
    c.extSongId = extSongId;
    return c;
}

KugouDeviceCard KugouDeviceCard::singer(const QString& singerId, const QString& name, const QString& artist,
                                        const QString& imageUrl, const QString& extSongId) {
    KugouDeviceCard c;
    c.category = c.resourceType = QStringLiteral("singer");
    c.id = singerId;
    c.title = name;
    c.imageUrl = imageUrl;
    // Without an artist the singer's own name is used: name "Ann" and a blank artist give artist
    // "Ann".
    c.artist = artist.trimmed().isEmpty() ? name : artist;
    c.extSingerId = singerId;
    c.extSongId = extSongId;
    return c;
}

// The container's id and resourceType carry over, so toJson() of an album's track says "album" and
// adds "name". Quality, duration and collect keep their defaults and are therefore not sent.
KugouDeviceTrack KugouDeviceCard::toResourceTrack() const {
    KugouDeviceTrack t;
    t.id = id;
    t.title = title;
    t.artist = artist;
    t.album = subtitle;
    t.coverUrl = imageUrl;
    t.resourceType = resourceType;
    return t;
}

QJsonObject KugouDeviceCard::toJson() const {
    QJsonObject o;
    // These three keys are written even when empty, unlike the optional ones after them.
    o.insert(QStringLiteral("id"), id.trimmed());
    o.insert(QStringLiteral("title"), title.trimmed());
    o.insert(QStringLiteral("resourceType"), resourceType.trimmed());
    putString(o, QStringLiteral("subtitle"), subtitle);
    putString(o, QStringLiteral("imageUrl"), imageUrl);
    putString(o, QStringLiteral("category"), category);
    putString(o, QStringLiteral("artist"), artist);
    putString(o, QStringLiteral("extPlaylistId"), extPlaylistId);
    putString(o, QStringLiteral("extAlbumId"), extAlbumId);
    putString(o, QStringLiteral("extSingerId"), extSingerId);
    putString(o, QStringLiteral("extCategoryId"), extCategoryId);
    putString(o, QStringLiteral("extSongId"), extSongId);
    return o;
}

// Every field is optional here, so a source with only blanks becomes an empty object.
QJsonObject KugouDeviceSource::toJson() const {
    QJsonObject o;
    putString(o, QStringLiteral("type"), type);
    putString(o, QStringLiteral("id"), id);
    putString(o, QStringLiteral("name"), name);
    putString(o, QStringLiteral("keyword"), keyword);
    return o;
}
