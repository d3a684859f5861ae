/*
 * Reads entries of the player's JSON maps into typed records and turns a song's ids back into what
 * playback needs. fromJson relies on the helpers for alias keys, singer lists and quality words,
 * and itemsOf applies it to a whole list. artistChoices, toPlaybackJson and songIdentity then work
 * on the finished record alone, without going back to the map.
 */
#include "features/qq_music/data/qq_music_item.h"
#include "features/qq_music/data/qq_music_api.h"
#include "features/qq_music/data/qq_music_values.h"
#include "features/qq_music/domain/qq_music_track_identity.h"
#include <QJsonArray>

namespace qv = QqMusicValues;

namespace {
// QLatin1String takes each byte as one character, so the names given here must stay within
// Latin-1.
QStringList qqItemKeys(std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names) out << QLatin1String(n);
    return out;
}
// Built on first use and then shared by items, singers and singer choices, so a change of the
// order affects all three. With no artworkUrl, an avatarUrl goes before a coverUrl.
const QStringList& qqItemArtworkKeys() {
    static const QStringList keys = qqItemKeys({"artworkUrl", "avatarUrl", "coverUrl"});
    return keys;
}
// Turns an empty text into none, the form in which songIdentity passes on a missing id.
std::optional<QString> qqItemNonEmpty(const QString& s) { return s.isEmpty() ? std::nullopt : std::optional<QString>(s); }
}  // namespace

QqMusicArtistChoice QqMusicArtistChoice::fromJson(const QJsonObject& o) {
    return {qv::text(o.value(u"singerId")), qv::text(o.value(u"singerMid")), qv::firstText(o, qqItemKeys({"name", "singerName"})),
            qv::firstText(o, qqItemArtworkKeys())};
}

QqMusicArtist QqMusicArtist::fromJson(const QJsonObject& o) {
    return {qv::firstText(o, qqItemKeys({"id", "resourceId", "singerId"})), qv::firstText(o, qqItemKeys({"name", "title"})),
            qv::firstText(o, qqItemKeys({"mid", "singerMid"})), qv::firstText(o, qqItemArtworkKeys()), qv::text(o.value(u"resourceId"))};
}

QList<QqMusicArtistChoice> QqMusicItem::artistChoicesOf(const QJsonValue& list) {
    QList<QqMusicArtistChoice> kept;
    for (const QJsonObject& o : qv::maps(list)) {
        const QqMusicArtistChoice c = QqMusicArtistChoice::fromJson(o);
        // An entry with nothing but a picture names no singer and is dropped.
        if (c.singerId.isEmpty() && c.singerMid.isEmpty() && c.name.isEmpty()) continue;
        bool duplicate = false;
        for (const QqMusicArtistChoice& k : kept) {
            // Ids are compared first, then mids, then names; the empty checks keep two missing ids
            // from passing as equal. After {id 5, name A}, an entry with only the name A is a
            // duplicate, while {id 7, name A} is kept. The earlier entry stays as it is, nothing
            // is merged into it.
            if (!c.singerId.isEmpty() && c.singerId == k.singerId) duplicate = true;
            else if (!c.singerMid.isEmpty() && c.singerMid == k.singerMid) duplicate = true;
            // Two singers with identities are different singers even under one name.
            else if (!(c.hasIdentity() && k.hasIdentity()) && !c.name.isEmpty() && c.name == k.name) duplicate = true;
            if (duplicate) break;
        }
        if (!duplicate) kept.append(c);
    }
    return kept;
}

// Whole words are matched, not parts: " FLAC " gives "SQ", but "FLAC 24bit" matches no row and
// comes back trimmed, in its own case.
QString QqMusicItem::normalizeQualityDisplayTag(const QString& given) {
    const QString trimmed = given.trimmed();
    const QString lower = trimmed.toLower();
    struct Row {
        QStringList words;
        QString tag;
    };
    // The words must be in lower case, because the input is lowered before it is compared. The
    // first row has an empty tag, so its words give no badge.
    static const QList<Row> rows{
        {{u"qq音乐"_qs, u"qqmusic"_qs, u"stream"_qs, u"unknown"_qs}, QString()},
        {{u"sq"_qs, u"lossless"_qs, u"flac"_qs, u"无损"_qs, u"无损音质"_qs, u"sq无损"_qs, u"sq无损音质"_qs}, u"SQ"_qs},
        {{u"hq"_qs, u"high"_qs, u"320"_qs, u"高品"_qs, u"高品质"_qs, u"hq高品"_qs}, u"HQ"_qs},
        {{u"hires"_qs, u"hi-res"_qs, u"hr"_qs}, u"Hi-Res"_qs},
        {{u"dsd"_qs}, u"DSD"_qs},
        {{u"master_tape"_qs, u"master"_qs, u"臻品母带"_qs, u"臻品母带省流版"_qs}, u"臻品母带"_qs},
        {{u"dolby"_qs, u"dolbyatmos"_qs, u"杜比全景声"_qs, u"全景声"_qs, u"臻品全景声"_qs, u"臻品全景聲"_qs}, u"全景声"_qs},
        {{u"excellent"_qs, u"galaxy"_qs, u"臻品音质"_qs, u"臻品音質"_qs}, u"臻品音质"_qs},
        {{u"standard"_qs, u"标准"_qs, u"标准音质"_qs}, u"标准"_qs}};
    if (trimmed.isEmpty()) return {};
    for (const Row& row : rows)
        if (row.words.contains(lower)) return row.tag;
    return trimmed;
}

namespace {
QString qqItemQualityTag(const QJsonObject& o) {
    // The first source with any text decides, before normalizing: qualityTag "unknown" beside
    // quality "flac" gives no badge, since the later key is not consulted.
    QString word = qv::text(o.value(u"qualityTag"));
    if (word.isEmpty()) {
        // Only the first element counts; a value that is not an array reads as an empty one.
        const QJsonArray tags = o.value(u"qualityTags").toArray();
        if (!tags.isEmpty()) word = qv::text(tags.first());
    }
    if (word.isEmpty())
        word = qv::firstText(o, qqItemKeys({"qualityLabel", "quality", "formatName", "format", "soundQuality", "maxQuality",
                                    "highestQuality"}));
    return QqMusicItem::normalizeQualityDisplayTag(word);
}
}  // namespace

QqMusicItem QqMusicItem::fromJson(const QJsonObject& o) {
    QqMusicItem i;
    // The order decides when several ids are present: a general id goes before the ids of a kind,
    // and a song's songId before the albumId it also carries.
    i.id = qv::firstText(o, qqItemKeys({"id", "resourceId", "songId", "albumId", "singerId", "folderId", "songMid", "albumMid",
                                "singerMid"}));
    i.title = qv::firstText(o, qqItemKeys({"title", "name"}));
    i.subtitle = qv::firstText(o, qqItemKeys({"subtitle", "creator", "description"}));
    i.artist = qv::text(o.value(u"artist"));
    i.artworkUrl = qv::firstText(o, qqItemArtworkKeys());
    i.resourceType = qv::text(o.value(u"resourceType"));
    i.resourceId = qv::text(o.value(u"resourceId"));
    i.songId = qv::text(o.value(u"songId"));
    i.songMid = qv::text(o.value(u"songMid"));
    i.singerId = qv::text(o.value(u"singerId"));
    i.singerMid = qv::text(o.value(u"singerMid"));
    i.singers = artistChoicesOf(o.value(u"singers"));
    i.songType = qv::integer(o.value(u"songType"));
    i.vip = qv::flag(o.value(u"vip"));
    i.playable = qv::flag(o.value(u"playable"));
    i.qualityTag = qqItemQualityTag(o);
    i.album = qv::text(o.value(u"album"));
    i.albumId = qv::text(o.value(u"albumId"));
    i.albumMid = qv::text(o.value(u"albumMid"));
    i.folderId = qv::text(o.value(u"folderId"));
    i.vid = qv::text(o.value(u"vid"));
    i.listenCount = qv::integer(o.value(u"listenCount"));
    i.songCount = qv::integer(o.value(u"songCount"));
    // songCount is a plain number, so this flag records whether the map held a readable count at
    // all.
    i.hasSongCount = qv::nullableInteger(o.value(u"songCount")).has_value();
    i.popularity = qv::text(o.value(u"popularity"));
    i.preferPreviewMetadata = qv::flag(o.value(u"preferPreviewMetadata"));
    i.previewDescription = qv::text(o.value(u"previewDescription"));
    i.raw = o;
    return i;
}

// Must keep to the same keys and the same rule as fromJson followed by isPlayable(); a change to
// one needs the other.
bool QqMusicItem::isPlayableJson(const QJsonObject& o) {
    return qv::flag(o.value(u"playable")) && (!qv::text(o.value(u"songId")).isEmpty() || !qv::text(o.value(u"songMid")).isEmpty());
}

QList<QqMusicItem> QqMusicItem::itemsOf(const QJsonValue& list) {
    QList<QqMusicItem> out;
    for (const QJsonObject& o : qv::maps(list)) out.append(fromJson(o));
    return out;
}

QList<QqMusicArtistChoice> QqMusicItem::artistChoices() const {
    // Without a singer list, the item's own singer fields make a single choice, with the item's
    // artwork as the picture. One field is enough, so the choice may lack an identity or even a
    // name.
    if (!singers.isEmpty()) return singers;
    if (singerId.isEmpty() && singerMid.isEmpty() && artist.isEmpty() && artworkUrl.isEmpty()) return {};
    return {QqMusicArtistChoice{singerId, singerMid, artist, artworkUrl}};
}

QJsonObject QqMusicItem::toPlaybackJson() const {
    QJsonObject out;  // "songId" < "songMid" < "songType": the sorted order is the wanted one
    if (!songId.isEmpty()) out.insert(u"songId", QqMusicApi::integerOrText(songId));
    if (!songMid.isEmpty()) out.insert(u"songMid", songMid);
    // 0 is the default type and is still sent; only a negative one is left out.
    if (songType >= 0) out.insert(u"songType", songType);
    return out;
}

std::optional<QString> QqMusicItem::songIdentity() const {
    return QqMusicTrackIdentity::buildSongIdentity(qqItemNonEmpty(songId), qqItemNonEmpty(songMid));
}
