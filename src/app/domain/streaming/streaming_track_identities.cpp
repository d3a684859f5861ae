/*
 * Keeps one process-wide list of rules, sorted by order, and uses it to find a track's song path.
 * songPath() looks up the owning rule and songPathBy() lets that rule read the references. The
 * keySource group is asked first; if its owner yields no path, the second group still gets its
 * turn.
 */
#include "domain/streaming/streaming_track_identities.h"
#include "domain/streaming/streaming_song_reference.h"
#include <algorithm>

namespace StreamingTrackIdentities {
namespace {
QList<Rule>& rules() {
    // Built on the first call, so static initializers in other source files can add rules whatever
    // order they run in.
    static QList<Rule> all;
    return all;
}

Text songPathBy(const Rule& rule, const QList<Text>& references) {
    if (rule.songPath) return rule.songPath(references);
    for (const auto& r : references)
        if (Text id = rule.extractSongId(r)) return StreamingSongReference::remoteSourceId(QLatin1String(rule.package), id);
    return std::nullopt;
}

const Rule* owner(const Text& value, Rule::Reads reads) {
    for (const Rule& r : rules())
        if (r.reads == reads && r.owns(value)) return &r;
    return nullptr;
}
}  // namespace

bool add(const Rule& rule) {
    if (!rule.owns || (!rule.songPath && !(rule.package && rule.extractSongId))) return true;
    auto& all = rules();
    // upper_bound puts a rule after those of equal order: adding order 5 to 0, 5, 9 gives 0, 5,
    // the new 5, 9.
    const auto at = std::upper_bound(all.begin(), all.end(), rule,
                                     [](const Rule& a, const Rule& b) { return a.order < b.order; });
    all.insert(at, rule);
    return true;
}

Text songPath(const Text& keySource, const Text& source, const QList<Text>& references) {
    if (const Rule* r = owner(keySource, Rule::Reads::keySource)) {
        if (Text path = songPathBy(*r, references)) return path;
    }
    // A key source that is present but empty still wins over source here.
    if (const Rule* r = owner(keySource ? keySource : source, Rule::Reads::keySourceOrSource)) return songPathBy(*r, references);
    return std::nullopt;
}
}  // namespace StreamingTrackIdentities
