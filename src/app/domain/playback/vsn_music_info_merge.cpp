/*
 * Combines an incoming metadata frame with what is already known about a track, and decides which
 * source key, cover and preview state prevail. Descriptive fields take the incoming value when
 * there is one, counts prefer a positive number, and artwork, format and sample rate follow
 * AppTrackPreference. The preview flag and the trial times share one test for keeping the earlier
 * preview, which ties them together. The scoring methods judge separately whether a frame's audio
 * details beat the current ones.
 */
#include "domain/playback/vsn_music_info_merge.h"
#include "core/media/artwork_url_utils.h"
#include "domain/playback/app_track_preference.h"
#include "domain/playback/playback_text_rules.h"
#include "domain/streaming/streaming_playback_hooks.h"

using Info = VsnMusicInfoMerge::Info;
using Text = VsnMusicInfoMerge::Text;
using R = PlaybackTextRules;

namespace {
// Presence alone decides: an incoming empty string still replaces a filled one.
template <typename T>
std::optional<T> incomingElsePrevious(const std::optional<T>& incoming, const std::optional<Info>& previous,
                                      std::optional<T> Info::*field) {
    if (incoming) return incoming;
    return previous ? (*previous).*field : std::nullopt;
}

// Positive wins; a missing or non-positive value keeps a known positive one.
std::optional<qint64> preferPositiveCount(const std::optional<qint64>& incoming, const std::optional<qint64>& previous) {
    // An incoming 0 over a known 320 gives 320, but over nothing it stays 0. An absent value
    // passes the previous one on, even when that is 0.
    if (incoming && *incoming >= 1) return incoming;
    if (!incoming) return previous;
    if (previous && *previous > 0) return previous;
    return incoming;
}

bool vsnMergeHasText(const Text& t) { return t && !t->trimmed().isEmpty(); }
}  // namespace

bool VsnMusicInfoMerge::isVsnLocalSourceAlias(const Text& text) {
    const QString t = text.value_or(QString()).trimmed().toLower();
    static const QStringList aliases{QStringLiteral("local"),   QStringLiteral("this_device"), QStringLiteral("local_music"),
                                     QStringLiteral("dlna"),    QStringLiteral("airplay"),     QStringLiteral("cd"),
                                     QStringLiteral("bluetooth")};
    // Blank counts as local too, which lets the normalisation below give a frame without a key to
    // the local player.
    return t.isEmpty() || aliases.contains(t);
}

Info VsnMusicInfoMerge::normalizeVsnMetadataSource(Info frame) {
    // An app package in `source` fills the key only when that is blank. Otherwise a blank key or a
    // local alias such as "airplay" becomes the local player's package, and another key stays as
    // it is.
    if (R::isAppPackage(R::trimmedOrNone(frame.source))) {
        if (!vsnMergeHasText(frame.metadataKeySource)) frame.metadataKeySource = frame.source;
    } else if (isVsnLocalSourceAlias(frame.metadataKeySource)) {
        frame.metadataKeySource = QString::fromLatin1(R::kLocalPlayerPackage);
    }
    return frame;
}

Text VsnMusicInfoMerge::deriveEffectiveThirdPartyMetadataKeySource(const Info& frame, const std::optional<Info>& current,
                                                                   const Text& lastPackage) {
    // The frame's own key is accepted in whatever form it has, while the fallbacks must be app
    // packages. The current track ranks above the last package, which may belong to an earlier
    // track.
    if (const Text own = R::trimmedOrNone(frame.metadataKeySource)) return own;
    if (const Text source = R::trimmedOrNone(frame.source); R::isAppPackage(source)) return source;
    if (current) {
        if (const Text key = R::trimmedOrNone(current->metadataKeySource); R::isAppPackage(key)) return key;
    }
    if (const Text last = R::trimmedOrNone(lastPackage); R::isAppPackage(last)) return last;
    return std::nullopt;
}

Info VsnMusicInfoMerge::merge(const Info& incoming, const std::optional<Info>& previous, const Text& metadataKeySource,
                              bool preserveArtwork, std::optional<bool> collect, bool sameSong,
                              const StreamingPlaybackHookSet& hooks) {
    // `out` starts empty, so a field that gets no line below comes out unset even if both inputs
    // had it.
    Info out;
    out.artworkUrl = AppTrackPreference::mergeArtworkField(incoming.artworkUrl, previous ? previous->artworkUrl : Text(),
                                                           preserveArtwork);
    out.artworkThumbnailUrl = AppTrackPreference::mergeArtworkField(
        incoming.artworkThumbnailUrl, previous ? previous->artworkThumbnailUrl : Text(), preserveArtwork);
    // The caller's decision alone counts; neither the frame's nor the previous favourite state is
    // consulted.
    out.collect = collect;
    out.title = incomingElsePrevious(incoming.title, previous, &Info::title);
    out.artist = incomingElsePrevious(incoming.artist, previous, &Info::artist);
    out.album = incomingElsePrevious(incoming.album, previous, &Info::album);
    out.albumArtist = incomingElsePrevious(incoming.albumArtist, previous, &Info::albumArtist);
    out.composer = incomingElsePrevious(incoming.composer, previous, &Info::composer);
    out.genre = incomingElsePrevious(incoming.genre, previous, &Info::genre);
    out.durationMs = incomingElsePrevious(incoming.durationMs, previous, &Info::durationMs);
    out.source = incomingElsePrevious(incoming.source, previous, &Info::source);
    out.songPath = incomingElsePrevious(incoming.songPath, previous, &Info::songPath);
    out.startOffset = incomingElsePrevious(incoming.startOffset, previous, &Info::startOffset);
    out.endOffset = incomingElsePrevious(incoming.endOffset, previous, &Info::endOffset);
    out.auditionFinal = incomingElsePrevious(incoming.auditionFinal, previous, &Info::auditionFinal);
    // A key chosen by the caller overrides the one in the frame.
    out.metadataKeySource =
        metadataKeySource ? metadataKeySource : incomingElsePrevious(incoming.metadataKeySource, previous, &Info::metadataKeySource);
    out.format = AppTrackPreference::preferAudioFormat(incoming, previous);
    out.qualityLabel = AppTrackPreference::preferQualityLabel(incoming, previous);
    out.sampleRateKhz = AppTrackPreference::preferSampleRateKhz(incoming, previous, hooks);
    out.bitRateKbps = preferPositiveCount(incoming.bitRateKbps, previous ? previous->bitRateKbps : std::nullopt);
    out.channels = preferPositiveCount(incoming.channels, previous ? previous->channels : std::nullopt);
    out.bitDepth = preferPositiveCount(incoming.bitDepth, previous ? previous->bitDepth : std::nullopt);
    out.trackId = preferPositiveCount(incoming.trackId, previous ? previous->trackId : std::nullopt);
    out.isAudition = preferPreviewState(incoming, previous, sameSong, hooks);
    const bool keepWindow = shouldKeepPreviousPreviewWindow(incoming, previous, sameSong, hooks);
    // Unlike the counts above, an incoming 0 can erase a known time: over 60,000 it gives 60,000
    // while the window is kept and 0 otherwise.
    const auto trialField = [&](const std::optional<qint64>& in, const std::optional<qint64>& prev) {
        if (in && *in >= 1) return in;
        if (!in) return prev;
        if (keepWindow && prev && *prev > 0) return prev;
        return in;
    };
    out.trialBeginMs = trialField(incoming.trialBeginMs, previous ? previous->trialBeginMs : std::nullopt);
    out.trialEndMs = trialField(incoming.trialEndMs, previous ? previous->trialEndMs : std::nullopt);
    return out;
}

// The new cover must be usable before the old one is looked at, so a blank update cannot erase
// anything. A missing or unreachable old cover then gives way; a working one stays unless the
// utility prefers the new URL.
bool VsnMusicInfoMerge::shouldApplyArtworkUpdate(const Text& newUrl, const Text& oldUrl) {
    if (!AppTrackPreference::hasUsableArtwork(newUrl)) return false;
    if (!vsnMergeHasText(oldUrl)) return true;
    if (AppTrackPreference::isUnreachableExternalCoverArtwork(oldUrl)) return true;
    return ArtworkUrlUtils::prefersDeviceThumbnail(oldUrl, newUrl);
}

int VsnMusicInfoMerge::audioMetadataScore(const Info& info, const StreamingPlaybackHookSet& hooks) {
    int score = 0;
    // A known format or quality label weighs 4 and the other five details 1 each, 9 at most. A
    // format alone (4) beats three numbers (3), but all five others together (5) beat the format.
    if (!AppTrackPreference::isPlaceholderAudioFormat(info.format) || vsnMergeHasText(info.qualityLabel)) score += 4;
    if (info.sampleRateKhz.value_or(0) > 0) ++score;
    if (info.channels.value_or(0) > 0) ++score;
    if (info.bitDepth.value_or(0) > 0) ++score;
    if (info.bitRateKbps.value_or(0) > 0) ++score;
    if (AppTrackPreference::hasProviderSongPath(info.songPath, hooks)) ++score;
    return score;
}

bool VsnMusicInfoMerge::isAudioMetadataRicher(const Info& incoming, const Info& current,
                                              const StreamingPlaybackHookSet& hooks) {
    const int in = audioMetadataScore(incoming, hooks), cur = audioMetadataScore(current, hooks);
    // On equal scores the incoming frame wins only if it is reliable and differs, so an identical
    // repeat is not called richer.
    if (in != cur) return in > cur;
    return AppTrackPreference::hasReliableAudioMetadata(incoming, hooks) && isAudioMetadataDifferent(incoming, current);
}

// The song path is compared because it also counts in the score; title and artist play no part.
bool VsnMusicInfoMerge::isAudioMetadataDifferent(const Info& a, const Info& b) {
    return a.format != b.format || a.qualityLabel != b.qualityLabel || a.bitRateKbps != b.bitRateKbps ||
           a.sampleRateKhz != b.sampleRateKhz || a.channels != b.channels || a.bitDepth != b.bitDepth ||
           a.songPath != b.songPath;
}

bool VsnMusicInfoMerge::shouldKeepPreviousPreviewWindow(const Info& incoming, const std::optional<Info>& previous,
                                                        bool sameSong, const StreamingPlaybackHookSet& hooks) {
    // A frame that is marked final or brings a positive trial time speaks for itself, and another
    // song must not inherit the window. Trial times of 0 do not count as such news.
    if (!previous || !sameSong || incoming.auditionFinal == true || incoming.trialBeginMs.value_or(0) >= 1 ||
        incoming.trialEndMs.value_or(0) >= 1)
        return false;
    // One service recognising the previous info as a preview is enough.
    for (const StreamingPlaybackHooks* h : hooks.all())
        if (h->playsPreview(*previous)) return true;
    return false;
}

std::optional<bool> VsnMusicInfoMerge::preferPreviewState(const Info& incoming, const std::optional<Info>& previous,
                                                          bool sameSong, const StreamingPlaybackHookSet& hooks) {
    // A service's verdict on the incoming frame comes first, ahead of the frame's own flag.
    for (const StreamingPlaybackHooks* h : hooks.all())
        if (h->marksPreview(incoming)) return true;
    // A kept window keeps the preview flag too, even against a frame's false.
    if (shouldKeepPreviousPreviewWindow(incoming, previous, sameSong, hooks)) return true;
    // Reached only when nothing above points to a preview, so here a frame's false does count;
    // without a flag the previous one carries over.
    if (incoming.isAudition) return incoming.isAudition;
    return previous ? previous->isAudition : std::nullopt;
}
