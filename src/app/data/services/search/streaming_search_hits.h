#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "core/result/outcome.h"
#include "data/models/library/music_model.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include <QJsonObject>
#include <QList>
#include <initializer_list>

// How a service's own records ride in the generic hits of its lane: a song as
// its library-shaped record, an album, artist or service item as its own JSON.
struct APP_EXPORT StreamingSearchHits {
    static StreamingSearchHit ofSong(const MusicModel& song);
    static StreamingSearchHit ofRecord(const QJsonObject& record);
    static QList<StreamingSearchHit> ofSongs(const QList<MusicModel>& songs);
    static QList<StreamingSearchHit> ofRecords(const QList<QJsonObject>& records);
    // The records back, as the service put them in.
    static MusicModel songOf(const StreamingSearchHit& hit);
    static QList<MusicModel> songsOf(const QList<StreamingSearchHit>& hits);
    static QList<QJsonObject> recordsOf(const QList<StreamingSearchHit>& hits);

    // The first of `keys` whose value, as text and trimmed, is not empty.
    static QString firstText(const QJsonObject& record, std::initializer_list<const char*> keys);

    // A page of a service's own answer as a lane's page: its failure text as a failure.
    static Outcome<StreamingSearchPage> page(const Expected<QList<MusicModel>, QString>& songs,
                                             std::optional<int> nextPage = std::nullopt);
    static Outcome<StreamingSearchPage> page(const Expected<QList<QJsonObject>, QString>& records,
                                             std::optional<int> nextPage = std::nullopt);
    // The same for a service that answers outcomes: its failure as it stands.
    static Outcome<StreamingSearchPage> page(const Outcome<QList<MusicModel>>& songs,
                                             std::optional<int> nextPage = std::nullopt);
    static Outcome<StreamingSearchPage> page(const Outcome<QList<QJsonObject>>& records,
                                             std::optional<int> nextPage = std::nullopt);
};
