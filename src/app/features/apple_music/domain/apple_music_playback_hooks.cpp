#include "features/apple_music/domain/apple_music_playback_hooks.h"
#include "features/apple_music/domain/apple_music_row_song.h"
#include "features/apple_music/domain/apple_music_track_identity.h"
#include "domain/streaming/streaming_song_reference.h"
#include "domain/playback/streaming_song_ids.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "domain/playback/music_frame_classifier.h"
#include "features/apple_music/domain/apple_music_playback_staging.h"

bool AppleMusicPlaybackHooks::isOwnValue(const Text& value) const { return AppleMusicTrackIdentity::isOwnValue(value); }
bool AppleMusicPlaybackHooks::ownsTrack(const ThirdPartyMusicInfo& track) const {
    return AppleMusicTrackIdentity::ownsTrack(track);
}
AppleMusicPlaybackHooks::Text AppleMusicPlaybackHooks::songId(const ThirdPartyMusicInfo& track) const {
    return AppleMusicTrackIdentity::songId(track);
}

AppleMusicPlaybackHooks::Text AppleMusicPlaybackHooks::controlSongPath(const ThirdPartyMusicInfo& track) const {
    return StreamingSongReference::remoteSourceId(package(), AppleMusicTrackIdentity::songId(track));
}

QStringList AppleMusicPlaybackHooks::rowSongKeys(const QVariant& record) const {
    if (record.metaType() != QMetaType::fromType<QVariantMap>() && record.canConvert<AppleMusicRowSong>())
        return record.value<AppleMusicRowSong>().keys();
    // A map where the record comes from outside the typed rows: a favourite's own JSON on the
    // favourites hub, and the section's cards (their record is what the shared hub cards read).
    const QVariantMap top = record.toMap();
    QStringList keys;
    for (const QVariantMap& m : {top, top.value(QStringLiteral("track")).toMap()})
        for (const char* key : {"playableSongId", "songId", "id"})
            if (const QString id = m.value(QLatin1String(key)).toString().trimmed(); !id.isEmpty() && !keys.contains(id))
                keys << id;
    return keys;
}

AppleMusicPlaybackHooks::Text AppleMusicPlaybackHooks::favoriteSongId(const QString& songPath, const QString&) const {
    const QString path = songPath.trimmed();
    return path.isEmpty() ? std::nullopt : StreamingSongIds::inValue(*this, path);
}

QString AppleMusicPlaybackHooks::favoriteSongPath(const QString& songId) const {
    return QStringLiteral("applemusic:song:") + songId;
}

// --- play queue ---
bool AppleMusicPlaybackHooks::playsQueueEntry(const QueueEntry& entry) const {
    return entry.namesService || entry.musicPath.trimmed().startsWith(QLatin1String("applemusic:song:"), Qt::CaseInsensitive);
}

// --- policies ---
bool AppleMusicPlaybackHooks::isManagedSourceName(const QString& value) const {
    for (const char* name : {"com.vessany.vsnapplemusic", "apple_music"})
        if (value == QLatin1String(name)) return true;
    return false;
}

bool AppleMusicPlaybackHooks::isManagedSongPath(const QString& path) const {
    for (const char* prefix : {"external_com.vessany.vsnapplemusic:", "applemusic:song:", "applemusic://song/"})
        if (path.startsWith(QLatin1String(prefix))) return true;
    return false;
}

AppleMusicPlaybackHooks::Text AppleMusicPlaybackHooks::songIdInValue(const QString& value) const {
    if (value.trimmed().isEmpty()) return std::nullopt;
    return AppleMusicTrackIdentity::extractSongId(value);
}

bool AppleMusicPlaybackHooks::isSkipSourceAlias(const QString& value) const {
    for (const char* name : {"com.apple.android.music", "com.apple.android.music.classical"})
        if (value == QLatin1String(name)) return true;
    return false;
}

bool AppleMusicPlaybackHooks::isPlaylistSourceAlias(const QString& value) const {
    return value == QLatin1String("applemusic") || isSkipSourceAlias(value);
}

bool AppleMusicPlaybackHooks::isServiceWord(const QString& word) const {
    for (const char* name : {"apple_music", "applemusic", "apple music"})
        if (word == QLatin1String(name)) return true;
    return false;
}

// --- realtime frames ---
void AppleMusicPlaybackHooks::applyOwnFrame(PlaybackRules& rules, const MusicFrame& frame) const {
    applyStagingState(rules, frame.object);
}

// --- hand-over and staging ---
void AppleMusicPlaybackHooks::stagePlayback(PlaybackRules& rules, const MusicModel& track, const QString& songId,
                                            const Text& requestId) const {
    AppleMusicPlaybackStaging(rules).stage(track, songId, requestId);
}

void AppleMusicPlaybackHooks::deferStagedFailure(PlaybackRules& rules, const QString& songId, const QString& message,
                                                 const Text& requestId) const {
    AppleMusicPlaybackStaging(rules).deferFailure(songId, message, requestId);
}

void AppleMusicPlaybackHooks::markStagedFailed(PlaybackRules& rules, const QString& songId, const QString& message,
                                               const Text& requestId) const {
    AppleMusicPlaybackStaging(rules).markFailed(songId, message, requestId);
}

void AppleMusicPlaybackHooks::applyStagingState(PlaybackRules& rules, const QJsonObject& frame) const {
    AppleMusicPlaybackStaging(rules).handleStateFrame(frame);
}

AppleMusicPlaybackHooks::Text AppleMusicPlaybackHooks::packageOfTrackPath(const QString& path) const {
    return isManagedSongPath(path) ? Text(package()) : std::nullopt;
}

bool AppleMusicPlaybackHooks::decidesSourceBitDepth(const QString& package) const {
    return package == this->package() || isSkipSourceAlias(package);
}

std::optional<qint64> AppleMusicPlaybackHooks::trustedSourceBitDepth(const NowPlayingSnapshot& snapshot) const {
    if (snapshot.packageName.toLower() != u"com.apple.android.music" || snapshot.technicalInfoVersion != 1)
        return std::nullopt;
    if (!snapshot.sourceAudioBitDepth || *snapshot.sourceAudioBitDepth <= 0) return std::nullopt;
    return snapshot.sourceAudioBitDepth;
}
