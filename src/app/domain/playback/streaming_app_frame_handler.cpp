/*
 * Turns one JSON metadata frame into changes of the playback state that the rules object holds. A
 * frame keyed to the local player is handed to the device-player handler, used for its cover or
 * dropped. Other frames get a source key and an identifier, pass the rollback and repeat checks,
 * and then update, replace or clear the current app track. The times and identifiers kept in
 * `identity` decide how later frames are judged, so the order of checks and writes matters.
 */
#include "domain/playback/streaming_app_frame_handler.h"
#include "core/log/peer_input_log.h"
#include "core/log/log_categories.h"
#include "domain/playback/app_track_preference.h"
#include "domain/playback/device_player_frame_handler.h"
#include "domain/playback/playback_rules.h"
#include "domain/playback/playback_text_rules.h"
#include "domain/playback/vsn_music_info_merge.h"

using Info = ThirdPartyMusicInfo;
using Text = std::optional<QString>;
using R = PlaybackTextRules;
using Merge = VsnMusicInfoMerge;

namespace {
// An absent field means the frame says nothing about it; a present false or 0 still replaces the
// current value.
template <typename T>
std::optional<T> streamingFrameElseCurrent(const std::optional<T>& frame, const std::optional<T>& current) {
    return frame ? frame : current;
}

// A current cover that is known to be unreachable is dropped even when the frame has nothing
// better to put in its place.
Text streamingChosenCover(const Text& frame, const Text& current) {
    if (Merge::shouldApplyArtworkUpdate(frame, current)) return frame;
    return AppTrackPreference::isUnreachableExternalCoverArtwork(current) ? std::nullopt : current;
}

bool streamingArtworkImproves(const Info& frame, const Info& current) {
    return Merge::shouldApplyArtworkUpdate(frame.artworkUrl, current.artworkUrl) ||
           Merge::shouldApplyArtworkUpdate(frame.artworkThumbnailUrl, current.artworkThumbnailUrl);
}
}  // namespace

Info StreamingAppFrameHandler::coverOnlyCopy(const Info& current, const Info& frame, bool previewOnly) {
    // Starting from `current` keeps title, artist, album, duration and song path, so the result
    // still describes the same track.
    Info out = current;
    out.artworkUrl = streamingChosenCover(frame.artworkUrl, current.artworkUrl);
    out.artworkThumbnailUrl = streamingChosenCover(frame.artworkThumbnailUrl, current.artworkThumbnailUrl);
    out.isAudition = streamingFrameElseCurrent(frame.isAudition, current.isAudition);
    out.auditionFinal = streamingFrameElseCurrent(frame.auditionFinal, current.auditionFinal);
    out.trialBeginMs = streamingFrameElseCurrent(frame.trialBeginMs, current.trialBeginMs);
    out.trialEndMs = streamingFrameElseCurrent(frame.trialEndMs, current.trialEndMs);
    if (previewOnly) return out;
    out.genre = streamingFrameElseCurrent(frame.genre, current.genre);
    out.format = streamingFrameElseCurrent(frame.format, current.format);
    out.qualityLabel = streamingFrameElseCurrent(frame.qualityLabel, current.qualityLabel);
    out.bitRateKbps = streamingFrameElseCurrent(frame.bitRateKbps, current.bitRateKbps);
    out.sampleRateKhz = streamingFrameElseCurrent(frame.sampleRateKhz, current.sampleRateKhz);
    out.channels = streamingFrameElseCurrent(frame.channels, current.channels);
    out.bitDepth = streamingFrameElseCurrent(frame.bitDepth, current.bitDepth);
    out.collect = streamingFrameElseCurrent(frame.collect, current.collect);
    out.trackId = streamingFrameElseCurrent(frame.trackId, current.trackId);
    out.startOffset = streamingFrameElseCurrent(frame.startOffset, current.startOffset);
    out.endOffset = streamingFrameElseCurrent(frame.endOffset, current.endOffset);
    return out;
}

void StreamingAppFrameHandler::handle(const QJsonObject& frame) {
    PlaybackState& a = m_rules.state();
    const qint64 now = m_rules.nowMs();
    // A missing time counts as 10 s ago, longer than the 2,000, 1,500 and 1,200 ms windows, so a
    // first frame is not taken for a recent one.
    const auto since = [now](const std::optional<qint64>& at) { return at ? now - *at : qint64(10'000); };
    // This is a reference into the state: assigning to it or resetting it changes the app track at
    // once.
    auto& current = a.app.thirdPartyMusicInfo;

    Info d = m_rules.withResolvedFavorite(Info::fromJson(frame));

    // The local player's short notice: the fuller device-player frame decides.
    if (d.metadataKeySource == std::optional<QString>(QLatin1String(R::kLocalPlayerPackage))) {
        const QString id = m_rules.musicIdentifier(d, std::nullopt);
        // A different identifier means another track, so it goes on before the recency windows
        // below could swallow it.
        if (a.identity.currentTrackIdentifier && *a.identity.currentTrackIdentifier != id) {
            DevicePlayerFrameHandler(m_rules).handle(frame, true);
            return;
        }
        // With an app frame at 10,000 ms, a notice at 11,400 is ignored and one at 11,500 gets
        // past this check.
        if (a.identity.lastThirdPartySnapshotAt && since(a.identity.lastThirdPartySnapshotAt) < kRecentAppFrameMs) {
            PeerInputLog::debug(lcApp, "[MusicProvider] player frame after app frame", now, "[MusicProvider] 近期有第三方消息，忽略VSN通用消息");
            return;
        }
        // A device-player frame from the last 1,200 ms has already described the track, so the
        // notice may add a better cover and the preview details, nothing else.
        if (a.identity.lastDevicePlayerFrameAt && since(a.identity.lastDevicePlayerFrameAt) < kRecentDevicePlayerFrameMs) {
            if (current && streamingArtworkImproves(d, *current)) {
                current = coverOnlyCopy(*current, d, true);
            }
            return;
        }
        DevicePlayerFrameHandler(m_rules).handle(frame, true);
        return;
    }

    // Noted before the rollback and repeat checks, so a frame dropped by them still holds back the
    // local player's notices.
    if (d.hasDisplayableInfo() || AppTrackPreference::hasUsableArtwork(d.artworkUrl) ||
        AppTrackPreference::hasUsableArtwork(d.artworkThumbnailUrl))
        a.identity.lastThirdPartySnapshotAt = now;

    const Text key = Merge::deriveEffectiveThirdPartyMetadataKeySource(d, current, a.identity.lastThirdPartyPackageName);
    // The favourite was first resolved under the frame's own key, so it is resolved again once the
    // key changes.
    if (key != d.metadataKeySource) {
        d.metadataKeySource = key;
        d = m_rules.withResolvedFavorite(d);
    }
    QString id = m_rules.musicIdentifier(d, std::nullopt);

    const bool anchored = m_rules.anchorsWeakFrame(d);
    // An anchored frame borrows the current track's identifier; otherwise its missing details
    // could make it look like a new track below.
    if (anchored) {
        const QString currentId = m_rules.musicIdentifier(current, std::nullopt);
        if (!currentId.isEmpty()) id = currentId;
    }
    // Must come before the writes below, so a refused frame changes neither the remembered package
    // nor the current track.
    if (m_rules.isStaleRollback(d, id, false)) return;

    const bool hasKey = !R::isBlank(key);
    if (hasKey) {
        a.identity.lastThirdPartySnapshotAt = now;
        // Remembered as the fallback for later frames that carry no key; a key that is not an app
        // package leaves the earlier one in place.
        if (R::isAppPackage(R::trimmedOrNone(key))) a.identity.lastThirdPartyPackageName = R::trimmedOrNone(key);
    }

    bool changed = false;
    if (anchored && current) {
        // A real copy, since `current` is overwritten in place; the comparison tells the repeat
        // check whether the frame brought anything new.
        const Info before = *current;
        const Text mergeKey = R::isBlank(current->metadataKeySource) ? d.metadataKeySource : current->metadataKeySource;
        current = m_rules.mergeFrame(d, current, mergeKey);
        changed = !(*current == before);
        if (const QString merged = m_rules.musicIdentifier(current, std::nullopt); !merged.isEmpty()) id = merged;
    }

    const bool nearEnd = a.progress.storedProgressPercentage >= kNearEndPercent;
    // For a repeated identifier, a better cover is taken whatever the interval, and the frame ends
    // there.
    if (a.identity.lastThirdPartyIdentifier == std::optional<QString>(id)) {
        if (current && streamingArtworkImproves(d, *current)) {
            current = coverOnlyCopy(*current, d);
            return;
        }
        const bool fullDescription = (!current || R::isBlank(current->metadataKeySource)) && hasKey;
        const qint64 interval = since(a.identity.lastThirdPartyIdentifierAt);
        // At 50% an unchanged repeat after 300 ms is dropped. At 96% the same frame passes,
        // because it may announce the track starting again. The first keyed frame for a track
        // without a key passes too.
        if (!fullDescription && !changed && !nearEnd && interval < kDuplicateWindowMs) {
            PeerInputLog::debug(lcApp, "[MusicProvider] repeated app frame", now,
                                QStringLiteral("[MusicProvider] 第三方消息重复（去重），忽略 (进度: %1%, 间隔: %2ms)")
                                    .arg(QString::number(a.progress.storedProgressPercentage, 'f', 1))
                                    .arg(interval));
            return;
        }
    }

    if (key == std::optional<QString>(QLatin1String(R::kLocalPlayerPackage))) return;

    if (hasKey) {
        // A keyed frame with nothing to show clears the app track.
        if (!d.hasDisplayableInfo()) {
            if (current) {
                current.reset();
            }
            return;
        }
        const bool newTrack = a.identity.currentTrackIdentifier != std::optional<QString>(id);
        // The same identifier at 95% or later counts as a replay, so progress starts over although
        // the track has not changed.
        const bool replay = !newTrack && nearEnd;
        if (newTrack || replay) {
            m_rules.resetProgress();
            a.identity.currentTrackIdentifier = id;
            if (newTrack && (a.track.isPlaying || a.track.explicitPlayingState == true)) m_rules.armTrackChangeWindow(d, id);
        }
        a.identity.lastThirdPartyIdentifier = id;
        a.identity.lastThirdPartyIdentifierAt = now;
        // A new track replaces the old info whole, so no detail of the previous song leaks in; the
        // same track is merged to keep what this frame leaves out.
        if (newTrack || !current) current = d;
        else current = m_rules.mergeFrame(d, current, key);
        a.track.currentMusic.reset();
        // Milliseconds become seconds, 245,000 to 245.0, and the percentage is recomputed against
        // the new total. An absent or zero duration keeps the old total.
        if (d.durationMs.value_or(0) > 0) {
            a.progress.totalDuration = *d.durationMs / 1000.0;
            m_rules.updateProgressPercentage();
        }
        // An explicit "not playing" is respected; an unset state lets a new or replayed track
        // count as playing.
        if (!a.track.isPlaying && (newTrack || replay) && a.track.explicitPlayingState != false &&
            m_rules.canApplyDevicePlayingState(true))
            a.track.isPlaying = true;
        if (a.track.isPlaying) m_rules.startProgressTimer();
        return;
    }

    // No source at all: only a placeholder with a cover and a title counts.
    if (!AppTrackPreference::hasUsableArtwork(d.artworkUrl) || R::isBlank(d.title)) return;
    // For the same title the frame can only improve the cover; identifiers and the local song stay
    // untouched.
    if (current && current->title == d.title) {
        if (!Merge::shouldApplyArtworkUpdate(d.artworkUrl, current->artworkUrl)) return;
        Info updated = coverOnlyCopy(*current, d);
        updated.artworkUrl = d.artworkUrl;
        if (AppTrackPreference::hasUsableArtwork(d.artworkThumbnailUrl)) updated.artworkThumbnailUrl = d.artworkThumbnailUrl;
        current = updated;
        return;
    }
    current = d;
    const QString placeholderId = m_rules.musicIdentifier(d, std::nullopt);
    // Both identifiers are set, so the next frame for this placeholder is recognised as a repeat.
    a.identity.currentTrackIdentifier = placeholderId;
    a.identity.lastThirdPartyIdentifier = placeholderId;
    a.identity.lastThirdPartyIdentifierAt = now;
    if (a.track.currentMusic && !m_rules.isSameAsCurrentLocalSong(d)) {
        qCDebug(lcApp).noquote() << "[MusicProvider] 占位第三方消息与本地歌曲不一致，清除本地音乐信息";
        a.track.currentMusic.reset();
    }
}
