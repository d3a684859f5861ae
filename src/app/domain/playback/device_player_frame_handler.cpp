/*
 * Turns a device-player metadata frame into changes of the playback state, made in place through
 * m_rules.state(). handle() builds a description from the JSON, stops if a guard takes it, drops a
 * library track that contradicts it and then judges what it means. A frame with the last seen
 * identifier may just refresh the shown description or be ignored as a repeat. What gets past that
 * is sorted into same track, new track or replay, which decides whether progress restarts and what
 * the merge starts from.
 */
#include "domain/playback/device_player_frame_handler.h"
#include "core/log/peer_input_log.h"
#include "core/log/log_categories.h"
#include "data/models/library/music_model.h"
#include "domain/playback/app_track_preference.h"
#include "domain/playback/playback_rules.h"
#include "domain/playback/playback_text_rules.h"
#include "domain/playback/vsn_music_info_merge.h"
#include "domain/streaming/streaming_playback_hooks.h"

using Info = ThirdPartyMusicInfo;
using Text = std::optional<QString>;
using R = PlaybackTextRules;
using Merge = VsnMusicInfoMerge;

namespace {
Text devicePlayerArtist(const Info& info) { return R::isBlank(info.artist) ? info.albumArtist : info.artist; }
QString devicePlayerLocalArtist(const MusicModel& local) {
    const QString artist = local.artist.value_or(QString()).trimmed();
    return artist.isEmpty() ? QString::fromUtf8(R::kUnknownArtist) : artist;
}
bool devicePlayerPositive(const std::optional<qint64>& v) { return v.value_or(0) > 0; }
}  // namespace

Info DevicePlayerFrameHandler::withCdDefaults(Info info) {
    if (!info.format.value_or(QString()).contains(QLatin1String("cd"), Qt::CaseInsensitive)) return info;
    // One missing or zero value replaces the whole set: a CD frame with 48 kHz, 2 channels and no
    // bit depth becomes 44.1 / 2 / 16.
    if (info.sampleRateKhz.value_or(0) != 0 && info.channels.value_or(0) != 0 && info.bitDepth.value_or(0) != 0)
        return info;
    info.sampleRateKhz = 44.1;
    info.channels = 2;
    info.bitDepth = 16;
    return info;
}

bool DevicePlayerFrameHandler::matchesWeakVsnInfo(const Info& info, const MusicModel& local) {
    if (R::isBlank(info.title) || !R::equalsIgnoringCase(info.title, local.displayTitle())) return false;
    // A blank artist passes, leaving the title as the only evidence; handle() therefore relies on
    // this just for fallback frames without a song path.
    const Text artist = devicePlayerArtist(info);
    return R::isBlank(artist) || R::equalsIgnoringCase(artist, devicePlayerLocalArtist(local));
}

bool DevicePlayerFrameHandler::clearCurrentLocalMusicIfDifferent(const Info& info) {
    PlaybackState& a = m_rules.state();
    auto& local = a.track.currentMusic;
    if (!local || m_rules.isSameAsCurrentLocalSong(info)) return false;
    const QString localPath = R::comparablePlaybackPath(local->path, m_rules.hooks());
    const QString devicePath = R::comparablePlaybackPath(info.songPath.value_or(QString()), m_rules.hooks());
    const bool bothPaths = !localPath.isEmpty() && !devicePath.isEmpty();
    const qint64 localTrack = local->trackId.value_or(0), deviceTrack = info.trackId.value_or(0);
    bool conflict = false;
    // Track numbers count only if the path does not name a whole song and both are at least 1. On
    // one shared path, tracks 3 and 4 conflict, while 3 and a missing number do not.
    if (bothPaths) {
        conflict = localPath != devicePath ||
                   (!m_rules.hooks().pathNamesWholeSong(localPath) && localTrack >= 1 &&
                    deviceTrack >= 1 && localTrack != deviceTrack);
    }
    // Equal paths do not settle it: with both paths known, a differing title is a conflict by
    // itself. Without them the artist must be present and differ too.
    if (!conflict && !R::isBlank(info.title) && !R::equalsIgnoringCase(info.title, local->displayTitle())) {
        const Text artist = devicePlayerArtist(info);
        conflict = bothPaths || (!R::isBlank(artist) && !R::equalsIgnoringCase(artist, devicePlayerLocalArtist(*local)));
    }
    if (!conflict) return false;
    qCDebug(lcApp).noquote() << "[MusicProvider] VSN设备回传与本地点击态不一致，清除本地播放信息: local=" +
                                    local->displayTitle() + ", path=" + local->path +
                                    ", trackId=" + QString::number(localTrack) +
                                    "; device=" + info.title.value_or(QString::fromUtf8(R::kUnknownSong)) +
                                    ", path=" + info.songPath.value_or(QString()) + ", trackId=" + QString::number(deviceTrack);
    // `local` refers to the state's own optional, so this drops the shown library track; the log
    // line has to read it first.
    local.reset();
    return true;
}

void DevicePlayerFrameHandler::handle(const QJsonObject& frame, bool isFallback) {
    PlaybackState& a = m_rules.state();
    const qint64 now = m_rules.nowMs();
    auto& current = a.app.thirdPartyMusicInfo;

    Info d = m_rules.reconcileFrame(Merge::normalizeVsnMetadataSource(Info::fromJson(frame)));
    // The CD values go in before the comparisons below, so a CD frame without parameters does not
    // count as lacking what the shown description has.
    d = m_rules.withResolvedFavorite(withCdDefaults(d));

    if (!d.hasDisplayableInfo()) {
        PeerInputLog::debug(lcApp, "[MusicProvider] nothing to show", now, "[MusicProvider] 没有可显示的信息，忽略");
        m_rules.clearHandOverGuards();
        if (current) {
            current.reset();
        }
        return;
    }
    const QString id = m_rules.musicIdentifier(d, std::nullopt);
    // A frame taken by either guard ends before this method touches the shown track. Fallback
    // frames skip both and do not count as a player frame in lastDevicePlayerFrameAt.
    if (!isFallback) {
        if (m_rules.isStaleRollback(d, id, true)) return;
        if (m_rules.takePendingFrame(frame, d, id)) return;
    }
    if (const auto* own = m_rules.hooks().forTrack(d); own && own->handsOverPlayback()) m_rules.clearPendingHandOver();
    if (!isFallback) a.identity.lastDevicePlayerFrameAt = now;
    clearCurrentLocalMusicIfDifferent(d);

    const bool nearEnd = a.progress.storedProgressPercentage >= kNearEndPercent;
    if (a.identity.lastThirdPartyIdentifier == std::optional<QString>(id)) {
        // Also renews the time stamp, so the duplicate window starts again at this frame.
        const auto adoptIdentifier = [&] {
            a.identity.lastThirdPartyIdentifier = id;
            a.identity.lastThirdPartyIdentifierAt = now;
            a.identity.currentTrackIdentifier = id;
        };
        // Values the frame leaves unset are no change, so a sparser repeat cannot trigger this
        // merge.
        const bool previewChanged =
            current && ((d.isAudition && d.isAudition != current->isAudition) ||
                        (d.trialBeginMs && d.trialBeginMs != current->trialBeginMs) ||
                        (d.trialEndMs && d.trialEndMs != current->trialEndMs));
        const bool favoriteChanged = current && d.collect && d.collect != current->collect;
        if (previewChanged || favoriteChanged) {
            current = m_rules.mergeFrame(d, current, d.metadataKeySource);
            adoptIdentifier();
            return;
        }
        const bool formatUsable = !AppTrackPreference::isPlaceholderAudioFormat(d.format);
        // A missing current description counts as poorer, which guarantees that `current` is set
        // in the code after this branch. Returning here also keeps late details of a running track
        // from being taken for a replay.
        const bool richer = (formatUsable && (!current || AppTrackPreference::isPlaceholderAudioFormat(current->format))) ||
                            !current || R::isBlank(current->metadataKeySource) ||
                            Merge::isAudioMetadataRicher(d, *current, m_rules.hooks());
        if (richer) {
            current = m_rules.mergeFrame(d, current, d.metadataKeySource);
            adoptIdentifier();
            if (devicePlayerPositive(d.durationMs)) {
                a.progress.totalDuration = *d.durationMs / 1000.0;
                m_rules.updateProgressPercentage();
            }
            if (a.track.isPlaying) m_rules.startProgressTimer();
            return;
        }
        // An artwork update leaves the identifier's time stamp alone, so it does not prolong the
        // duplicate window.
        if (Merge::shouldApplyArtworkUpdate(d.artworkUrl, current->artworkUrl) ||
            Merge::shouldApplyArtworkUpdate(d.artworkThumbnailUrl, current->artworkThumbnailUrl)) {
            const Text key = R::isBlank(current->metadataKeySource) ? d.metadataKeySource : current->metadataKeySource;
            current = m_rules.mergeFrame(d, current, key, false);
            return;
        }
        const qint64 interval = a.identity.lastThirdPartyIdentifierAt ? now - *a.identity.lastThirdPartyIdentifierAt : 10'000;
        if (!nearEnd && interval < kDuplicateWindowMs) {
            PeerInputLog::debug(lcApp, "[MusicProvider] repeated player frame", now,
                                QStringLiteral("[MusicProvider] VSN消息重复且间隔太短，忽略 (间隔: %1ms)").arg(interval));
            return;
        }
    }

    const bool sameLocal = m_rules.isSameAsCurrentLocalSong(d) ||
                           (isFallback && R::isBlank(d.songPath) && a.track.currentMusic &&
                            matchesWeakVsnInfo(d, *a.track.currentMusic));
    if (sameLocal && a.identity.currentTrackIdentifier != std::optional<QString>(id)) a.identity.currentTrackIdentifier = id;

    bool sameTrack = false;
    // If either side has a track number, both need the same one: 3 and 3 match, 3 and none do not,
    // none and none do.
    if (current && current->title == d.title && current->artist == d.artist) {
        const qint64 x = current->trackId.value_or(0), y = d.trackId.value_or(0);
        sameTrack = (x > 0 || y > 0) ? (x >= 1 && y >= 1 && x == y) : true;
    }
    // A duration arriving late for the same track is neither a new track nor a replay, even near
    // the end, so progress is not reset.
    const bool durationFill = sameTrack && current->durationMs.value_or(0) == 0 && d.durationMs.value_or(0) >= 1;
    const bool newTrack = !sameLocal && a.identity.currentTrackIdentifier != std::optional<QString>(id) && !durationFill && !sameTrack;
    const bool replay = !newTrack && !durationFill && nearEnd;
    if (newTrack || replay) {
        m_rules.resetProgress();
        a.identity.currentTrackIdentifier = id;
        if (newTrack && (a.track.isPlaying || a.track.explicitPlayingState == true)) m_rules.armTrackChangeWindow(d, id);
        a.track.currentMusic.reset();
    }
    a.identity.lastThirdPartyIdentifier = id;
    a.identity.lastThirdPartyIdentifierAt = now;

    const bool sameShown = !newTrack && !replay;
    const auto lacksWhatCurrentHas = [&](const auto& mine, const auto& theirs) {
        return !(mine.value_or(0) > 0) && theirs.value_or(0) > 0;
    };
    // One detail that the shown description has and the frame lacks is enough, such as 44.1 kHz
    // against 0. A new track or replay merges with an empty description instead, so nothing of the
    // previous one carries over.
    const bool keep =
        sameShown && current &&
        ((R::isBlank(d.artworkUrl) && !R::isBlank(current->artworkUrl)) ||
         (AppTrackPreference::isPlaceholderAudioFormat(d.format) && !AppTrackPreference::isPlaceholderAudioFormat(current->format)) ||
         lacksWhatCurrentHas(d.sampleRateKhz, current->sampleRateKhz) || lacksWhatCurrentHas(d.channels, current->channels) ||
         lacksWhatCurrentHas(d.bitDepth, current->bitDepth) || (R::isBlank(d.source) && !R::isBlank(current->source)));
    if (keep) current = m_rules.mergeFrame(d, current, d.metadataKeySource);
    else current = m_rules.mergeFrame(d, sameShown ? current : std::optional<Info>(), d.metadataKeySource, false);

    // The merged description can yield another identifier than the frame did. The shown one
    // becomes current, while lastThirdPartyIdentifier keeps the frame's for recognising repeats.
    const QString shownId = m_rules.musicIdentifier(current, std::nullopt);
    if (!shownId.isEmpty() && a.identity.currentTrackIdentifier != std::optional<QString>(shownId)) a.identity.currentTrackIdentifier = shownId;
    if (devicePlayerPositive(d.durationMs)) {
        a.progress.totalDuration = *d.durationMs / 1000.0;
        m_rules.updateProgressPercentage();
    }
    // A frame can only switch playing on here, and an explicit state of false blocks that.
    if (!a.track.isPlaying && (newTrack || replay) && a.track.explicitPlayingState != false &&
        m_rules.canApplyDevicePlayingState(true))
        a.track.isPlaying = true;
    if (a.track.isPlaying) m_rules.startProgressTimer();
}
