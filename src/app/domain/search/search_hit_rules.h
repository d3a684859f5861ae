#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/search_play_result.h"
#include "domain/search/search_music_source.h"
#include <QJsonObject>
#include <QList>
#include <QString>

// How a song hit of the search becomes a row key, a play item and, when the
// player cannot keep its queue, the queue of the local hits.
struct APP_EXPORT SearchHitRules {
    // The word of a source in row keys: local, apple, spotify, netease, kugou, qq.
    static QString sourceWord(SearchMusicSource source);
    // The value the keep-queue play carries: local, apple_music, netease, kugou, qq_music; empty for Spotify.
    static QString playSourceValue(SearchMusicSource source);
    // "search-song:" + word + ":" + the hit's playback identity.
    static QString itemKey(SearchMusicSource source, const MusicModel& song);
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
    // The second line of a row: the artist for Apple Music and Kugou hits, the album otherwise.
    static QString subtitle(SearchMusicSource source, const MusicModel& song);
};
