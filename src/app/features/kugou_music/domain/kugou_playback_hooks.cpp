/*
 * Answers the playback rules' questions about Kugou tracks, ids, paths, preview windows and
 * frames. Identity questions go to KugouTrackIdentity, preview arithmetic to KugouAuditionWindow
 * and frame checks to the guard helpers. For hand-over work, a method wraps the caller's
 * PlaybackRules in a temporary KugouHifiHandOver that holds just a reference to it. Whatever must
 * outlast a call therefore has to live in the rules' state, not in these const hooks. The name and
 * path policies near the middle are plain string tests that don't touch that state.
 */
#include "features/kugou_music/domain/kugou_playback_hooks.h"
#include "app_localizations.h"
#include "core/log/log_categories.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "data/models/library/music_model.h"
#include "domain/playback/music_frame_classifier.h"
#include "domain/playback/playback_rules.h"
#include "domain/streaming/streaming_song_reference.h"
#include "features/kugou_music/domain/kugou_audition_window.h"
#include "features/kugou_music/domain/kugou_frame_identity_guards.h"
#include "features/kugou_music/domain/kugou_hand_over_guards.h"
#include "features/kugou_music/domain/kugou_hifi_hand_over.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
#include "domain/playback/streaming_song_ids.h"

using Text = KugouPlaybackHooks::Text;

bool KugouPlaybackHooks::isOwnValue(const Text& value) const { return KugouTrackIdentity::isOwnValue(value); }
bool KugouPlaybackHooks::ownsTrack(const ThirdPartyMusicInfo& track) const { return KugouTrackIdentity::ownsTrack(track); }
Text KugouPlaybackHooks::songId(const ThirdPartyMusicInfo& track) const { return KugouTrackIdentity::songId(track); }

// The id is trimmed and lower-cased, so " AbC1 " and "abc1" both give "kugou:abc1". A missing or
// blank id gives no key; a bare "kugou:" would make unrelated tracks without an id look like the
// same one.
Text KugouPlaybackHooks::trackIdentifierKey(const ThirdPartyMusicInfo& track) const {
    const QString id = KugouTrackIdentity::songId(track).value_or(QString()).trimmed().toLower();
    return id.isEmpty() ? std::nullopt : Text(QStringLiteral("kugou:") + id);
}

Text KugouPlaybackHooks::controlSongPath(const ThirdPartyMusicInfo& track) const {
    return StreamingSongReference::remoteSourceId(package(), KugouTrackIdentity::songId(track));
}

// Tests the same prefix that comparableSongPath puts in front of an id, so a path built there
// passes here.
bool KugouPlaybackHooks::pathNamesWholeSong(const QString& comparablePath) const {
    return comparablePath.startsWith(QLatin1String(KugouTrackIdentity::kPathPrefix));
}

bool KugouPlaybackHooks::keepsTrackForInternalHttpPlayback(const ThirdPartyMusicInfo& current, const Text& artist,
                                                           const std::optional<MusicModel>& localTrack,
                                                           const Text& mediaId, const QString& packageName,
                                                           const Text& title) const {
    return KugouFrameIdentityGuards::shouldPreserveForInternalHttpPlayback(current, artist, localTrack, mediaId,
                                                                           packageName, title);
}

std::optional<double> KugouPlaybackHooks::previewLengthSeconds(const ThirdPartyMusicInfo& track) const {
    return KugouAuditionWindow::limitSeconds(track);
}

double KugouPlaybackHooks::mapPreviewPosition(const ThirdPartyMusicInfo& track, double positionSeconds,
                                              double limit) const {
    return KugouAuditionWindow::normalizePositionSeconds(track, positionSeconds, limit);
}

// Takes the limit before the position, the reverse of mapPreviewPosition. Both are doubles, so
// swapped arguments would compile without a warning.
bool KugouPlaybackHooks::isPreviewAtLimit(const ThirdPartyMusicInfo& track, double limit, double positionSeconds) const {
    return KugouAuditionWindow::isAtLimit(track, limit, positionSeconds);
}

// Normalises the mode first, so an unknown one counts as 1: a current value of 0 or 7 steps to 2,
// and 3 wraps round to 1. The result is never empty.
std::optional<int> KugouPlaybackHooks::nextPlayMode(int current) const {
    const int mode = shownPlayMode(current);
    return mode == 1 ? 2 : mode == 2 ? 3 : 1;
}

// Works from the path alone and ignores the media identity. A blank path returns before the id
// lookup.
KugouPlaybackHooks::Text KugouPlaybackHooks::favoriteSongId(const QString& songPath, const QString&) const {
    const QString path = songPath.trimmed();
    return path.isEmpty() ? std::nullopt : StreamingSongIds::inValue(*this, path);
}

QString KugouPlaybackHooks::favoriteSongPath(const QString& songId) const {
    return QStringLiteral("kugouhifi://song?songId=") + songId;
}

// --- play queue ---
bool KugouPlaybackHooks::playsQueueEntry(const QueueEntry& entry) const {
    // An entry that names the service is accepted outright. Otherwise the app's track must exist,
    // belong to Kugou and come with the entry's own song id; the presence test has to stay ahead
    // of the dereference.
    return entry.namesService || (entry.appTrack && ownsTrack(*entry.appTrack) && entry.hasOwnSongId);
}

// --- now-playing sample ---
bool KugouPlaybackHooks::isSampleEntry(const NowPlayingSnapshot& sample, const CurrentPlaylistItem& entry) const {
    // Both sides must name this package, in any letter case, before their paths are compared.
    if (sample.packageName.toLower() != package() || entry.sourcePlatform.toLower() != package()) return false;
    // The media id takes precedence, and the song path counts only when that id is blank. With
    // media id "42" and song path "x", an entry whose path is "x" is refused.
    const QString key = !sample.mediaId.trimmed().isEmpty() ? sample.mediaId.trimmed() : sample.songPath.trimmed();
    // The empty test is needed because a sample with neither id nor path would otherwise match an
    // entry with a blank path. The comparison is case-sensitive, unlike the package test above.
    if (key.isEmpty() || entry.musicPath.trimmed() != key) return false;
    return sample.agreesWithEntry(entry, false);
}

// --- policies ---
bool KugouPlaybackHooks::isManagedSourceName(const QString& value) const {
    // Exact and case-sensitive: the value has to arrive trimmed and in lower case.
    for (const char* name : {"com.vessany.kugouhifi"})
        if (value == QLatin1String(name)) return true;
    return false;
}

bool KugouPlaybackHooks::isManagedSongPath(const QString& path) const {
    // The first prefix ends in a colon, so a longer package name that merely begins the same way
    // is not taken for this one.
    for (const char* prefix : {"external_com.vessany.kugouhifi:", "kugouhifi://"})
        if (path.startsWith(QLatin1String(prefix))) return true;
    return false;
}

KugouPlaybackHooks::Text KugouPlaybackHooks::songIdInValue(const QString& value) const {
    return KugouTrackIdentity::extractSongId(value);
}

bool KugouPlaybackHooks::isSkipSourceAlias(const QString& value) const {
    for (const char* name : {"com.kugou.playerhd"})
        if (value == QLatin1String(name)) return true;
    return false;
}

// Accepts the skip aliases plus the short name, so an alias added to isSkipSourceAlias counts here
// too.
bool KugouPlaybackHooks::isPlaylistSourceAlias(const QString& value) const {
    return value == QLatin1String("kugou") || isSkipSourceAlias(value);
}

// Compares the whole word, so "kugou music" matches as one string while "my kugou" does not.
// Letter case matters.
bool KugouPlaybackHooks::isServiceWord(const QString& word) const {
    for (const char* name : {"kugou_hifi", "kugouhifi", "rodaz ovav", "kugou_music", "kugou music", "kugou"})
        if (word == QLatin1String(name)) return true;
    return false;
}

// --- frames ---
ThirdPartyMusicInfo KugouPlaybackHooks::reconcileFrame(PlaybackRules& rules, const ThirdPartyMusicInfo& frame) const {
    return KugouHifiHandOver(rules).reconcileD2pHandoff(frame);
}

// Passes no candidate value, so the answer has to come from the two frames and what the hand-over
// remembers.
std::optional<bool> KugouPlaybackHooks::rememberedFavorite(PlaybackRules& rules, const ThirdPartyMusicInfo& incoming,
                                                           const std::optional<ThirdPartyMusicInfo>& previous) const {
    return KugouHifiHandOver(rules).resolveFavorite(incoming, previous, std::nullopt);
}

bool KugouPlaybackHooks::isSameSong(PlaybackRules& rules, const ThirdPartyMusicInfo& a,
                                    const ThirdPartyMusicInfo& b) const {
    return KugouHifiHandOver(rules).isSameSong(a, b);
}

bool KugouPlaybackHooks::isStaleRollback(PlaybackRules& rules, const ThirdPartyMusicInfo& frame,
                                         const QString& identifier, bool isDevicePlayerFrame) const {
    return KugouHifiHandOver(rules).isStaleRollback(frame, identifier, isDevicePlayerFrame);
}

bool KugouPlaybackHooks::takePendingFrame(PlaybackRules& rules, const QJsonObject& raw,
                                          const ThirdPartyMusicInfo& frame, const QString& identifier) const {
    // False leaves the frame to the caller, with the rules untouched. True means the hand-over has
    // taken it.
    if (!KugouHandOverGuards::isPendingFrame(raw, frame)) return false;
    KugouHifiHandOver(rules).handlePendingFrame(frame, identifier);
    return true;
}

void KugouPlaybackHooks::armTrackChangeWindow(PlaybackRules& rules, const QString& identifier) const {
    KugouHifiHandOver(rules).armTrackTransition(identifier);
}

bool KugouPlaybackHooks::anchorsWeakFrame(PlaybackRules& rules, const ThirdPartyMusicInfo& frame,
                                          const std::optional<ThirdPartyMusicInfo>& current) const {
    return KugouFrameIdentityGuards::shouldAnchorWeakFrameToCurrentSong(frame, current, rules.hooks());
}

// --- realtime frames ---
void KugouPlaybackHooks::applyOwnFrame(PlaybackRules& rules, const MusicFrame& frame) const {
    QString error;
    const QJsonObject map = KugouAuditionWindow::decodePayload(frame.payload, &error);
    // A parse error is logged at debug level and does not end the call; applyAuditionInfo still
    // receives the map that decodePayload returned.
    if (!error.isEmpty()) qCDebug(lcApp).noquote() << "[MusicProvider] 酷狗试听消息JSON解析失败: " + error;
    KugouHifiHandOver(rules).applyAuditionInfo(map);
}

bool KugouPlaybackHooks::holdsPauseReport(PlaybackRules& rules) const {
    return KugouHifiHandOver(rules).holdsPauseReport();
}

// Any one sign is enough on a Kugou track: the flag, a positive start or a positive end. A window
// from 0 to 60000 ms counts through its end alone, while missing or zero offsets without the flag
// do not.
bool KugouPlaybackHooks::marksPreview(const ThirdPartyMusicInfo& frame) const {
    return KugouTrackIdentity::ownsTrack(frame) &&
           (frame.isAudition == true || frame.trialBeginMs.value_or(0) > 0 || frame.trialEndMs.value_or(0) > 0);
}

bool KugouPlaybackHooks::playsPreview(const ThirdPartyMusicInfo& track) const {
    return KugouTrackIdentity::isAudition(track);
}

// --- hand-over and staging ---
void KugouPlaybackHooks::previewHandOverTrack(PlaybackRules& rules, const QString& songId, const QString& title,
                                              const QString& artist, const QString& album, const QString& coverUrl,
                                              std::optional<qint64> durationMs, std::optional<bool> isFavorite,
                                              const Text& qualityLabel) const {
    KugouHifiHandOver(rules).previewTrack(songId, title, artist, album, coverUrl, durationMs, isFavorite, qualityLabel);
}

void KugouPlaybackHooks::updateHandOverFavorite(PlaybackRules& rules, bool isFavorite, const QString& songId) const {
    KugouHifiHandOver(rules).updateFavoriteStatus(isFavorite, songId);
}

bool KugouPlaybackHooks::rollbackHandOverFavorite(PlaybackRules& rules, bool failedValue, bool restoreValue,
                                                  const QString& songId) const {
    return KugouHifiHandOver(rules).rollbackFavoriteStatus(failedValue, restoreValue, songId);
}

// Does nothing unless the current track belongs to Kugou, so a favourite shown for another
// service's song is not filed among these snapshots. The value is stored under the song id with
// the rules' clock time, in the shared hand-over state.
void KugouPlaybackHooks::rememberShownFavorite(PlaybackRules& rules, bool isFavorite) const {
    PlaybackState& s = rules.state();
    const auto& current = s.app.thirdPartyMusicInfo;
    if (!current || !KugouTrackIdentity::ownsTrack(*current)) return;
    s.handOver.favoriteSnapshots.remember(KugouTrackIdentity::songId(*current).value_or(QString()), isFavorite,
                                          rules.nowMs());
}

Text KugouPlaybackHooks::packageOfTrackPath(const QString& path) const {
    return path.startsWith(QLatin1String(KugouTrackIdentity::kPathPrefix)) ? Text(package()) : std::nullopt;
}

// Rebuilds the path from its song id, so two paths with ids "AbC1" and "abc1" compare equal
// whatever else they contain. Without an id there is no comparable path.
Text KugouPlaybackHooks::comparableSongPath(const QString& path) const {
    const Text id = KugouTrackIdentity::extractSongId(path);
    return id ? Text(QLatin1String(KugouTrackIdentity::kPathPrefix) + id->toLower()) : std::nullopt;
}

QString KugouPlaybackHooks::missingSongMessageKey() const { return S::streamingSongIdMissingCannotPlayKey(); }
