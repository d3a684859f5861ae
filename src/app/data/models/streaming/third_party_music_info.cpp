#include "data/models/streaming/third_party_music_info.h"
#include "core/net/strict_percent_decoding.h"
#include "core/json/json_reader.h"
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

using Text = ThirdPartyMusicInfo::Text;
using Int = ThirdPartyMusicInfo::Int;

using JsonReader::keys;

const QString kKugou = QStringLiteral("com.vessany.kugouhifi");

// --- value readers ---

Text normalize(const QJsonValue& v) { return JsonReader::cleanText(v, Qt::CaseSensitive); }

// Text made mostly of U+FFFD is what a broken encoding left behind; drop it.
bool looksLikeReplacementText(const QString& s) {
    int visible = 0;
    int replacement = 0;
    for (const QChar c : s) {
        if (c.isSpace()) continue;
        ++visible;
        if (c == QChar(0xFFFD)) ++replacement;
    }
    return replacement >= 2 && replacement * 2 >= visible;
}

Text displayText(const QJsonValue& v) {
    Text t = normalize(v);
    if (t && looksLikeReplacementText(*t)) return std::nullopt;
    return t;
}

Int readInt(const QJsonValue& v) { return JsonReader::wholeNumber(v, JsonReader::Fraction::Round); }

Int parseBitRateKbps(const QJsonValue& v) {
    const Int n = readInt(v);
    if (!n || *n <= 0) return std::nullopt;
    return *n > 9999 ? Int(std::llround(double(*n) / 1000.0)) : n;
}

std::optional<double> sampleRateKhz(const QJsonValue& v) {
    auto fromInteger = [](qint64 n) { return n < 1000 ? double(n) : double(n) / 1000.0; };
    if (v.isDouble()) return JsonReader::isWholeNumber(v) ? fromInteger(qint64(v.toDouble())) : v.toDouble();
    if (v.isString()) {
        const QString s = v.toString().trimmed();
        if (s.contains(u'.')) return JsonReader::number(QJsonValue(s));
        if (const auto n = JsonReader::wholeNumber(QJsonValue(s))) return fromInteger(*n);
    }
    return std::nullopt;
}

std::optional<double> firstSampleRateKhz(const QJsonObject& o) {
    std::optional<double> firstRead;
    for (const auto& key : keys({"sampleRate", "sampleRateKhz", "sample_rate_khz", "sampleRateHz", "sample_rate_hz"})) {
        if (!o.contains(key)) continue;
        const auto rate = sampleRateKhz(o.value(key));
        if (rate && *rate > 0) return rate;
        if (rate && !firstRead) firstRead = rate;
    }
    return firstRead;
}

std::optional<bool> parseBool(const QJsonValue& v) {
    if (v.isDouble() && !JsonReader::isWholeNumber(v)) return std::nullopt;
    return JsonReader::wordFlag(v, keys({"true", "1", "yes", "y"}), keys({"false", "0", "no", "n"}), true);
}

Text descriptionValue(const Text& description, const QStringList& names) {
    if (!description || description->isEmpty()) return std::nullopt;
    for (const auto& name : names) {
        const QRegularExpression re(QStringLiteral("(?:^|[;|,\\s])") + QRegularExpression::escape(name) +
                                        QStringLiteral("=([^;|,\\s]+)"),
                                    QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(*description);
        if (m.hasMatch()) return m.captured(1);
    }
    return std::nullopt;
}

// --- id rules ---

// Standard "%" decoding as UTF-8 ("+" stays); none for malformed escapes,
// characters outside ASCII or escapes that are not valid UTF-8.
std::optional<QString> percentDecode(const QString& s) {
    return StrictPercentDecoding::decode(s, nullptr, StrictPercentDecoding::NonAscii::Refuse);
}

bool isPlainIdCandidate(const QString& raw) {
    const QString t = raw.trimmed();
    if (t.isEmpty()) return false;
    const QString lower = t.toLower();
    for (const char* prefix : {"http://", "https://", "content://", "file://", "external_"})
        if (lower.startsWith(QLatin1String(prefix))) return false;
    return !t.contains(QLatin1String("://")) && !t.contains(u'|');
}

bool isAppleCandidate(const QString& s) {
    if (!isPlainIdCandidate(s)) return false;
    for (const QChar c : s)
        if (c.isSpace()) return false;
    return true;
}

const QRegularExpression& idCharsPattern() {
    static const QRegularExpression re(QStringLiteral("^[0-9A-Za-z_-]+$"));
    return re;
}

bool isCloudCandidate(const QString& s) {
    return isPlainIdCandidate(s) && idCharsPattern().match(s.trimmed()).hasMatch();
}

// The rest after a lower-case prefix, from the text before lower-casing.
std::optional<QString> afterPrefix(const QString& text, const char* prefix) {
    const QLatin1String p(prefix);
    if (!text.toLower().startsWith(p)) return std::nullopt;
    return text.mid(p.size());
}

QString cutToIdChars(const QString& s) {
    qsizetype end = 0;
    while (end < s.size()) {
        const QChar c = s.at(end);
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'_' && c != u'-') break;
        ++end;
    }
    return s.left(end);
}

// The captured value of `pattern`, percent-decoded and trimmed.
Text capturedParameter(const QString& text, const QString& pattern) {
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const auto decoded = percentDecode(m.captured(1));
    if (!decoded) return std::nullopt;
    return decoded->trimmed();
}

QList<QString> queryValues(const QString& text, const QStringList& names) {
    QList<QString> out;
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || !url.hasQuery()) return out;
    const QUrlQuery query(url);
    for (const auto& name : names)
        if (query.hasQueryItem(name)) out.append(query.queryItemValue(name, QUrl::FullyDecoded));
    return out;
}

QString lastPathSegment(const QString& text) {
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid()) return {};
    return url.path(QUrl::FullyDecoded).section(u'/', -1).trimmed();
}

const QRegularExpression& kugouIdPattern() {
    static const QRegularExpression re(QStringLiteral("^(?:kg)?\\d+$"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool valueIn(const Text& value, std::initializer_list<const char*> packages) {
    if (!value) return false;
    const QString v = value->trimmed().toLower();
    for (const char* p : packages)
        if (v == QLatin1String(p)) return true;
    return false;
}

bool pathStartsWith(const Text& path, std::initializer_list<const char*> prefixes) {
    if (!path) return false;
    const QString p = path->trimmed().toLower();
    for (const char* prefix : prefixes)
        if (p.startsWith(QLatin1String(prefix))) return true;
    return false;
}

Text qqMediaId(const QString& raw, int depth) {
    if (depth > 16) return std::nullopt;
    QString text = raw.trimmed();
    if (text.isEmpty()) return std::nullopt;
    if (const auto decoded = percentDecode(text); decoded && *decoded != text) text = decoded->trimmed();
    const QString lower = text.toLower();
    if (const qsizetype at = lower.lastIndexOf(QLatin1String("|id:")); at >= 0) return qqMediaId(text.mid(at + 4), depth + 1);
    for (const char* prefix : {"external_com.vessany.qqmusic:", "qqmusic:song:", "qqmusic://song/", "qqmusic:", "mid:", "id:"})
        if (const auto rest = afterPrefix(text, prefix)) return qqMediaId(*rest, depth + 1);
    const QUrl url(text, QUrl::TolerantMode);
    if (url.isValid() && url.hasQuery()) {
        for (const auto& value : queryValues(text, keys({"songMid", "song_mid", "songId", "song_id", "mediaId", "media_id", "id", "mid"})))
            if (auto id = qqMediaId(value, depth + 1)) return id;
    }
    return idCharsPattern().match(text).hasMatch() ? Text(text) : std::nullopt;
}

}  // namespace

// --- static rules ---

bool ThirdPartyMusicInfo::isAppleMusicValue(const Text& v) {
    return valueIn(v, {"com.vessany.vsnapplemusic", "com.apple.android.music", "com.apple.android.music.classical"});
}
bool ThirdPartyMusicInfo::isKugouHifiValue(const Text& v) { return valueIn(v, {"com.vessany.kugouhifi"}); }
bool ThirdPartyMusicInfo::isCloudMusicValue(const Text& v) {
    return valueIn(v, {"com.vessany.vsncloudmusic", "com.netease.cloudmusic.iot"});
}
bool ThirdPartyMusicInfo::isQqMusicValue(const Text& v) { return valueIn(v, {"com.vessany.qqmusic"}); }

bool ThirdPartyMusicInfo::hasAppleMusicProviderPath(const Text& p) {
    return pathStartsWith(p, {"external_com.vessany.vsnapplemusic:", "applemusic:song:", "applemusic://song/"});
}
bool ThirdPartyMusicInfo::hasKugouHifiProviderPath(const Text& p) {
    return pathStartsWith(p, {"external_com.vessany.kugouhifi:", "kugouhifi://"});
}

Text ThirdPartyMusicInfo::extractAppleMusicSongId(const Text& reference) {
    if (!reference) return std::nullopt;
    const QString text = reference->trimmed();
    if (text.isEmpty()) return std::nullopt;
    if (const auto rest = afterPrefix(text, "external_com.vessany.vsnapplemusic:"))
        return extractAppleMusicSongId(rest->trimmed());
    for (const char* prefix : {"applemusic:song:", "applemusic://song/"}) {
        if (const auto rest = afterPrefix(text, prefix)) {
            static const QRegularExpression splitter(QStringLiteral("[\\s/?&#]+"));
            const QString piece = rest->trimmed().split(splitter).value(0).trimmed();
            return isAppleCandidate(piece) ? Text(piece) : std::nullopt;
        }
    }
    if (isAppleCandidate(text)) return text;
    const auto captured = capturedParameter(
        text, QStringLiteral("(?:[?&](?:i|songId|song_id|songid|mediaId|media_id|id)=)([^&]+)"));
    if (captured && isAppleCandidate(*captured)) return captured;
    for (const auto& value : queryValues(text, keys({"i", "songId", "song_id", "songid", "mediaId", "media_id", "id"})))
        if (isAppleCandidate(value.trimmed())) return value.trimmed();
    return std::nullopt;
}

Text ThirdPartyMusicInfo::extractKugouHifiSongId(const Text& reference) {
    if (!reference) return std::nullopt;
    const QString text = reference->trimmed();
    if (text.isEmpty()) return std::nullopt;
    if (const auto rest = afterPrefix(text, "external_com.vessany.kugouhifi:")) {
        const QString id = cutToIdChars(rest->trimmed());
        return id.isEmpty() ? std::nullopt : Text(id);
    }
    if (kugouIdPattern().match(text).hasMatch()) return text;
    const auto captured = capturedParameter(text, QStringLiteral("(?:songId|song_id|id)=([^&]+)"));
    if (captured && !captured->isEmpty()) return captured;
    for (const auto& value : queryValues(text, keys({"songId", "song_id", "id"})))
        if (!value.trimmed().isEmpty()) return value.trimmed();
    const QString last = lastPathSegment(text);
    return kugouIdPattern().match(last).hasMatch() ? Text(last) : std::nullopt;
}

Text ThirdPartyMusicInfo::extractCloudMusicSongId(const Text& reference) {
    if (!reference) return std::nullopt;
    const QString text = reference->trimmed();
    if (text.isEmpty()) return std::nullopt;
    if (const auto rest = afterPrefix(text, "external_com.vessany.vsncloudmusic:")) {
        const QString id = cutToIdChars(rest->trimmed());
        return isCloudCandidate(id) ? Text(id) : std::nullopt;
    }
    if (isCloudCandidate(text)) return text;
    const auto captured =
        capturedParameter(text, QStringLiteral("(?:songId|song_id|songid|id|mediaId|media_id)=([^&]+)"));
    if (captured && isCloudCandidate(*captured)) return captured;
    for (const auto& value : queryValues(text, keys({"songId", "song_id", "songid", "id", "mediaId", "media_id"})))
        if (isCloudCandidate(value.trimmed())) return value.trimmed();
    const QString last = lastPathSegment(text);
    return isCloudCandidate(last) ? Text(last) : std::nullopt;
}

Text ThirdPartyMusicInfo::extractQqMusicMediaId(const Text& reference) {
    return reference ? qqMediaId(*reference, 0) : std::nullopt;
}

namespace {
const QString kQqMidPrefix = QStringLiteral("qqmusic:song:mid:");
const QString kQqIdPrefix = QStringLiteral("qqmusic:song:id:");
const QString kStreamingCloudMusicApp = QStringLiteral("com.vessany.vsncloudmusic");
const QString kStreamingAppleMusicApp = QStringLiteral("com.vessany.vsnapplemusic");

bool isQqMusicMid(const QString& mid) {
    static const QRegularExpression re(QStringLiteral("^[0-9A-Za-z_-]{1,128}$"));
    return re.match(mid).hasMatch();
}

// A decimal integer of at least 1 (sign allowed, "007" is 7), as identity text.
Text qqMusicNumericIdentity(const QString& id) {
    bool ok = false;
    const qint64 n = id.trimmed().toLongLong(&ok, 10);
    return ok && n > 0 ? Text(kQqIdPrefix + QString::number(n)) : std::nullopt;
}

Text streamingRemoteSourceId(const QString& app, const Text& songId) {
    if (!songId || songId->isEmpty()) return std::nullopt;
    return QStringLiteral("external_") + app + u':' + *songId;
}
}  // namespace

Text ThirdPartyMusicInfo::buildQqMusicSongIdentity(const Text& songId, const Text& songMid) {
    const QString mid = songMid.value_or(QString()).trimmed();
    if (isQqMusicMid(mid)) return kQqMidPrefix + mid;
    return songId ? qqMusicNumericIdentity(*songId) : std::nullopt;
}

Text ThirdPartyMusicInfo::buildCloudMusicRemoteSourceId(const Text& songId) {
    return streamingRemoteSourceId(kStreamingCloudMusicApp, songId ? Text(songId->trimmed()) : std::nullopt);
}

Text ThirdPartyMusicInfo::normalizeQqMusicSongIdentity(const Text& reference) {
    const QString trimmed = reference.value_or(QString()).trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const auto decoded = percentDecode(trimmed);
    if (!decoded) return std::nullopt;
    QString text = decoded->trimmed();
    if (const qsizetype at = text.toLower().lastIndexOf(QLatin1String("|id:")); at >= 0) text = text.mid(at + 4).trimmed();
    if (const auto rest = afterPrefix(text, "external_com.vessany.qqmusic:")) text = rest->trimmed();
    if (const auto rest = afterPrefix(text, "qqmusic:song:mid:")) {
        const QString m = rest->trimmed();
        return isQqMusicMid(m) ? Text(kQqMidPrefix + m) : std::nullopt;
    }
    if (const auto rest = afterPrefix(text, "qqmusic:song:id:")) return qqMusicNumericIdentity(*rest);
    return std::nullopt;
}

// --- reading ---

ThirdPartyMusicInfo ThirdPartyMusicInfo::fromJson(const QJsonObject& o) {
    using JsonReader::firstPresent;
    ThirdPartyMusicInfo m;
    m.title = displayText(firstPresent(o, keys({"metadata_key_title", "metadataKeyTitle", "title", "songTitle",
                                                 "song_name", "songName", "name", "trackName"})));
    m.artist = displayText(firstPresent(o, keys({"metadata_key_artist", "metadataKeyArtist", "artist", "artistName",
                                                  "singer", "singerName"})));
    m.album = displayText(firstPresent(o, keys({"metadata_key_album", "metadataKeyAlbum", "album", "albumName"})));
    m.albumArtist = displayText(
        firstPresent(o, keys({"metadata_key_album_artist", "metadataKeyAlbumArtist", "albumArtist", "album_artist"})));
    m.composer = displayText(firstPresent(o, keys({"metadata_key_composer", "metadataKeyComposer", "composer"})));
    m.genre = displayText(
        firstPresent(o, keys({"genre", "musicStyle", "music_style", "metadata_key_genre", "metadataKeyGenre"})));
    m.durationMs = readInt(firstPresent(
        o, keys({"metadata_key_duration", "metadataKeyDuration", "durationMs", "duration", "durationInMillis"})));
    m.artworkUrl = normalize(firstPresent(o, keys({"metadata_key_art", "coverUrl", "coverArt"})));
    m.artworkThumbnailUrl = normalize(firstPresent(
        o, keys({"metadata_key_art_thumb", "metadata_key_art_thumbnail", "coverThumbUrl", "coverThumbnailUrl",
                 "coverArtThumb", "artworkThumb", "artworkThumbnail", "thumbnailArtwork"})));
    m.source = normalize(firstPresent(o, keys({"source"})));
    for (const auto& key : keys({"metadata_key_source", "metadataKeySource", "sourcePlatform", "packageName"})) {
        if ((m.metadataKeySource = normalize(o.value(key)))) break;
    }
    if (const Text f = normalize(firstPresent(o, keys({"format"})))) m.format = f->toLower();
    m.sampleRateKhz = firstSampleRateKhz(o);
    m.channels = readInt(firstPresent(o, keys({"channels"})));
    m.bitDepth = readInt(firstPresent(o, keys({"bitDepth"})));
    m.bitRateKbps = parseBitRateKbps(
        firstPresent(o, keys({"bitRateKbps", "bitrateKbps", "bit_rate_kbps", "bitRate", "bitrate", "bit_rate"})));
    m.qualityLabel =
        normalize(firstPresent(o, keys({"qualityLabel", "quality", "audioQuality", "soundQuality", "level"})));
    m.collect = parseBool(firstPresent(o, keys({"collect", "isFavorite", "is_favorite", "favorite", "song_collect",
                                                 "songCollect", "com.vessany.kugouhifi.metadata.COLLECT"})));
    m.trackId = readInt(firstPresent(o, keys({"trackId", "trackid", "track_id", "cue_track_id"})));
    m.startOffset = readInt(firstPresent(o, keys({"startOffset", "start_offset"})));
    m.endOffset = readInt(firstPresent(o, keys({"endOffset", "end_offset"})));

    const Text description = normalize(firstPresent(
        o, keys({"metadataKeyDisplayDescription", "metadata_key_display_description", "displayDescription"})));
    auto withFallback = [&](auto own, const QStringList& names, auto parse) {
        if (own) return own;
        const Text raw = descriptionValue(description, names);
        return raw ? parse(QJsonValue(*raw)) : decltype(own)();
    };
    m.isAudition = withFallback(
        parseBool(firstPresent(o, keys({"isKugouAudition", "isAudition", "is_audition", "audition", "isTrial", "trial",
                                         "isTryListen", "com.vessany.kugouhifi.metadata.IS_AUDITION"}))),
        keys({"kugouAudition", "isKugouAudition", "isAudition"}), parseBool);
    m.auditionFinal = withFallback(
        parseBool(firstPresent(o, keys({"kugouAuditionFinal", "auditionFinal", "isAuditionAuthoritative",
                                         "com.vessany.kugouhifi.metadata.AUDITION_FINAL"}))),
        keys({"kugouAuditionFinal", "auditionFinal", "isAuditionAuthoritative"}), parseBool);
    m.trialBeginMs = withFallback(
        readInt(firstPresent(o, keys({"trialBeginMs", "trial_begin_ms", "tryBeginPos",
                                       "com.vessany.kugouhifi.metadata.TRIAL_BEGIN_MS"}))),
        keys({"trialBeginMs", "trial_begin_ms"}), readInt);
    m.trialEndMs = withFallback(
        readInt(firstPresent(o, keys({"trialEndMs", "trial_end_ms", "tryEndPos",
                                       "com.vessany.kugouhifi.metadata.TRIAL_END_MS"}))),
        keys({"trialEndMs", "trial_end_ms"}), readInt);

    // Song path: the device's own form for Kugou, cloud music and Apple Music,
    // the canonical identity for QQ Music, whatever form the app published.
    const Text songPath = normalize(JsonReader::first(o, keys({"song_path", "songPath"})));
    const Text platformUrl = normalize(JsonReader::first(o, keys({"platformURL", "platformUrl"})));
    const Text musicPath = normalize(o.value(QLatin1String("musicPath")));
    const Text songId = normalize(JsonReader::first(o, keys({"song_id", "songId", "mediaId", "sourceId"})));
    const QList<Text> refs{songId, songPath, platformUrl, musicPath};
    auto firstId = [&](Text (*extract)(const Text&)) -> Text {
        for (const auto& r : refs)
            if (auto id = extract(r)) return id;
        return std::nullopt;
    };
    if (isKugouHifiValue(m.metadataKeySource)) {
        if (auto id = firstId(&extractKugouHifiSongId)) m.songPath = QStringLiteral("external_com.vessany.kugouhifi:") + *id;
    } else if (isCloudMusicValue(m.metadataKeySource)) {
        if (auto id = firstId(&extractCloudMusicSongId))
            m.songPath = QStringLiteral("external_com.vessany.vsncloudmusic:") + *id;
    }
    const Text tested = m.metadataKeySource ? m.metadataKeySource : m.source;
    if (!m.songPath && isAppleMusicValue(tested)) {
        if (auto id = firstId(&extractAppleMusicSongId))
            m.songPath = QStringLiteral("external_com.vessany.vsnapplemusic:") + *id;
    } else if (!m.songPath && isQqMusicValue(tested)) {
        if (auto identity = firstId(&normalizeQqMusicSongIdentity))
            m.songPath = identity;
        else if (auto mid = firstId(&extractQqMusicMediaId))
            m.songPath = QStringLiteral("qqmusic:song:") + *mid;
    }
    if (!m.songPath) {
        for (const auto& r : {songPath, platformUrl, musicPath, songId})
            if (r) {
                m.songPath = r;
                break;
            }
    }
    return m;
}

ThirdPartyMusicInfo ThirdPartyMusicInfo::copyWith(const Changes& c) const {
    ThirdPartyMusicInfo m = *this;
    if (c.album) m.album = c.album;
    if (c.artist) m.artist = c.artist;
    if (c.collect) m.collect = c.collect;
    if (c.durationMs) m.durationMs = c.durationMs;
    if (c.metadataKeySource) m.metadataKeySource = c.metadataKeySource;
    if (c.source) m.source = c.source;
    if (c.title) m.title = c.title;
    if (c.trackId) m.trackId = c.trackId;
    return m;
}

// --- getters ---

Text ThirdPartyMusicInfo::actualSource() const {
    if (!metadataKeySource) return std::nullopt;
    if (*metadataKeySource == u"com.vessany.vsnplayer" || *metadataKeySource == u"com.vessany.vsncd")
        return source ? source : metadataKeySource;
    return metadataKeySource;
}

bool ThirdPartyMusicInfo::isAppleMusic() const {
    return isAppleMusicValue(actualSource()) || isAppleMusicValue(metadataKeySource) || isAppleMusicValue(source) ||
           hasAppleMusicProviderPath(songPath);
}

bool ThirdPartyMusicInfo::isKugouHifi() const {
    return isKugouHifiValue(actualSource()) || isKugouHifiValue(metadataKeySource) || isKugouHifiValue(source) ||
           hasKugouHifiProviderPath(songPath);
}

bool ThirdPartyMusicInfo::isCloudMusic() const {
    return isCloudMusicValue(actualSource()) || isCloudMusicValue(metadataKeySource) || isCloudMusicValue(source) ||
           pathStartsWith(songPath, {"external_com.vessany.vsncloudmusic:"});
}

bool ThirdPartyMusicInfo::isQqMusic() const {
    if (isQqMusicValue(actualSource()) || isQqMusicValue(metadataKeySource) || isQqMusicValue(source)) return true;
    if (songPath && songPath->trimmed().toLower() == u"external_com.vessany.qqmusic") return true;
    return pathStartsWith(songPath, {"external_com.vessany.qqmusic:", "qqmusic:song:", "qqmusic://song/"});
}

Text ThirdPartyMusicInfo::appleMusicSongId() const { return isAppleMusic() ? extractAppleMusicSongId(songPath) : std::nullopt; }
Text ThirdPartyMusicInfo::kugouHifiSongId() const { return isKugouHifi() ? extractKugouHifiSongId(songPath) : std::nullopt; }
Text ThirdPartyMusicInfo::cloudMusicSongId() const { return isCloudMusic() ? extractCloudMusicSongId(songPath) : std::nullopt; }
Text ThirdPartyMusicInfo::qqMusicSongIdentity() const {
    return isQqMusic() ? normalizeQqMusicSongIdentity(songPath) : std::nullopt;
}

bool ThirdPartyMusicInfo::isKugouAudition() const {
    const Text actual = actualSource();
    return actual && actual->toLower() == kKugou && isAudition == true;
}

bool ThirdPartyMusicInfo::hasDisplayableInfo() const {
    if (title || artist || album || albumArtist || composer || genre || source || format || qualityLabel) return true;
    auto atLeastOne = [](const Int& v) { return v && *v >= 1; };
    return atLeastOne(bitRateKbps) || atLeastOne(channels) || atLeastOne(bitDepth) || atLeastOne(durationMs) ||
           (sampleRateKhz && *sampleRateKhz > 0);
}

bool ThirdPartyMusicInfo::matchesQqMusicSong(const Text& songId, const Text& songMid) const {
    const Text own = qqMusicSongIdentity();
    if (!own) return false;
    const Text byMid = buildQqMusicSongIdentity(std::nullopt, songMid);
    const Text byId = buildQqMusicSongIdentity(songId, std::nullopt);
    return (byMid && *byMid == *own) || (byId && *byId == *own);
}

Text ThirdPartyMusicInfo::cloudMusicRemoteSourceId() const {
    return streamingRemoteSourceId(kStreamingCloudMusicApp, cloudMusicSongId());
}
Text ThirdPartyMusicInfo::kugouHifiRemoteSourceId() const { return streamingRemoteSourceId(kKugou, kugouHifiSongId()); }
Text ThirdPartyMusicInfo::appleMusicRemoteSourceId() const {
    return streamingRemoteSourceId(kStreamingAppleMusicApp, appleMusicSongId());
}

Text ThirdPartyMusicInfo::cloudMusicSourcePlatform() const {
    return isCloudMusic() ? Text(kStreamingCloudMusicApp) : std::nullopt;
}
Text ThirdPartyMusicInfo::kugouHifiSourcePlatform() const { return isKugouHifi() ? Text(kKugou) : std::nullopt; }
Text ThirdPartyMusicInfo::appleMusicSourcePlatform() const {
    return isAppleMusic() ? Text(kStreamingAppleMusicApp) : std::nullopt;
}

Text ThirdPartyMusicInfo::formattedDuration() const {
    if (!durationMs || *durationMs <= 0) return std::nullopt;
    const qint64 minutes = *durationMs / 60000;
    const qint64 seconds = (*durationMs / 1000) % 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}

QString ThirdPartyMusicInfo::formattedAudioInfo() const {
    QStringList parts;
    auto positive = [](const Int& v) { return v && *v > 0; };
    if (positive(bitDepth)) parts << QString::number(*bitDepth) + QStringLiteral("bit");
    if (positive(bitRateKbps)) parts << QString::number(*bitRateKbps) + QStringLiteral("kbps");
    if (sampleRateKhz && *sampleRateKhz > 0) {
        const double khz = *sampleRateKhz;
        const bool whole = khz == std::floor(khz);
        parts << (whole ? QString::number(qint64(khz)) : QString::number(khz, 'f', 1)) + QStringLiteral("kHz");
    }
    if (positive(channels)) parts << QString::number(*channels) + QStringLiteral("ch");
    return parts.join(u' ');
}

namespace {
Text withoutQuery(const Text& url) {
    if (!url) return url;
    const QUrl parsed(*url, QUrl::StrictMode);
    if (!parsed.isValid()) return url;
    return parsed.adjusted(QUrl::RemoveQuery).toString();
}
}  // namespace

bool ThirdPartyMusicInfo::operator==(const ThirdPartyMusicInfo& o) const {
    return title == o.title && artist == o.artist && album == o.album && albumArtist == o.albumArtist &&
           composer == o.composer && durationMs == o.durationMs && withoutQuery(artworkUrl) == withoutQuery(o.artworkUrl) &&
           withoutQuery(artworkThumbnailUrl) == withoutQuery(o.artworkThumbnailUrl) && source == o.source &&
           metadataKeySource == o.metadataKeySource && format == o.format && sampleRateKhz == o.sampleRateKhz &&
           channels == o.channels && bitDepth == o.bitDepth && bitRateKbps == o.bitRateKbps &&
           qualityLabel == o.qualityLabel && collect == o.collect && songPath == o.songPath && trackId == o.trackId &&
           isAudition == o.isAudition && auditionFinal == o.auditionFinal && trialBeginMs == o.trialBeginMs &&
           trialEndMs == o.trialEndMs;
}

size_t qHash(const ThirdPartyMusicInfo& m, size_t seed) {
    auto text = [](const Text& t) { return t.value_or(QStringLiteral("\x01")); };
    auto num = [](const Int& n) { return n.value_or(std::numeric_limits<qint64>::min()); };
    return qHashMulti(seed, text(m.title), text(m.artist), text(m.album), text(m.albumArtist), text(m.composer),
                      num(m.durationMs), text(withoutQuery(m.artworkUrl)), text(withoutQuery(m.artworkThumbnailUrl)),
                      text(m.source), text(m.metadataKeySource), text(m.format), m.sampleRateKhz.value_or(-1.0),
                      num(m.channels), num(m.bitDepth), num(m.bitRateKbps), text(m.qualityLabel),
                      int(m.collect ? *m.collect + 1 : 0), text(m.songPath), num(m.trackId),
                      int(m.isAudition ? *m.isAudition + 1 : 0), int(m.auditionFinal ? *m.auditionFinal + 1 : 0),
                      num(m.trialBeginMs), num(m.trialEndMs));
}
