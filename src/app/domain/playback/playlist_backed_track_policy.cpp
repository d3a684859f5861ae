/*
 * Replaces the details of a track that plays from a local file with those of the one play-queue
 * entry it matches. Entries are narrowed by path first, then told apart by track number, duration
 * and title in that order; a step that fits several entries decides nothing and leaves it to the
 * next. Without a single match the incoming info is returned unchanged.
 */
#include "domain/playback/playlist_backed_track_policy.h"
#include "core/net/strict_percent_decoding.h"
#include <QRegularExpression>

namespace {
// Group 1 is the file path and group 2 the track digits: "/m/a.cue#track03" gives "/m/a.cue" and
// 3, and "/m/a.cue#3" gives the same. After an extension that is not listed, '#' stays part of the
// file name.
const QRegularExpression& playlistTrackSuffixPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^(.+\\.(?:iso|cue|dff|dsf|wav|flac|ape|mp3|m4a|aac|ogg|opus|wma|alac|aiff?))#(?:track)?(\\d+)$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Exactly one entry passes `test`, else none.
template <typename Test>
std::optional<CurrentPlaylistItem> playlistSingleMatch(const QList<CurrentPlaylistItem>& entries, Test test) {
    std::optional<CurrentPlaylistItem> found;
    for (const auto& e : entries) {
        if (!test(e)) continue;
        // A second hit ends the search with none, so an ambiguous test does not turn into
        // first-wins.
        if (found) return std::nullopt;
        found = e;
    }
    return found;
}
}  // namespace

QString PlaylistBackedTrackPolicy::decodePathComponent(const QString& text) {
    const auto decoded = StrictPercentDecoding::decode(text);
    // Text the strict decoder refuses is used as it stands, so it can still be compared.
    return decoded ? *decoded : text;
}

QString PlaylistBackedTrackPolicy::stripTrackSuffix(const QString& path) {
    const QString s = decodePathComponent(path).trimmed();
    const auto m = playlistTrackSuffixPattern().match(s);
    return m.hasMatch() ? m.captured(1) : s;
}

std::optional<int> PlaylistBackedTrackPolicy::trackSuffix(const QString& path) {
    const QString s = decodePathComponent(path).trimmed();
    if (s.isEmpty()) return std::nullopt;
    const auto m = playlistTrackSuffixPattern().match(s);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const int n = m.captured(2).toInt(&ok);
    // Digits too large for an int fail the conversion and count as no suffix.
    return ok ? std::optional<int>(n) : std::nullopt;
}

bool PlaylistBackedTrackPolicy::samePath(const QString& a, const QString& b) {
    const QString x = decodePathComponent(a).trimmed();
    const QString y = decodePathComponent(b).trimmed();
    if (x.isEmpty() || y.isEmpty()) return false;
    // "a.cue#track1" and "a.cue#track2" count as the same path here, so a path match finds the
    // file and not yet the track.
    return x == y || stripTrackSuffix(x) == stripTrackSuffix(y);
}

bool PlaylistBackedTrackPolicy::sameTitle(const QString& a, const QString& b) {
    const QString x = a.trimmed();
    const QString y = b.trimmed();
    return !x.isEmpty() && !y.isEmpty() && x == y;
}

bool PlaylistBackedTrackPolicy::isLocalPlaylistBacked(const ThirdPartyMusicInfo& info) {
    const QString path = info.songPath.value_or(QString()).trimmed();
    if (path.isEmpty() || path.startsWith(u"external_") || path.startsWith(u"http://") || path.startsWith(u"https://"))
        return false;
    // An absolute path is enough by itself; a relative one also needs one of the three source
    // fields to name local playback.
    if (path.startsWith(u'/')) return true;
    for (const auto& source : {info.actualSource(), info.metadataKeySource, info.source}) {
        const QString s = source.value_or(QString()).trimmed().toLower();
        if (s == u"local" || s == u"this_device" || s == u"local_music") return true;
    }
    return false;
}

std::optional<CurrentPlaylistItem> PlaylistBackedTrackPolicy::matchingEntry(const ThirdPartyMusicInfo& info,
                                                                           const QList<CurrentPlaylistItem>& queue) {
    const QString path = info.songPath.value_or(QString()).trimmed();
    if (path.isEmpty()) return std::nullopt;
    QList<CurrentPlaylistItem> candidates;
    for (const auto& e : queue)
        if (samePath(e.musicPath, path)) candidates << e;
    if (candidates.isEmpty()) return std::nullopt;
    // One entry without a track number does not single out a track within the file, so the
    // reported info stands.
    if (candidates.size() == 1 && candidates.first().trackId <= 0) return std::nullopt;

    // The reported track number goes before the one in the path, and 0 stands for unknown and
    // skips the step.
    const qint64 track = info.trackId.value_or(0) >= 1 ? *info.trackId : trackSuffix(path).value_or(0);
    if (track >= 1)
        if (auto hit = playlistSingleMatch(candidates, [&](const auto& e) { return e.trackId == track; })) return hit;
    const qint64 duration = info.durationMs.value_or(0);
    if (duration >= 1)
        if (auto hit = playlistSingleMatch(candidates, [&](const auto& e) {
                // Within one second counts as equal: 200,400 and 201,300 ms match. If a second
                // entry of the file is as close, the title has to decide.
                return e.duration >= 1 && qAbs(e.duration - duration) <= 1000;
            }))
            return hit;
    const QString title = info.title.value_or(QString()).trimmed();
    if (!title.isEmpty())
        if (auto hit = playlistSingleMatch(candidates, [&](const auto& e) { return sameTitle(e.displayTitle(), title); }))
            return hit;
    return std::nullopt;
}

PlaylistBackedTrackPolicy::Info PlaylistBackedTrackPolicy::effectiveTrack(const Info& info,
                                                                        const QList<CurrentPlaylistItem>& queue) {
    if (!info || queue.isEmpty() || !isLocalPlaylistBacked(*info)) return info;
    const auto entry = matchingEntry(*info, queue);
    if (!entry) return info;
    const QString title = entry->displayTitle().trimmed();
    // The title is checked before anything is copied, so an untitled entry leaves the info whole
    // instead of half replaced.
    if (title.isEmpty()) return info;
    ThirdPartyMusicInfo out = *info;
    out.title = title;
    // From here on, a blank or non-positive entry field leaves the reported value in place.
    if (!entry->artist.trimmed().isEmpty()) out.artist = entry->artist.trimmed();
    if (!entry->album.trimmed().isEmpty()) out.album = entry->album.trimmed();
    if (entry->duration >= 1) out.durationMs = entry->duration;
    if (entry->trackId >= 1) out.trackId = entry->trackId;
    return out;
}
