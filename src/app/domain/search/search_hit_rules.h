#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/search_play_result.h"
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

// The tapped element first, then the rest in order: for players that ignore
// the start index of a queue. Any index outside 1..length-1 gives an
// unchanged copy.
template <class T>
QList<T> rotateSearchQueueForLegacyPlayback(const QList<T>& list, int index) {
    if (index <= 0 || index >= list.size()) return list;
    return list.mid(index) + list.mid(0, index);
}

// How a song hit of the search becomes a row key, a play item and, when the
// player cannot keep its queue, the queue of the local hits.
struct APP_EXPORT SearchHitRules {
    // "search-song:" + the source's word + ":" + the hit's playback identity.
    static QString itemKey(const QString& sourceWord, const MusicModel& song);
    // "search_" (or "search_next_" for play next) + source value + "_" + microseconds.
    static QString requestId(const QString& sourceValue, qint64 microseconds, bool next = false);
    // The map the player receives for a hit.
    static QJsonObject playItem(const MusicModel& song, const QString& id, const QJsonObject& sourceMetadata = {});
    // The id a local hit plays under: its music id, else its playback identity.
    static QString localPlayId(const MusicModel& song);
    // The player cannot keep its queue: an unsupported play or an unknown route.
    static bool needsLegacyFallback(const SearchPlayResult& result);
    // The local hits as a queue: no blank paths, each playback identity once.
    static QList<MusicModel> localQueue(const QList<MusicModel>& hits);
    // The queue index of a hit, or -1 when it is not in the queue.
    static int queueIndexOf(const QList<MusicModel>& queue, const MusicModel& hit);
    // The second line of a row: the artist where the source shows it, the album otherwise.
    static QString subtitle(bool showsArtist, const MusicModel& song);

    // The music id, else the track id as text; empty without either.
    static QString plainSongId(const MusicModel& hit);
    // The title a service's queue shows: the title, else the name.
    static QString queueTitle(const MusicModel& hit);
    // The album and artist names a hit shows: its own, else the unknown-album and unknown-artist texts.
    static QString displayAlbum(const MusicModel& hit);
    static QString displayArtist(const MusicModel& hit);
    // The place of the entry whose `songId(entry)` is `id` in a service's queue, or -1.
    template <class Entry, class SongId>
    static int queueIndexOfSongId(const QList<Entry>& queue, const QString& id, SongId songId) {
        for (int i = 0; i < queue.size(); ++i)
            if (songId(queue.at(i)) == id) return i;
        return -1;
    }
    // One entry per distinct non-empty song id, in hit order; at most `limit` (0: all).
    template <class Entry, class SongId, class Make>
    static QList<Entry> distinctQueue(const QList<MusicModel>& hits, SongId songId, Make make, int limit = 0) {
        QList<Entry> queue;
        QSet<QString> taken;
        for (const MusicModel& hit : hits) {
            const QString id = songId(hit);
            if (id.isEmpty() || taken.contains(id)) continue;
            taken.insert(id);
            queue.append(make(hit, id));
            if (limit > 0 && queue.size() >= limit) break;
        }
        return queue;
    }
};
