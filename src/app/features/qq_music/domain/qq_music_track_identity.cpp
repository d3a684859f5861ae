/*
 * Reads the many spellings of a song reference and reduces them to comparable identity strings.
 * Two readers do the work: `normalizeSongIdentity` accepts only the spelled-out mid or id form,
 * while `extractMediaId` peels wrappers until a bare id is left. Ownership checks, song matching
 * and the key lists are built on these, so both sides of a comparison carry the same prefixes. A
 * constant at the end registers `isOwnValue` and `songPathFrom` with the shared track identities
 * during static initialisation.
 */
#include "features/qq_music/domain/qq_music_track_identity.h"
#include "core/json/json_reader.h"
#include "domain/streaming/streaming_song_reference.h"
#include "domain/streaming/streaming_track_identities.h"
#include <QRegularExpression>
#include <algorithm>
#include <QUrl>

namespace QqMusicTrackIdentity {
using namespace StreamingSongReference;

namespace {
const QString kMidPrefix = QStringLiteral("qqmusic:song:mid:");
const QString kIdPrefix = QStringLiteral("qqmusic:song:id:");

bool isMid(const QString& mid) {
    static const QRegularExpression re(QStringLiteral("^[0-9A-Za-z_-]{1,128}$"));
    return re.match(mid).hasMatch();
}

// A decimal integer of at least 1 (sign allowed, "007" is 7), as identity text.
Text numericIdentity(const QString& id) {
    bool ok = false;
    const qint64 n = id.trimmed().toLongLong(&ok, 10);
    return ok && n > 0 ? Text(kIdPrefix + QString::number(n)) : std::nullopt;
}

// Removes one wrapper per call and recurses on the rest:
// "external_com.vessany.qqmusic:qqmusic:song:mid:abc" goes through "qqmusic:song:mid:abc" and
// "mid:abc" to "abc". The depth limit ends the recursion on deeply nested input with no result.
Text mediaId(const QString& raw, int depth) {
    if (depth > 16) return std::nullopt;
    QString text = raw.trimmed();
    if (text.isEmpty()) return std::nullopt;
    // Text that does not decode is kept as it is, whereas `normalizeSongIdentity` gives up on it.
    if (const auto decoded = percentDecode(text); decoded && *decoded != text) text = decoded->trimmed();
    const QString lower = text.toLower();
    // The position is found in the lower-case copy but the cut is made in the original, because
    // the case of a mid matters.
    if (const qsizetype at = lower.lastIndexOf(QLatin1String("|id:")); at >= 0) return mediaId(text.mid(at + 4), depth + 1);
    // Longer prefixes come before the shorter ones they contain: if "qqmusic:" were tried first,
    // "qqmusic:song:5" would leave "song:5", which no prefix here removes.
    for (const char* prefix :
         {"external_com.vessany.qqmusic:", "qqmusic:song:", "qqmusic://song/", "qq://song/", "qqmusic:", "mid:", "id:"})
        if (const auto rest = afterPrefix(text, prefix)) return mediaId(*rest, depth + 1);
    const QUrl url(text, QUrl::TolerantMode);
    if (url.isValid() && url.hasQuery()) {
        for (const auto& value : queryValues(text, JsonReader::keys({"songMid", "song_mid", "songId", "song_id",
                                                                     "mediaId", "media_id", "id", "mid"})))
            if (auto id = mediaId(value, depth + 1)) return id;
    }
    return hasOnlyIdChars(text) ? Text(text) : std::nullopt;
}
}  // namespace

bool isOwnValue(const Text& v) { return valueIn(v, {"com.vessany.qqmusic"}); }

Text extractMediaId(const Text& reference) { return reference ? mediaId(*reference, 0) : std::nullopt; }

// Strict reading: "qqmusic:song:5" yields none because it does not say whether 5 is a mid or an
// id.
Text normalizeSongIdentity(const Text& reference) {
    const QString trimmed = reference.value_or(QString()).trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const auto decoded = percentDecode(trimmed);
    if (!decoded) return std::nullopt;
    QString text = decoded->trimmed();
    if (const qsizetype at = text.toLower().lastIndexOf(QLatin1String("|id:")); at >= 0) text = text.mid(at + 4).trimmed();
    if (const auto rest = afterPrefix(text, "external_com.vessany.qqmusic:")) text = rest->trimmed();
    if (const auto rest = afterPrefix(text, "qqmusic:song:mid:")) {
        const QString m = rest->trimmed();
        return isMid(m) ? Text(kMidPrefix + m) : std::nullopt;
    }
    if (const auto rest = afterPrefix(text, "qqmusic:song:id:")) return numericIdentity(*rest);
    return std::nullopt;
}

Text buildSongIdentity(const Text& songId, const Text& songMid) {
    const QString mid = songMid.value_or(QString()).trimmed();
    if (isMid(mid)) return kMidPrefix + mid;
    return songId ? numericIdentity(*songId) : std::nullopt;
}

bool ownsTrack(const ThirdPartyMusicInfo& t) {
    if (isOwnValue(t.actualSource()) || isOwnValue(t.metadataKeySource) || isOwnValue(t.source)) return true;
    // The path may be the bare wrapper name without a colon, which the prefix test below does not
    // cover.
    if (t.songPath && t.songPath->trimmed().toLower() == u"external_com.vessany.qqmusic") return true;
    return pathStartsWith(t.songPath, {"external_com.vessany.qqmusic:", "qqmusic:song:", "qqmusic://song/", "qq://song/"});
}

Text songIdentity(const ThirdPartyMusicInfo& t) { return ownsTrack(t) ? normalizeSongIdentity(t.songPath) : std::nullopt; }

bool matchesSong(const ThirdPartyMusicInfo& t, const Text& songId, const Text& songMid) {
    const Text own = songIdentity(t);
    if (!own) return false;
    // The two identities are built apart because `buildSongIdentity` prefers the mid when given
    // both. For a song with id 7 and mid "abc", a track named "qqmusic:song:id:7" would then be
    // missed.
    const Text byMid = buildSongIdentity(std::nullopt, songMid);
    const Text byId = buildSongIdentity(songId, std::nullopt);
    return (byMid && *byMid == *own) || (byId && *byId == *own);
}

// For "qqmusic:song:123" the strict identity is none, and the media id "123" gives the mid key and
// then the id key. For "qqmusic:song:id:7" the id key comes first, the mid key for "7" follows,
// and the repeated id key is dropped.
QStringList songKeys(const ThirdPartyMusicInfo& t) {
    if (!ownsTrack(t)) return {};
    QStringList keys;
    const auto add = [&keys](const Text& key) {
        if (key && !keys.contains(*key)) keys << *key;
    };
    add(songIdentity(t));
    const Text media = extractMediaId(t.songPath);
    add(buildSongIdentity(std::nullopt, media));
    // A bare number may be the song's numeric id as well as a mid.
    if (media && !media->isEmpty() && std::all_of(media->cbegin(), media->cend(), [](QChar c) { return c.isDigit(); }))
        add(numericIdentity(*media));
    return keys;
}

QStringList itemKeys(const Text& songId, const Text& songMid) {
    QStringList keys;
    if (const Text byMid = buildSongIdentity(std::nullopt, songMid)) keys << *byMid;
    if (const Text byId = buildSongIdentity(songId, std::nullopt)) keys << *byId;
    return keys;
}

// Two passes, so a full identity in a later reference beats a bare id in an earlier one:
// {"qqmusic:song:5", "qqmusic:song:id:7"} gives "qqmusic:song:id:7".
Text songPathFrom(const QList<Text>& references) {
    for (const auto& r : references)
        if (auto identity = normalizeSongIdentity(r)) return identity;
    for (const auto& r : references)
        if (auto mid = extractMediaId(r)) return QStringLiteral("qqmusic:song:") + *mid;
    return std::nullopt;
}

}  // namespace QqMusicTrackIdentity

namespace {
// How the track record names this service's songs.
[[maybe_unused]] const bool kQqMusicSongPathRule = StreamingTrackIdentities::add(
    {StreamingTrackIdentities::Rule::Reads::keySourceOrSource, 1, &QqMusicTrackIdentity::isOwnValue,
     nullptr, nullptr, &QqMusicTrackIdentity::songPathFrom});
}  // namespace
