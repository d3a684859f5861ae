/*
 * Supplies the neutral answers of a service's hooks and the registry that finds the service for a
 * track, a value or a frame name. Lookups walk the registered hooks in the order they were added
 * and stop at the first that claims the input, so that order decides between overlapping claims.
 * The plain finders return null when nobody claims it, while the "OrDefault" ones and forCurrent
 * return the set's own default instance, which lets callers invoke a hook without a null check.
 * The default bodies leave the rules untouched, so a service overrides only the decisions it
 * needs.
 */
#include "domain/streaming/streaming_playback_hooks.h"
#include "data/models/playback/now_playing_snapshot.h"

StreamingPlaybackHooks::~StreamingPlaybackHooks() = default;

// The comparison trims the value but not the package, and ignores case. The empty-package test
// keeps the shared default from claiming a track whose source is an empty string.
bool StreamingPlaybackHooks::isOwnValue(const Text& value) const {
    const QString own = package();
    return value && !own.isEmpty() && value->trimmed().compare(own, Qt::CaseInsensitive) == 0;
}

StreamingPlaybackHooks::Text StreamingPlaybackHooks::remoteSourceId(const ThirdPartyMusicInfo& track) const {
    const Text id = songId(track);
    // A blank id counts as none; otherwise the result would be a prefix with nothing after the
    // colon, which names no song.
    if (!id || id->trimmed().isEmpty()) return std::nullopt;
    return QStringLiteral("external_") + package() + u':' + id->trimmed();
}

// Goes through ownsTrack, so a service that overrides ownership changes this answer as well.
StreamingPlaybackHooks::Text StreamingPlaybackHooks::sourcePlatform(const ThirdPartyMusicInfo& track) const {
    if (!ownsTrack(track)) return std::nullopt;
    return package();
}

QStringList StreamingPlaybackHooks::songKeys(const ThirdPartyMusicInfo& track) const {
    const Text id = songId(track);
    // The id is passed on exactly as songId gives it, whereas remoteSourceId trims it.
    return id ? QStringList{*id} : QStringList();
}

bool StreamingPlaybackHooks::keepsTrackForInternalHttpPlayback(const ThirdPartyMusicInfo& current, const Text& artist,
                                                               const std::optional<MusicModel>& localTrack,
                                                               const Text& mediaId, const QString& packageName,
                                                               const Text& title) const {
    Q_UNUSED(current);
    Q_UNUSED(artist);
    Q_UNUSED(localTrack);
    Q_UNUSED(mediaId);
    Q_UNUSED(packageName);
    Q_UNUSED(title);
    return false;
}

// Appends the id as given, without the trimming or blank check of remoteSourceId, so the caller
// passes a usable id.
QString StreamingPlaybackHooks::favoriteSongPath(const QString& songId) const {
    return QStringLiteral("external_") + package() + u':' + songId;
}

// --- frames ---
ThirdPartyMusicInfo StreamingPlaybackHooks::reconcileFrame(PlaybackRules&, const ThirdPartyMusicInfo& frame) const {
    // Returning the frame itself means no correction; an override returns the corrected copy.
    return frame;
}
std::optional<bool> StreamingPlaybackHooks::rememberedFavorite(PlaybackRules&, const ThirdPartyMusicInfo&,
                                                               const std::optional<ThirdPartyMusicInfo>&) const {
    // None differs from false here: none leaves the frame's favourite value standing, false would
    // override it.
    return std::nullopt;
}
bool StreamingPlaybackHooks::isSameSong(PlaybackRules&, const ThirdPartyMusicInfo&, const ThirdPartyMusicInfo&) const {
    return false;
}
bool StreamingPlaybackHooks::isStaleRollback(PlaybackRules&, const ThirdPartyMusicInfo&, const QString&, bool) const {
    return false;
}
bool StreamingPlaybackHooks::takePendingFrame(PlaybackRules&, const QJsonObject&, const ThirdPartyMusicInfo&,
                                              const QString&) const {
    // True would end the handling of the frame, so the default has to be false for frames to get
    // through.
    return false;
}
void StreamingPlaybackHooks::armTrackChangeWindow(PlaybackRules&, const QString&) const {}
bool StreamingPlaybackHooks::anchorsWeakFrame(PlaybackRules&, const ThirdPartyMusicInfo&,
                                              const std::optional<ThirdPartyMusicInfo>&) const {
    return false;
}

// --- realtime frames ---
void StreamingPlaybackHooks::applyOwnFrame(PlaybackRules&, const MusicFrame&) const {}
bool StreamingPlaybackHooks::holdsPauseReport(PlaybackRules&) const { return false; }

// --- hand-over and staging ---
void StreamingPlaybackHooks::previewHandOverTrack(PlaybackRules&, const QString&, const QString&, const QString&,
                                                  const QString&, const QString&, std::optional<qint64>,
                                                  std::optional<bool>, const Text&) const {}
void StreamingPlaybackHooks::updateHandOverFavorite(PlaybackRules&, bool, const QString&) const {}
// False tells the caller that nothing was rolled back.
bool StreamingPlaybackHooks::rollbackHandOverFavorite(PlaybackRules&, bool, bool, const QString&) const {
    return false;
}
void StreamingPlaybackHooks::rememberShownFavorite(PlaybackRules&, bool) const {}
void StreamingPlaybackHooks::stagePlayback(PlaybackRules&, const MusicModel&, const QString&, const Text&) const {}
void StreamingPlaybackHooks::deferStagedFailure(PlaybackRules&, const QString&, const QString&, const Text&) const {}
void StreamingPlaybackHooks::markStagedFailed(PlaybackRules&, const QString&, const QString&, const Text&) const {}
void StreamingPlaybackHooks::applyStagingState(PlaybackRules&, const QJsonObject&) const {}
std::optional<qint64> StreamingPlaybackHooks::trustedSourceBitDepth(const NowPlayingSnapshot&) const {
    return std::nullopt;
}

void StreamingPlaybackHookSet::add(const StreamingPlaybackHooks* hooks) {
    // Null and repeated pointers are dropped, so lookups can dereference each entry unchecked. The
    // set keeps the bare pointer, so a service must call remove before its hooks are destroyed.
    if (hooks && !m_hooks.contains(hooks)) m_hooks.append(hooks);
}

// Removing a pointer that was not added does nothing.
void StreamingPlaybackHookSet::remove(const StreamingPlaybackHooks* hooks) { m_hooks.removeAll(hooks); }

// Asks ownsTrack, which by default compares the track's actual source with the package but may be
// overridden with wider rules. forValue asks isOwnValue about a bare value instead.
const StreamingPlaybackHooks* StreamingPlaybackHookSet::forTrack(const ThirdPartyMusicInfo& track) const {
    for (const auto* h : m_hooks)
        if (h->ownsTrack(track)) return h;
    return nullptr;
}

const StreamingPlaybackHooks* StreamingPlaybackHookSet::forValue(const StreamingPlaybackHooks::Text& value) const {
    // Blank values stop here, so an overridden isOwnValue is not asked about them.
    if (!value || value->trimmed().isEmpty()) return nullptr;
    for (const auto* h : m_hooks)
        if (h->isOwnValue(value)) return h;
    return nullptr;
}

// The reference may point at m_default, a member of this set, so it must not outlive the set.
const StreamingPlaybackHooks& StreamingPlaybackHookSet::forTrackOrDefault(const ThirdPartyMusicInfo& track) const {
    const auto* h = forTrack(track);
    return h ? *h : m_default;
}

const StreamingPlaybackHooks& StreamingPlaybackHookSet::forValueOrDefault(
    const StreamingPlaybackHooks::Text& value) const {
    const auto* h = forValue(value);
    return h ? *h : m_default;
}

// --- playback rules ---

const StreamingPlaybackHooks& StreamingPlaybackHookSet::forCurrent(const std::optional<ThirdPartyMusicInfo>& track) const {
    // Without a track there is nothing to ask the services about, so the default answers.
    return track ? forTrackOrDefault(*track) : m_default;
}

// One service's yes is enough, and the answer does not tell which one gave it.
bool StreamingPlaybackHookSet::pathNamesWholeSong(const QString& comparablePath) const {
    for (const auto* h : m_hooks)
        if (h->pathNamesWholeSong(comparablePath)) return true;
    return false;
}

bool StreamingPlaybackHookSet::needsQueueEntryOffsets(const NowPlayingSnapshot& snapshot) const {
    const auto* h = forValue(snapshot.packageName);
    // One missing offset is enough to need the entry. Only presence counts: a start offset of 0 is
    // a real value.
    return h && h->previewWindowFromOffsets() && (!snapshot.startOffset || !snapshot.endOffset);
}

// --- realtime frames ---

const StreamingPlaybackHooks* StreamingPlaybackHookSet::forFrameName(const QString& name) const {
    for (const auto* h : m_hooks)
        if (h->ownsFrameName(name)) return h;
    return nullptr;
}

bool StreamingPlaybackHookSet::namesProviderSong(const QString& path) const {
    for (const auto* h : m_hooks)
        if (h->namesProviderSong(path)) return true;
    return false;
}

// The first service that returns a form decides, so two paths compare properly only when both go
// through this same lookup.
StreamingPlaybackHooks::Text StreamingPlaybackHookSet::comparableSongPath(const QString& path) const {
    for (const auto* h : m_hooks)
        if (auto comparable = h->comparableSongPath(path)) return comparable;
    return std::nullopt;
}

// --- hand-over and staging ---

const StreamingPlaybackHooks* StreamingPlaybackHookSet::handOverService() const {
    for (const auto* h : m_hooks)
        if (h->handsOverPlayback()) return h;
    return nullptr;
}

const StreamingPlaybackHooks* StreamingPlaybackHookSet::stagingService() const {
    for (const auto* h : m_hooks)
        if (h->stagesPlayback()) return h;
    return nullptr;
}

bool StreamingPlaybackHookSet::needsQueueEntryAudio(const NowPlayingSnapshot& snapshot) const {
    const auto* h = forValue(snapshot.packageName);
    // Without active playback, or for a service whose entry has nothing to lend, the missing facts
    // are not worth a fetch.
    if (!snapshot.hasActivePlayback || !h || !h->entryLendsAudio()) return false;
    // Unlike the offsets above, zero or less counts as missing here: 44100 Hz and 2 channels with
    // a bit depth of 0 still ask for the queue entry.
    auto missing = [](const std::optional<qint64>& v) { return !v || *v <= 0; };
    return missing(snapshot.sourceAudioSampleRateHz) || missing(snapshot.sourceAudioChannels) ||
           missing(snapshot.sourceAudioBitDepth);
}
