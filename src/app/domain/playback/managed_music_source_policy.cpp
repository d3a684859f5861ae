/*
 * Finds the streaming hooks that own a source name or song path by asking each entry of the hook
 * set in turn, names before paths. The package lookups and the path rewrite build on that answer.
 * Results are pointers taken from the hook set, with null for no owner, and values are trimmed and
 * lower-cased before they are compared.
 */
#include "domain/playback/managed_music_source_policy.h"
#include <QSet>
#include <QUrl>

namespace {

QString managedNormalized(const QString& v) { return v.trimmed().toLower(); }

// The first hook that accepts the name wins, so the order of hooks.all() matters if two accept the
// same one.
const StreamingPlaybackHooks* managedNameOwner(const StreamingPlaybackHookSet& hooks, const QString& normalized) {
    if (normalized.isEmpty()) return nullptr;
    for (const auto* h : hooks.all())
        if (h->isManagedSourceName(normalized)) return h;
    return nullptr;
}

const StreamingPlaybackHooks* managedPathOwner(const StreamingPlaybackHookSet& hooks, const QString& normalized) {
    if (normalized.isEmpty()) return nullptr;
    for (const auto* h : hooks.all())
        if (h->isManagedSongPath(normalized)) return h;
    return nullptr;
}

bool namesAnotherApp(const QString& normalized) {
    for (const char* foreign : {"com.", "org.", "net.", "io."})
        if (normalized.startsWith(QLatin1String(foreign))) return true;
    return false;
}

QString reboundPath(const QString& active, const QString& mediaId) {
    const QString id = mediaId.trimmed();
    if (id.isEmpty()) return {};
    // Percent-encoding escapes a colon or slash inside the id, so "a:b" is written as "a%3Ab"; the
    // listed punctuation stays as it is.
    return QStringLiteral("external_") + active + u':' + QString::fromUtf8(QUrl::toPercentEncoding(id, "!*'()"));
}

}  // namespace

const StreamingPlaybackHooks* ManagedMusicSourcePolicy::resolveValue(const HookSet& hooks, const QString& value) {
    const QString v = managedNormalized(value);
    if (const auto* h = managedNameOwner(hooks, v)) return h;
    return managedPathOwner(hooks, v);
}

const StreamingPlaybackHooks* ManagedMusicSourcePolicy::resolve(const HookSet& hooks, const QString& activeSource,
                                                                const TrackSources& track) {
    const QString active = managedNormalized(activeSource);
    // An active source that no hook knows gives null here, without a look at the track.
    if (!active.isEmpty()) return managedNameOwner(hooks, active);
    // A set, so that several fields naming the same app count as one answer and only different
    // apps conflict.
    QSet<const StreamingPlaybackHooks*> found;
    for (const QString* candidate : {&track.metadataKeySource, &track.actualSource, &track.source}) {
        const QString c = managedNormalized(*candidate);
        if (c.isEmpty()) continue;
        // Managed names are tried before the package prefixes, because a managed name may itself
        // start with "com.". A foreign package ends the search even if an earlier field named a
        // managed app.
        if (const auto* h = managedNameOwner(hooks, c)) found.insert(h);
        else if (namesAnotherApp(c)) return nullptr;  // another app plays
    }
    if (found.size() == 1) return *found.begin();
    if (found.size() > 1) return nullptr;
    // The path is the last resort, used when no field named a managed app or a foreign package.
    return managedPathOwner(hooks, managedNormalized(track.songPath));
}

QString ManagedMusicSourcePolicy::packageOfValue(const HookSet& hooks, const QString& value) {
    const auto* h = resolveValue(hooks, value);
    return h ? h->package() : QString();
}

QString ManagedMusicSourcePolicy::packageOf(const HookSet& hooks, const QString& activeSource, const TrackSources& track) {
    const auto* h = resolve(hooks, activeSource, track);
    return h ? h->package() : QString();
}

std::optional<QString> ManagedMusicSourcePolicy::rebindManagedPathToActiveSource(const HookSet& hooks,
                                                                                 const QString& activeSource,
                                                                                 const QString& mediaId,
                                                                                 const QString& songPath) {
    const QString s = managedNormalized(activeSource);
    const QString p = songPath.trimmed();
    // A null path comes back as none, but a blank one as an empty string, so callers can tell the
    // two apart.
    const std::optional<QString> unchanged = songPath.isNull() ? std::nullopt : std::optional<QString>(p);
    if (s.isEmpty() || p.isEmpty()) return unchanged;
    // Nothing to rewrite when the active app is itself managed or the path belongs to no managed
    // app.
    if (resolve(hooks, s) || !resolveValue(hooks, p)) return p;
    const QString path = reboundPath(s, mediaId);
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}
