/*
 * Applies HTTP now-playing answers to the playback state, deciding for an answer whether it
 * describes an app's track, describes a local track or has to be ignored.
 * syncCurrentPlayingMusicFromHttp tries the app path first and falls back to the local one, while
 * syncThirdPartyPlaybackSnapshotFromHttp builds one track from a session snapshot and feeds it
 * into the same app path. A shown app track lives in s.app.thirdPartyMusicInfo and a local one in
 * s.track.currentMusic, and the sync paths clear one when they adopt the other. Tracks carry
 * milliseconds, s.progress carries seconds. Staging and hand-over calls are passed on to the
 * service registered for them.
 */
#include "domain/playback/playback_rules.h"
#include "domain/playback/app_track_preference.h"
#include "domain/playback/music_realtime_intake.h"
#include "core/log/log_categories.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "domain/playback/local_track_match.h"
#include "domain/playback/local_track_path_utils.h"
#include "domain/playback/playback_rule_text.h"
#include "domain/playback/playback_text_rules.h"
#include "core/net/strict_percent_decoding.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QJsonObject>
#include <QUrl>
#include <cmath>
#include <cstdlib>

using namespace PlaybackRuleText;
using R = PlaybackTextRules;
using Text = std::optional<QString>;

namespace {
// The HTTP identity of an app track: the rest of "external_<package>:" in its song path.
Text musicHttpIdentityFromInfo(const ThirdPartyMusicInfo& info, const QString& package) {
    // A missing path becomes an empty string, which fails the prefix test below and yields no
    // identity.
    const QString path = musicOrEmpty(info.songPath).trimmed();
    const QString prefix = QStringLiteral("external_") + package + u':';
    if (!path.startsWith(prefix, Qt::CaseInsensitive)) return std::nullopt;
    const QString rest = path.mid(prefix.size());
    if (rest.isEmpty()) return std::nullopt;
    // syncThirdPartyPlaybackSnapshotFromHttp percent-encodes the identity when it builds such a
    // path, so "Song%7CBand" is turned back into "Song|Band" before it is compared. Text that does
    // not decode is used as it stands.
    return StrictPercentDecoding::decode(rest).value_or(rest);
}

// The app package of an HTTP current-playing track, from its source or its path.
Text musicPackageOfHttpTrack(const MusicModel& track, const StreamingPlaybackHookSet& hooks) {
    // The source wins when it is an app package. Otherwise the services are asked about the
    // lower-cased path, and the first one that recognises it decides.
    const QString source = track.sourcePlatform.trimmed();
    if (R::isAppPackage(source)) return source;
    const QString path = track.path.trimmed().toLower();
    for (const StreamingPlaybackHooks* h : hooks.all())
        if (Text package = h->packageOfTrackPath(path)) return package;
    return std::nullopt;
}

// Newer description of the same app track merged into the current one.
ThirdPartyMusicInfo musicMergeAppTrack(const ThirdPartyMusicInfo& incoming, const ThirdPartyMusicInfo& current,
                                       const StreamingPlaybackHookSet& hooks) {
    // Starting from the current track means that a field the answer leaves out keeps its shown
    // value.
    ThirdPartyMusicInfo m = current;
    // Only presence counts: a field that is set but empty still replaces the current one.
    auto take = [](auto& field, const auto& value) {
        if (value) field = value;
    };
    take(m.title, incoming.title);
    take(m.artist, incoming.artist);
    take(m.album, incoming.album);
    take(m.albumArtist, incoming.albumArtist);
    take(m.composer, incoming.composer);
    take(m.genre, incoming.genre);
    take(m.durationMs, incoming.durationMs);
    take(m.source, incoming.source);
    take(m.metadataKeySource, incoming.metadataKeySource);
    take(m.channels, incoming.channels);
    take(m.bitDepth, incoming.bitDepth);
    take(m.bitRateKbps, incoming.bitRateKbps);
    take(m.collect, incoming.collect);
    take(m.songPath, incoming.songPath);
    take(m.trackId, incoming.trackId);
    take(m.startOffset, incoming.startOffset);
    take(m.endOffset, incoming.endOffset);
    take(m.isAudition, incoming.isAudition);
    take(m.auditionFinal, incoming.auditionFinal);
    take(m.trialBeginMs, incoming.trialBeginMs);
    take(m.trialEndMs, incoming.trialEndMs);
    // Artwork, format, quality label and sample rate do not go through take, because here both
    // sides may hold a value and AppTrackPreference picks between them.
    m.artworkUrl = AppTrackPreference::mergeArtworkField(incoming.artworkUrl, current.artworkUrl);
    m.artworkThumbnailUrl =
        AppTrackPreference::mergeArtworkField(incoming.artworkThumbnailUrl, current.artworkThumbnailUrl);
    m.format = AppTrackPreference::preferAudioFormat(incoming, current);
    m.qualityLabel = AppTrackPreference::preferQualityLabel(incoming, current);
    m.sampleRateKhz = AppTrackPreference::preferSampleRateKhz(incoming, current, hooks);
    return m;
}
}  // namespace


// Drops the app track when an HTTP answer names an internal player as the source. Nothing changes
// for other packages, while the staging service's own track is still preparing, or while a
// hand-over has to be kept.
void PlaybackRules::prepareForAuthoritativeHttpPlaybackSource(const Text& artist, const std::optional<MusicModel>& track,
                                                              const Text& mediaId, const Text& packageName,
                                                              const Text& title) {
    const QString package = musicOrEmpty(packageName).trimmed();
    if (!R::isInternalPlaybackPackage(package)) return;
    // With no app track shown there is nothing to clear, so only the active package is brought up
    // to date.
    if (!s.app.thirdPartyMusicInfo) {
        setActivePlaybackPackageName(package);
        return;
    }
    const StreamingPlaybackHooks* staging = hooks().stagingService();
    if (staging && staging->ownsTrack(*s.app.thirdPartyMusicInfo) && isStagedPlaybackPreparing()) return;
    if (shouldKeepHandOverForAuthoritativeSource(artist, track, mediaId, package, title)) return;
    // Read before the reset below, because the log line still needs the old source.
    const QString from = musicOrEmpty(R::trimmedOrNone(s.app.thirdPartyMusicInfo->metadataKeySource)
                                          .value_or(musicOrEmpty(s.app.thirdPartyMusicInfo->actualSource())));
    qCInfo(lcApp).noquote() << "[MusicProvider] HTTP权威来源切回内部播放器，清除第三方快照: " + from + " -> " + package;
    s.app.thirdPartyMusicInfo.reset();
    s.identity.lastThirdPartySnapshotAt.reset();
    s.identity.lastThirdPartyPackageName.reset();
    // Reset directly, since setActivePlaybackPackageName returns early on a missing name and would
    // leave the old package in place.
    s.app.activePlaybackPackageName.reset();
    s.identity.currentTrackIdentifier = QString();
    s.identity.lastThirdPartyIdentifier.reset();
    s.identity.lastThirdPartyIdentifierAt.reset();
    // The staging state has to go together with the track: a pendingSongId left behind would make
    // syncThirdPartyCurrentPlayingFromHttp ignore the staging service's answers for every other
    // song.
    s.staging.pendingSongId.reset();
    s.staging.pendingRequestId.reset();
    s.staging.pendingAcknowledged = false;
    s.staging.confirmedSongId.reset();
    s.staging.confirmedRequestId.reset();
    clearHandOverGuards();
    resetProgress();
    s.progress.totalDuration = 0;
    clearOutputAudioState();
}

// Returns false only when the package is missing or is not an app package. In the other cases the
// snapshot counts as handled, even if it held nothing to display and only the source could be
// recorded.
bool PlaybackRules::syncThirdPartyPlaybackSnapshotFromHttp(const Text& album, const Text& artist,
                                                           const std::optional<MusicModel>& track, qint64 durationMs,
                                                           const Text& mediaId, const Text& mediaIdentity,
                                                           const Text& packageName, const Text& title,
                                                           qint64 requestStartedAtMs) {
    const Text packageText = R::trimmedOrNone(packageName);
    if (!packageText || !R::isAppPackage(packageText)) return false;
    const QString package = *packageText;
    // This is a reference into the state, not a copy, so it shows whatever the state holds at the
    // time it is read.
    const auto& info = s.app.thirdPartyMusicInfo;
    const bool sameSource = info && R::identifierPart(musicInfoSource(*info)) == package.toLower();
    Text id = R::trimmedOrNone(mediaId);
    if (!id) id = R::trimmedOrNone(mediaIdentity);
    const Text currentIdentity = info ? musicHttpIdentityFromInfo(*info, package) : std::nullopt;
    // An identity missing on either side does not make the tracks differ. With the same source,
    // "42" against "42" or against no identity is the same track, and "43" against "42" is another
    // one.
    const bool sameTrack = sameSource && (!id || !currentIdentity || *id == *currentIdentity);

    Text t = R::trimmedOrNone(title), a = R::trimmedOrNone(artist), al = R::trimmedOrNone(album);
    // Gaps are filled from the shown track only when it is the same one, otherwise a new song
    // would inherit the previous song's title, artist or album.
    if (sameTrack) {
        if (!t) t = info->title;
        if (!a) a = info->artist;
        if (!al) al = info->album;
    }
    // In milliseconds, where 0 stands for unknown. A snapshot with 0 for a shown track of 215000
    // gives 215000, and for a different track it stays 0.
    const qint64 duration = durationMs >= 1 ? durationMs : (sameTrack ? info->durationMs.value_or(0) : 0);
    Text identity = id;
    // Without an id the identity is made from the text: title "Song" and artist "Band" give
    // "Song|Band", the artist alone gives "Band", and neither gives "active". It is therefore
    // never empty when it goes into the path below.
    if (!identity) {
        QStringList parts;
        if (t && !t->trimmed().isEmpty()) parts << t->trimmed();
        if (a && !a->trimmed().isEmpty()) parts << a->trimmed();
        const QString joined = parts.join(u'|').trimmed();
        identity = joined.isEmpty() ? QStringLiteral("active") : joined;
    }

    // The separately fetched track is used only if it does not contradict the snapshot. The
    // package must match, ignoring case, while titles and artists are compared only where both
    // sides have one, so a missing title is no disagreement.
    const bool agrees = track &&
                        musicPackageOfHttpTrack(*track, hooks()).value_or(QString()).compare(package, Qt::CaseInsensitive) == 0 &&
                        (!(t && !track->displayTitle().trimmed().isEmpty()) ||
                         R::equalsIgnoringCase(track->displayTitle(), t)) &&
                        (!(a && track->artist) || R::artistsMatchLoosely(track->artist, a));
    MusicModel chosen;
    if (agrees) {
        chosen = *track;
    } else {
        if (track)
            qCInfo(lcApp).noquote()
                << "[MusicProvider] HTTP当前播放元数据与活跃第三方来源或歌曲不一致，仅使用MediaSession快照: package=" + package +
                       ", metadataSource=" + track->sourcePlatform + ", metadataTitle=" + track->displayTitle() +
                       ", sessionTitle=" + musicOrEmpty(t);
        // Built from the snapshot alone. The path takes the form that musicHttpIdentityFromInfo
        // reads, so a later answer can be compared by identity, and encoding keeps characters such
        // as "|" or ":" in the identity from being mistaken for path syntax.
        chosen = MusicModel{.album = al,
                            .artist = a,
                            .duration = duration,
                            .name = t.value_or(QString()),
                            .path = QStringLiteral("external_") + package + u':' +
                                    QString::fromUtf8(QUrl::toPercentEncoding(*identity)),
                            .title = t,
                            .sourcePlatform = package,
                            .sourceId = id.value_or(*identity)};
    }
    // The identity is passed along so that the check for a new track can compare it with the one
    // in the shown track's path instead of comparing identifiers.
    if (syncThirdPartyCurrentPlayingFromHttp(chosen, identity, requestStartedAtMs)) return true;

    // Reached when the track has nothing to display. The call above has then changed no state, so
    // sameSource still holds: another app's track is dropped, the same app's track stays, and the
    // source is recorded as active.
    s.track.currentMusic.reset();
    if (info && !sameSource) s.app.thirdPartyMusicInfo.reset();
    s.identity.lastThirdPartySnapshotAt = nowMs();
    s.identity.lastThirdPartyPackageName = package;
    setActivePlaybackPackageName(package);
    return true;
}

// Returns true when the answer was applied and also when it was ignored on purpose, so that
// syncCurrentPlayingMusicFromHttp stops there and does not adopt an app's old song as a local
// track. False means that it is not an app track or has nothing to display, and the state is
// unchanged.
bool PlaybackRules::syncThirdPartyCurrentPlayingFromHttp(const MusicModel& track, const Text& httpMediaIdentity,
                                                         qint64 requestStartedAtMs) {
    const Text packageText = musicPackageOfHttpTrack(track, hooks());
    if (!packageText) return false;
    const QString package = *packageText;
    ThirdPartyMusicInfo incoming = thirdPartyInfoFromHttpCurrentPlaying(track, package);
    if (!incoming.hasDisplayableInfo()) return false;

    const StreamingPlaybackHooks* staging = hooks().stagingService();
    // While a song is being staged, only an answer with exactly its id gets through. An answer
    // without an id does not match a pending "42" and is ignored too.
    if (staging && package == staging->package() && s.staging.pendingSongId) {
        const QString incomingId = musicOrEmpty(staging->songId(incoming)).trimmed();
        if (incomingId != *s.staging.pendingSongId) {
            qCInfo(lcApp).noquote() << "[MusicProvider] " + package + " 准备期间忽略旧HTTP歌曲: pending=" +
                                           *s.staging.pendingSongId + ", incoming=" + incomingId;
            return true;
        }
        // The service's player now reports the staged song itself, which counts as the
        // acknowledgement.
        s.staging.pendingAcknowledged = true;
    }
    const StreamingPlaybackHooks* handOver = hooks().handOverService();
    if (handOver && package == handOver->package() && isHandOverTransitionActive() && s.app.thirdPartyMusicInfo) {
        const QString currentId = musicOrEmpty(handOver->songId(*s.app.thirdPartyMusicInfo)).trimmed();
        const QString incomingId = musicOrEmpty(handOver->songId(incoming)).trimmed();
        // Unlike the staging check, this one needs both ids to tell that the answer is about the
        // previous song. If one is missing, the answer is let through.
        if (!currentId.isEmpty() && !incomingId.isEmpty() && currentId != incomingId) {
            qCInfo(lcApp).noquote() << "[MusicProvider] " + package + " 切歌期间忽略旧HTTP歌曲: pending=" + currentId +
                                           ", incoming=" + incomingId;
            return true;
        }
    }

    const Text currentIdentity =
        s.app.thirdPartyMusicInfo ? musicHttpIdentityFromInfo(*s.app.thirdPartyMusicInfo, package) : std::nullopt;
    bool isNew = false;
    // HTTP identities are compared when both are known. Otherwise the track identifiers decide: an
    // empty incoming identifier is never new, and a non-empty one is new when nothing is shown.
    if (httpMediaIdentity && currentIdentity) {
        isNew = *httpMediaIdentity != *currentIdentity;
    } else {
        const QString incomingId = musicIdentifier(incoming, std::nullopt);
        isNew = !incomingId.isEmpty() &&
                incomingId != (s.app.thirdPartyMusicInfo ? musicIdentifier(s.app.thirdPartyMusicInfo, std::nullopt) : QString());
    }
    // The position belongs to the previous song and is dropped. The length is zeroed only if the
    // answer brings none, because a known one is set further down.
    if (isNew) {
        resetProgress();
        if (track.duration.value_or(0) < 1) s.progress.totalDuration = 0;
    } else if (s.app.thirdPartyMusicInfo && incoming.collect) {
        // An answer asked before the user's last favourite change of this song still shows the old flag.
        const auto flag = [](const std::optional<bool>& b) { return b ? std::optional<qint64>(*b ? 1 : 0) : std::nullopt; };
        // The overrides work with 1 and 0, as isFavorite does in mergeCurrentMusicMetadata, so the
        // flag is converted there and back. If no value results, collect stays unset and the merge
        // below keeps the shown flag.
        const std::optional<qint64> kept = s.guards.favoriteOverrides.resolve(
            musicIdentifier(s.app.thirdPartyMusicInfo, std::nullopt), flag(incoming.collect),
            flag(s.app.thirdPartyMusicInfo->collect), requestStartedAtMs, nowMs());
        incoming.collect = kept ? std::optional<bool>(*kept == 1) : std::nullopt;
    }
    // The favourite the app just set for this song wins over the player's answer, as over its frames:
    // a player that starts a song answers its own default for a while.
    for (const StreamingPlaybackHooks* h : hooks().all())
        if (const auto remembered = h->rememberedFavorite(*this, incoming, std::nullopt)) {
            // The first service that remembers a value decides. Unlike the override check above,
            // this also applies to a new track.
            incoming.collect = remembered;
            break;
        }
    // A new track replaces the old one whole, so that no artwork or quality of the previous song
    // lingers. Only the same track is merged field by field.
    s.app.thirdPartyMusicInfo = (!s.app.thirdPartyMusicInfo || isNew) ? incoming : musicMergeAppTrack(incoming, *s.app.thirdPartyMusicInfo, hooks());
    s.track.currentMusic.reset();
    s.identity.lastThirdPartySnapshotAt = nowMs();
    s.identity.lastThirdPartyPackageName = package;
    setActivePlaybackPackageName(package);
    const QString identifier = musicIdentifier(s.app.thirdPartyMusicInfo, std::nullopt);
    // A track without an identifier leaves the previously recorded identifiers untouched.
    if (!identifier.isEmpty()) {
        s.identity.currentTrackIdentifier = identifier;
        s.identity.lastThirdPartyIdentifier = identifier;
        s.identity.lastThirdPartyIdentifierAt = nowMs();
    }
    // Milliseconds become seconds, 215000 giving 215.0. This has to come before the position,
    // which is limited by the length set here.
    if (track.duration.value_or(0) > 0) s.progress.totalDuration = *track.duration / 1000.0;
    if (track.playPosition.value_or(0) > 0) {
        const double position = *track.playPosition / 1000.0;
        // With a length of 215.0 a reported 220000 is stored as 215.0. With no known length the
        // position is only kept from going below zero.
        s.progress.storedPosition = s.progress.totalDuration > 0 ? musicClamp(position, 0, s.progress.totalDuration) : std::max(position, 0.0);
    }
    updateProgressPercentage();
    // The timer is started only during playback; a paused track just gets its position shown.
    if (s.track.isPlaying) startProgressTimer();
    qCInfo(lcApp).noquote() << "[MusicProvider] HTTP同步第三方当前播放: " +
                                   R::trimmedOrNone(incoming.title).value_or(QString::fromUtf8(R::kUnknownSong)) +
                                   ", source=" + package;
    return true;
}

// Guards a fresh local selection against answers that still describe the track before it. If B was
// just picked, an answer for A is ignored until kLateLocalAnswerMs has passed.
bool PlaybackRules::shouldIgnoreStaleHttpLocalSelection(const MusicModel& incoming) {
    if (!s.guards.pendingLocalSelection || !s.guards.pendingLocalSelectionAt) return false;
    if (isWithin(s.guards.pendingLocalSelectionAt, kLateLocalAnswerMs, true)) {
        // A matching answer passes but does not end the waiting, so a late answer for the old
        // track that arrives after it is still caught.
        if (LocalTrackMatch::matchesPendingSelection(*s.guards.pendingLocalSelection, incoming)) return false;
        qCInfo(lcApp).noquote() << "[MusicProvider] 忽略本地点播后的迟到HTTP旧曲目: pending=" +
                                       s.guards.pendingLocalSelection->displayTitle() + ", incoming=" + incoming.displayTitle();
        return true;
    }
    // The window is over, so the selection is forgotten and whatever the player reports is
    // accepted.
    clearPendingLocalSelection();
    return false;
}

// Updates the current local track without replacing it. `includeTrackInfo` also overwrites name,
// title, artist, album and genre; the other fields prefer a usable incoming value over the current
// one, except where noted below.
void PlaybackRules::mergeCurrentMusicMetadata(const MusicModel& incoming, qint64 requestStartedAtMs,
                                              bool includeTrackInfo) {
    if (!s.track.currentMusic) return;
    const MusicModel& cur = *s.track.currentMusic;
    // The changes are collected in a copy, because cur refers to the state itself and must keep
    // the old values until the end.
    MusicModel next = cur;
    if (includeTrackInfo) {
        next.name = incoming.name;
        // These fields are taken over even when absent: a missing artist becomes an empty string
        // and does not keep the former one.
        next.title = incoming.title.value_or(QString());
        next.artist = incoming.artist.value_or(QString());
        next.album = incoming.album.value_or(QString());
        next.genre = incoming.genre.value_or(QString());
    }
    // A blank value never displaces real text: incoming " " with current "flac" gives "flac". Only
    // when both are blank is the incoming value, if present, passed through unchanged.
    auto preferText = [](const Text& in, const Text& current) -> Text {
        if (!R::isBlank(in)) return in->trimmed();
        if (!R::isBlank(current)) return current->trimmed();
        return in ? in : current;
    };
    // Zero and negative numbers count as unknown. Incoming 0 with current 320 keeps 320, while
    // incoming 0 with no current value stays 0.
    auto preferNumber = [](const std::optional<qint64>& in, const std::optional<qint64>& current) {
        if (in.value_or(0) >= 1) return in;
        if (current.value_or(0) > 0) return current;
        return in ? in : current;
    };
    next.format = preferText(incoming.format, cur.format);
    next.coverArt = preferText(incoming.coverArt, cur.coverArt);
    next.bitRate = preferNumber(incoming.bitRate, cur.bitRate);
    next.sampleRate = preferNumber(incoming.sampleRate, cur.sampleRate);
    next.channels = preferNumber(incoming.channels, cur.channels);
    next.bitDepth = preferNumber(incoming.bitDepth, cur.bitDepth);
    next.duration = preferNumber(incoming.duration, cur.duration);
    // Here the order is reversed and the current value wins: a current trackId of 7 stays 7 when
    // the answer says 3. The incoming value only fills a gap.
    next.trackId = cur.trackId.value_or(0) >= 1 ? cur.trackId : incoming.trackId;
    next.startOffset = cur.startOffset ? cur.startOffset : incoming.startOffset;
    next.endOffset = cur.endOffset ? cur.endOffset : incoming.endOffset;
    // The request's start time lets a favourite change made after the request left win over the
    // flag in its answer.
    next.isFavorite = s.guards.favoriteOverrides.resolve(cur.playbackIdentity(), incoming.isFavorite, cur.isFavorite,
                                                  requestStartedAtMs, nowMs());
    // An answer that brings nothing new ends here, without a write to the state or a log line.
    if (next == cur) return;
    s.track.currentMusic = next;
    if (next.isFavorite) syncCurrentLocalThirdPartyFavorite(*next.isFavorite == 1);
    qCInfo(lcApp).noquote() << QStringLiteral("[MusicProvider] 更新当前歌曲元数据: title=%1, format=%2, sampleRate=%3, channels=%4, bitDepth=%5")
                                   .arg(next.displayTitle(), musicOrEmpty(next.format))
                                   .arg(next.sampleRate.value_or(0))
                                   .arg(next.channels.value_or(0))
                                   .arg(next.bitDepth.value_or(0));
}

// Name, title, artist, album and genre stay as they are. Besides the audio properties, the cover,
// duration and favourite are still merged.
void PlaybackRules::updateCurrentMusicAudioMetadata(const MusicModel& track, qint64 clientRequestStartedAtElapsedMs) {
    mergeCurrentMusicMetadata(track, clientRequestStartedAtElapsedMs, false);
}

// Makes the track the current one and takes over its length, falling back to 0 so that the
// previous track's length does not remain. It leaves s.app.thirdPartyMusicInfo alone; a caller
// switching away from an app clears that itself.
void PlaybackRules::adoptLocalMusicFromThirdParty(const MusicModel& track) {
    s.track.currentMusic = track;
    s.progress.totalDuration = track.duration.value_or(0) > 0 ? *track.duration / 1000.0 : 0;
    updateProgressPercentage();
}

// The order of the checks matters. Late answers are sorted out first, then the app path gets its
// chance, and only what it declines is treated as a local track, which is either merged into the
// current one or adopted in its place.
void PlaybackRules::syncCurrentPlayingMusicFromHttp(const MusicModel& track, qint64 clientRequestStartedAtElapsedMs) {
    // An answer with neither a title nor a path identifies no track and would otherwise replace
    // the shown one with nothing.
    if (track.displayTitle().trimmed().isEmpty() && track.path.trimmed().isEmpty()) return;
    if (shouldIgnoreStaleHttpLocalSelection(track)) return;
    if (syncThirdPartyCurrentPlayingFromHttp(track, std::nullopt, clientRequestStartedAtElapsedMs)) return;
    if (shouldIgnoreHttpCurrentPlayingMusic(track)) return;
    // The answer describes the current track too weakly to replace it, so the local identity is
    // kept and only the metadata is merged. If the weak metadata matches, the pending selection is
    // confirmed and its guard ends.
    if (s.track.currentMusic && shouldPreserveLocalIdentity(*s.track.currentMusic, track)) {
        if (LocalTrackMatch::matchesWeakMetadata(*s.track.currentMusic, track)) clearPendingLocalSelection();
        mergeCurrentMusicMetadata(track, clientRequestStartedAtElapsedMs, false);
        return;
    }
    if (s.track.currentMusic && s.track.currentMusic->hasSamePlaybackIdentity(track)) {
        // AirPlay changes the title under the same identity.
        mergeCurrentMusicMetadata(track, clientRequestStartedAtElapsedMs, s.contract.httpNowPlayingV2Enabled && isAirPlaySource());
        return;
    }
    // From here on it is a different local track, so a shown app track gives way to it.
    s.app.thirdPartyMusicInfo.reset();
    adoptLocalMusicFromThirdParty(track);
    qCInfo(lcApp).noquote() << "[MusicProvider] HTTP同步当前播放: " + track.displayTitle();
}

// A missing or blank name changes nothing, a name that is not an app package clears the active
// one, and an app package becomes active.
void PlaybackRules::setActivePlaybackPackageName(const Text& packageName) {
    const Text package = R::trimmedOrNone(packageName);
    if (!package) return;
    if (!R::isAppPackage(package)) {
        s.app.activePlaybackPackageName.reset();
        return;
    }
    // An unset active package also counts as different, so lastThirdPartyPackageName is written
    // whenever a package becomes active, but not when the same one is reported again.
    if (package != s.app.activePlaybackPackageName) {
        s.app.activePlaybackPackageName = package;
        s.identity.lastThirdPartyPackageName = package;
    }
}

void PlaybackRules::previewHandOverTrack(const QString& songId, const QString& title, const QString& artist,
                                          const QString& album, const QString& coverUrl,
                                          std::optional<qint64> durationMs, std::optional<bool> isFavorite,
                                          const std::optional<QString>& qualityLabel) {
    // Without a registered hand-over service there is no preview and the state stays as it is.
    if (const StreamingPlaybackHooks* h = hooks().handOverService())
        h->previewHandOverTrack(*this, songId, title, artist, album, coverUrl, durationMs, isFavorite, qualityLabel);
}

void PlaybackRules::stageStreamingPlayback(const MusicModel& track, const QString& songId,
                                            const std::optional<QString>& requestId) {
    // The service gets this object and makes the state changes through it. Without a staging
    // service the call does nothing, and the same goes for the two failure calls below.
    if (const StreamingPlaybackHooks* h = hooks().stagingService()) h->stagePlayback(*this, track, songId, requestId);
}

void PlaybackRules::deferStagedPlaybackFailure(const QString& songId, const QString& message,
                                                   const std::optional<QString>& requestId) {
    if (const StreamingPlaybackHooks* h = hooks().stagingService())
        h->deferStagedFailure(*this, songId, message, requestId);
}

void PlaybackRules::markStagedPlaybackFailed(const QString& songId, const QString& message,
                                                 const std::optional<QString>& requestId) {
    if (const StreamingPlaybackHooks* h = hooks().stagingService()) h->markStagedFailed(*this, songId, message, requestId);
}

void PlaybackRules::updateHandOverFavoriteStatus(bool isFavorite, const QString& songId) {
    if (const StreamingPlaybackHooks* h = hooks().handOverService()) h->updateHandOverFavorite(*this, isFavorite, songId);
}

bool PlaybackRules::rollbackHandOverFavoriteStatus(bool failedValue, bool restoreValue, const QString& songId) {
    const StreamingPlaybackHooks* h = hooks().handOverService();
    // False when there is no hand-over service, otherwise the service's own answer.
    return h && h->rollbackHandOverFavorite(*this, failedValue, restoreValue, songId);
}

// Applies a favourite change to the shown app track and records it, so that an HTTP answer
// requested earlier does not undo it.
void PlaybackRules::updateThirdPartyMusicFavoriteStatus(bool isFavorite, std::optional<qint64> operationStartedAtElapsedMs) {
    auto& current = s.app.thirdPartyMusicInfo;
    if (!current) return;
    // The services are told before the shown track is changed, so at this point the state still
    // holds the old flag and the new one comes as the argument.
    for (const StreamingPlaybackHooks* h : hooks().all()) h->rememberShownFavorite(*this, isFavorite);
    const qint64 now = nowMs();
    // Stored under the same identifier that syncThirdPartyCurrentPlayingFromHttp uses to resolve
    // it; with a different key the change would not be found there. Without a start time, the
    // change counts as made now.
    s.guards.favoriteOverrides.remember(musicIdentifier(current, std::nullopt), isFavorite,
                                        operationStartedAtElapsedMs.value_or(now), now);
    current = current->copyWith({.collect = isFavorite});
}
// A new intake is built for each frame and works on this object, so it carries nothing of its own
// from one frame to the next.
void PlaybackRules::handleRealtimeMessage(const QString& text) { MusicRealtimeIntake(*this).handle(text); }
