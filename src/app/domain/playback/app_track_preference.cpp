/*
 * Merges a new description of an app track with the previous one, one field at a time. Each merge
 * first asks whether the incoming value really says something, using the placeholder, artwork and
 * metadata checks, and turns to the previous value if it does not. The functions keep no state, so
 * the caller supplies both sides on each call.
 */
#include "domain/playback/app_track_preference.h"
#include "core/media/artwork_url_utils.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

using Text = AppTrackPreference::Text;

namespace {
const QString kExternalCoverPrefix = QStringLiteral("external://cover/");

bool appTrackHasText(const Text& t) { return t && !t->trimmed().isEmpty(); }
}  // namespace

// Recognises an external cover reference given directly, or wrapped as the "path" parameter of a
// "/music/cover" request. Missing and blank text is not unreachable, merely absent, so
// hasUsableArtwork tests for text separately.
bool AppTrackPreference::isUnreachableExternalCoverArtwork(const Text& url) {
    if (!url) return false;
    const QString text = url->trimmed();
    if (text.isEmpty()) return false;
    const QString lower = text.toLower();
    if (lower.startsWith(kExternalCoverPrefix)) return true;
    const QUrl parsed(text, QUrl::StrictMode);
    // Text that strict parsing rejects can't be split into path and query, so the escaped marker
    // is sought in the raw text. Lower-casing lets "%3A" match "%3a".
    if (!parsed.isValid()) return lower.contains(QLatin1String("/music/cover?path=external%3a%2f%2fcover"));
    const QString scheme = parsed.scheme().toLower();
    if ((scheme != u"http" && scheme != u"https") || parsed.path() != u"/music/cover") return false;
    const QString pathValue = QUrlQuery(parsed).queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded);
    if (pathValue.trimmed().toLower().startsWith(kExternalCoverPrefix)) return true;
    // This second look also catches values without the slash after "cover", which the prefix test
    // requires.
    const QString query = parsed.query(QUrl::FullyEncoded).toLower();
    return query.contains(QLatin1String("path=external%3a%2f%2fcover")) ||
           query.contains(QLatin1String("path=external://cover"));
}

bool AppTrackPreference::hasUsableArtwork(const Text& url) {
    return appTrackHasText(url) && !isUnreachableExternalCoverArtwork(url);
}

// Keeps a usable incoming cover unless the device thumbnail rule favours the previous one.
// Otherwise it falls back to the previous cover, if that is usable. Both sides are trimmed first,
// so the result is trimmed as well.
Text AppTrackPreference::mergeArtworkField(const Text& incoming, const Text& previous, bool preserveArtwork) {
    const Text in = incoming ? Text(incoming->trimmed()) : std::nullopt;
    const Text prev = previous ? Text(previous->trimmed()) : std::nullopt;
    if (appTrackHasText(in) && !isUnreachableExternalCoverArtwork(in)) {
        if (ArtworkUrlUtils::prefersDeviceThumbnail(in, prev)) return prev;
        return in;
    }
    // A blank incoming cover clears the field only when preserving is turned off. A missing one
    // never clears a usable cover, and neither does an unreachable one.
    if (in && !appTrackHasText(in) && !preserveArtwork) return std::nullopt;
    return hasUsableArtwork(prev) ? prev : std::nullopt;
}

bool AppTrackPreference::isPlaceholderAudioFormat(const Text& format) {
    static const QStringList placeholders{QString(), QStringLiteral("unknown"), QStringLiteral("unknown_format"),
                                          QStringLiteral("stream"), QStringLiteral("null"), QStringLiteral("未知")};
    // A missing format counts as a placeholder, which lets callers dereference or return a
    // non-placeholder without a further null check.
    return !format || placeholders.contains(format->trimmed().toLower());
}

bool AppTrackPreference::hasProviderSongPath(const Text& songPath, const StreamingPlaybackHookSet& hooks) {
    return songPath && hooks.namesProviderSong(songPath->trimmed().toLower());
}

// Any single sign is enough: a real format, a quality label, a bit rate, channel count or bit
// depth of at least 1, or a provider's song path. Missing numbers count as 0 and prove nothing.
bool AppTrackPreference::hasReliableAudioMetadata(const ThirdPartyMusicInfo& info, const StreamingPlaybackHookSet& hooks) {
    return !isPlaceholderAudioFormat(info.format) || appTrackHasText(info.qualityLabel) ||
           info.bitRateKbps.value_or(0) >= 1 || info.channels.value_or(0) >= 1 || info.bitDepth.value_or(0) >= 1 ||
           hasProviderSongPath(info.songPath, hooks);
}

Text AppTrackPreference::preferAudioFormat(const ThirdPartyMusicInfo& incoming,
                                           const std::optional<ThirdPartyMusicInfo>& previous) {
    const Text prev = previous ? previous->format : std::nullopt;
    if (!isPlaceholderAudioFormat(incoming.format)) return incoming.format;
    if (!isPlaceholderAudioFormat(prev)) return prev;
    // With no real format on either side, the incoming placeholder is kept, and the previous one
    // is used only if the incoming field is missing.
    return incoming.format ? incoming.format : prev;
}

Text AppTrackPreference::preferQualityLabel(const ThirdPartyMusicInfo& incoming,
                                            const std::optional<ThirdPartyMusicInfo>& previous) {
    const Text prev = previous ? previous->qualityLabel : std::nullopt;
    if (appTrackHasText(incoming.qualityLabel)) return incoming.qualityLabel;
    if (appTrackHasText(prev)) return prev;
    // Both labels are blank or missing here, so a blank incoming label is returned before a
    // previous one.
    return incoming.qualityLabel ? incoming.qualityLabel : prev;
}

std::optional<double> AppTrackPreference::preferSampleRateKhz(const ThirdPartyMusicInfo& incoming,
                                                              const std::optional<ThirdPartyMusicInfo>& previous,
                                                              const StreamingPlaybackHookSet& hooks) {
    const std::optional<double> in = incoming.sampleRateKhz;
    const std::optional<double> prev = previous ? previous->sampleRateKhz : std::nullopt;
    // A positive new rate replaces a known one only if the rest of the update is reliable. With 96
    // known, an update of 44.1 whose format is "stream" and which has no other sign keeps 96; with
    // format "flac" it gives 44.1.
    if (in.value_or(0) > 0 && (!prev || *prev <= 0 || hasReliableAudioMetadata(incoming, hooks))) return in;
    if (prev.value_or(0) > 0) return prev;
    // Neither side is positive here, so a zero or negative rate may be returned as it came.
    return in ? in : prev;
}
