/*
 * Answers questions about the playback state at one instant: the position, whether an incoming
 * track is the current one, what a control command should carry, and whether a hand-over is under
 * way. The methods are const reads over the shared state s, the time from nowMs and the hook set
 * m_hooks. A local track and a third-party info can both be present, and which one wins differs
 * between methods. Service-specific questions go to hooks: lookups through forTrack and forValue
 * are checked for null, while currentHooks and forTrackOrDefault are used directly.
 */
#include "domain/playback/playback_reads.h"
#include "core/log/log_categories.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "domain/playback/local_track_match.h"
#include "domain/playback/local_track_path_utils.h"
#include "domain/playback/playback_rule_text.h"
#include "domain/playback/hand_over_guards.h"
#include "domain/playback/playback_text_rules.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QJsonObject>
#include <cmath>
#include <cstdlib>

using namespace PlaybackRuleText;
using R = PlaybackTextRules;
using Text = std::optional<QString>;

const StreamingPlaybackHooks& PlaybackReads::currentHooks() const { return m_hooks.forCurrent(s.app.thirdPartyMusicInfo); }

// An unset time is outside every window. The distance is absolute, so a time slightly ahead of now
// also counts. At a distance of exactly windowMs the answer is true only when inclusive is set.
bool PlaybackReads::isWithin(std::optional<qint64> at, qint64 windowMs, bool inclusive) const {
    if (!at) return false;
    const qint64 diff = std::llabs(nowMs() - *at);
    return inclusive ? diff <= windowMs : diff < windowMs;
}

QString PlaybackReads::currentTitle() const {
    // When both descriptions exist the local track supplies the title; the third-party title is
    // used only without one. currentArtist follows the same precedence, so title and artist come
    // from the same source.
    if (s.app.thirdPartyMusicInfo && !s.track.currentMusic) return musicOrEmpty(s.app.thirdPartyMusicInfo->title).trimmed();
    if (s.track.currentMusic) return s.track.currentMusic->displayTitle().trimmed();
    return {};
}

QString PlaybackReads::currentArtist() const {
    if (s.app.thirdPartyMusicInfo && !s.track.currentMusic) return musicOrEmpty(musicInfoArtist(*s.app.thirdPartyMusicInfo)).trimmed();
    if (s.track.currentMusic) return musicOrEmpty(s.track.currentMusic->artist).trimmed();
    return {};
}

bool PlaybackReads::isCommandLockActive() const { return s.guards.commandLock.isActive(nowMs()); }

bool PlaybackReads::isRecentUserPause() const { return s.guards.commandLock.isRecentUserPause(nowMs()); }

double PlaybackReads::currentPosition() const {
    // The timeline computes the position for the current time, so it can move on between reports
    // without a write to the state. It works in milliseconds while this method answers in seconds:
    // 1500 becomes 1.5. Without version 2 or a sample, the stored seconds are returned as they
    // are.
    if (s.contract.httpNowPlayingV2Enabled && s.timeline.playbackTimeline.hasSample()) return s.timeline.playbackTimeline.positionAt(nowMs()) / 1000.0;
    return s.progress.storedPosition;
}

// Rounding matters because seconds are held as a double: a product of 1499.9999 gives 1500, where
// truncation would lose a millisecond.
qint64 PlaybackReads::currentPositionMs() const { return std::llround(currentPosition() * 1000); }

double PlaybackReads::progressPercentage() const {
    // The positive duration is required before dividing. At 90 of 360 seconds the result is 25,
    // and a position beyond the end is held at 100. If a condition fails, the stored percentage is
    // used instead.
    if (s.contract.httpNowPlayingV2Enabled && s.timeline.playbackTimeline.hasSample() && s.progress.totalDuration > 0)
        return musicClamp(currentPosition() / s.progress.totalDuration * 100, 0, 100);
    return s.progress.storedProgressPercentage;
}

double PlaybackReads::effectiveProgressLimit() const {
    // A positive preview length replaces the full duration: a 30-second preview of a 240-second
    // track has its limit at 30.
    const double preview = previewLengthSeconds();
    return preview > 0 ? preview : s.progress.totalDuration;
}

bool PlaybackReads::hasRecentRealTimeProgress() const {
    return isWithin(s.timeline.lastRealTimeProgressAt, kRecentProgressMs, false);
}

// Answers true only on positive evidence of another song; missing fields count as no evidence.
// Differing packages decide first. Everything after that applies only to services that report
// progress by song id.
bool PlaybackReads::isDifferentSongProgress(const Text& packageName, const Text& mediaId, const Text& title,
                                            const Text& artist) const {
    if (!s.app.thirdPartyMusicInfo) return false;
    const ThirdPartyMusicInfo& info = *s.app.thirdPartyMusicInfo;
    const QString source = R::identifierPart(musicInfoSource(info));
    const QString package = R::identifierPart(packageName);
    if (!source.isEmpty() && !package.isEmpty() && source != package) return true;
    const StreamingPlaybackHooks* hooks = m_hooks.forTrack(info);
    if (!hooks || !hooks->reportsProgressBySongId()) return false;
    // A report whose package is not the service's own proves nothing about its songs, so it is not
    // called different here.
    if (packageName && package != hooks->package()) return false;
    const QString reportId = R::identifierPart(mediaId);
    const QString songId = R::identifierPart(hooks->songId(info));
    // When both ids are known they settle the matter, so equal ids mean the same song even if the
    // titles are spelled differently. Title and artist are consulted only when an id is missing.
    if (!reportId.isEmpty() && !songId.isEmpty()) return reportId != songId;
    const QString reportTitle = R::identifierPart(title);
    const QString infoTitle = R::identifierPart(info.title);
    if (!reportTitle.isEmpty() && !infoTitle.isEmpty() && reportTitle != infoTitle) return true;
    const QString a = R::normalizeArtistList(artist);
    const QString b = R::normalizeArtistList(musicInfoArtist(info));
    return !a.isEmpty() && !b.isEmpty() && a != b;
}

ThirdPartyMusicInfo PlaybackReads::thirdPartyInfoFromHttpCurrentPlaying(const MusicModel& track,
                                                                        const QString& package) const {
    // The track is rewritten as JSON so that ThirdPartyMusicInfo::fromJson builds the result. One
    // package value fills all four source keys, replacing whatever platform the track itself
    // names.
    QJsonObject map{{"metadataKeySource", package}, {"sourcePlatform", package}, {"packageName", package},
                    {"source", package},           {"title", track.displayTitle()}, {"musicPath", track.path},
                    {"sourceId", track.sourceId}, {"platformURL", track.platformUrl}};
    // An absent optional leaves its key out of the object instead of storing an empty value, so
    // fromJson can tell missing from empty.
    auto putText = [&map](const char* key, const Text& v) {
        if (v) map.insert(QLatin1String(key), *v);
    };
    auto putInt = [&map](const char* key, const std::optional<qint64>& v) {
        // Numbers are stored as double, which holds whole numbers exactly up to 2^53.
        if (v) map.insert(QLatin1String(key), double(*v));
    };
    putText("artist", track.artist);
    putText("album", track.album);
    putText("composer", track.composer);
    putInt("duration", track.duration);
    putText("coverArt", track.coverArt);
    putText("format", track.format);
    putInt("sampleRate", track.sampleRate);
    putInt("bitRate", track.bitRate);
    putInt("channels", track.channels);
    putInt("bitDepth", track.bitDepth);
    putInt("isFavorite", track.isFavorite);
    putInt("trackId", track.trackId);
    putInt("startOffset", track.startOffset);
    putInt("endOffset", track.endOffset);
    // The label rides on the snapshot, not on the track: kept for the track that snapshot describes.
    const auto& contract = s.contract;
    // Two checks keep a label from landing on another song: the package must match the snapshot's,
    // ignoring case, and the media identity must equal the track's sourceId. An empty identity is
    // accepted, leaving the package as the only check.
    if (!contract.nowPlayingQualityLabel.isEmpty() &&
        package.compare(contract.nowPlayingSourcePackage.trimmed(), Qt::CaseInsensitive) == 0 &&
        (contract.nowPlayingMediaIdentity.isEmpty() || contract.nowPlayingMediaIdentity == track.sourceId))
        map.insert(QStringLiteral("qualityLabel"), contract.nowPlayingQualityLabel);
    const StreamingPlaybackHooks* hooks = m_hooks.forValue(package);
    // Offsets count as a preview only if the duration seems to cover the full track. With offsets
    // 60000 to 90000, a duration of 240000 passes, 89500 passes through the one-second tolerance,
    // and 30000 fails. A missing or zero duration passes too, and that test also guards the
    // dereference after it.
    if (hooks && hooks->previewWindowFromOffsets() && track.startOffset &&
        track.endOffset && *track.startOffset >= 0 && *track.endOffset > *track.startOffset &&
        (track.duration.value_or(0) < 1 || *track.duration >= *track.endOffset - 1000)) {
        // The offsets mark a preview window inside the full track.
        map.insert(QStringLiteral("isAudition"), true);
        map.insert(QStringLiteral("trialBeginMs"), double(*track.startOffset));
        map.insert(QStringLiteral("trialEndMs"), double(*track.endOffset));
    }
    return ThirdPartyMusicInfo::fromJson(map);
}

// True means the HTTP track should be dropped in favour of the third-party info. That needs such
// an info, plus either an active app package or a third-party snapshot within the window. A track
// with the same identity as the current local one is let through.
bool PlaybackReads::shouldIgnoreHttpCurrentPlayingMusic(const MusicModel& incoming) const {
    const bool appActive = R::isAppPackage(s.app.activePlaybackPackageName) ||
                           (s.app.thirdPartyMusicInfo && R::isAppPackage(musicInfoSource(*s.app.thirdPartyMusicInfo)));
    const bool recent = isWithin(s.identity.lastThirdPartySnapshotAt, kStaleLocalAgainstAppMs, true);
    if (!s.app.thirdPartyMusicInfo || (!appActive && !recent)) return false;
    if (s.track.currentMusic && s.track.currentMusic->hasSamePlaybackIdentity(incoming)) return false;
    const ThirdPartyMusicInfo& info = *s.app.thirdPartyMusicInfo;
    const QString incomingTitle = incoming.displayTitle().trimmed();
    // The HTTP track describes the same song as the app here. It is still dropped while the app is
    // active, but accepted when only the recent snapshot spoke for the app.
    if (!incomingTitle.isEmpty() && !R::isBlank(info.title) && R::equalsIgnoringCase(incomingTitle, info.title) &&
        R::artistsMatchLoosely(musicArtistOrUnknown(incoming.artist), musicInfoArtist(info)))
        return appActive;
    qCInfo(lcApp).noquote() << "[MusicProvider] 忽略HTTP当前播放旧数据，保留第三方播放信息: http=" + incoming.displayTitle() +
                                   ", thirdParty=" + R::trimmedOrNone(info.title).value_or(QString::fromUtf8(R::kUnknownSong)) +
                                   ", activePackage=" + musicOrEmpty(s.app.activePlaybackPackageName);
    return true;
}

bool PlaybackReads::isWeakInternalPlaybackMetadata(const MusicModel& incoming) const {
    // Either the track's own platform or the contract's package may mark the playback as internal.
    // The metadata is then weak if its path is empty, synthetic or not a concrete local path.
    if (!R::isInternalPlaybackPackage(incoming.sourcePlatform) && !R::isInternalPlaybackPackage(s.contract.nowPlayingSourcePackage))
        return false;
    const QString path = incoming.path.trimmed();
    return path.isEmpty() || LocalTrackPathUtils::isSyntheticPlaybackPath(path) || !R::hasConcreteLocalPath(path);
}

// Decides whether an incoming description is a poorer account of the current local track, so that
// the current identity should be kept. Three routes are tried: a pending local selection, a
// numbered track inside a container, and a concrete path facing weak metadata.
bool PlaybackReads::shouldPreserveLocalIdentity(const MusicModel& current, const MusicModel& incoming) const {
    if (!s.contract.httpNowPlayingV2Enabled) return false;
    // The pending selection must itself be the current track; otherwise a choice still waiting
    // would vouch for a different song.
    if (s.guards.pendingLocalSelection && s.guards.pendingLocalSelection->hasSamePlaybackIdentity(current) &&
        LocalTrackMatch::matchesWeakMetadata(*s.guards.pendingLocalSelection, incoming))
        return true;
    const auto cur = LocalTrackPathUtils::parseComparablePlaybackPath(current.path, current.trackId);
    const auto inc = LocalTrackPathUtils::parseComparablePlaybackPath(incoming.path, incoming.trackId);
    // Tracks of one container share a file, so the track number has to agree as part of the parsed
    // path. If the incoming side carries no number, matching metadata is accepted in its place.
    if (cur.trackId.value_or(0) >= 1 && (current.isCueOrIsoContainer() || current.hasTrackSegment())) {
        if (!cur.comparablePath.isEmpty() && cur == inc) return true;
        if (inc.trackId.value_or(0) < 1 && LocalTrackMatch::matchesTrackMetadata(incoming, current)) return true;
    }
    if (R::hasConcreteLocalPath(current.path) && isWeakInternalPlaybackMetadata(incoming))
        return LocalTrackMatch::matchesWeakMetadata(current, incoming);
    return false;
}

// Builds the text key by which songs are compared. With source pkg, title song, artist singer and
// trackId 3, it gives third:pkg|song|singer_track3. The info wins over the local track, and the
// key is empty if neither exists. Since isHandOverTransitionActive passes this key on for checking
// against a stored identifier, a format change affects that check too.
QString PlaybackReads::musicIdentifier(const std::optional<ThirdPartyMusicInfo>& info,
                                       const std::optional<MusicModel>& local) const {
    if (!info) return local ? local->playbackIdentity() : QString();
    QString source = R::identifierPart(info->metadataKeySource);
    if (source.isEmpty()) source = R::identifierPart(info->actualSource());
    if (source.isEmpty()) source = R::identifierPart(info->source);
    const QString suffix = info->trackId.value_or(0) >= 1 ? QStringLiteral("_track%1").arg(*info->trackId) : QString();
    const QString head = QStringLiteral("third:") + source;
    // A service's own key replaces title, artist and path, and no track suffix is added to it.
    if (const Text key = m_hooks.forTrackOrDefault(*info).trackIdentifierKey(*info)) return head + u'|' + *key;
    const QString title = R::identifierPart(info->title);
    const QString artist = R::identifierPart(musicInfoArtist(*info));
    if (!title.isEmpty() || !artist.isEmpty()) return head + u'|' + title + u'|' + artist + suffix;
    const QString path = R::identifierPart(info->songPath);
    if (!path.isEmpty()) return head + QStringLiteral("|path:") + path + suffix;
    // Even an info without usable fields gets a non-empty key here, so two such infos from one
    // source compare as equal.
    return head + QStringLiteral("|album:") + R::identifierPart(info->album) + suffix;
}

bool PlaybackReads::isSameAsCurrentLocalSong(const ThirdPartyMusicInfo& info) const {
    if (!s.track.currentMusic) return false;
    const MusicModel& local = *s.track.currentMusic;
    const QString a = R::comparablePlaybackPath(local.path, m_hooks);
    const QString b = R::comparablePlaybackPath(musicOrEmpty(info.songPath), m_hooks);
    const qint64 localTrack = local.trackId.value_or(0), infoTrack = info.trackId.value_or(0);
    // One file can hold several tracks, so equal paths are not enough unless the hooks say the
    // path names a whole song. Otherwise both track numbers must be missing or equal: track 2
    // against no number is a mismatch.
    if (!a.isEmpty() && a == b) {
        if (m_hooks.pathNamesWholeSong(a)) return true;
        if (localTrack < 1 && infoTrack < 1) return true;
        return localTrack >= 1 && infoTrack >= 1 && localTrack == infoTrack;
    }
    if (R::isBlank(info.title)) return false;
    // Titles decide only between songs without track numbers. A blank artist in the info is
    // accepted, while a present one must match the local artist or its unknown-artist label.
    if (!R::equalsIgnoringCase(info.title, local.displayTitle()) || localTrack >= 1 || infoTrack >= 1) return false;
    const Text artist = musicInfoArtist(info);
    return R::isBlank(artist) || R::equalsIgnoringCase(artist, musicArtistOrUnknown(local.artist));
}

// Strict comparison for local files: both sides must be local, resolve to the same file, and be
// either whole files or the same segment. A contract package that is not internal rules the match
// out.
bool PlaybackReads::matchesCurrentLocalPlayback(const MusicModel& track, const MusicModel& current) const {
    if (R::isExplicitNonLocalSource(track.sourcePlatform) || R::isExplicitNonLocalSource(current.sourcePlatform))
        return false;
    if (!s.contract.nowPlayingSourcePackage.isEmpty() && !R::isInternalPlaybackPackage(s.contract.nowPlayingSourcePackage)) return false;
    const auto a = LocalTrackPathUtils::parseComparablePlaybackPath(track.path, track.trackId);
    const auto b = LocalTrackPathUtils::parseComparablePlaybackPath(current.path, current.trackId);
    const Text fa = R::localFileIdentityPath(a.comparablePath), fb = R::localFileIdentityPath(b.comparablePath);
    if (!fa || !fb || *fa != *fb) return false;
    if (!track.hasTrackSegment() && !current.hasTrackSegment() && a.trackId.value_or(0) < 1 &&
        b.trackId.value_or(0) < 1 && track.startOffset.value_or(0) < 1 && track.endOffset.value_or(0) < 1 &&
        current.startOffset.value_or(0) < 1 && current.endOffset.value_or(0) < 1)
        return true;
    // Number and both offsets must be present and equal. Two tracks of one container, 0 to 200000
    // and 200000 to 400000, therefore stay apart although their file is the same.
    return b.trackId.value_or(0) >= 1 && b.trackId == a.trackId && track.startOffset && current.startOffset &&
           *track.startOffset == *current.startOffset && track.endOffset && current.endOffset &&
           *track.endOffset == *current.endOffset;
}

bool PlaybackReads::isMusicPlaying(const MusicModel& track) const {
    // A current local track settles the answer by itself; the third-party info is looked at only
    // when there is none.
    if (s.track.currentMusic)
        return track.hasSamePlaybackIdentity(*s.track.currentMusic) || matchesCurrentLocalPlayback(track, *s.track.currentMusic);
    if (!s.app.thirdPartyMusicInfo) return false;
    const ThirdPartyMusicInfo& info = *s.app.thirdPartyMusicInfo;
    // The hook's answer is optional: a contained false is final, and only an empty one lets the
    // path and title checks below run.
    if (const auto bySongId = m_hooks.forTrackOrDefault(info).matchesListTrack(info, track)) return *bySongId;
    const QString infoPath = R::comparablePlaybackPath(musicOrEmpty(info.songPath), m_hooks);
    const qint64 infoTrack = info.trackId.value_or(0), trackTrack = track.trackId.value_or(0);
    // Once the paths agree the result is decided inside this block, so a track number mismatch
    // cannot be rescued by an equal title further down.
    if (!infoPath.isEmpty() && infoPath == R::comparablePlaybackPath(track.path, m_hooks)) {
        if (m_hooks.pathNamesWholeSong(infoPath)) return true;
        if (infoTrack < 1 && !track.hasTrackSegment()) return true;
        return infoTrack >= 1 && trackTrack >= 1 && infoTrack == trackTrack;
    }
    if ((infoTrack < 1 && trackTrack < 1) || infoTrack == trackTrack) {
        // A blank artist takes the unknown-artist label, so a file without an artist can match an
        // info that carries that label.
        const QString trackArtist = musicOrEmpty(track.artist).trimmed().isEmpty()
                                        ? QString::fromUtf8(R::kUnknownArtist)
                                        : musicOrEmpty(track.artist);
        return R::identifierPart(info.title) == R::identifierPart(track.displayTitle()) &&
               R::identifierPart(musicInfoArtist(info)) == R::identifierPart(trackArtist);
    }
    return false;
}

// A looser test for entries that cannot be told apart by segment: the same file, a non-blank
// current title and matching metadata. Unlike matchesCurrentLocalPlayback, it compares neither
// offsets nor track numbers directly.
bool PlaybackReads::matchesLegacyLibraryTrack(const MusicModel& current, const MusicModel& entry) const {
    if (R::isExplicitNonLocalSource(current.sourcePlatform) || R::isExplicitNonLocalSource(entry.sourcePlatform))
        return false;
    if (!s.contract.nowPlayingSourcePackage.isEmpty() && !R::isInternalPlaybackPackage(s.contract.nowPlayingSourcePackage)) return false;
    const Text a = R::localFileIdentityPath(
        LocalTrackPathUtils::parseComparablePlaybackPath(current.path, current.trackId).comparablePath);
    const Text b =
        R::localFileIdentityPath(LocalTrackPathUtils::parseComparablePlaybackPath(entry.path, entry.trackId).comparablePath);
    return a && b && *a == *b && !R::isBlank(current.displayTitle()) &&
           LocalTrackMatch::matchesTrackMetadata(entry, current);
}

// Gives -1 both when nothing matches and when the second pass finds two candidates, so callers
// have to treat it as no certain position. Fully equal duplicates are settled earlier, where the
// first one wins.
int PlaybackReads::findCurrentLibraryMusicIndex(const QList<MusicModel>& tracks) const {
    // The very record that is current wins (QList shares no identity with an
    // optional copy, so equal content stands in for "the same instance").
    if (s.track.currentMusic)
        for (int i = 0; i < tracks.size(); ++i)
            if (tracks[i] == *s.track.currentMusic) return i;
    int hit = -1;
    for (int i = 0; i < tracks.size(); ++i) {
        const MusicModel& entry = tracks[i];
        bool match = false;
        if (!s.track.currentMusic) {
            match = isMusicPlaying(entry);
        } else {
            const MusicModel& cur = *s.track.currentMusic;
            // A container counts as whole when it has no track number and no positive offset.
            // There is then no segment to compare, so the metadata match is used.
            const bool curWhole = cur.isCueOrIsoContainer() && cur.trackId.value_or(0) < 1 &&
                                  cur.startOffset.value_or(0) < 1 && cur.endOffset.value_or(0) < 1;
            // For a segmented or plain current track, the entry picks the test: a container entry
            // without number or offsets gets the metadata match, and other entries go through
            // isMusicPlaying.
            if (curWhole)
                match = matchesLegacyLibraryTrack(cur, entry);
            else if (entry.isCueOrIsoContainer())
                match = (entry.trackId.value_or(0) > 0 || entry.startOffset.value_or(0) > 0 ||
                         entry.endOffset.value_or(0) > 0)
                            ? isMusicPlaying(entry)
                            : matchesLegacyLibraryTrack(cur, entry);
            else
                match = isMusicPlaying(entry);
        }
        if (!match) continue;
        if (hit >= 0) return -1;  // ambiguous
        hit = i;
    }
    return hit;
}

bool PlaybackReads::matchesCurrentThirdPartySong(const QString& artist, const QString& title,
                                                 const Text& handOverSongId) const {
    if (!s.app.thirdPartyMusicInfo) return false;
    const ThirdPartyMusicInfo& info = *s.app.thirdPartyMusicInfo;
    if (!R::isBlank(handOverSongId)) {
        // A hand-over names its song by the service's id.
        const StreamingPlaybackHooks* hooks = m_hooks.forTrack(info);
        if (!hooks || !hooks->handsOverPlayback()) return false;
        const Text own = hooks->songId(info);
        // When the info has its own id, that comparison is final and the title is ignored. If the
        // service gives no id, the check continues with title and artist, and an artist missing on
        // either side does not prevent a match.
        if (!R::isBlank(own)) return R::equalsIgnoringCase(own, handOverSongId);
    }
    if (R::isBlank(info.title) || !R::equalsIgnoringCase(info.title, title)) return false;
    const Text infoArtist = musicInfoArtist(info);
    if (!R::isBlank(artist) && !R::isBlank(infoArtist)) return R::equalsIgnoringCase(artist, infoArtist);
    return true;
}

bool PlaybackReads::isCurrentSongMatch(const QString& artist, const QString& title, const Text& handOverSongId) const {
    if (R::isBlank(title)) return false;
    if (matchesCurrentThirdPartySong(artist, title, handOverSongId)) return true;
    // A hand-over id belongs to a streaming service, so a local track with the same title must not
    // be taken for it.
    if (!R::isBlank(handOverSongId)) return false;
    if (!s.track.currentMusic) return false;
    if (!R::equalsIgnoringCase(s.track.currentMusic->displayTitle(), title)) return false;
    if (R::isBlank(artist)) return true;
    return R::equalsIgnoringCase(musicArtistOrUnknown(s.track.currentMusic->artist), artist);
}

// The order sets which player a command addresses: the version 2 package, an app package from the
// info, the active app package, any other info source, the local player, and finally the last
// third-party app. App packages found in the state are returned unchanged, while the contract's
// package and other info sources are canonicalised. An empty result means no target is known.
QString PlaybackReads::controlMetadataKeySource() const {
    if (s.contract.httpNowPlayingV2Enabled && !s.contract.nowPlayingSourcePackage.trimmed().isEmpty())
        return R::canonicalControlPackage(s.contract.nowPlayingSourcePackage.trimmed());
    const Text infoSource = s.app.thirdPartyMusicInfo ? s.app.thirdPartyMusicInfo->metadataKeySource : std::nullopt;
    if (R::isAppPackage(infoSource)) return *infoSource;
    if (R::isAppPackage(s.app.activePlaybackPackageName)) return *s.app.activePlaybackPackageName;
    if (infoSource && !infoSource->isEmpty()) return R::canonicalControlPackage(*infoSource);
    if (s.track.currentMusic) return QString::fromLatin1(R::kLocalPlayerPackage);
    if (R::isAppPackage(s.identity.lastThirdPartyPackageName)) return *s.identity.lastThirdPartyPackageName;
    return {};
}

// The service's control path comes before the info's song path. While an info exists the local
// track's path is not used as a fallback, so the result can be empty even though a local track is
// present.
std::optional<QString> PlaybackReads::controlSongPath() const {
    if (!s.app.thirdPartyMusicInfo) return s.track.currentMusic ? R::trimmedOrNone(s.track.currentMusic->path) : std::nullopt;
    const ThirdPartyMusicInfo& info = *s.app.thirdPartyMusicInfo;
    const Text remote = m_hooks.forTrackOrDefault(info).controlSongPath(info);
    if (auto r = R::trimmedOrNone(remote)) return r;
    return R::trimmedOrNone(info.songPath);
}

std::optional<QString> PlaybackReads::controlSongName() const {
    if (s.app.thirdPartyMusicInfo) {
        // An absent title gets the unknown-song label, whereas a title that is present goes
        // through trimmedOrNone and can end up as no name at all.
        if (!s.app.thirdPartyMusicInfo->title) return QString::fromUtf8(R::kUnknownSong);
        return R::trimmedOrNone(s.app.thirdPartyMusicInfo->title);
    }
    return s.track.currentMusic ? R::trimmedOrNone(s.track.currentMusic->displayTitle()) : std::nullopt;
}

bool PlaybackReads::requiresConcreteControlSongPath() const {
    // Both the current track's service and the service the command would address are asked, since
    // they can differ; either one can demand a path.
    if (currentHooks().requiresControlSongPath()) return true;
    const StreamingPlaybackHooks* control = m_hooks.forValue(controlMetadataKeySource());
    return control && control->requiresControlSongPath();
}

bool PlaybackReads::hasRequiredControlSongPath() const {
    return !requiresConcreteControlSongPath() || controlSongPath().has_value();
}

bool PlaybackReads::canRestartInactiveLocalTrack() const {
    // An idle local track may be restarted only while the path reported by the contract is still
    // exactly the current track's path. The emptiness tests keep two blank paths from counting as
    // agreement.
    return s.contract.httpNowPlayingV2Enabled && s.contract.nowPlayingCapabilities && !s.contract.hasActivePlayback && !s.track.isPlaying &&
           !s.app.thirdPartyMusicInfo && s.track.currentMusic && !R::isBlank(s.track.currentMusic->path) &&
           !s.contract.nowPlayingLocalPath.isEmpty() && s.contract.nowPlayingLocalPath == s.track.currentMusic->path;
}

bool PlaybackReads::isAirPlaySource() const {
    // Under version 2 the source kind alone decides, even if an older third-party info still names
    // AirPlay.
    if (s.contract.httpNowPlayingV2Enabled) return s.contract.nowPlayingSourceKind == QLatin1String("airplay");
    return s.app.thirdPartyMusicInfo && R::identifierPart(s.app.thirdPartyMusicInfo->actualSource()) == QLatin1String("airplay");
}

bool PlaybackReads::isDlnaOrAirPlay() const {
    if (!s.app.thirdPartyMusicInfo) return false;
    const QString source = R::identifierPart(s.app.thirdPartyMusicInfo->actualSource());
    return source == QLatin1String("dlna") || source == QLatin1String("airplay");
}

bool PlaybackReads::isLocalSource() const {
    // AirPlay and the CD player are excluded before the current track is considered, because a
    // track may be set while either is the source. Without a track, a local package counts only if
    // its source is neither an app nor one of the listed external inputs.
    if (isAirPlaySource()) return false;
    if (s.contract.httpNowPlayingV2Enabled && R::identifierPart(s.contract.nowPlayingSourcePackage) == QLatin1String(R::kCdPlayerPackage))
        return false;
    if (s.track.currentMusic) return true;
    if (!s.app.thirdPartyMusicInfo) return false;
    static const QStringList external{QStringLiteral("dlna"), QStringLiteral("airplay"), QStringLiteral("cd"),
                                      QStringLiteral("bluetooth")};
    const QString source = R::identifierPart(s.app.thirdPartyMusicInfo->source);
    return R::isLocalPlaybackPackage(s.app.thirdPartyMusicInfo->metadataKeySource) && !R::isAppPackage(source) &&
           !external.contains(source);
}

// Zero stands for no preview; effectiveProgressLimit relies on this to fall back to the full
// duration.
double PlaybackReads::previewLengthSeconds() const {
    if (!s.app.thirdPartyMusicInfo) return 0;
    return currentHooks().previewLengthSeconds(*s.app.thirdPartyMusicInfo).value_or(0);
}

double PlaybackReads::mapPreviewPosition(double positionSeconds, double limit) const {
    if (!s.app.thirdPartyMusicInfo) return positionSeconds;
    return currentHooks().mapPreviewPosition(*s.app.thirdPartyMusicInfo, positionSeconds, limit);
}

bool PlaybackReads::isPreviewAtLimit(double positionSeconds) const {
    if (!s.app.thirdPartyMusicInfo) return false;
    return currentHooks().isPreviewAtLimit(*s.app.thirdPartyMusicInfo, previewLengthSeconds(), positionSeconds);
}

bool PlaybackReads::currentHandsOver() const { return currentHooks().handsOverPlayback(); }

bool PlaybackReads::handsOver(const std::optional<QString>& packageName) const {
    const StreamingPlaybackHooks* hooks = m_hooks.forValue(packageName);
    return hooks && hooks->handsOverPlayback();
}

bool PlaybackReads::isHandOverTransitionActive() const {
    const bool handing = currentHandsOver();
    // The song key is built only while the current service hands over playback, and without a
    // local fallback, so the stored identifier is checked against the third-party song alone.
    return HandOverGuards::trackTransitionState(s.handOver.transitionUntil, s.handOver.transitionIdentifier, nowMs(),
                                                handing,
                                                handing ? musicIdentifier(s.app.thirdPartyMusicInfo, std::nullopt)
                                                        : QString()) == HandOverGuards::Window::active;
}

bool PlaybackReads::isTransientHandOverPause(const std::optional<QString>& packageName, qint64 positionMs) const {
    // The reporting package, the current track's service and the active package are all checked,
    // since during a hand-over they need not name the same service yet.
    const bool concerns = handsOver(packageName) || currentHandsOver() || handsOver(s.app.activePlaybackPackageName);
    return HandOverGuards::isTransientPause(isHandOverTransitionActive(), isRecentUserPause(), concerns, positionMs);
}

bool PlaybackReads::isStagedPlaybackPreparing() const {
    // An empty song id means the same as an unset one: nothing is being staged.
    return !s.staging.pendingSongId.value_or(QString()).isEmpty();
}

bool PlaybackReads::shouldKeepHandOverForAuthoritativeSource(const std::optional<QString>& artist,
                                                              const std::optional<MusicModel>& track,
                                                              const std::optional<QString>& mediaId,
                                                              const QString& packageName,
                                                              const std::optional<QString>& title) const {
    if (!s.app.thirdPartyMusicInfo) return false;
    return currentHooks().keepsTrackForInternalHttpPlayback(*s.app.thirdPartyMusicInfo, artist, track, mediaId,
                                                            packageName, title);
}

bool PlaybackReads::isHandOverAwaitingConfirmation() const {
    return HandOverGuards::isAwaitingConfirmation(s.handOver.pending, s.handOver.pendingAt, nowMs(), currentHandsOver());
}

bool PlaybackReads::shouldBlockHandOverPauseCommand(const QString& packageName) const {
    // The named package counts as well as the current service, so a pause addressed to a hand-over
    // service is covered before its track has become current.
    return HandOverGuards::shouldBlockPauseCommand(currentHandsOver() || handsOver(packageName), s.track.isPlaying,
                                                   isHandOverAwaitingConfirmation());
}
