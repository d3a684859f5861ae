/*
 * Keeps the favourite changes made in the app and lays them over each page the service returns.
 * record stores one change per trimmed song id, prune drops those past their lifetime before
 * liveFor and apply read the table, and apply reorders and filters a page, then lets reconcile
 * forget the changes the service has caught up with. Liked songs are moved up only if the page
 * already holds them.
 */
#include "features/kugou_music/data/kugou_favorite_song_overrides.h"
#include "core/async/clock.h"
#include <algorithm>

bool KugouFavoriteSongOverrides::sameId(const QString& a, const QString& b) {
    const QString x = a.trimmed(), y = b.trimmed();
    if (x == y) return true;
    bool okX = false, okY = false;
    const qint64 nx = x.toLongLong(&okX), ny = y.toLongLong(&okY);
    return okX && okY && nx == ny;
}

void KugouFavoriteSongOverrides::record(bool isFavorite, const QString& extraId, const QString& songId) {
    const QString id = songId.trimmed();
    if (id.isEmpty()) return;
    // Insert replaces an earlier change of the same song, so a like followed by an unlike leaves
    // just the unlike, with a higher sequence.
    m_overrides.insert(id, {id, isFavorite, extraId.trimmed(), ++m_sequence, m_clock.now()});
}

void KugouFavoriteSongOverrides::prune() {
    const QDateTime now = m_clock.now();
    // A clock moved back keeps them live.
    m_overrides.removeIf([&](const QHash<QString, KugouFavoriteSongOverride>::iterator& it) { return it.value().recordedAt.msecsTo(now) >= kLifetimeMs; });
}

std::optional<KugouFavoriteSongOverride> KugouFavoriteSongOverrides::liveFor(const QString& songId) {
    prune();
    const auto it = m_overrides.constFind(songId.trimmed());
    if (it == m_overrides.constEnd()) return std::nullopt;
    return *it;
}

KugouFavoriteSongOverrides::Applied KugouFavoriteSongOverrides::apply(int page, const QList<KugouFavoriteSong>& fetched,
                                                                      qint64 total) {
    prune();
    if (m_overrides.isEmpty()) return {fetched, total};
    QSet<QString> fetchedIds, removed, promotedIds;
    for (const KugouFavoriteSong& s : fetched)
        if (!s.songId.trimmed().isEmpty()) fetchedIds.insert(s.songId.trimmed());
    QList<KugouFavoriteSongOverride> added;
    for (const KugouFavoriteSongOverride& o : std::as_const(m_overrides)) {
        if (o.isFavorite) added.append(o);
        else removed.insert(o.songId);
    }
    std::sort(added.begin(), added.end(), [](const auto& a, const auto& b) { return a.sequence > b.sequence; });
    Applied out;
    if (page <= 1) {
        for (const KugouFavoriteSongOverride& o : added) {
            const auto hit = std::find_if(fetched.begin(), fetched.end(),
                                          [&](const KugouFavoriteSong& s) { return sameId(s.songId, o.songId); });
            if (hit == fetched.end()) continue;
            const QString id = hit->songId.trimmed();
            // Overrides for 007 and 7 can hit the same row through sameId, so a row already moved
            // up is skipped.
            if (id.isEmpty() || promotedIds.contains(id)) continue;
            promotedIds.insert(id);
            out.songs.append(*hit);
        }
    }
    qint64 removedListed = 0;
    for (const KugouFavoriteSong& s : fetched) {
        const QString id = s.songId.trimmed();
        if (removed.contains(id)) ++removedListed;
        if (id.isEmpty() || removed.contains(id) || promotedIds.contains(id)) continue;
        out.songs.append(s);
    }
    // With a total of 30 and one removed song on this page the answer is 29; the total never falls
    // below the songs returned.
    out.total = std::max<qint64>(out.songs.size(), total - removedListed);
    reconcile(fetched.size() >= total, fetchedIds);
    return out;
}

void KugouFavoriteSongOverrides::reconcile(bool complete, const QSet<QString>& fetchedIds) {
    m_overrides.removeIf([&](const QHash<QString, KugouFavoriteSongOverride>::iterator& it) {
        const KugouFavoriteSongOverride& o = it.value();
        // A like is settled once its id is listed. A removal is settled only by its absence from a
        // complete list, since on a partial page the song may sit elsewhere.
        return o.isFavorite ? fetchedIds.contains(o.songId) : complete && !fetchedIds.contains(o.songId);
    });
}
