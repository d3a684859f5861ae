/*
 * Holds the loaded part of the device's play queue and works out which entry is playing.
 * PlayQueuePage::fromReply() turns a reply into a page, and replace(), append() and prepend()
 * merge entries into the window. Two indexes keyed by path, m_cueTracks and m_wholeFiles, decide
 * which entries append() takes, so they must follow each change of m_items. stableKey() gives
 * entries their identity across pages, while isCurrent() compares song ids, paths, track numbers
 * and titles with what plays now. Most of the static helpers ask the registered services which
 * entries are theirs.
 */
#include "domain/playback/play_queue_window.h"
#include "domain/playback/managed_music_source_policy.h"
#include "domain/playback/playlist_backed_track_policy.h"
#include "domain/playback/streaming_song_ids.h"
#include <cmath>
#include <cstdlib>

namespace {

// Zero and negative numbers count as absent, so the caller can go on to its next source.
std::optional<qint64> positive(const std::optional<qint64>& v) { return v && *v >= 1 ? v : std::nullopt; }
}  // namespace

// ---- pages ----------------------------------------------------------------------------

std::optional<PlayQueuePage> PlayQueuePage::fromReply(const CurrentPlaylistResponse& reply, int page) {
    if (reply.code != 1 && reply.code != 200) return std::nullopt;
    const CurrentPlaylistResponse unique = reply.deduplicate();
    PlayQueuePage out;
    out.page = page;
    out.items = unique.data;
    out.total = int(reply.total);
    out.pageStart = page * kPageSize;
    out.currentIndex = int(reply.currentIndex.value_or(-1));
    out.currentPage = int(reply.currentPage.value_or(-1));
    out.currentItem = reply.currentItem;
    // If any of the three is missing, the entry flagged as playing replaces them all, so that they
    // describe the same entry. On page 2 the start is 1000, and a flagged entry at position 7
    // gives index 1007. Without a flagged entry the reply's own values stay.
    if (out.currentIndex < 0 || out.currentPage < 0 || !out.currentItem) {
        for (int i = 0; i < out.items.size(); ++i) {
            if (out.items.at(i).isCurrentPlaying != 1) continue;
            out.currentItem = out.items.at(i);
            out.currentPage = page;
            out.currentIndex = out.pageStart + i;
            break;
        }
    }
    // An index alone still tells the page: 1203 / 500 is page 2.
    if (out.currentIndex >= 0 && out.currentPage < 0) out.currentPage = out.currentIndex / kPageSize;
    // Counted before de-duplication: a page the device filled says more may follow.
    out.hasMore = reply.data.size() >= kPageSize && out.pageStart + int(reply.data.size()) < out.total;
    return out;
}

// The key is tried first because it still finds the entry when its position has shifted, for
// example after de-duplication. The index is the fallback: 1007 on a page starting at 1000 is
// position 7.
int PlayQueuePage::focusIndex(const StreamingPlaybackHookSet& hooks) const {
    if (currentItem) {
        const QString key = PlayQueueWindow::stableKey(hooks, *currentItem);
        for (int i = 0; i < items.size(); ++i)
            if (PlayQueueWindow::stableKey(hooks, items.at(i)) == key) return i;
    }
    const int at = currentIndex - pageStart;
    return currentIndex >= 0 && at >= 0 && at < items.size() ? at : -1;
}

// A page is returned only if it differs from this one. When the reply points here but the entry is
// not found, the answer is -1, which keeps a caller from fetching the same page over and over.
int PlayQueuePage::redirectPage(const StreamingPlaybackHookSet& hooks) const {
    if (focusIndex(hooks) >= 0) return -1;
    if (currentPage >= 0 && currentPage != page) return currentPage;
    if (currentIndex >= 0 && currentIndex / kPageSize != page) return currentIndex / kPageSize;
    return -1;
}

// ---- keys -----------------------------------------------------------------------------

const StreamingPlaybackHookSet& PlayQueueWindow::playbackHooks() const {
    // Static because a reference to it is returned. A set given to setPlaybackHooks() is only
    // borrowed and must outlive the window.
    static const StreamingPlaybackHookSet noServices;
    return m_hooks ? *m_hooks : noServices;
}

// The fields are tried in this order, and the first that names a managed app settles it, even if a
// later one names another.
QString PlayQueueWindow::controlSource(const HookSet& hooks, const CurrentPlaylistItem& item) {
    for (const QString& value : {item.sourcePlatform, item.musicPath, item.platformURL}) {
        const QString package = ManagedMusicSourcePolicy::packageOfValue(hooks, value);
        if (!package.isEmpty()) return package;
    }
    return {};
}

// Uses the strongest identity at hand: the row id, then path plus track number, so that the CUE
// tracks of one file differ, then id, order and title. The title is joined on after arg(), so a
// "%1" inside it is not taken for a placeholder.
QString PlayQueueWindow::stableKey(const HookSet& hooks, const CurrentPlaylistItem& item) {
    const QString source = controlSource(hooks, item);
    if (item.id > 0) return source + QStringLiteral("::row=") + QString::number(item.id);
    const QString path = item.musicPath.trimmed();
    if (!path.isEmpty()) return source + QStringLiteral("::") + path + QStringLiteral("#track=") + QString::number(item.trackId);
    return source + QStringLiteral("::id=%1;order=%2;title=").arg(item.id).arg(item.playOrder) + item.displayTitle().trimmed();
}

QString PlayQueueWindow::dedupPath(const CurrentPlaylistItem& item) {
    // "a.flac#track=3" becomes "a.flac", which lets a file's tracks and its whole-file entry share
    // one key. A path that begins with "#track" is kept whole.
    const int at = int(item.musicPath.lastIndexOf(QStringLiteral("#track"), -1, Qt::CaseInsensitive));
    return at > 0 ? item.musicPath.left(at) : item.musicPath;
}

std::optional<QString> PlayQueueWindow::songId(const HookSet& hooks, const CurrentPlaylistItem& item,
                                               const QString& package) {
    if (auto id = StreamingSongIds::bySource(hooks, package, item.musicPath)) return id;
    return StreamingSongIds::bySource(hooks, package, item.platformURL);
}

QString PlayQueueWindow::entryPlayer(const HookSet& hooks, const CurrentPlaylistItem& item,
                                     const std::optional<ThirdPartyMusicInfo>& appTrack) {
    const QString control = controlSource(hooks, item);
    const QString appTrackPackage = appTrack ? StreamingSongIds::currentSource(hooks, *appTrack).value_or(QString()) : QString();
    for (const auto* h : hooks.all()) {
        const QString package = h->package();
        // An entry that names a service is offered to that service alone; one that names none is
        // offered to each in turn until one accepts.
        if (!control.isEmpty() && control != package) continue;
        // The hook gets a plain pointer to the caller's app track, valid only while the caller's
        // object lives.
        const StreamingPlaybackHooks::QueueEntry entry{control == package, appTrack ? &*appTrack : nullptr,
                                                       appTrackPackage, songId(hooks, item, package).has_value(),
                                                       item.musicPath};
        if (h->playsQueueEntry(entry)) return package;
    }
    return {};
}

QString PlayQueueWindow::entryService(const HookSet& hooks, const CurrentPlaylistItem& item,
                                      const std::optional<ThirdPartyMusicInfo>& appTrack) {
    if (const QString control = controlSource(hooks, item); !control.isEmpty()) return control;
    if (!appTrack) return {};
    const QString playing = StreamingSongIds::currentSource(hooks, *appTrack).value_or(QString());
    const StreamingPlaybackHooks* service = playing.isEmpty() ? nullptr : hooks.forValue(playing);
    if (!service) return {};
    // musicPath comes first, so a local path there ends the search before platformURL is read.
    for (const QString& value : {item.musicPath, item.platformURL}) {
        // A file of the player's own library is its own, whatever service plays now.
        if (value.trimmed().startsWith(u'/')) return {};
        if (service->queueEntrySongId(value.trimmed())) return playing;
    }
    return {};
}

QString PlayQueueWindow::playbackPath(const HookSet& hooks, const CurrentPlaylistItem& item) {
    if (const QString path = item.musicPath.trimmed(); !path.isEmpty()) return path;
    const QString control = controlSource(hooks, item);
    if (!control.isEmpty())
        if (const auto id = songId(hooks, item, control)) return *id;
    return item.platformURL.trimmed();
}

QString PlayQueueWindow::indexLabel(int position) const {
    // Positions count from 0 and labels from 1: start 0, position 4 gives "05", and start 500,
    // position 0 gives "501". Two digits is a minimum width.
    return QStringLiteral("%1").arg(m_start + position + 1, 2, 10, QLatin1Char('0'));
}

int PlayQueueWindow::indexOfKey(const QString& key) const {
    for (int i = 0; i < m_items.size(); ++i)
        if (stableKey(playbackHooks(), m_items.at(i)) == key) return i;
    return -1;
}

// ---- merging --------------------------------------------------------------------------

void PlayQueueWindow::replace(const QList<CurrentPlaylistItem>& items, int pageStart) {
    // A negative start is raised to 0. The entries are taken as given; the filtering of repeats
    // happens in append().
    m_start = qMax(0, pageStart);
    m_items = items;
    rebuildIndex();
}

int PlayQueueWindow::append(const QList<CurrentPlaylistItem>& items) {
    const int before = size();
    int appended = 0;
    for (const CurrentPlaylistItem& item : items)
        if (shouldAppend(item)) {
            m_items.append(item);
            ++appended;
        }
    // With 10 entries loaded, 3 appended and one whole-file entry removed, the size is 12, and 10
    // + 3 - 12 = 1 dropped.
    return before + appended - size();
}

void PlayQueueWindow::prepend(const QList<CurrentPlaylistItem>& items, int pageStart) {
    // The old entries are saved before replace() overwrites them, then pass through append() like
    // new ones. Where both hold the same track, the copy from the new page stays and the old one
    // is left out.
    const QList<CurrentPlaylistItem> kept = m_items;
    replace(items, pageStart);
    append(kept);
}

bool PlayQueueWindow::removeKey(const QString& key) {
    const int at = indexOfKey(key);
    if (at < 0) return false;
    m_items.removeAt(at);
    // Without this the removed path or track would still count as loaded, and append() would
    // refuse it later.
    rebuildIndex();
    return true;
}

void PlayQueueWindow::clear() {
    m_items.clear();
    m_start = 0;
    m_cueTracks.clear();
    m_wholeFiles.clear();
}

// Only records the entry; m_items is not changed here. A whole file is noted only while no track
// of the same path is known.
void PlayQueueWindow::index(const CurrentPlaylistItem& item) {
    const QString path = dedupPath(item);
    if (path.isEmpty()) return;
    if (item.trackId < 1) {
        if (!m_cueTracks.contains(path)) m_wholeFiles.insert(path);
        return;
    }
    m_cueTracks[path].insert(item.trackId);
}

void PlayQueueWindow::rebuildIndex() {
    m_cueTracks.clear();
    m_wholeFiles.clear();
    for (const CurrentPlaylistItem& item : std::as_const(m_items)) index(item);
}

// Answers and records at once, so call it once per entry and append the entry when it returns
// true. Entries without a path are let in each time, as there is nothing to compare. After track 1
// of a file is in, both a second track 1 and the whole-file entry are refused, while track 2 is
// accepted.
bool PlayQueueWindow::shouldAppend(const CurrentPlaylistItem& item) {
    const QString path = dedupPath(item);
    if (path.isEmpty()) return true;
    if (item.trackId < 1) {
        if (m_cueTracks.contains(path)) return false;
        const bool fresh = !m_wholeFiles.contains(path);
        m_wholeFiles.insert(path);
        return fresh;
    }
    // This has to run before m_cueTracks[path] below, which creates the key and would make the
    // test fail. remove() also reports whether a whole-file entry was recorded, so the list is
    // searched only when needed.
    if (!m_cueTracks.contains(path) && m_wholeFiles.remove(path)) {
        // The first track of a file whose whole-file entry is loaded: the tracks replace it.
        m_items.removeIf([&](const CurrentPlaylistItem& e) { return e.trackId < 1 && dedupPath(e) == path; });
    }
    QSet<qint64>& tracks = m_cueTracks[path];
    if (tracks.contains(item.trackId)) return false;
    tracks.insert(item.trackId);
    return true;
}

// ---- the playing entry ----------------------------------------------------------------

std::optional<bool> PlayQueueWindow::durationScopedMatch(const CurrentPlaylistItem& item, qint64 durationMs) const {
    // Tells the tracks of one file apart by length when no track number can. With tracks of 180000
    // and 240500 ms and a playing length of 240000, only the second is within 1000 ms, so the
    // result is true for that entry and false for the other. nullopt means undecided: a length is
    // missing, the file has fewer than two tracks loaded, or not exactly one is close enough.
    if (durationMs <= 0 || item.duration <= 0 || m_items.isEmpty()) return std::nullopt;
    QList<const CurrentPlaylistItem*> candidates;
    for (const CurrentPlaylistItem& e : m_items)
        if (e.trackId >= 1 && PlaylistBackedTrackPolicy::samePath(e.musicPath, item.musicPath)) candidates << &e;
    if (candidates.size() < 2) return std::nullopt;
    const CurrentPlaylistItem* near = nullptr;
    int nearCount = 0;
    for (const CurrentPlaylistItem* e : candidates)
        if (std::llabs(e->duration - durationMs) <= 1000) {
            near = e;
            ++nearCount;
        }
    if (nearCount != 1) return std::nullopt;
    return stableKey(playbackHooks(), *near) == stableKey(playbackHooks(), item);
}

// Goes from the strongest evidence to the weakest: song id, path with track number, duration,
// title, and last the device's own flag. Once a stage has what it needs, its answer is final, so a
// differing id is not rescued by an equal title.
bool PlayQueueWindow::isCurrent(const CurrentPlaylistItem& item, const PlayQueueNowPlaying& now) const {
    const auto& app = now.appTrack;
    const auto& local = now.localTrack;
    // A streaming entry names its song by the service's id, which its path, URL
    // and the app track may each spell differently.
    const HookSet& hooks = playbackHooks();
    const std::optional<QString> source = app ? StreamingSongIds::currentSource(hooks, *app) : std::nullopt;
    QString entryId;
    bool sameSource = false;
    if (source) {
        entryId = songId(hooks, item, *source).value_or(QString());
        const QString control = controlSource(hooks, item);
        // An entry that names no service still counts as the source's own when a song id of that
        // source can be read from it.
        sameSource = control == *source || (control.isEmpty() && !entryId.isEmpty());
        if (sameSource) {
            if (const auto currentId = StreamingSongIds::ofAppTrack(hooks, *app, *source))
                return StreamingSongIds::same(*currentId, entryId);
        }
    }
    const QString appPath = app && app->songPath ? app->songPath->trimmed() : QString();
    // The app track's path takes precedence; the local track's is used when that one is absent or
    // blank.
    const QString path = !appPath.isEmpty() ? appPath : local ? local->path.trimmed() : QString();
    const auto entryNumber = [&]() -> qint64 {
        // The entry's own number comes first, then the suffix of its path; 0 stands for no number.
        if (item.trackId >= 1) return item.trackId;
        return PlaylistBackedTrackPolicy::trackSuffix(item.musicPath).value_or(0);
    };
    if (!path.isEmpty()) {
        // Different paths can still mean the same song of one service, so the song id read from
        // the playing path gets the last word.
        if (!PlaylistBackedTrackPolicy::samePath(item.musicPath, path)) {
            if (!sameSource) return false;
            const auto pathId = StreamingSongIds::bySource(hooks, *source, path);
            return pathId && StreamingSongIds::same(*pathId, entryId);
        }
        // The playing track number is taken from the app track, then the local track, then the
        // suffix of the playing path.
        std::optional<qint64> current = positive(app ? app->trackId : std::nullopt);
        if (!current) current = positive(local ? local->trackId : std::nullopt);
        if (!current) current = PlaylistBackedTrackPolicy::trackSuffix(path);
        const qint64 entry = entryNumber();
        // No number on either side means the whole file is playing, so equal paths suffice.
        // Numbers on both sides must be equal. With a number on one side only, the duration
        // decides, and an undecided result counts as no match.
        if (entry < 1 && (!current || *current < 1)) return true;
        if (entry >= 1 && current && *current >= 1) return entry == *current;
        const qint64 duration = app && app->durationMs ? *app->durationMs : local && local->duration ? *local->duration : 0;
        return durationScopedMatch(item, duration).value_or(false);
    }
    const QString appTitle = app && app->title ? app->title->trimmed() : QString();
    const QString title = !appTitle.isEmpty() ? appTitle : local ? local->displayTitle().trimmed() : QString();
    // With neither path nor title, track numbers are compared if both sides have one; otherwise
    // the flag the device set on the entry is believed.
    if (title.isEmpty()) {
        const qint64 entry = entryNumber();
        const qint64 current = positive(app ? app->trackId : std::nullopt)
                                   .value_or(local && local->trackId ? *local->trackId : 0);
        if (entry >= 1 && current >= 1) return entry == current;
        return item.isCurrentPlaying == 1;
    }
    // Another service's track is never this entry by its title alone.
    if (source && !sameSource) return false;
    return PlaylistBackedTrackPolicy::sameTitle(item.displayTitle(), title);
}

// The first match in queue order wins, so of several entries that fit, the earliest loaded one is
// reported.
int PlayQueueWindow::currentIndex(const PlayQueueNowPlaying& now) const {
    for (int i = 0; i < m_items.size(); ++i)
        if (isCurrent(m_items.at(i), now)) return i;
    return -1;
}
