/*
 * Converts songs between JSON and MusicModel and derives the values by which they are shown and
 * matched. Reading has two stages: strict fields, where a value of the wrong kind refuses the
 * song, then tolerant ones that accept several key spellings and fall back to none or empty. The
 * derived values build on one another: playbackIdentity asks hasTrackSegment, which asks the cue
 * flag and the container checks. A change in any of these therefore changes the keys that
 * selections are matched by.
 */
#include "data/models/library/music_model.h"
#include "core/common/text_limits.h"
#include "core/json/json_reader.h"
#include "domain/playback/local_track_path_utils.h"
#include <QRegularExpression>

namespace {

// Booleans come as "1"/"0"; anything else as its trimmed text; blank or "null" is none.
std::optional<QString> parseString(const QJsonValue& v) {
    // Handled before the text route so that a boolean isCue of true becomes "1", a form hasCueFlag
    // accepts.
    if (v.isBool()) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return JsonReader::cleanText(v);
}

QString parseStringDefault(const QJsonObject& o, const QStringList& keys) {
    return parseString(JsonReader::first(o, keys)).value_or(QString());
}

std::optional<bool> parseCurrentPlaying(const QJsonValue& v) {
    // A number always gives an answer: 1 is true, while 0, 2 and 1.5 are false. Unknown text gives
    // none instead.
    if (v.isDouble()) return JsonReader::isWholeNumber(v) && v.toDouble() == 1;
    if (v.isString()) {
        const QString s = v.toString();
        if (s.compare(u"true", Qt::CaseInsensitive) == 0 || s == u"1") return true;
        if (s.compare(u"false", Qt::CaseInsensitive) == 0 || s == u"0") return false;
        return std::nullopt;
    }
    if (v.isBool()) return v.toBool();
    return std::nullopt;
}

// An unset optional becomes JSON null, so toJson writes every key whether or not it has a value.
QJsonValue opt(const std::optional<qint64>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
QJsonValue opt(const std::optional<QString>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
QJsonValue opt(const std::optional<bool>& v) { return v ? QJsonValue(*v) : QJsonValue(); }

}  // namespace

// Looks only at the suffix and not at the kind of path, whereas
// LocalTrackPathRules::resolveTrackId reads no suffix from external addresses. Digits too large
// for 64 bits give none.
std::optional<qint64> MusicModel::trackNumberFromPath(const QString& path) {
    const QString p = path.trimmed();
    if (p.isEmpty()) return std::nullopt;
    const auto m = LocalTrackPathUtils::trackSuffixPattern().match(p);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 n = m.captured(1).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Works on the path exactly as given; normalizedContainerPath trims before it calls this.
QString MusicModel::stripTrackSuffix(const QString& path) {
    QString p = path;
    const auto m = LocalTrackPathUtils::trackSuffixPattern().match(p);
    if (m.hasMatch()) p.remove(m.capturedStart(), m.capturedLength());
    return p;
}

std::optional<MusicModel> MusicModel::tryFromJson(const QJsonObject& json, QString* error) {
    using namespace JsonReader;
    // The reader remembers a failure, so the strict fields can be read in a row and checked once
    // after the last of them.
    Strict s(json, QStringLiteral("MusicModel"));
    MusicModel m;
    m.id = s.optionalNumber(QStringLiteral("id"));
    m.musicId = s.optionalText(QStringLiteral("music_id"));
    m.createdAt = s.optionalText(QStringLiteral("created_at"));
    m.updatedAt = s.optionalText(QStringLiteral("updated_at"));
    m.album = s.optionalText(QStringLiteral("album"));
    m.arranger = s.optionalText(QStringLiteral("arranger"));
    m.artist = s.optionalText(QStringLiteral("artist"));
    m.bitDepth = s.optionalNumber(QStringLiteral("bit_depth"));
    m.bitRate = s.optionalNumber(QStringLiteral("bit_rate"));
    m.channels = s.optionalNumber(QStringLiteral("channels"));
    m.composer = s.optionalText(QStringLiteral("composer"));
    m.coverArt = s.optionalText(QStringLiteral("coverArt"));
    m.duration = s.optionalNumber(QStringLiteral("duration"));
    m.format = s.optionalText(QStringLiteral("format"));
    m.genre = s.optionalText(QStringLiteral("genre"));
    m.isFavorite = s.optionalNumber(QStringLiteral("isFavorite"));
    m.isArtistFollowed = s.optionalNumber(QStringLiteral("is_artist_followed"));
    m.lastModified = s.optionalNumber(QStringLiteral("last_modified"));
    m.addPlay = s.optionalNumber(QStringLiteral("add_play"));
    m.addalbum = s.optionalNumber(QStringLiteral("addalbum"));
    m.lyricist = s.optionalText(QStringLiteral("lyricist"));
    // The only strict field that must be present; the others may be missing.
    m.name = s.requiredText(QStringLiteral("name"));
    m.producer = s.optionalText(QStringLiteral("producer"));
    m.releaseYear = s.optionalNumber(QStringLiteral("release_year"));
    m.sampleRate = s.optionalNumber(QStringLiteral("sample_rate"));
    m.size = s.optionalNumber(QStringLiteral("size"));
    m.title = s.optionalText(QStringLiteral("title"));
    m.localPath = s.optionalText(QStringLiteral("localPath"));
    m.playlistId = s.optionalNumber(QStringLiteral("playlistId"));
    m.singerPhoto = s.optionalText(QStringLiteral("singerPhoto"));
    m.playOrder = s.optionalNumber(QStringLiteral("playOrder"));
    m.playPosition = s.optionalNumber(QStringLiteral("playPosition"));
    m.addedTime = s.optionalNumber(QStringLiteral("addedTime"));
    // Returns the recorded error before the tolerant fields, which cannot refuse a song, are
    // looked at.
    if (!s.ok()) return s.result(std::move(m), error);

    // "path" wins unless it is empty or not text, and then "musicPath" is tried. With neither, the
    // path stays empty and the song is still accepted. This has to run before the track id, which
    // may be read from the path.
    for (const char* key : {"path", "musicPath"}) {
        const QJsonValue v = json.value(QLatin1String(key));
        if (v.isString() && !v.toString().isEmpty()) {
            m.path = v.toString();
            break;
        }
    }
    m.isCue = parseString(first(json, {QStringLiteral("isCue"), QStringLiteral("is_cue")}));
    const QJsonValue track = first(json, {QStringLiteral("trackId"), QStringLiteral("trackid"),
                                          QStringLiteral("track_id"), QStringLiteral("cue_track_id"),
                                          QStringLiteral("cueTrackId")});
    // The path suffix is used only when no id was sent. An id sent as 0 stays 0 even if the path
    // ends in "#track=3", and one that is no whole number gives none without a look at the path.
    m.trackId = track.isNull() || track.isUndefined() ? trackNumberFromPath(m.path) : wholeNumber(track);
    m.startOffset = wholeNumber(json, {QStringLiteral("startOffset"), QStringLiteral("start_offset")});
    m.endOffset = wholeNumber(json, {QStringLiteral("endOffset"), QStringLiteral("end_offset")});
    m.isCurrentPlaying = parseCurrentPlaying(json.value(QLatin1String("isCurrentPlaying")));
    // The source fields are plain strings, so a missing and a blank value both end as empty text,
    // and toJson later writes "" for either.
    m.sourcePlatform = parseStringDefault(
        json, {QStringLiteral("sourcePlatform"), QStringLiteral("source_platform"),
               QStringLiteral("metadataKeySource"), QStringLiteral("metadata_key_source"),
               QStringLiteral("packageName"), QStringLiteral("source")});
    m.sourceId = parseStringDefault(json, {QStringLiteral("sourceId"), QStringLiteral("source_id"),
                                           QStringLiteral("songId"), QStringLiteral("song_id")});
    m.sourceCategory = parseStringDefault(json, {QStringLiteral("sourceCategory")});
    m.sourceTitle = parseStringDefault(json, {QStringLiteral("sourceTitle")});
    m.sourceSubtitle = parseStringDefault(json, {QStringLiteral("sourceSubtitle")});
    m.sourceCoverUrl = parseStringDefault(
        json, {QStringLiteral("sourceCoverUrl"), QStringLiteral("source_cover_url"),
               QStringLiteral("coverUrl"), QStringLiteral("cover_url")});
    m.platformUrl = parseStringDefault(json, {QStringLiteral("platformURL"), QStringLiteral("platformUrl"),
                                              QStringLiteral("platform_url")});
    return m;
}

// All or nothing: the first refused song ends the read with its error, and the songs read before
// it are dropped.
std::optional<QList<MusicModel>> MusicModel::tryListFromJson(const QList<QJsonObject>& items, QString* error) {
    QList<MusicModel> out;
    out.reserve(items.size());
    for (const auto& item : items) {
        auto m = tryFromJson(item, error);
        if (!m) return std::nullopt;
        out.append(std::move(*m));
    }
    return out;
}

// Reports through the caller's reader: a refused song is recorded there and an empty list comes
// back. The caller has to ask the reader whether that list means failure or simply no songs.
QList<MusicModel> MusicModel::readList(JsonReader::Strict& reader, const QString& key) {
    const auto items = reader.objectList(key);
    // If the list itself could not be read, the reader already holds the error and nothing is
    // added to it.
    if (!reader.ok()) return {};
    QString error;
    auto songs = tryListFromJson(items, &error);
    if (!songs) reader.fail(error);
    return songs.value_or(QList<MusicModel>());
}

QJsonArray MusicModel::toJsonArray(const QList<MusicModel>& songs) {
    QJsonArray out;
    for (const auto& s : songs) out.append(s.toJson());
    return out;
}

// Writes one spelling for each value, and tryFromJson reads all of these spellings. The track id
// may still differ after a round trip: a null one is then taken from the path suffix if there is
// one.
QJsonObject MusicModel::toJson() const {
    return {
        {"id", opt(id)},
        {"music_id", opt(musicId)},
        {"created_at", opt(createdAt)},
        {"updated_at", opt(updatedAt)},
        {"album", opt(album)},
        {"arranger", opt(arranger)},
        {"artist", opt(artist)},
        {"bit_depth", opt(bitDepth)},
        {"bit_rate", opt(bitRate)},
        {"channels", opt(channels)},
        {"composer", opt(composer)},
        {"coverArt", opt(coverArt)},
        {"duration", opt(duration)},
        {"format", opt(format)},
        {"genre", opt(genre)},
        {"isFavorite", opt(isFavorite)},
        {"is_artist_followed", opt(isArtistFollowed)},
        {"last_modified", opt(lastModified)},
        {"add_play", opt(addPlay)},
        {"addalbum", opt(addalbum)},
        {"lyricist", opt(lyricist)},
        {"name", name},
        {"path", path},
        {"producer", opt(producer)},
        {"release_year", opt(releaseYear)},
        {"sample_rate", opt(sampleRate)},
        {"size", opt(size)},
        {"title", opt(title)},
        {"localPath", opt(localPath)},
        {"playlistId", opt(playlistId)},
        {"singerPhoto", opt(singerPhoto)},
        {"isCue", opt(isCue)},
        {"trackId", opt(trackId)},
        {"startOffset", opt(startOffset)},
        {"endOffset", opt(endOffset)},
        {"playOrder", opt(playOrder)},
        {"isCurrentPlaying", opt(isCurrentPlaying)},
        {"playPosition", opt(playPosition)},
        {"addedTime", opt(addedTime)},
        {"sourcePlatform", sourcePlatform},
        {"sourceId", sourceId},
        {"sourceCategory", sourceCategory},
        {"sourceTitle", sourceTitle},
        {"sourceSubtitle", sourceSubtitle},
        {"sourceCoverUrl", sourceCoverUrl},
        {"platformURL", platformUrl},
    };
}

// Copies the song and overwrites only what `c` sets. An unset change means keep, so a field can be
// replaced but not cleared back to none; a set but empty text does replace the old one.
MusicModel MusicModel::copyWith(const Changes& c) const {
    MusicModel m = *this;
    auto take = [](auto& field, const auto& change) {
        if (change) field = change;
    };
    take(m.album, c.album);
    take(m.artist, c.artist);
    take(m.bitDepth, c.bitDepth);
    take(m.bitRate, c.bitRate);
    take(m.channels, c.channels);
    take(m.coverArt, c.coverArt);
    take(m.duration, c.duration);
    take(m.endOffset, c.endOffset);
    take(m.format, c.format);
    take(m.genre, c.genre);
    take(m.isCue, c.isCue);
    take(m.isFavorite, c.isFavorite);
    take(m.localPath, c.localPath);
    // Name and path are plain strings and not optionals, so their changes are unwrapped here
    // instead of going through take.
    if (c.name) m.name = *c.name;
    // A new path does not touch the track id or the offsets; a caller that moves to another track
    // has to set those as well.
    if (c.path) m.path = *c.path;
    take(m.sampleRate, c.sampleRate);
    take(m.singerPhoto, c.singerPhoto);
    take(m.startOffset, c.startOffset);
    take(m.title, c.title);
    take(m.trackId, c.trackId);
    return m;
}

QString MusicModel::displayTitle() const {
    // An empty title counts as missing and gives way to the name. The result is meant for display
    // and may be shortened, so songs are matched by playbackIdentity instead.
    return TextLimits::elided(title && !title->isEmpty() ? *title : name);
}

QString MusicModel::displayArtist() const {
    return artist && !artist->isEmpty() ? TextLimits::elided(*artist) : QStringLiteral("未知艺术家");
}

QString MusicModel::playbackIdentity() const {
    // The first non-empty one of music id, path and name. All three are members, so the reference
    // needs no copy and stays valid.
    const QString& base = musicId && !musicId->isEmpty() ? *musicId : !path.isEmpty() ? path : name;
    // Tracks of one container may share the same base, so the segment is added to keep them apart.
    // Music id "m7" with track 3, start 1000 and end 2000 gives "m7#track=3#start=1000#end=2000";
    // unset numbers count as 0. LocalLibrarySelectionSnapshot looks songs up by this exact text,
    // so keys built with another format would no longer match.
    if (!hasTrackSegment()) return base;
    return base + QStringLiteral("#track=") + QString::number(trackId.value_or(0)) +
           QStringLiteral("#start=") + QString::number(startOffset.value_or(0)) +
           QStringLiteral("#end=") + QString::number(endOffset.value_or(0));
}

bool MusicModel::hasCueFlag() const {
    // isCue is free text from the device, so several spellings count once trimmed and lower-cased.
    // Any other text, such as "0", means no flag.
    if (!isCue) return false;
    const QString s = isCue->trimmed().toLower();
    return s == u"1" || s == u"true" || s == u"yes" || s == u"cue";
}

QString MusicModel::normalizedContainerPath() const {
    // Lower case and trimming let the checks below compare with plain endings, and without the
    // suffix removed "/M/A.ISO#track=3" would not end in ".iso". The result serves comparison
    // only; it may not open the file where names are case-sensitive.
    return stripTrackSuffix(path.trimmed().toLower());
}

QString MusicModel::normalizedFormat() const {
    return format.value_or(QString()).trimmed().toLower();
}

bool MusicModel::isCueFile() const {
    // Either sign is enough, so a path without an extension still counts when the format says cue.
    return normalizedContainerPath().endsWith(u".cue") || normalizedFormat() == u"cue";
}

bool MusicModel::isIsoFile() const {
    const QString f = normalizedFormat();
    // "sacd" is recognised as a format only, not as a file ending.
    return normalizedContainerPath().endsWith(u".iso") || f == u"iso" || f == u"sacd";
}

bool MusicModel::isCueOrIsoContainer() const {
    return hasCueFlag() || isCueFile() || isIsoFile();
}

bool MusicModel::hasTrackSegment() const {
    // A cue flag, a track number from 1 or a start offset from 1 each settles it, whatever the
    // file type.
    if (hasCueFlag() || trackId.value_or(0) >= 1 || startOffset.value_or(0) >= 1) return true;
    // An end offset alone proves a segment only inside a container: with endOffset 200000 and
    // nothing else set, "/m/a.iso" is a segment, while "/m/a.flac" is a whole song and keeps its
    // plain identity.
    return endOffset.value_or(0) > 0 && isCueOrIsoContainer();
}
