/*
 * Moves the shared playback state from one Kugou track to the next while the device has not yet
 * confirmed playback. A preview or a pending frame is turned into a description, merged with the
 * shown entry if both are the same song, and stored with playback reset to a stopped position.
 * Time windows and identity guards then help tell late frames and brief pauses from real changes.
 * Favourite changes are remembered per song id, and merging prefers a remembered value over the
 * one in a frame. The state is held by MusicProvider, so these methods affect one another through
 * its fields.
 */
#include "providers/music/kugou_hifi_hand_over.h"
#include "core/log/log_categories.h"
#include "providers/music/kugou_frame_identity_guards.h"
#include "providers/music/kugou_hand_over_guards.h"
#include "providers/music/music_provider_frame_access.h"
#include "providers/music/playback_text_rules.h"
#include "providers/music/vsn_music_info_merge.h"
#include <cstdlib>

using Info = KugouHifiHandOver::Info;
using Text = KugouHifiHandOver::Text;
using R = PlaybackTextRules;

namespace {
const QString kKugouHandOverPackage = QStringLiteral("com.vessany.kugouhifi");

Text handOverTrimmed(const QString& t) {
    const QString s = t.trimmed();
    return s.isEmpty() ? std::nullopt : Text(s);
}
// The album artist stands in when the track artist is blank, so isSameSong can still compare
// artists.
Text handOverArtist(const Info& info) { return R::isBlank(info.artist) ? info.albumArtist : info.artist; }
QString handOverFlag(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

// Shows the chosen track at once, before the device reports it. Without both an id and a title
// nothing changes, not even the remembered favourite.
void KugouHifiHandOver::previewTrack(const QString& songIdIn, const QString& titleIn, const QString& artist,
                                     const QString& album, const QString& coverUrl, std::optional<qint64> durationMs,
                                     std::optional<bool> isFavorite, const Text& qualityLabel) {
    const QString songId = songIdIn.trimmed(), title = titleIn.trimmed();
    if (songId.isEmpty() || title.isEmpty()) return;
    MusicProviderFrameAccess a(m_provider);
    // Must come before the merge below, which looks up the remembered favourite and prefers it
    // over the value in the description.
    if (isFavorite) a.kugouHifiFavoriteSnapshots().remember(songId, *isFavorite, a.nowMs());
    Info d;
    d.title = title;
    d.artist = handOverTrimmed(artist);
    d.album = handOverTrimmed(album);
    d.artworkUrl = handOverTrimmed(coverUrl);
    d.qualityLabel = qualityLabel ? handOverTrimmed(*qualityLabel) : std::nullopt;
    // Zero or negative durations count as unknown, so they neither enter the description nor
    // overwrite the total.
    d.durationMs = durationMs && *durationMs >= 1 ? durationMs : std::nullopt;
    d.source = kKugouHandOverPackage;
    d.metadataKeySource = kKugouHandOverPackage;
    // When the caller does not know the favourite state, a remembered value for this song is used,
    // and the field stays unset if there is none.
    d.collect = isFavorite ? isFavorite : favoriteOverrideFor(songId);
    d.songPath = QLatin1String(R::kKugouHifiPathPrefix) + songId;
    // Details from the previous entry are reused for the same song only. Another song starts from
    // the bare preview.
    if (a.info() && isSameSong(*a.info(), d)) d = merge(d, a.info(), kKugouHandOverPackage, false);
    a.info() = d;
    a.currentMusic().reset();
    markPlaybackAwaitingConfirmation();
    const QString id = a.identifierOf(d);
    a.currentTrackIdentifier() = id;
    a.lastThirdPartyIdentifier() = id;
    // isStaleRollback measures from this time whether the description is still recent.
    a.lastThirdPartyIdentifierAt() = a.nowMs();
    a.lastThirdPartyPackageName() = kKugouHandOverPackage;
    m_provider.setActivePlaybackPackageName(kKugouHandOverPackage);
    armTrackTransition(id);
    if (d.durationMs && *d.durationMs > 0) {
        a.totalDuration() = *d.durationMs / 1000.0;
        m_provider.updateProgressPercentage();
    }
    m_provider.notifyListeners();
}

// Resets play state, position and any command lock, but does not set the pending flag.
// handlePendingFrame sets it afterwards, while previewTrack relies on the transition window
// instead.
void KugouHifiHandOver::markPlaybackAwaitingConfirmation() {
    MusicProviderFrameAccess a(m_provider);
    a.isPlaying() = false;
    a.explicitPlayingState() = false;
    a.commandLock() = PlaybackCommandLock();
    a.storedPosition() = 0;
    a.storedProgressPercentage() = 0;
    m_provider.cancelProgressTimer();
}

// A blank identifier leaves a window that is already open untouched. Otherwise the new window
// replaces the old one, with an end time counted from now.
void KugouHifiHandOver::armTrackTransition(const QString& identifier) {
    MusicProviderFrameAccess a(m_provider);
    const QString id = identifier.trimmed();
    if (id.isEmpty()) return;
    a.kugouHifiTrackTransitionIdentifier() = id;
    a.kugouHifiTrackTransitionUntil() = a.nowMs() + KugouHandOverGuards::kTrackTransitionWindowMs;
    qCDebug(lcApp).noquote() << "[MusicProvider] 酷狗HiFi切歌确认窗口已开启: " + id;
}

// Asking has a side effect: a window found expired is cleared on the spot. The current identifier
// is passed only while a Kugou track is shown, and is empty otherwise.
bool KugouHifiHandOver::isTrackTransitionActive() {
    MusicProviderFrameAccess a(m_provider);
    const bool kugou = a.info() && a.info()->isKugouHifi();
    const auto state = KugouHandOverGuards::trackTransitionState(
        a.kugouHifiTrackTransitionUntil(), a.kugouHifiTrackTransitionIdentifier(), a.nowMs(), kugou,
        kugou ? a.identifierOf(a.info()) : QString());
    if (state == KugouHandOverGuards::Window::expired) clearTrackTransition();
    return state == KugouHandOverGuards::Window::active;
}

void KugouHifiHandOver::clearTrackTransition() {
    MusicProviderFrameAccess a(m_provider);
    a.kugouHifiTrackTransitionUntil().reset();
    a.kugouHifiTrackTransitionIdentifier().reset();
}

void KugouHifiHandOver::clearPendingPlayback() {
    MusicProviderFrameAccess a(m_provider);
    a.kugouHifiPendingPlayback() = false;
    a.kugouHifiPendingPlaybackAt().reset();
}

bool KugouHifiHandOver::isAwaitingConfirmation() {
    MusicProviderFrameAccess a(m_provider);
    return KugouHandOverGuards::isAwaitingConfirmation(a.kugouHifiPendingPlayback(), a.kugouHifiPendingPlaybackAt(),
                                                       a.nowMs(), a.info() && a.info()->isKugouHifi());
}

// Goes through isTrackTransitionActive, so this query can also clear an expired window.
bool KugouHifiHandOver::isTransientPause(const Text& source, std::optional<qint64> currentMs) {
    MusicProviderFrameAccess a(m_provider);
    return KugouHandOverGuards::isTransientPause(isTrackTransitionActive(), m_provider.isRecentUserPause(), source,
                                                 a.info() && a.info()->isKugouHifi(), a.activePlaybackPackageName(),
                                                 currentMs);
}

// Applies a frame that describes a track the device has not confirmed as playing. The track
// becomes the shown one, but playback stays off and the wait is timed from now.
void KugouHifiHandOver::handlePendingFrame(const Info& description, const QString& identifier) {
    MusicProviderFrameAccess a(m_provider);
    // The merge needs a key source, taken from the metadata key, then the source, then the Kugou
    // package.
    Text key = R::trimmedOrNone(description.metadataKeySource);
    if (!key) key = R::trimmedOrNone(description.source);
    if (!key) key = kKugouHandOverPackage;
    // A local track stays attached only if the frame describes that same song. Otherwise it would
    // remain beside the details of another one.
    if (a.currentMusic() && !m_provider.isSameAsCurrentLocalSong(description)) a.currentMusic().reset();
    // Has to be worked out before info is overwritten on the next line. For a different song the
    // merge gets no previous entry, so old title, artwork or duration cannot leak in.
    const bool same = a.info() && isSameSong(*a.info(), description);
    a.info() = merge(description, same ? a.info() : std::optional<Info>(), key);
    markPlaybackAwaitingConfirmation();
    a.kugouHifiPendingPlayback() = true;
    a.kugouHifiPendingPlaybackAt() = a.nowMs();
    // The merged entry may identify the song better than the frame alone, so its identifier comes
    // first and the caller's is the fallback. If both are empty, the stored identifiers stay as
    // they are.
    QString id = a.identifierOf(a.info());
    if (id.isEmpty()) id = identifier;
    if (!id.isEmpty()) {
        a.currentTrackIdentifier() = id;
        a.lastThirdPartyIdentifier() = id;
    }
    a.lastThirdPartyIdentifierAt() = a.nowMs();
    a.lastThirdPartyPackageName() = kKugouHandOverPackage;
    m_provider.setActivePlaybackPackageName(kKugouHandOverPackage);
    // Uses the merged duration, so a frame without one can still benefit from the earlier entry:
    // 240000 ms sets the total to 240.0 s.
    if (a.info()->durationMs.value_or(0) > 0) {
        a.totalDuration() = *a.info()->durationMs / 1000.0;
        m_provider.updateProgressPercentage();
    }
    qCDebug(lcApp).noquote() << "[MusicProvider] 酷狗HiFi pending元数据帧已合并，等待设备播放确认";
    m_provider.notifyListeners();
}

// Tests run from strongest to weakest, and the first one with data on both sides decides. Song ids
// 11 and 12 mean different songs even with equal titles. Without both ids the identifiers are
// compared, then title and artist, and the title alone if either artist is blank. Entries that are
// not both Kugou never match.
bool KugouHifiHandOver::isSameSong(const Info& x, const Info& y) {
    if (!x.isKugouHifi() || !y.isKugouHifi()) return false;
    const Text idX = R::trimmedOrNone(x.kugouHifiSongId()), idY = R::trimmedOrNone(y.kugouHifiSongId());
    if (idX && idY) return *idX == *idY;
    MusicProviderFrameAccess a(m_provider);
    const QString kx = a.identifierOf(x), ky = a.identifierOf(y);
    if (!kx.isEmpty() && !ky.isEmpty()) return kx == ky;
    if (R::isBlank(x.title) || R::isBlank(y.title)) return false;
    const Text ax = handOverArtist(x), ay = handOverArtist(y);
    if (!R::isBlank(ax) && !R::isBlank(ay))
        return R::equalsIgnoringCase(x.title, y.title) && R::artistsMatchLoosely(ax, ay);
    return R::equalsIgnoringCase(x.title, y.title);
}

std::optional<bool> KugouHifiHandOver::favoriteOverrideFor(const Text& songId) {
    MusicProviderFrameAccess a(m_provider);
    return a.kugouHifiFavoriteSnapshots().valueFor(songId.value_or(QString()), a.nowMs());
}

// A remembered value beats the candidate: if the user just removed the favourite and a frame still
// says true, the result is false. The candidate is returned when no Kugou entry, no song id or no
// remembered value is found.
std::optional<bool> KugouHifiHandOver::resolveFavorite(const Info& incoming, const std::optional<Info>& previous,
                                                       std::optional<bool> candidate) {
    const bool incomingKugou = incoming.isKugouHifi(), previousKugou = previous && previous->isKugouHifi();
    if (!incomingKugou && !previousKugou) return candidate;
    Text songId = incomingKugou ? R::trimmedOrNone(incoming.kugouHifiSongId()) : std::nullopt;
    // A Kugou frame may lack its song id, in which case the previous entry's id is used for the
    // lookup.
    if (!songId && previousKugou) songId = R::trimmedOrNone(previous->kugouHifiSongId());
    if (!songId) return candidate;
    const auto remembered = favoriteOverrideFor(songId);
    return remembered ? remembered : candidate;
}

Info KugouHifiHandOver::withResolvedFavorite(const Info& incoming) {
    MusicProviderFrameAccess a(m_provider);
    const std::optional<bool> candidate = incoming.collect ? incoming.collect : (a.info() ? a.info()->collect : std::nullopt);
    const auto resolved = resolveFavorite(incoming, a.info(), candidate);
    // An unresolved value never clears the flag, and an unchanged one returns the input as it
    // came.
    if (!resolved || resolved == incoming.collect) return incoming;
    Info out = incoming;
    out.collect = resolved;
    return out;
}

// Settles the favourite and whether both entries are the same song, then leaves combining the
// fields to VsnMusicInfoMerge. For entries that are not Kugou the same-song flag is false and the
// favourite is simply the incoming value or, failing that, the previous one.
Info KugouHifiHandOver::merge(const Info& incoming, const std::optional<Info>& previous, const Text& keySource,
                              bool preserveArtwork) {
    const std::optional<bool> candidate = incoming.collect ? incoming.collect : (previous ? previous->collect : std::nullopt);
    const bool same = previous && isSameSong(incoming, *previous);
    return VsnMusicInfoMerge::merge(incoming, previous, keySource, preserveArtwork,
                                    resolveFavorite(incoming, previous, candidate), same);
}

void KugouHifiHandOver::updateFavoriteStatus(bool isFavorite, const QString& songIdIn) {
    const QString songId = songIdIn.trimmed();
    if (songId.isEmpty()) return;
    MusicProviderFrameAccess a(m_provider);
    // Remembered even if the song is not on screen, so a later preview or frame for it can pick
    // the value up.
    a.kugouHifiFavoriteSnapshots().remember(songId, isFavorite, a.nowMs());
    auto& current = a.info();
    if (!current || !current->isKugouHifi() || !R::equalsIgnoringCase(current->kugouHifiSongId(), songId)) return;
    current = current->copyWith({.collect = isFavorite});
    qCDebug(lcApp).noquote() << "[MusicProvider] 更新酷狗HiFi收藏状态: " + current->title.value_or(QLatin1String(R::kUnknownSong)) +
                                    " -> " + handOverFlag(isFavorite);
    m_provider.notifyListeners();
}

// Undoes a favourite change that did not succeed, provided the store agrees that the failed value
// is still the one to undo. The result reports the rollback in the store, so it is true even when
// the shown entry needs no change.
bool KugouHifiHandOver::rollbackFavoriteStatus(bool failedValue, bool restoreValue, const QString& songIdIn) {
    const QString songId = songIdIn.trimmed();
    if (songId.isEmpty()) return false;
    MusicProviderFrameAccess a(m_provider);
    const auto outcome = a.kugouHifiFavoriteSnapshots().takeForRollback(songId, failedValue, a.nowMs());
    if (!outcome.rolledBack) {
        qCDebug(lcApp).noquote() << "[MusicProvider] 跳过酷狗HiFi收藏回滚: songId=" + songId + " expected=" +
                                        handOverFlag(failedValue) + " actual=" +
                                        (outcome.storedValue ? handOverFlag(*outcome.storedValue) : QStringLiteral("null"));
        return false;
    }
    auto& current = a.info();
    // The entry is changed only while it still shows the failed value. If true failed but the
    // entry already says false or has no value, it is left alone and listeners are not notified.
    if (current && current->isKugouHifi() && R::equalsIgnoringCase(current->kugouHifiSongId(), songId) &&
        current->collect == failedValue) {
        current = current->copyWith({.collect = restoreValue});
        qCDebug(lcApp).noquote() << "[MusicProvider] 回滚酷狗HiFi收藏状态: " + current->title.value_or(QString()) + " -> " +
                                        handOverFlag(restoreValue);
        m_provider.notifyListeners();
    }
    return true;
}

// Works on whatever track is shown, but only Kugou songs go into the remembered values.
void KugouHifiHandOver::updateCurrentFavoriteStatus(bool isFavorite) {
    MusicProviderFrameAccess a(m_provider);
    auto& current = a.info();
    if (!current) return;
    if (current->isKugouHifi())
        a.kugouHifiFavoriteSnapshots().remember(current->kugouHifiSongId().value_or(QString()), isFavorite, a.nowMs());
    current = current->copyWith({.collect = isFavorite});
    m_provider.notifyListeners();
}

// A frame that is not a handoff for the shown song comes back unchanged. For a handoff, the
// details are merged first and the identity is then settled from the merged result, the frame and
// the current entry. Nothing is stored here, so the caller has to use the returned value.
Info KugouHifiHandOver::reconcileD2pHandoff(const Info& frame) {
    MusicProviderFrameAccess a(m_provider);
    const auto& current = a.info();
    if (!current || !KugouFrameIdentityGuards::isD2pHandoffFrame(frame, current)) return frame;
    const Info merged = merge(frame, current, kKugouHandOverPackage);
    qCDebug(lcApp).noquote() << "[MusicProvider] 识别酷狗DSD D2P交接帧，保留逻辑歌曲身份: " +
                                    current->kugouHifiSongId().value_or(QString()) + " (" +
                                    frame.metadataKeySource.value_or(QString()) + "/" + frame.source.value_or(QString()) + ")";
    return KugouFrameIdentityGuards::keepD2pIdentity(merged, frame, *current);
}

bool KugouHifiHandOver::durationConflictsWithRecentProgress(const Info& frame) {
    MusicProviderFrameAccess a(m_provider);
    const auto at = a.lastRealTimeProgressAt();
    const auto duration = a.lastRealTimeProgressDurationMs();
    // Progress that is missing or too old cannot contradict a frame.
    if (!at || !duration || a.nowMs() - *at >= MusicProvider::kRecentProgressMs) return false;
    if (R::identifierPart(a.lastRealTimeProgressPackage()) != R::identifierPart(frame.metadataKeySource.value_or(kKugouHandOverPackage)))
        return false;
    // A frame without a duration gives 0 and so never conflicts. Against a progress duration of
    // 200000 ms, 202000 is still accepted and 202001 is a conflict.
    const qint64 frameDuration = frame.durationMs.value_or(0);
    return frameDuration >= 1 && std::llabs(frameDuration - *duration) > 2'000;
}

// Gathers timing, identifier and duration facts and lets the guard decide. It changes no playback
// state, so the caller must discard the frame itself.
bool KugouHifiHandOver::isStaleRollback(const Info& frame, const QString& frameIdentifier, bool isDevicePlayerFrame) {
    MusicProviderFrameAccess a(m_provider);
    KugouFrameIdentityGuards::RollbackInputs in;
    in.frameIdentifier = frameIdentifier;
    in.currentIdentifier = a.identifierOf(a.info());
    const auto last = a.lastThirdPartyIdentifierAt();
    // Exactly 5000 ms still counts as recent. The absolute difference also covers a stored time
    // slightly ahead of the present clock value.
    in.recentDescription = last && std::llabs(a.nowMs() - *last) <= 5'000;
    in.durationConflict = durationConflictsWithRecentProgress(frame);
    in.progressDurationMs = a.lastRealTimeProgressDurationMs();
    in.isDevicePlayerFrame = isDevicePlayerFrame;
    QString line;
    const bool stale = KugouFrameIdentityGuards::isStaleRollback(frame, a.info(), in, &line);
    if (stale) qCDebug(lcApp).noquote() << line;
    return stale;
}
