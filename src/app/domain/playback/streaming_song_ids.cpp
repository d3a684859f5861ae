/*
 * Finds song ids by asking each service's own hooks, so no id format is known here. An app track
 * leads to its song path, the package picks the hook, and that hook reads the id out of the value.
 * Blank input or a blank result comes back as none.
 */
#include "domain/playback/streaming_song_ids.h"
#include "domain/playback/managed_music_source_policy.h"

namespace {
std::optional<QString> songIdText(const std::optional<QString>& s) {
    if (!s) return std::nullopt;
    const QString t = s->trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// The values are positional, so their order must follow the fields of TrackSources; absent ones go
// in as empty strings.
ManagedMusicSourcePolicy::TrackSources songIdTrackSources(const ThirdPartyMusicInfo& track) {
    return {track.actualSource().value_or(QString()), track.metadataKeySource.value_or(QString()),
            track.songPath.value_or(QString()), track.source.value_or(QString())};
}
}  // namespace

std::optional<QString> StreamingSongIds::currentSource(const HookSet& hooks, const ThirdPartyMusicInfo& track,
                                                       const QString& activeSource) {
    const auto* managed = ManagedMusicSourcePolicy::resolve(hooks, activeSource, songIdTrackSources(track));
    if (!managed) return std::nullopt;
    return managed->package();
}

std::optional<QString> StreamingSongIds::bySource(const HookSet& hooks, const QString& package, const QString& value) {
    const QString p = package.trimmed().toLower();
    if (p.isEmpty()) return std::nullopt;
    // Only the argument is lower-cased, so a hook is found when it reports its package in lower
    // case. The first match decides, even if it finds no id.
    for (const auto* h : hooks.all())
        if (h->package() == p) return inValue(*h, value);
    return std::nullopt;
}

std::optional<QString> StreamingSongIds::ofAppTrack(const HookSet& hooks, const ThirdPartyMusicInfo& track,
                                                    const QString& package) {
    const QString path = track.songPath.value_or(QString()).trimmed();
    return path.isEmpty() ? std::nullopt : bySource(hooks, package, path);
}

std::optional<QString> StreamingSongIds::inValue(const StreamingPlaybackHooks& service, const QString& value) {
    return songIdText(service.songIdInValue(value));
}

bool StreamingSongIds::same(const QString& a, const QString& b) {
    const QString x = a.trimmed();
    // Two missing ids do not make two tracks the same song.
    return !x.isEmpty() && x == b.trimmed();
}
