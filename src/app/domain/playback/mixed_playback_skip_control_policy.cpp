/*
 * Reduces source names and song paths to canonical packages, then uses them to tell whether a
 * queue is mixed, where a skip goes and whether its button is enabled. Managed apps are recognised
 * through ManagedMusicSourcePolicy, further aliases through the hooks, and the device's own names
 * and paths map to one package. Sources that cannot be determined are left out of the mixed check.
 */
#include "domain/playback/mixed_playback_skip_control_policy.h"
#include "domain/playback/managed_music_source_policy.h"
#include <QRegularExpression>

namespace {
const QString kOwnPlayerPackage = QStringLiteral("com.vessany.vsnplayer");

bool isOwnPlayerName(const QString& v) { return v == u"local" || v == u"local_music" || v == u"this_device"; }

// "external_<package>:<id>"'s package; empty for another path.
QString externalPathPackage(const QString& path) {
    // "external_" is 9 characters long, so a colon at 10 or later leaves at least one character of
    // package: "external_com.x:12" has it at 14 and gives the 5 characters "com.x".
    const qsizetype colon = path.indexOf(u':');
    return path.startsWith(QLatin1String("external_")) && colon >= 10 ? path.mid(9, colon - 9) : QString();
}

bool isOwnPlayerPath(const QString& p) {
    // Lower-case letters suffice because the caller has already lower-cased the path.
    static const QRegularExpression drive(QStringLiteral("^[a-z]:[\\\\/]"));
    return p.startsWith(u'/') || p.startsWith(u'\\') || p.startsWith(QLatin1String("file:")) ||
           p.startsWith(QLatin1String("content:")) || drive.match(p).hasMatch();
}

template <class Normalize>
bool namesTwoSources(const QList<std::optional<QString>>& sources, Normalize normalize) {
    // Comparing with the first known source is enough: if none differs from it, they are all
    // equal.
    std::optional<QString> first;
    for (const auto& s : sources) {
        if (!s) continue;
        const auto canonical = normalize(*s);
        if (!canonical) continue;
        if (!first) first = canonical;
        else if (*first != *canonical) return true;
    }
    return false;
}

}  // namespace

std::optional<QString> MixedPlaybackSkipControlPolicy::normalizePlaylistSource(const HookSet& hooks,
                                                                              const QString& value) {
    const QString v = value.trimmed().toLower();
    if (v.isEmpty()) return std::nullopt;
    // The order sets precedence: a managed name or path first, then a hook's playlist alias, then
    // the own player's names. An unknown value stands for itself, so two different unknown apps
    // still count as two sources.
    if (const auto* managed = ManagedMusicSourcePolicy::resolveValue(hooks, v)) return managed->package();
    for (const auto* h : hooks.all())
        if (h->isPlaylistSourceAlias(v)) return h->package();
    if (isOwnPlayerName(v)) return kOwnPlayerPackage;
    return v;
}

std::optional<QString> MixedPlaybackSkipControlPolicy::resolvePlaylistItemSource(const HookSet& hooks,
                                                                                const QString& songPath,
                                                                                const QString& sourcePlatform) {
    // Any non-blank platform yields a result, so the path is consulted only when the platform is
    // blank.
    if (const auto platform = normalizePlaylistSource(hooks, sourcePlatform)) return platform;
    const QString p = songPath.trimmed().toLower();
    if (p.isEmpty()) return std::nullopt;
    if (const auto* managed = ManagedMusicSourcePolicy::resolveValue(hooks, p)) return managed->package();
    // The package goes through the same normalization as a platform name, so an alias inside the
    // path ends up as the same package.
    if (const QString package = externalPathPackage(p); !package.isEmpty()) return normalizePlaylistSource(hooks, package);
    if (isOwnPlayerPath(p)) return kOwnPlayerPackage;
    return std::nullopt;
}

bool MixedPlaybackSkipControlPolicy::hasMixedPlaylistSources(const HookSet& hooks,
                                                             const QList<std::optional<QString>>& sources) {
    // Normalizing first means "local" beside "this_device" is not a mix, as both give the own
    // player's package.
    return namesTwoSources(sources, [&](const QString& s) { return normalizePlaylistSource(hooks, s); });
}

bool MixedPlaybackSkipControlPolicy::isManagedSkipSource(const HookSet& hooks, const QString& value) {
    const QString v = value.trimmed().toLower();
    if (v.isEmpty()) return false;
    if (ManagedMusicSourcePolicy::resolveValue(hooks, v)) return true;
    // These aliases are asked for separately from the playlist aliases, so a name can count for
    // one purpose and not the other.
    for (const auto* h : hooks.all())
        if (h->isSkipSourceAlias(v)) return true;
    return false;
}

MixedPlaybackSkipCommandRoute MixedPlaybackSkipControlPolicy::resolveCommandRoute(const HookSet& hooks,
                                                                                 const QString& currentSource,
                                                                                 bool queueIsMixed) {
    // In a mixed queue the device's own player takes a skip away from a managed app's track.
    if (queueIsMixed && isManagedSkipSource(hooks, currentSource)) return {kOwnPlayerPackage, false};
    // The source is passed on exactly as given, neither trimmed nor normalized; an empty one gives
    // an empty target.
    return {currentSource, true};
}

bool MixedPlaybackSkipControlPolicy::isSkipControlEnabled(const HookSet& hooks, bool queueBrowsable,
                                                          bool controlsAvailable, bool nowPlayingV2, bool localSource,
                                                          bool queueIsMixed, bool directionAllowed,
                                                          const QString& currentSource) {
    // The source is looked up in the hooks only for a mixed queue.
    return isSkipControlEnabled(queueBrowsable, controlsAvailable, nowPlayingV2, localSource,
                                queueIsMixed && isManagedSkipSource(hooks, currentSource), directionAllowed);
}

bool MixedPlaybackSkipControlPolicy::isSkipControlEnabled(bool queueBrowsable, bool controlsAvailable,
                                                          bool nowPlayingV2, bool localSource, bool mixedManagedSkip,
                                                          bool directionAllowed) {
    // Comes first because unavailable controls overrule every reason to enable the button below.
    if (!controlsAvailable) return false;
    if (localSource && queueBrowsable) return true;
    // Must precede the direction check: a mixed managed skip stays enabled even when
    // directionAllowed is false.
    if (mixedManagedSkip) return true;
    // The direction flag counts only for nowPlayingV2; without it the same false flag still leaves
    // the button enabled.
    if (nowPlayingV2) return directionAllowed;
    return true;
}
