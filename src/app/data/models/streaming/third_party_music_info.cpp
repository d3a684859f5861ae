/*
 * Turns flat metadata objects, in which one value may appear under many key spellings, into a
 * single track record, then formats, compares and hashes it. The small readers return none for
 * input they cannot use, which keeps "unknown" apart from zero or false. fromJson reads plain
 * fields first, then the trial fields, which may also come from the display description, and the
 * song path last, because it depends on both source fields. Equality and hashing treat artwork
 * URLs alike and must be changed together.
 */
#include "data/models/streaming/third_party_music_info.h"
#include "core/json/json_reader.h"
#include "domain/streaming/streaming_frame_keys.h"
#include "domain/streaming/streaming_track_identities.h"
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QUrl>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

using Text = ThirdPartyMusicInfo::Text;
using Int = ThirdPartyMusicInfo::Int;

using JsonReader::keys;
using FrameField = StreamingFrameKeys::Field;

// The shared names of a field with the services' own around them.
QStringList frameFieldKeys(FrameField field, const QStringList& shared) { return StreamingFrameKeys::around(field, shared); }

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
    // Needs at least two such characters making up half or more of the visible ones: 2 of 4 is
    // dropped, 2 of 5 is kept, and a single one never drops the text.
    return replacement >= 2 && replacement * 2 >= visible;
}

// For text shown to the user; identifiers, URLs and sources go through normalize alone and keep
// such characters.
Text displayText(const QJsonValue& v) {
    Text t = normalize(v);
    if (t && looksLikeReplacementText(*t)) return std::nullopt;
    return t;
}

Int readInt(const QJsonValue& v) { return JsonReader::wholeNumber(v, JsonReader::Fraction::Round); }

// Takes values above 9999 as bits per second: 1411200 becomes 1411, while 1411 and 9999 stay as
// they are. Zero and negative rates count as unknown.
Int parseBitRateKbps(const QJsonValue& v) {
    const Int n = readInt(v);
    if (!n || *n <= 0) return std::nullopt;
    return *n > 9999 ? Int(std::llround(double(*n) / 1000.0)) : n;
}

std::optional<double> sampleRateKhz(const QJsonValue& v) {
    // A whole number below 1000 is already kHz and a larger one is Hz: 96 stays 96, 44100 becomes
    // 44.1. Numbers with a fraction skip this step, so 44.1 is kept as kHz.
    auto fromInteger = [](qint64 n) { return n < 1000 ? double(n) : double(n) / 1000.0; };
    if (v.isDouble()) return JsonReader::isWholeNumber(v) ? fromInteger(qint64(v.toDouble())) : v.toDouble();
    if (v.isString()) {
        const QString s = v.toString().trimmed();
        if (s.contains(u'.')) return JsonReader::number(QJsonValue(s));
        if (const auto n = JsonReader::wholeNumber(QJsonValue(s))) return fromInteger(*n);
    }
    return std::nullopt;
}

// Prefers the first positive rate, so a sampleRate of 0 beside a sampleRateHz of 96000 gives 96.
// Without a positive one, the first readable value is returned, so a reported 0 stays 0 and does
// not become none.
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
    // A number such as 0.5 is neither true nor false, so it is refused before the word lists are
    // consulted.
    if (v.isDouble() && !JsonReader::isWholeNumber(v)) return std::nullopt;
    return JsonReader::wordFlag(v, keys({"true", "1", "yes", "y"}), keys({"false", "0", "no", "n"}), true);
}

// Names are tried in the order given, so an earlier name wins even if a later one stands first in
// the text. The name must start the text or follow a separator, and the value runs to the next
// separator: "a=1;trialEndMs=30000" gives "30000" for trialEndMs.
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

}  // namespace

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
        // Assigns and tests in one step: a key whose cleaned value is none is passed over for the
        // next, and the field ends as none if no key has one.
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
    m.collect = parseBool(firstPresent(o, frameFieldKeys(FrameField::collect, keys({"collect", "isFavorite", "is_favorite", "favorite",
                                                                         "song_collect", "songCollect"}))));
    m.trackId = readInt(firstPresent(o, keys({"trackId", "trackid", "track_id", "cue_track_id"})));
    m.startOffset = readInt(firstPresent(o, keys({"startOffset", "start_offset"})));
    m.endOffset = readInt(firstPresent(o, keys({"endOffset", "end_offset"})));

    const Text description = normalize(firstPresent(
        o, keys({"metadataKeyDisplayDescription", "metadata_key_display_description", "displayDescription"})));
    // A field the frame leaves out may be in the display description ("name=value").
    auto read = [&](FrameField field, const QStringList& shared, const QStringList& described, auto parse) {
        // Tests whether a value was read, not what it is, so a false or 0 in the frame wins over
        // the description. A frame value that parse refuses falls through to the description as
        // well.
        if (auto own = parse(firstPresent(o, frameFieldKeys(field, shared)))) return own;
        const Text raw = descriptionValue(description, StreamingFrameKeys::inDescription(field, described));
        // The default-constructed result is an empty optional of the parser's own type, so one
        // lambda serves both parseBool and readInt.
        return raw ? parse(QJsonValue(*raw)) : decltype(parse(QJsonValue()))();
    };
    m.isAudition = read(FrameField::isAudition, keys({"isAudition", "is_audition", "audition", "isTrial", "trial", "isTryListen"}),
                        keys({"isAudition"}), parseBool);
    m.auditionFinal = read(FrameField::auditionFinal, keys({"auditionFinal", "isAuditionAuthoritative"}),
                           keys({"auditionFinal", "isAuditionAuthoritative"}), parseBool);
    m.trialBeginMs = read(FrameField::trialBeginMs, keys({"trialBeginMs", "trial_begin_ms", "tryBeginPos"}),
                          keys({"trialBeginMs", "trial_begin_ms"}), readInt);
    m.trialEndMs = read(FrameField::trialEndMs, keys({"trialEndMs", "trial_end_ms", "tryEndPos"}),
                        keys({"trialEndMs", "trial_end_ms"}), readInt);

    // Song path: the form the track's service gives it (see each service's
    // track identity), else whatever form the app published.
    const Text songPath = normalize(JsonReader::first(o, keys({"song_path", "songPath"})));
    const Text platformUrl = normalize(JsonReader::first(o, keys({"platformURL", "platformUrl"})));
    const Text musicPath = normalize(o.value(QLatin1String("musicPath")));
    const Text songId = normalize(JsonReader::first(o, keys({"song_id", "songId", "mediaId", "sourceId"})));
    const QList<Text> refs{songId, songPath, platformUrl, musicPath};
    // Needs metadataKeySource and source, so both must be read before this point.
    m.songPath = StreamingTrackIdentities::songPath(m.metadataKeySource, m.source, refs);
    if (!m.songPath) {
        // The fallback order differs from refs: paths and URLs come first, and the bare song id is
        // used only when none of them was sent.
        for (const auto& r : {songPath, platformUrl, musicPath, songId})
            if (r) {
                m.songPath = r;
                break;
            }
    }
    return m;
}

// A none in the changes means "keep", so this cannot clear a field. Fields outside Changes, such
// as songPath and the artwork, carry over even when the title changes.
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
    // Without metadataKeySource the answer is none, even when source is set.
    if (!metadataKeySource) return std::nullopt;
    // For these two package names the more specific source is preferred when known; any other
    // package name stands for itself.
    if (*metadataKeySource == u"com.vessany.vsnplayer" || *metadataKeySource == u"com.vessany.vsncd")
        return source ? source : metadataKeySource;
    return metadataKeySource;
}

// Artwork, song path, track id and the favorite and trial fields do not count. Numbers must be
// positive, so a record holding only a duration of 0 has nothing to show.
bool ThirdPartyMusicInfo::hasDisplayableInfo() const {
    if (title || artist || album || albumArtist || composer || genre || source || format || qualityLabel) return true;
    auto atLeastOne = [](const Int& v) { return v && *v >= 1; };
    return atLeastOne(bitRateKbps) || atLeastOne(channels) || atLeastOne(bitDepth) || atLeastOne(durationMs) ||
           (sampleRateKhz && *sampleRateKhz > 0);
}

Text ThirdPartyMusicInfo::formattedDuration() const {
    if (!durationMs || *durationMs <= 0) return std::nullopt;
    // 3725000 ms gives 62 minutes and 5 seconds, shown as "62:05". Part seconds are cut off, so
    // 500 ms shows "00:00".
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
        // Whole rates are written without decimals and others with one: "96kHz", "44.1kHz".
        const bool whole = khz == std::floor(khz);
        parts << (whole ? QString::number(qint64(khz)) : QString::number(khz, 'f', 1)) + QStringLiteral("kHz");
    }
    if (positive(channels)) parts << QString::number(*channels) + QStringLiteral("ch");
    return parts.join(u' ');
}

namespace {
// Lets artwork that differs only in its query count as the same: "cover.jpg?t=1" equals
// "cover.jpg?t=2". Text that does not parse strictly as a URL is returned unchanged and so
// compared in full.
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

// Hashes only what operator== compares, with the queries removed the same way, so equal tracks
// hash alike. Adding genre or the offsets here alone would break that.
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
