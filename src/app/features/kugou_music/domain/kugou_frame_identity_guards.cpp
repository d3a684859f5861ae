/*
 * Compares an incoming frame with the song now shown and decides whether it continues that song,
 * is too thin to trust, or reports an older one. The hand-off test works on song ids first and
 * falls back to title, artist and duration; the HTTP poll check builds a frame of its own and runs
 * it through the same test. The weak-frame tests feed the anchoring and rollback decisions. All
 * functions are stateless, so what the caller passes as the current song and rollback inputs
 * settles the result.
 */
#include "features/kugou_music/domain/kugou_frame_identity_guards.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
#include "data/models/library/music_model.h"
#include "domain/playback/app_track_preference.h"
#include "domain/playback/playback_text_rules.h"
#include "domain/playback/vsn_music_info_merge.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
#include <QJsonObject>
#include <QRegularExpression>
#include <cstdlib>

using Info = KugouFrameIdentityGuards::Info;
using Text = KugouFrameIdentityGuards::Text;
using TextRules = PlaybackTextRules;

namespace {
const QString kKugouPackage = QStringLiteral("com.vessany.kugouhifi");

Text identityGuardArtist(const Info& info) { return TextRules::isBlank(info.artist) ? info.albumArtist : info.artist; }

// One matching field is enough, so a frame whose key source is some other package still counts as
// local when its source is "local".
bool isFromLocalPlayer(const Info& frame) {
    const QString key = frame.metadataKeySource.value_or(QString()).trimmed().toLower();
    const QString source = frame.source.value_or(QString()).trimmed().toLower();
    return key == QLatin1String(TextRules::kLocalPlayerPackage) || key == QLatin1String("local") ||
           source == QLatin1String("local") || source == QLatin1String("this_device") ||
           source == QLatin1String("local_music");
}

QString identityGuardNumber(const std::optional<qint64>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }
QString identityGuardText(const Text& v) { return v.value_or(QStringLiteral("null")); }
}  // namespace

// The shared id parser goes first, and the "mx" file name pattern is only the fallback.
// "/cache/mx12345_0.dsf" gives 12345; "amx12" gives nothing because "mx" must start the text or
// follow "_" or "/", and "mx12ab" fails because the digits must end at a separator or the end of
// the text.
Text KugouFrameIdentityGuards::songIdFromD2pPath(const Text& text) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    if (Text id = KugouTrackIdentity::extractSongId(trimmed)) return id;
    static const QRegularExpression mx(QStringLiteral("(?:^|[_/])mx(\\d+)(?=_|[./?&#]|$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto match = mx.match(trimmed);
    if (match.hasMatch()) return match.captured(1);
    return std::nullopt;
}

// This is a plain substring search over format, quality label and path together, so a folder name
// containing "dsd" is enough to match.
bool KugouFrameIdentityGuards::looksLikeDsdMetadata(const Info& info) {
    QStringList parts;
    for (const Text& t : {info.format, info.qualityLabel, info.songPath})
        if (t) parts << *t;
    const QString joined = parts.join(u' ').trimmed().toLower();
    for (const char* word : {"dsd", "dff", "dsf", "qusuper"})
        if (joined.contains(QLatin1String(word))) return true;
    return false;
}

bool KugouFrameIdentityGuards::isD2pHandoffFrame(const Info& frame, const std::optional<Info>& current) {
    // A frame that Kugou already owns needs no hand-off treatment; only a foreign frame over a
    // current Kugou song can be one.
    if (!current || !KugouTrackIdentity::ownsTrack(*current) || KugouTrackIdentity::ownsTrack(frame)) return false;
    const Text currentId = TextRules::trimmedOrNone(KugouTrackIdentity::songId(*current));
    if (!currentId) return false;
    if (!isFromLocalPlayer(frame)) return false;
    Text d2pId = songIdFromD2pPath(frame.songPath);
    if (!d2pId) d2pId = songIdFromD2pPath(frame.title);
    // An id found in the path or title settles the question alone, in both directions. Title,
    // artist and duration are consulted only when the frame carries no id.
    if (d2pId) return *d2pId == *currentId;
    if (TextRules::isBlank(frame.title) || TextRules::isBlank(current->title) || !TextRules::equalsIgnoringCase(frame.title, current->title))
        return false;
    if (!TextRules::artistsMatchLoosely(identityGuardArtist(frame), identityGuardArtist(*current))) return false;
    // Durations count only when both are known, and 3 s of difference is tolerated: 200,000
    // against 203,000 ms passes, 203,001 does not.
    const qint64 a = frame.durationMs.value_or(0), b = current->durationMs.value_or(0);
    if (a >= 1 && b >= 1 && std::llabs(a - b) > 3'000) return false;
    if (current->songPath.value_or(QString()).trimmed().toLower().startsWith(QLatin1String(KugouTrackIdentity::kPathPrefix)))
        return true;
    // Matching text could also belong to a local copy of the song, so a current song without a
    // Kugou path needs a DSD sign on either side.
    return looksLikeDsdMetadata(frame) || looksLikeDsdMetadata(*current);
}

// Fields not overwritten here, such as the format and bit depth, stay as merged. Source, path,
// track id and offsets go back to the current song so that later frames still compare against the
// Kugou track.
Info KugouFrameIdentityGuards::keepD2pIdentity(const Info& merged, const Info& frame, const Info& current) {
    const QString songId = KugouTrackIdentity::songId(current).value_or(QString()).trimmed();
    Info out = merged;
    // A title that carries the song id is really a file name, so the readable title replaces it;
    // any other title stays as merged.
    if (songIdFromD2pPath(frame.title) == Text(songId)) out.title = current.title;
    out.source = TextRules::isBlank(current.source) ? Text(kKugouPackage) : current.source;
    out.metadataKeySource = kKugouPackage;
    if (!TextRules::isBlank(current.qualityLabel)) out.qualityLabel = current.qualityLabel;
    out.songPath = TextRules::isBlank(current.songPath) ? Text(QLatin1String(KugouTrackIdentity::kPathPrefix) + songId) : current.songPath;
    // Track id and offsets are copied even when empty, which keeps the local player's own values
    // from sticking to the Kugou song.
    out.trackId = current.trackId;
    out.startOffset = current.startOffset;
    out.endOffset = current.endOffset;
    return out;
}

bool KugouFrameIdentityGuards::shouldPreserveForInternalHttpPlayback(const std::optional<Info>& current,
                                                                     const Text& artist,
                                                                     const std::optional<MusicModel>& localTrack,
                                                                     const Text& mediaId, const QString& packageName,
                                                                     const Text& title) {
    if (!current || !KugouTrackIdentity::ownsTrack(*current)) return false;
    const Text currentId = TextRules::trimmedOrNone(KugouTrackIdentity::songId(*current));
    const Text media = TextRules::trimmedOrNone(mediaId);
    // Equal ids are sufficient, but differing ids do not reject yet: the media id may be the local
    // player's own, so the fuller comparison below still runs.
    if (currentId && media && *currentId == *media) return true;
    Text shownTitle = TextRules::trimmedOrNone(title);
    if (!shownTitle && localTrack) shownTitle = TextRules::trimmedOrNone(localTrack->displayTitle());
    Text shownArtist = TextRules::trimmedOrNone(artist);
    if (!shownArtist && localTrack) shownArtist = TextRules::trimmedOrNone(localTrack->artist);
    const QString localPath = localTrack ? localTrack->path.trimmed() : QString();
    // A poll that names no id, title, artist or path gives no evidence of another song, so the
    // current one is kept.
    if (!media && !shownTitle && !shownArtist && localPath.isEmpty()) return true;
    // The poll's loose values are packed into a frame so that the hand-off rules exist in one
    // place. The source "local" is a value isFromLocalPlayer accepts whatever the package name is,
    // and a duration of 0 means unknown and skips the duration check.
    QJsonObject frame{{QStringLiteral("metadataKeySource"), packageName},
                      {QStringLiteral("source"), QStringLiteral("local")},
                      {QStringLiteral("duration"), localTrack ? localTrack->duration.value_or(0) : 0},
                      {QStringLiteral("musicPath"), localPath}};
    if (shownTitle) frame.insert(QStringLiteral("title"), *shownTitle);
    if (shownArtist) frame.insert(QStringLiteral("artist"), *shownArtist);
    if (localTrack && localTrack->trackId) frame.insert(QStringLiteral("trackId"), *localTrack->trackId);
    return isD2pHandoffFrame(ThirdPartyMusicInfo::fromJson(frame), current);
}

// The label "pcm" with no channels, bit depth or bit rate describes nothing real; one positive
// number among the three makes the frame count as genuine.
bool KugouFrameIdentityGuards::isPlaceholderVsnFrame(const Info& info) {
    if (!KugouTrackIdentity::ownsTrack(info)) return false;
    const auto isPcm = [](const Text& t) { return t.value_or(QString()).trimmed().toLower() == QLatin1String("pcm"); };
    return (isPcm(info.format) || isPcm(info.qualityLabel)) && info.channels.value_or(0) < 1 &&
           info.bitDepth.value_or(0) < 1 && info.bitRateKbps.value_or(0) < 1;
}

// Adds DSD frames that lack a bit depth or a bit rate. Unlike the placeholder test it reads only
// the format, not the quality label.
bool KugouFrameIdentityGuards::isWeakVsnFrame(const Info& info) {
    if (isPlaceholderVsnFrame(info)) return true;
    if (!KugouTrackIdentity::ownsTrack(info)) return false;
    const QString format = info.format.value_or(QString()).trimmed().toLower();
    const bool dsd = format == QLatin1String("dsd") || format == QLatin1String("dsf") || format == QLatin1String("dff");
    return dsd && (info.bitDepth.value_or(0) <= 0 || info.bitRateKbps.value_or(0) <= 0);
}

// Trial bounds or a set audition flag exempt a frame, since a preview carries useful news even
// without audio parameters.
bool KugouFrameIdentityGuards::isWeakThirdPartyFrame(const Info& info, const StreamingPlaybackHookSet& hooks) {
    return KugouTrackIdentity::ownsTrack(info) && !AppTrackPreference::hasReliableAudioMetadata(info, hooks) &&
           info.trialBeginMs.value_or(0) < 1 && info.trialEndMs.value_or(0) < 1 && info.isAudition != true;
}

bool KugouFrameIdentityGuards::shouldAnchorWeakFrameToCurrentSong(const Info& frame, const std::optional<Info>& current,
                                                                  const StreamingPlaybackHookSet& hooks) {
    if (!current || !KugouTrackIdentity::ownsTrack(*current) || !isWeakThirdPartyFrame(frame, hooks)) return false;
    if (!AppTrackPreference::hasReliableAudioMetadata(*current, hooks)) return false;
    const Text a = TextRules::trimmedOrNone(KugouTrackIdentity::songId(frame)), b = TextRules::trimmedOrNone(KugouTrackIdentity::songId(*current));
    // Only two known and different ids reject here; if either is missing, title, artist and
    // duration must decide.
    if (a && b && *a != *b) return false;
    if (TextRules::isBlank(frame.title) || TextRules::isBlank(current->title) || !TextRules::equalsIgnoringCase(frame.title, current->title))
        return false;
    if (!TextRules::artistsMatchLoosely(identityGuardArtist(frame), identityGuardArtist(*current))) return false;
    const qint64 da = frame.durationMs.value_or(0), db = current->durationMs.value_or(0);
    return !(da >= 1 && db >= 1 && std::llabs(da - db) > 2'000);
}

bool KugouFrameIdentityGuards::isStaleRollback(const Info& frame, const std::optional<Info>& current,
                                               const RollbackInputs& in, const StreamingPlaybackHookSet& hooks,
                                               QString* logLine) {
    if (!current || !KugouTrackIdentity::ownsTrack(*current) || !KugouTrackIdentity::ownsTrack(frame)) return false;
    // A current song without a title must give way to a frame that has one, or the display would
    // stay blank.
    if (TextRules::isBlank(current->title) && !TextRules::isBlank(frame.title)) return false;
    if (in.currentIdentifier.isEmpty() || in.currentIdentifier == in.frameIdentifier) return false;
    if (!AppTrackPreference::hasReliableAudioMetadata(*current, hooks)) return false;
    // A frame is suspected only shortly after a description was applied or when the live progress
    // contradicts its duration; otherwise it may be a real track change.
    if (!in.recentDescription && !in.durationConflict) return false;
    const Text frameId = TextRules::trimmedOrNone(KugouTrackIdentity::songId(frame)), currentId = TextRules::trimmedOrNone(KugouTrackIdentity::songId(*current));
    const bool idsDiffer = frameId && currentId && *frameId != *currentId;
    // Device-player frames are dropped only when weak. Other frames get through when they score at
    // least as high as the current description and also carry a provider's song path; failing
    // either keeps them under suspicion.
    if (in.isDevicePlayerFrame) {
        if (!isWeakVsnFrame(frame)) return false;
    } else if (VsnMusicInfoMerge::audioMetadataScore(frame, hooks) >=
                   VsnMusicInfoMerge::audioMetadataScore(*current, hooks) &&
               AppTrackPreference::hasProviderSongPath(frame.songPath, hooks)) {
        return false;
    }
    // The identifiers can differ for one and the same song, so a drop also needs two differing
    // song ids or a duration conflict.
    if (!idsDiffer && !in.durationConflict) return false;
    if (logLine) {
        *logLine = QStringLiteral("[MusicProvider] 忽略酷狗HiFi旧元数据回滚包: ") + identityGuardText(frame.title) +
                   QStringLiteral(" -> 当前 ") + identityGuardText(current->title) + QStringLiteral(", songId=") +
                   identityGuardText(frameId) + QStringLiteral("->") + identityGuardText(currentId) + QStringLiteral(", duration=") +
                   identityGuardNumber(frame.durationMs) + QStringLiteral("/progress=") +
                   identityGuardNumber(in.progressDurationMs) + QStringLiteral(", format=") +
                   identityGuardText(frame.format) + QStringLiteral(", channels=") + identityGuardNumber(frame.channels) +
                   QStringLiteral(", bitDepth=") + identityGuardNumber(frame.bitDepth) + QStringLiteral(", bitRate=") +
                   identityGuardNumber(frame.bitRateKbps);
    }
    return true;
}
