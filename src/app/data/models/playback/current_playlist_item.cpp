/*
 * Turns one JSON object of the play queue into an item, and an item back into JSON or into a
 * MusicModel. For reading, each field has a list of accepted key names, which the small readers
 * pass on to JsonReader. Track number, titles and the CUE mark are worked out after the plain
 * fields, because they fall back on musicPath or on one another. Writing uses a single key per
 * field, and that key is among the names the reader accepts, so a written item can be read again.
 */
#include "data/models/playback/current_playlist_item.h"
#include "core/json/json_reader.h"
#include "data/models/library/music_model.h"
#include <QRegularExpression>

namespace {

using JsonReader::keys;

// Gives an empty string when there is no usable text, so the fallbacks further down need to test
// only isEmpty.
QString readString(const QJsonObject& o, const QStringList& k) {
    return JsonReader::cleanText(o, k).value_or(QString());
}

// Queue integers: booleans as 1/0, numbers truncated, text as integer or real.
qint64 readInt(const QJsonObject& o, const QStringList& k) {
    // Anything that can't be read as a number becomes 0, so a result of 0 doesn't tell whether the
    // key was there. Where that matters, as for trackId, the raw value has to be checked first.
    const QJsonValue v = JsonReader::first(o, k);
    if (v.isBool()) return v.toBool() ? 1 : 0;
    return JsonReader::integer(v).value_or(0);
}

// Takes the track number from the end of a path: "/cd/disc.cue#Track07" gives 7. The suffix must
// close the trimmed path, so "/cd/disc.cue#track7.wav" gives none.
std::optional<qint64> trackIdFromPath(const QString& path) {
    // Static, so the pattern is built once and not again for each queue entry.
    static const QRegularExpression re(QStringLiteral("#track(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(path.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // A run of digits too long for qint64 makes toLongLong fail and return 0; checking ok turns
    // that into none instead of track 0.
    bool ok = false;
    const qint64 n = m.captured(1).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

}  // namespace

// Needs no key to be present: fields without a value end up as 0 or empty text. The block of plain
// reads can be reordered freely, but the steps after it depend on musicPath, trackId and isCue
// being set.
CurrentPlaylistItem CurrentPlaylistItem::fromJson(const QJsonObject& o) {
    CurrentPlaylistItem e;
    e.addedTime = readInt(o, keys({"addedTime", "added_time"}));
    e.album = readString(o, keys({"album", "albumName", "subtitle"}));
    e.arranger = readString(o, keys({"arranger"}));
    e.artist = readString(o, keys({"artist", "artistName", "singer"}));
    e.bitDepth = readInt(o, keys({"bitDepth", "bit_depth"}));
    e.bitRate = readInt(o, keys({"bitRate", "bit_rate", "bitrate"}));
    e.channels = readInt(o, keys({"channels"}));
    e.composer = readString(o, keys({"composer"}));
    e.coverArt = readString(o, keys({"coverArt", "cover_art", "coverUrl", "cover_url", "imageUrl", "picUrl",
                                     "albumImageUrl"}));
    e.duration = readInt(o, keys({"duration", "durationMs", "duration_ms"}));
    e.format = readString(o, keys({"format", "quality", "level"}));
    e.genre = readString(o, keys({"genre"}));
    e.id = readInt(o, keys({"id", "_id"}));
    // A JSON true becomes 1 here, the one value that toMusicModel takes as playing.
    e.isCurrentPlaying = readInt(o, keys({"isCurrentPlaying", "is_current_playing", "current"}));
    e.isFavorite = readInt(o, keys({"isFavorite", "is_favorite", "favorite"}));
    e.isCue = readString(o, keys({"isCue", "is_cue"}));
    e.lyricist = readString(o, keys({"lyricist"}));
    // The list ends with the sourceId names, which also feed the sourceId field below. An entry
    // that carries just sourceId "abc" therefore has "abc" in both fields, and the title fallback
    // has something to show.
    e.musicPath = readString(o, keys({"musicPath", "music_path", "songPath", "song_path", "path", "songId", "song_id",
                                      "mediaId", "media_id", "extSongId", "ext_song_id", "sourceId", "source_id"}));
    e.playOrder = readInt(o, keys({"playOrder", "play_order"}));
    e.playPosition = readInt(o, keys({"playPosition", "play_position"}));
    e.producer = readString(o, keys({"producer"}));
    e.releaseYear = readInt(o, keys({"releaseYear", "release_year"}));
    e.sampleRate = readInt(o, keys({"sampleRate", "sample_rate", "sampleRateHz"}));
    e.sourcePlatform = readString(o, keys({"sourcePlatform", "source_platform", "metadataKeySource",
                                           "metadata_key_source", "packageName", "actualSource", "actual_source"}));
    e.sourceId = readString(o, keys({"sourceId", "source_id", "sourceResourceId", "source_resource_id", "resourceId",
                                     "resource_id", "playlistId", "playlist_id", "albumId", "album_id", "artistId",
                                     "artist_id", "toplistId", "toplist_id"}));
    e.sourceCategory = readString(o, keys({"sourceCategory", "source_category", "sourceResourceType",
                                           "source_resource_type", "sourceType", "source_type", "collectionType",
                                           "collection_type", "resourceType", "resource_type", "category"}));
    e.sourceTitle = readString(o, keys({"sourceTitle", "source_title", "defaultAlbum", "default_album",
                                        "playlistTitle", "playlist_title", "playlistName", "playlist_name",
                                        "collectionTitle", "collection_title"}));
    e.sourceSubtitle = readString(o, keys({"sourceSubtitle", "source_subtitle", "sourceCreator", "source_creator",
                                           "creator", "creatorName", "creator_name", "playlistCreator",
                                           "playlist_creator"}));
    e.sourceCoverUrl = readString(o, keys({"sourceCoverUrl", "source_cover_url", "defaultCoverUrl",
                                           "default_cover_url", "playlistCoverUrl", "playlist_cover_url",
                                           "collectionCoverUrl", "collection_cover_url"}));
    e.startOffset = readInt(o, keys({"startOffset", "start_offset"}));
    e.endOffset = readInt(o, keys({"endOffset", "end_offset"}));
    e.platformURL = readString(o, keys({"platformURL", "platformUrl", "platform_url", "playUrl", "play_url"}));

    // Looked up raw, because readInt would give 0 both for a missing key and for a real 0.
    const QJsonValue track = JsonReader::first(o, keys({"trackId", "trackid", "track_id", "cue_track_id"}));
    // The path is consulted only when the key is missing or null. With the path "disc.cue#track3",
    // no trackId key gives 3, while a trackId of 0 in the JSON stays 0.
    if (track.isNull() || track.isUndefined())
        e.trackId = trackIdFromPath(e.musicPath).value_or(0);
    else
        e.trackId = readInt(o, keys({"trackId", "trackid", "track_id", "cue_track_id"}));

    // Two separate groups of keys are read into locals first, so that title and name can each
    // borrow from the other without one assignment affecting the next.
    const QString titles = readString(o, keys({"title", "songName", "song_name"}));
    const QString names = readString(o, keys({"name", "filename"}));
    // Each field prefers its own group, then the other group, then the path. An entry with only
    // the name "a.flac" gets it as title and name alike; both are empty only if musicPath is empty
    // as well.
    e.title = !titles.isEmpty() ? titles : !names.isEmpty() ? names : e.musicPath;
    e.name = !names.isEmpty() ? names : !titles.isEmpty() ? titles : e.musicPath;
    // Must follow the trackId step, since a number found in the path counts too. Text the device
    // sent for isCue is kept, even "0".
    if (e.isCue.isEmpty() && e.trackId >= 1) e.isCue = QStringLiteral("1");
    return e;
}

// Fields that are 0 or empty are written as well, so the object has the same keys for each item.
// Because trackId is among them, reading the object back uses that number and not the suffix of
// the path.
QJsonObject CurrentPlaylistItem::toJson() const {
    return {{"addedTime", addedTime},
            {"album", album},
            {"arranger", arranger},
            {"artist", artist},
            {"bitDepth", bitDepth},
            {"bitRate", bitRate},
            {"channels", channels},
            {"composer", composer},
            {"coverArt", coverArt},
            {"duration", duration},
            {"format", format},
            {"genre", genre},
            {"id", id},
            {"isCurrentPlaying", isCurrentPlaying},
            {"isFavorite", isFavorite},
            {"isCue", isCue},
            {"lyricist", lyricist},
            {"musicPath", musicPath},
            {"name", name},
            {"playOrder", playOrder},
            {"playPosition", playPosition},
            {"producer", producer},
            {"releaseYear", releaseYear},
            {"sampleRate", sampleRate},
            {"sourcePlatform", sourcePlatform},
            {"sourceId", sourceId},
            {"sourceCategory", sourceCategory},
            {"sourceTitle", sourceTitle},
            {"sourceSubtitle", sourceSubtitle},
            {"sourceCoverUrl", sourceCoverUrl},
            {"title", title},
            {"trackId", trackId},
            {"startOffset", startOffset},
            {"endOffset", endOffset},
            {"platformURL", platformURL}};
}

// The placeholder is for display alone: toJson and toMusicModel pass the artist on as it is, empty
// if unknown.
QString CurrentPlaylistItem::displayArtist() const {
    return artist.isEmpty() ? QStringLiteral("未知艺术家") : artist;
}

// Copies the item into the library's model. The title goes through displayTitle, so it falls back
// to the name, while the name is copied unchanged. The playing mark narrows from a number to a
// bool, where only 1 is true. The item's id is not carried over, and size, addPlay and addalbum
// get constants because a queue entry has no such fields.
MusicModel CurrentPlaylistItem::toMusicModel() const {
    // Designated initializers must stand in the order in which MusicModel declares its members, or
    // this doesn't compile; a new field has to go in at its declared place.
    return MusicModel{
        .album = album,
        .arranger = arranger,
        .artist = artist,
        .bitDepth = bitDepth,
        .bitRate = bitRate,
        .channels = channels,
        .composer = composer,
        .coverArt = coverArt,
        .duration = duration,
        .format = format,
        .genre = genre,
        .isFavorite = isFavorite,
        .addPlay = 1,
        .addalbum = 0,
        .lyricist = lyricist,
        .name = name,
        .path = musicPath,
        .producer = producer,
        .releaseYear = releaseYear,
        .sampleRate = sampleRate,
        .size = 0,
        .title = displayTitle(),
        .isCue = isCue,
        .trackId = trackId,
        .startOffset = startOffset,
        .endOffset = endOffset,
        .playOrder = playOrder,
        .isCurrentPlaying = isCurrentPlaying == 1,
        .playPosition = playPosition,
        .addedTime = addedTime,
        .sourcePlatform = sourcePlatform,
        .sourceId = sourceId,
        .sourceCategory = sourceCategory,
        .sourceTitle = sourceTitle,
        .sourceSubtitle = sourceSubtitle,
        .sourceCoverUrl = sourceCoverUrl,
        .platformUrl = platformURL,
    };
}
