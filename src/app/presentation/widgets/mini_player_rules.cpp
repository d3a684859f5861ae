/*
 * Decides the mini player's texts, colours, covers and play/pause action from the arguments alone,
 * keeping no state between calls. songInfo() and cover() weigh a local track against a realtime
 * one, and both let the host override them. Realtime artwork passes isUnreachableArtwork() before
 * it becomes a candidate, and the content colours all hang on isDark(). Nothing here loads an
 * image or sends a command; the caller acts on the returned values.
 */
#include "presentation/widgets/mini_player_rules.h"
#include "data/services/device_api/music_cover_url_builder.h"
#include "core/media/artwork_url_utils.h"
#include "presentation/widgets/library/local_default_artwork.h"
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <cmath>

const QString MiniPlayerRules::kUnknownSong = QStringLiteral("未知歌曲");
const QString MiniPlayerRules::kSharedCoverAsset = QStringLiteral("assets/images/icon_music_cover.svg");
const QString MiniPlayerRules::kNoTitleCoverAsset = QStringLiteral("assets/images/icon_yinyue.svg");

namespace {
QString miniTrimmed(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }
// Only an absent or empty string counts as missing here; a title of blanks is kept, unlike with
// miniTrimmed().
QString miniNonEmpty(const std::optional<QString>& text) { return text && !text->isEmpty() ? *text : QString(); }

// Turns an sRGB channel in 0..1 into linear light, which the luminance weights in isDark() need;
// 0.5 becomes about 0.214.
double miniChannel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

}  // namespace

// Realtime data wins when it is the only data, or when its source or else its metadata key is one
// of the values below. Case and outer blanks are ignored. With both tracks present and no match,
// the local track wins.
bool MiniPlayerRules::preferRealtimeInfo(const Local& local, const Realtime& rt) {
    if (!rt) return false;
    if (!local) return true;
    const QString source = miniTrimmed(rt->source).toLower();
    if (source == u"local" || source == u"this_device" || source == u"local_music") return true;
    const QString key = miniTrimmed(rt->metadataKeySource).toLower();
    return key == u"local" || key == u"com.vessany.vsnplayer";
}

MiniPlayerRules::SongInfo MiniPlayerRules::songInfo(bool externalSource, const Local& local, const Realtime& rt,
                                                    const QString& hostTitle, const QString& hostArtist,
                                                    const Placeholders& placeholders) {
    if (externalSource) return {hostTitle.isEmpty() ? placeholders.noPlayback : hostTitle, hostArtist};
    const bool realtimeFirst = preferRealtimeInfo(local, rt);
    // A realtime track without a title yields the unknown-song placeholder, so the host title
    // further down is not reached as long as that placeholder has text.
    const QString rtTitle =
        rt ? (miniNonEmpty(rt->title).isEmpty() ? placeholders.unknownSong : *rt->title) : QString();
    QString title;
    if (realtimeFirst) {
        title = rtTitle;
    } else {
        title = local ? local->displayTitle() : QString();
        if (title.isEmpty() && rt) title = rtTitle;
    }
    if (title.isEmpty()) title = hostTitle;
    if (title.isEmpty()) title = placeholders.noPlayback;

    // A local track without an artist contributes the placeholder, which counts as a candidate: in
    // the local-first order it ends the search before the realtime artist is tried.
    const QString localArtist =
        local ? (miniNonEmpty(local->artist).isEmpty() ? placeholders.unknownArtist : *local->artist) : QString();
    const QString rtArtist = rt ? miniNonEmpty(rt->artist) : QString();
    const QString rtAlbumArtist = rt ? miniNonEmpty(rt->albumArtist) : QString();
    QString artist;
    for (const QString& candidate : realtimeFirst ? QStringList{rtArtist, rtAlbumArtist, localArtist}
                                                  : QStringList{localArtist, rtArtist, rtAlbumArtist}) {
        if (!candidate.isEmpty()) {
            artist = candidate;
            break;
        }
    }
    if (artist.isEmpty()) artist = hostArtist;
    return {title, artist};
}

bool MiniPlayerRules::hasContent(bool externalSource, const QString& hostTitle, const QString& artworkUrl,
                                 bool hasLocal, bool hasRealtime) {
    // Host title or artwork counts in either mode unless blank; the tracks count only when the
    // host is not the source.
    if (!hostTitle.trimmed().isEmpty() || !artworkUrl.trimmed().isEmpty()) return true;
    return !externalSource && (hasLocal || hasRealtime);
}

QColor MiniPlayerRules::fallbackBackground(ThemeProvider::AppTheme theme) {
    switch (theme) {
    case ThemeProvider::AppTheme::Blue: return QColor::fromRgba(0xFF0A1524);
    case ThemeProvider::AppTheme::White: return QColor::fromRgba(0xFFF2F4F7);
    // Dark shares the return below the switch, which also covers a value outside the enum.
    case ThemeProvider::AppTheme::Dark: break;
    }
    return QColor::fromRgba(0xFF141414);
}

bool MiniPlayerRules::isDark(const QColor& background) {
    const double l = 0.2126 * miniChannel(background.redF()) + 0.7152 * miniChannel(background.greenF()) +
                     0.0722 * miniChannel(background.blueF());
    // Equals a luminance limit of about 0.337. Mid grey 0x808080 has about 0.216, and 0.266
    // squared is about 0.071, so it counts as dark and gets white text.
    return (l + 0.05) * (l + 0.05) <= 0.15;
}

QColor MiniPlayerRules::primaryContentOn(const QColor& background) {
    return isDark(background) ? QColor(Qt::white) : QColor(Qt::black);
}

QColor MiniPlayerRules::secondaryContentOn(const QColor& background) {
    return isDark(background) ? QColor::fromRgbF(1, 1, 1, 0.7f) : QColor::fromRgbF(0, 0, 0, 0.54f);
}

QColor MiniPlayerRules::blendWithDarkOverlay(const QColor& color) {
    const QColor dark = QColor::fromRgba(0xFF0B0D10);
    // White's red becomes 255 + (11 - 255) * 0.38 = 162.28, rounded to 162. Alpha is mixed as
    // well, so a translucent colour comes out more opaque: alpha 0 becomes 97.
    const auto mix = [](int a, int b) { return int(std::lround(a + (b - a) * 0.38)); };
    return QColor(mix(color.red(), dark.red()), mix(color.green(), dark.green()), mix(color.blue(), dark.blue()),
                  mix(color.alpha(), dark.alpha()));
}

bool MiniPlayerRules::isUnreachableArtwork(const QString& reference) {
    const QString t = reference.trimmed().toLower();
    if (t.startsWith(u"external://cover/")) return true;
    const QUrl url(reference.trimmed(), QUrl::StrictMode);
    // Strict parsing leaves no usable parts of a malformed reference, so a plain text search
    // stands in.
    if (!url.isValid()) return t.contains(u"/music/cover?path=external%3a%2f%2fcover");
    const QString scheme = url.scheme().toLower();
    if ((scheme != u"http" && scheme != u"https") || url.path() != u"/music/cover") return false;
    const QString pathValue = QUrlQuery(url).queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded);
    if (pathValue.trimmed().toLower().startsWith(u"external://cover/")) return true;
    const QString query = url.query(QUrl::FullyEncoded).toLower();
    return query.contains(u"path=external%3a%2f%2fcover") || query.contains(u"path=external://cover");
}

QString MiniPlayerRules::normalizeArtworkIdentity(const QString& reference) {
    // Inline data can be very long, so the identity keeps just the first 48 characters and the
    // length: a 5000-character reference ends in ":5000".
    if (!reference.startsWith(u"http")) return QStringLiteral("mem:%1:%2").arg(reference.left(48)).arg(reference.size());
    QUrl url(reference, QUrl::StrictMode);
    if (!url.isValid()) return reference;
    static const QRegularExpression stamp(QStringLiteral(R"((media_art_cover_third_party_)\d+(\.[^.\/]+)$)"));
    QString path = url.path(QUrl::FullyEncoded);
    path.replace(stamp, QStringLiteral("\\1<ts>\\2"));
    url.setPath(path, QUrl::StrictMode);
    url.setQuery(QString());
    return url.toString(QUrl::FullyEncoded);
}

QString MiniPlayerRules::thumbnailRealtimeArtwork(const ThirdPartyMusicInfo& rt) {
    const QString thumb = miniTrimmed(rt.artworkThumbnailUrl);
    return thumb.isEmpty() || isUnreachableArtwork(thumb) ? QString() : thumb;
}

QString MiniPlayerRules::preferredRealtimeArtwork(const ThirdPartyMusicInfo& rt) {
    const QString full = miniTrimmed(rt.artworkUrl);
    const QString thumb = thumbnailRealtimeArtwork(rt);
    // The full-size address wins unless it is empty, unreachable or passed over for the device
    // thumbnail. The thumbnail returned otherwise may itself be empty, which means no realtime
    // artwork.
    if (!full.isEmpty() && !isUnreachableArtwork(full) &&
        !ArtworkUrlUtils::prefersDeviceThumbnail(full, thumb.isEmpty() ? std::nullopt
                                                                                     : std::optional<QString>(thumb)))
        return full;
    return thumb;
}

// normalizeArtworkIdentity() drops the query of a web address, so title, artist and album are
// added to tell tracks apart that share one. Absent fields become empty but keep their bars: a
// title alone ends in "|Song||".
QString MiniPlayerRules::realtimeArtworkIdentity(const QString& preferred, const ThirdPartyMusicInfo& rt) {
    return normalizeArtworkIdentity(preferred) + u'|' + rt.title.value_or(QString()) + u'|' +
           rt.artist.value_or(QString()) + u'|' + rt.album.value_or(QString());
}

QString MiniPlayerRules::defaultCoverAsset(const QString& title) {
    if (title.isEmpty()) return kNoTitleCoverAsset;
    return LocalDefaultArtwork::songPath(title);
}

// The prefixes keep artwork keys and default-cover keys from colliding. Artwork is trimmed but the
// title is not, so a title of blanks still gets a default key.
QString MiniPlayerRules::backgroundCoverKey(const QString& artworkUrl, const QString& hostTitle) {
    if (!artworkUrl.trimmed().isEmpty()) return QStringLiteral("widget:") + artworkUrl.trimmed();
    if (!hostTitle.isEmpty()) return QStringLiteral("default:") + defaultCoverAsset(hostTitle);
    return {};
}

// Order of preference is local file, realtime artwork, its thumbnail, device cover, default. step
// names the first source that yielded something, and a default is added in both modes, so the list
// is never empty.
MiniPlayerRules::Cover MiniPlayerRules::cover(const CoverInputs& in) {
    Cover out;
    out.defaultTitle = in.rt ? (miniNonEmpty(in.rt->title).isEmpty() ? kUnknownSong : *in.rt->title) : in.hostTitle;
    const QString fallback = defaultCoverAsset(out.defaultTitle);
    if (in.externalSource) {
        const QString art = in.artworkUrl.trimmed();
        // Replaces the realtime title chosen above, since in this mode the host's title picks the
        // default cover.
        out.defaultTitle = in.hostTitle;
        if (!art.isEmpty()) {
            out.step = CoverStep::External;
            out.candidates = {art, defaultCoverAsset(in.hostTitle)};
        } else {
            out.candidates = {defaultCoverAsset(in.hostTitle)};
        }
        return out;
    }
    QStringList tail;  // the device cover, then the default
    if (in.local) {
        if (const auto url = MusicCoverUrlBuilder::build(in.local->coverArt, in.deviceBaseUrl)) tail << *url;
    }
    // Read before the fallback is added; afterwards the tail is never empty.
    const bool hasDeviceCover = !tail.isEmpty();
    tail << fallback;

    const QString localPath = in.local ? in.local->localPath.value_or(QString()) : QString();
    // An unset fileExists skips the local file; calling an empty std::function would throw.
    if (!localPath.isEmpty() && in.fileExists && in.fileExists(localPath)) {
        out.step = CoverStep::LocalFile;
        out.candidates << localPath;
    }
    if (in.rt) {
        const QString preferred = preferredRealtimeArtwork(*in.rt);
        if (!preferred.isEmpty()) {
            // A local file found earlier keeps its step, and the realtime artwork is then just a
            // later candidate.
            if (out.step == CoverStep::Default) out.step = CoverStep::Realtime;
            out.realtimeIdentity = realtimeArtworkIdentity(preferred, *in.rt);
            out.candidates << preferred;
            const QString thumb = thumbnailRealtimeArtwork(*in.rt);
            // A thumbnail equal to the preferred reference would only repeat a load that has
            // already failed.
            if (!thumb.isEmpty() && thumb != preferred) out.candidates << thumb;
        }
    }
    if (out.step == CoverStep::Default && hasDeviceCover) out.step = CoverStep::DeviceCover;
    out.candidates << tail;
    return out;
}

MiniPlayerRules::PlayPausePlan MiniPlayerRules::planPlayPause(const PlayPauseInputs& in) {
    PlayPausePlan plan;
    if (!in.deviceReady) return plan;
    const bool needsTarget = in.requiresConcreteControlSongPath || in.canRestartInactiveLocalTrack;
    // The shell rule also covers a restartable local track. With canRestartInactiveLocalTrack set,
    // no concrete path required and hasRequiredControlSongPath false, the shell gets MissingTarget
    // while the other rule goes on to Play.
    const bool missingTarget = in.shellRules ? needsTarget && !in.hasRequiredControlSongPath
                                             : in.requiresConcreteControlSongPath && !in.songPath;
    // Pausing needs no target, so this must not stop a press while something is playing.
    if (!in.wasPlaying && missingTarget) {
        plan.action = Action::MissingTarget;
        return plan;
    }
    if (in.wasPlaying) {
        plan.action = in.blockPause ? Action::IgnorePause : Action::Pause;
        plan.songName = in.songName.value_or(QString());
        plan.songPath = in.songPath.value_or(QString());
        return plan;
    }
    plan.action = Action::Play;
    // Otherwise the song fields stay empty and trackId stays 0, so the play names no song.
    if (!in.resumesWithoutSongPath && needsTarget) {
        plan.songName = in.songName.value_or(QString());
        plan.songPath = in.songPath.value_or(QString());
        // Ids below 1 count as missing: realtime 0 with local 42 gives 42, and with neither usable
        // the result is 0.
        const auto id = in.realtimeTrackId.value_or(0) >= 1 ? in.realtimeTrackId : in.localTrackId;
        plan.trackId = id.value_or(0) >= 1 ? int(*id) : 0;
    }
    plan.options.metadataKeySource = in.source;
    plan.options.allowResumeWithoutSongPath = in.resumesWithoutSongPath;
    plan.options.forceDirectPlay = in.canRestartInactiveLocalTrack;
    return plan;
}
