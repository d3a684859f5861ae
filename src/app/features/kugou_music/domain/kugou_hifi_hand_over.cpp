/*
 * Applies Kugou HiFi events to the shared playback state: a song the user picks, the device's
 * pending, hand-off and preview frames, and favourite changes. Incoming descriptions pass through
 * merge, which decides whether the song is the same and lets a remembered favourite outrank the
 * frame's value. A preview opens the track-change window and a pending frame starts the
 * confirmation guard; both are checked against the monotonic time from the rules object when
 * asked. The state belongs to that rules object, so each method reads it afresh and the order of
 * writes matters.
 */
#include "features/kugou_music/domain/kugou_hifi_hand_over.h"
#include "core/log/peer_input_log.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
#include "features/kugou_music/domain/kugou_frame_identity_guards.h"
#include "features/kugou_music/domain/kugou_hand_over_guards.h"
#include "domain/playback/playback_rules.h"
#include "domain/playback/playback_text_rules.h"
#include "domain/playback/vsn_music_info_merge.h"
#include <QJsonDocument>
#include <cstdlib>

using Info = KugouHifiHandOver::Info;
using Text = KugouHifiHandOver::Text;
using TextRules = PlaybackTextRules;

namespace {
const QString kKugouHandOverPackage = QStringLiteral("com.vessany.kugouhifi");

Text handOverTrimmed(const QString& t) {
    const QString s = t.trimmed();
    return s.isEmpty() ? std::nullopt : Text(s);
}
Text handOverArtist(const Info& info) { return TextRules::isBlank(info.artist) ? info.albumArtist : info.artist; }
QString handOverFlag(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString handOverCompact(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }
}  // namespace

// Shows the chosen song before the device confirms it. A blank id or title leaves the state
// untouched; otherwise the description, identifiers, active package and track-change window are
// all set together, so that a late frame of the old song is compared with the new one.
void KugouHifiHandOver::previewTrack(const QString& songIdIn, const QString& titleIn, const QString& artist,
                                     const QString& album, const QString& coverUrl, std::optional<qint64> durationMs,
                                     std::optional<bool> isFavorite, const Text& qualityLabel) {
    const QString songId = songIdIn.trimmed(), title = titleIn.trimmed();
    if (songId.isEmpty() || title.isEmpty()) return;
    PlaybackState& a = m_rules.state();
    // The snapshot is stored first because the merge below looks it up and would otherwise bring
    // back an older favourite value.
    if (isFavorite) a.handOver.favoriteSnapshots.remember(songId, *isFavorite, m_rules.nowMs());
    Info d;
    d.title = title;
    d.artist = handOverTrimmed(artist);
    d.album = handOverTrimmed(album);
    d.artworkUrl = handOverTrimmed(coverUrl);
    d.qualityLabel = qualityLabel ? handOverTrimmed(*qualityLabel) : std::nullopt;
    d.durationMs = durationMs && *durationMs >= 1 ? durationMs : std::nullopt;
    d.source = kKugouHandOverPackage;
    d.metadataKeySource = kKugouHandOverPackage;
    d.collect = isFavorite ? isFavorite : favoriteOverrideFor(songId);
    d.songPath = QLatin1String(KugouTrackIdentity::kPathPrefix) + songId;
    // Known details are carried over only for the same song; merging with a different one could
    // mix its fields into the new description.
    if (a.app.thirdPartyMusicInfo && isSameSong(*a.app.thirdPartyMusicInfo, d)) d = merge(d, a.app.thirdPartyMusicInfo, kKugouHandOverPackage, false);
    a.app.thirdPartyMusicInfo = d;
    // The local track has to go, or two songs would claim to be current at once.
    a.track.currentMusic.reset();
    markPlaybackAwaitingConfirmation();
    // The identifier is taken after the merge, from the description that was stored, because
    // isTrackTransitionActive later computes it from that same description and compares it with
    // the armed one.
    const QString id = m_rules.musicIdentifier(d, std::nullopt);
    a.identity.currentTrackIdentifier = id;
    a.identity.lastThirdPartyIdentifier = id;
    a.identity.lastThirdPartyIdentifierAt = m_rules.nowMs();
    a.identity.lastThirdPartyPackageName = kKugouHandOverPackage;
    m_rules.setActivePlaybackPackageName(kKugouHandOverPackage);
    armTrackTransition(id);
    // The state keeps seconds: 215,000 ms becomes 215.0. Without a known duration the earlier
    // total is left as it is.
    if (d.durationMs && *d.durationMs > 0) {
        a.progress.totalDuration = *d.durationMs / 1000.0;
        m_rules.updateProgressPercentage();
    }
}

// Puts the clock at zero and stops it until the device reports playback. It does not set the
// pending flag itself; handlePendingFrame does that afterwards, while previewTrack relies on the
// track-change window alone.
void KugouHifiHandOver::markPlaybackAwaitingConfirmation() {
    PlaybackState& a = m_rules.state();
    a.track.isPlaying = false;
    a.track.explicitPlayingState = false;
    a.guards.commandLock = PlaybackCommandLock();
    a.progress.storedPosition = 0;
    a.progress.storedProgressPercentage = 0;
    m_rules.cancelProgressTimer();
}

// Arming again replaces both the identifier and the end time, so the newest choice owns the
// window. A blank identifier leaves a running window as it is.
void KugouHifiHandOver::armTrackTransition(const QString& identifier) {
    PlaybackState& a = m_rules.state();
    const QString id = identifier.trimmed();
    if (id.isEmpty()) return;
    a.handOver.transitionIdentifier = id;
    a.handOver.transitionUntil = m_rules.nowMs() + KugouHandOverGuards::kTrackTransitionWindowMs;
    qCDebug(lcApp).noquote() << "[MusicProvider] 酷狗HiFi切歌确认窗口已开启: " + id;
}

// Asking has a side effect: an expired window is cleared on the spot, as no timer does it. When
// the current song is not Kugou's, an empty identifier is passed.
bool KugouHifiHandOver::isTrackTransitionActive() {
    PlaybackState& a = m_rules.state();
    const bool kugou = a.app.thirdPartyMusicInfo && KugouTrackIdentity::ownsTrack(*a.app.thirdPartyMusicInfo);
    const auto state = KugouHandOverGuards::trackTransitionState(
        a.handOver.transitionUntil, a.handOver.transitionIdentifier, m_rules.nowMs(), kugou,
        kugou ? m_rules.musicIdentifier(a.app.thirdPartyMusicInfo, std::nullopt) : QString());
    if (state == KugouHandOverGuards::Window::expired) clearTrackTransition();
    return state == KugouHandOverGuards::Window::active;
}

// End time and identifier are cleared together so that neither is left describing a window that is
// gone.
void KugouHifiHandOver::clearTrackTransition() {
    PlaybackState& a = m_rules.state();
    a.handOver.transitionUntil.reset();
    a.handOver.transitionIdentifier.reset();
}

// Ends the confirmation guard only; the track-change window runs on separately.
void KugouHifiHandOver::clearPendingPlayback() {
    PlaybackState& a = m_rules.state();
    a.handOver.pending = false;
    a.handOver.pendingAt.reset();
}

bool KugouHifiHandOver::isAwaitingConfirmation() {
    PlaybackState& a = m_rules.state();
    return KugouHandOverGuards::isAwaitingConfirmation(a.handOver.pending, a.handOver.pendingAt,
                                                       m_rules.nowMs(), a.app.thirdPartyMusicInfo && KugouTrackIdentity::ownsTrack(*a.app.thirdPartyMusicInfo));
}

// The window check runs as part of this call, so a pause report can also clear an expired window.
bool KugouHifiHandOver::isTransientPause(const Text& source, std::optional<qint64> currentMs) {
    PlaybackState& a = m_rules.state();
    return KugouHandOverGuards::isTransientPause(isTrackTransitionActive(), m_rules.isRecentUserPause(), source,
                                                 a.app.thirdPartyMusicInfo && KugouTrackIdentity::ownsTrack(*a.app.thirdPartyMusicInfo), a.app.activePlaybackPackageName,
                                                 currentMs);
}

// Takes over a frame that announces a song still buffering: its details are merged in, playback is
// shown as stopped at zero, and the guard starts. Each further pending frame restarts the guard
// from its own arrival time.
void KugouHifiHandOver::handlePendingFrame(const Info& description, const QString& identifier) {
    PlaybackState& a = m_rules.state();
    // The key source falls back to the frame's source and then to the Kugou package, so the merge
    // never gets a blank one.
    Text key = TextRules::trimmedOrNone(description.metadataKeySource);
    if (!key) key = TextRules::trimmedOrNone(description.source);
    if (!key) key = kKugouHandOverPackage;
    // A local track stays only if the frame describes that same song.
    if (a.track.currentMusic && !m_rules.isSameAsCurrentLocalSong(description)) a.track.currentMusic.reset();
    const bool same = a.app.thirdPartyMusicInfo && isSameSong(*a.app.thirdPartyMusicInfo, description);
    // For a different song the previous description is withheld, so its artwork, quality or
    // favourite cannot leak into the new one.
    a.app.thirdPartyMusicInfo = merge(description, same ? a.app.thirdPartyMusicInfo : std::optional<Info>(), key);
    markPlaybackAwaitingConfirmation();
    // This comes after the playback reset and makes isAwaitingConfirmation report true for a Kugou
    // song until the guard runs out or is cleared.
    a.handOver.pending = true;
    a.handOver.pendingAt = m_rules.nowMs();
    // The merged description gives the better identifier because it may hold details the frame
    // lacks; the caller's is the fallback, and if both are empty the old identifiers stay.
    QString id = m_rules.musicIdentifier(a.app.thirdPartyMusicInfo, std::nullopt);
    if (id.isEmpty()) id = identifier;
    if (!id.isEmpty()) {
        a.identity.currentTrackIdentifier = id;
        a.identity.lastThirdPartyIdentifier = id;
    }
    a.identity.lastThirdPartyIdentifierAt = m_rules.nowMs();
    a.identity.lastThirdPartyPackageName = kKugouHandOverPackage;
    m_rules.setActivePlaybackPackageName(kKugouHandOverPackage);
    if (a.app.thirdPartyMusicInfo->durationMs.value_or(0) > 0) {
        a.progress.totalDuration = *a.app.thirdPartyMusicInfo->durationMs / 1000.0;
        m_rules.updateProgressPercentage();
    }
    qCDebug(lcApp).noquote() << "[MusicProvider] 酷狗HiFi pending元数据帧已合并，等待设备播放确认";
}

// Evidence is used from strongest to weakest: two song ids decide alone, then two identifiers,
// then the texts. Ids 12 and 13 are different songs even with equal titles. Anything not owned by
// Kugou is never the same song here.
bool KugouHifiHandOver::isSameSong(const Info& x, const Info& y) {
    if (!KugouTrackIdentity::ownsTrack(x) || !KugouTrackIdentity::ownsTrack(y)) return false;
    const Text idX = TextRules::trimmedOrNone(KugouTrackIdentity::songId(x)), idY = TextRules::trimmedOrNone(KugouTrackIdentity::songId(y));
    if (idX && idY) return *idX == *idY;
    const QString kx = m_rules.musicIdentifier(x, std::nullopt), ky = m_rules.musicIdentifier(y, std::nullopt);
    if (!kx.isEmpty() && !ky.isEmpty()) return kx == ky;
    if (TextRules::isBlank(x.title) || TextRules::isBlank(y.title)) return false;
    const Text ax = handOverArtist(x), ay = handOverArtist(y);
    // The artist is compared only when both sides name one; otherwise an equal title is enough.
    if (!TextRules::isBlank(ax) && !TextRules::isBlank(ay))
        return TextRules::equalsIgnoringCase(x.title, y.title) && TextRules::artistsMatchLoosely(ax, ay);
    return TextRules::equalsIgnoringCase(x.title, y.title);
}

std::optional<bool> KugouHifiHandOver::favoriteOverrideFor(const Text& songId) {
    PlaybackState& a = m_rules.state();
    return a.handOver.favoriteSnapshots.valueFor(songId.value_or(QString()), m_rules.nowMs());
}

// A remembered press beats the value in a frame, because the device may still send the old one. If
// the user has just set a favourite and a late frame says false, the result stays true for as long
// as the snapshot store returns that value.
std::optional<bool> KugouHifiHandOver::resolveFavorite(const Info& incoming, const std::optional<Info>& previous,
                                                       std::optional<bool> candidate) {
    const bool incomingKugou = KugouTrackIdentity::ownsTrack(incoming), previousKugou = previous && KugouTrackIdentity::ownsTrack(*previous);
    if (!incomingKugou && !previousKugou) return candidate;
    Text songId = incomingKugou ? TextRules::trimmedOrNone(KugouTrackIdentity::songId(incoming)) : std::nullopt;
    // A frame without a usable Kugou id borrows the previous song's, which keeps the favourite
    // through a hand-off to the local player.
    if (!songId && previousKugou) songId = TextRules::trimmedOrNone(KugouTrackIdentity::songId(*previous));
    if (!songId) return candidate;
    const auto remembered = favoriteOverrideFor(songId);
    return remembered ? remembered : candidate;
}

// Fills in the favourite without touching other fields and does not write to the state. A frame
// with no value of its own takes the current description's before the snapshot is consulted.
Info KugouHifiHandOver::withResolvedFavorite(const Info& incoming) {
    PlaybackState& a = m_rules.state();
    const std::optional<bool> candidate = incoming.collect ? incoming.collect : (a.app.thirdPartyMusicInfo ? a.app.thirdPartyMusicInfo->collect : std::nullopt);
    const auto resolved = resolveFavorite(incoming, a.app.thirdPartyMusicInfo, candidate);
    if (!resolved || resolved == incoming.collect) return incoming;
    Info out = incoming;
    out.collect = resolved;
    return out;
}

// Settles the two Kugou questions, same song and favourite, and leaves the field-by-field work to
// the shared merge. The result is returned, not stored, so callers must assign it.
Info KugouHifiHandOver::merge(const Info& incoming, const std::optional<Info>& previous, const Text& keySource,
                              bool preserveArtwork) {
    const std::optional<bool> candidate = incoming.collect ? incoming.collect : (previous ? previous->collect : std::nullopt);
    const bool same = previous && isSameSong(incoming, *previous);
    return VsnMusicInfoMerge::merge(incoming, previous, keySource, preserveArtwork,
                                    resolveFavorite(incoming, previous, candidate), same, m_rules.hooks());
}

void KugouHifiHandOver::updateFavoriteStatus(bool isFavorite, const QString& songIdIn) {
    const QString songId = songIdIn.trimmed();
    if (songId.isEmpty()) return;
    PlaybackState& a = m_rules.state();
    // The snapshot is kept even when the song is not current, so the value is there if that song
    // is shown later. Only a matching current description is changed at once.
    a.handOver.favoriteSnapshots.remember(songId, isFavorite, m_rules.nowMs());
    auto& current = a.app.thirdPartyMusicInfo;
    if (!current || !KugouTrackIdentity::ownsTrack(*current) || !TextRules::equalsIgnoringCase(KugouTrackIdentity::songId(*current), songId)) return;
    current = current->copyWith({.collect = isFavorite});
    qCDebug(lcApp).noquote() << "[MusicProvider] 更新酷狗HiFi收藏状态: " + current->title.value_or(QLatin1String(TextRules::kUnknownSong)) +
                                    " -> " + handOverFlag(isFavorite);
}

// Undoes a favourite change that failed. True means the snapshot was rolled back, even if the song
// is no longer on screen; a blank id or a refused rollback gives false.
bool KugouHifiHandOver::rollbackFavoriteStatus(bool failedValue, bool restoreValue, const QString& songIdIn) {
    const QString songId = songIdIn.trimmed();
    if (songId.isEmpty()) return false;
    PlaybackState& a = m_rules.state();
    // The failed value is handed over as the expected one. If the user has pressed again since,
    // the stored value differs and the newer choice must survive.
    const auto outcome = a.handOver.favoriteSnapshots.takeForRollback(songId, failedValue, m_rules.nowMs());
    if (!outcome.rolledBack) {
        qCDebug(lcApp).noquote() << "[MusicProvider] 跳过酷狗HiFi收藏回滚: songId=" + songId + " expected=" +
                                        handOverFlag(failedValue) + " actual=" +
                                        (outcome.storedValue ? handOverFlag(*outcome.storedValue) : QStringLiteral("null"));
        return false;
    }
    auto& current = a.app.thirdPartyMusicInfo;
    // The shown value is restored only if it still equals the failed one, so a value that has
    // since changed is not overwritten.
    if (current && KugouTrackIdentity::ownsTrack(*current) && TextRules::equalsIgnoringCase(KugouTrackIdentity::songId(*current), songId) &&
        current->collect == failedValue) {
        current = current->copyWith({.collect = restoreValue});
        qCDebug(lcApp).noquote() << "[MusicProvider] 回滚酷狗HiFi收藏状态: " + current->title.value_or(QString()) + " -> " +
                                        handOverFlag(restoreValue);
    }
    return true;
}

void KugouHifiHandOver::updateCurrentFavoriteStatus(bool isFavorite) {
    PlaybackState& a = m_rules.state();
    auto& current = a.app.thirdPartyMusicInfo;
    if (!current) return;
    // The flag is set on a song of any app, but only Kugou songs get a snapshot, as
    // resolveFavorite looks values up by Kugou song id.
    if (KugouTrackIdentity::ownsTrack(*current))
        a.handOver.favoriteSnapshots.remember(KugouTrackIdentity::songId(*current).value_or(QString()), isFavorite, m_rules.nowMs());
    current = current->copyWith({.collect = isFavorite});
}

// Returns the frame unchanged unless it is a hand-off of the current song. Otherwise the merge
// brings in the local player's audio details, and keepD2pIdentity must run after it to put the
// Kugou identity back on top. The caller stores the result.
Info KugouHifiHandOver::reconcileD2pHandoff(const Info& frame) {
    PlaybackState& a = m_rules.state();
    const auto& current = a.app.thirdPartyMusicInfo;
    if (!current || !KugouFrameIdentityGuards::isD2pHandoffFrame(frame, current)) return frame;
    const Info merged = merge(frame, current, kKugouHandOverPackage);
    qCDebug(lcApp).noquote() << "[MusicProvider] 识别酷狗DSD D2P交接帧，保留逻辑歌曲身份: " +
                                    KugouTrackIdentity::songId(*current).value_or(QString()) + " (" +
                                    frame.metadataKeySource.value_or(QString()) + "/" + frame.source.value_or(QString()) + ")";
    return KugouFrameIdentityGuards::keepD2pIdentity(merged, frame, *current);
}

// Live progress reveals what is really playing, so a frame whose duration disagrees with it is
// suspect. Without a fresh progress report or a known frame duration there is no conflict.
bool KugouHifiHandOver::durationConflictsWithRecentProgress(const Info& frame) {
    PlaybackState& a = m_rules.state();
    const auto at = a.timeline.lastRealTimeProgressAt;
    const auto duration = a.timeline.lastRealTimeProgressDurationMs;
    if (!at || !duration || m_rules.nowMs() - *at >= PlaybackReads::kRecentProgressMs) return false;
    // Progress from another package says nothing about this frame. A frame without a key source is
    // treated as Kugou's.
    if (TextRules::identifierPart(a.timeline.lastRealTimeProgressPackage) != TextRules::identifierPart(frame.metadataKeySource.value_or(kKugouHandOverPackage)))
        return false;
    const qint64 frameDuration = frame.durationMs.value_or(0);
    // A difference of 2 s is tolerated: against 200,000 ms, 202,000 is no conflict and 202,001 is
    // one.
    return frameDuration >= 1 && std::llabs(frameDuration - *duration) > 2'000;
}

// Gathers the timing and identity facts from the state and leaves the verdict to the stateless
// guard. Nothing is changed here, so a caller must ask before it applies the frame, while the
// state still describes the current song.
bool KugouHifiHandOver::isStaleRollback(const Info& frame, const QString& frameIdentifier, bool isDevicePlayerFrame) {
    PlaybackState& a = m_rules.state();
    KugouFrameIdentityGuards::RollbackInputs in;
    in.frameIdentifier = frameIdentifier;
    in.currentIdentifier = m_rules.musicIdentifier(a.app.thirdPartyMusicInfo, std::nullopt);
    const auto last = a.identity.lastThirdPartyIdentifierAt;
    // Without an earlier description there is nothing recent to roll back from, so only a duration
    // conflict can then raise suspicion.
    in.recentDescription = last && std::llabs(m_rules.nowMs() - *last) <= 5'000;
    in.durationConflict = durationConflictsWithRecentProgress(frame);
    in.progressDurationMs = a.timeline.lastRealTimeProgressDurationMs;
    in.isDevicePlayerFrame = isDevicePlayerFrame;
    QString line;
    const bool stale =
        KugouFrameIdentityGuards::isStaleRollback(frame, a.app.thirdPartyMusicInfo, in, m_rules.hooks(), &line);
    if (stale) qCDebug(lcApp).noquote() << line;
    return stale;
}

// Adds preview details to the current song. Three checks can drop the message: its origin, its
// title and the presence of a preview field. Identifiers, playing state and progress are left
// alone, because a preview message is not a track change.
void KugouHifiHandOver::applyAuditionInfo(const QJsonObject& map) {
    PlaybackState& a = m_rules.state();
    ThirdPartyMusicInfo d = ThirdPartyMusicInfo::fromJson(map);
    std::optional<QString> source = TextRules::trimmedOrNone(d.actualSource());
    // The first non-blank source wins: the description's actual source, then its key source and
    // source, then the two raw JSON fields.
    for (const std::optional<QString>& next :
         {d.metadataKeySource, d.source, std::optional<QString>(map.value(QStringLiteral("sourcePlatform")).toString()),
          std::optional<QString>(map.value(QStringLiteral("packageName")).toString())}) {
        if (source) break;
        source = TextRules::trimmedOrNone(next);
    }
    // The message is refused only when neither its source nor the active package is Kugou's, so a
    // message with no source is accepted while Kugou is active.
    if (source.value_or(QString()) != kKugouHandOverPackage &&
        a.app.activePlaybackPackageName.value_or(QString()).trimmed() != kKugouHandOverPackage) {
        PeerInputLog::debug(lcApp, "[MusicProvider] audition frame source", m_rules.nowMs(),
                            "[MusicProvider] 酷狗试听消息来源不匹配，忽略: " + handOverCompact(map));
        return;
    }
    const auto& current = a.app.thirdPartyMusicInfo;
    // Titles are compared exactly, including letter case, but only when both are present; an
    // untitled message is taken to mean the current song.
    if (current && !TextRules::isBlank(current->title) && !TextRules::isBlank(d.title) && *current->title != *d.title) {
        PeerInputLog::debug(lcApp, "[MusicProvider] audition frame song", m_rules.nowMs(),
                            "[MusicProvider] 酷狗试听消息与当前歌曲不一致，忽略: " + *d.title + " != " + *current->title);
        return;
    }
    // Missing key source and source are filled from the current song or the Kugou package, so a
    // bare flag message reaches the merge with an origin.
    if (TextRules::isBlank(d.metadataKeySource))
        d.metadataKeySource = current && !TextRules::isBlank(current->metadataKeySource) ? current->metadataKeySource
                                                                                  : std::optional<QString>(kKugouHandOverPackage);
    if (TextRules::isBlank(d.source))
        d.source = current && !TextRules::isBlank(current->source) ? current->source : std::optional<QString>(kKugouHandOverPackage);
    // One of the three fields is enough, and an audition flag that is present but false also
    // counts, so a message can report that the song is not a preview.
    if (!d.isAudition && !d.trialBeginMs && !d.trialEndMs) {
        PeerInputLog::debug(lcApp, "[MusicProvider] audition frame fields", m_rules.nowMs(),
                            "[MusicProvider] 酷狗试听消息没有试听字段，忽略: " + handOverCompact(map));
        return;
    }
    // Here current refers to the very field being assigned; this works because merge builds a
    // separate result before the old description is replaced.
    a.app.thirdPartyMusicInfo = merge(d, current, d.metadataKeySource);
    a.identity.lastThirdPartyPackageName = kKugouHandOverPackage;
}
