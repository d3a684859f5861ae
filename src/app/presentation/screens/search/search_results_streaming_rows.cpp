#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/search/search_state.h"
#include "data/services/search/streaming_search_hits.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/search/search_hit_rules.h"
#include "providers/search_provider.h"
#include "presentation/screens/search/search_results_controller.h"

StreamingSearch& SearchResultsController::laneService(SearchMusicSource source) const {
    static StreamingSearch none;
    const QString kind = SearchMusicSourceRules::sourceKind(source);
    if (!m_search || kind.isEmpty()) return none;
    return m_search->state().streamingServices().search(kind);
}

QString SearchResultsController::streamingCollectionIdentity(SearchMusicSource source, const QJsonObject& item) const {
    return laneService(source).recordIdentity(item);
}

QVariantMap SearchResultsController::streamingCollectionRow(SearchMusicSource source, const QJsonObject& item,
                                                            int tab) const {
    const QString id = StreamingSearchHits::firstText(item, {"id", "albumId", "singerId"});
    const auto subtitleKeys = tab == 1 ? std::initializer_list<const char*>{"artistName", "subtitle", "singerName"}
                                       : std::initializer_list<const char*>{"subtitle"};
    return {{"key", SearchHitRules::sourceWord(source) + (tab == 1 ? QStringLiteral("_album_") : QStringLiteral("_artist_")) + id},
            {"title", StreamingSearchHits::firstText(item, {"title", "name", "albumName", "singerName"})},
            {"subtitle", StreamingSearchHits::firstText(item, subtitleKeys)},
            // Further pages drop a hit already shown by this.
            {"identity", streamingCollectionIdentity(source, item)}};
}

QString SearchResultsController::recordKey(SearchMusicSource source, const QJsonObject& item) const {
    return QStringLiteral("search-song:") + SearchHitRules::sourceWord(source) + u':' + laneService(source).recordIdentity(item);
}

QVariantMap SearchResultsController::recordSongRow(SearchMusicSource source, const QJsonObject& item) const {
    const StreamingSearch& lane = laneService(source);
    const bool servicePending = lane.hasPendingPlayback();
    const QString key = recordKey(source, item);
    const bool pending = !m_pendingKey.isEmpty() && m_pendingKey == key;
    const bool playable = lane.recordPlayable(item);
    return {{"key", key},
            {"source", int(source)},
            {"title", StreamingSearchHits::firstText(item, {"title", "name"})},
            {"subtitle", StreamingSearchHits::firstText(item, {"artist", "singerName", "subtitle"})},
            {"format", QString()},
            {"favorite", QVariant()},
            {"coverArt", StreamingSearchHits::firstText(item, {"coverUrl", "cover", "albumCover"})},
            {"identity", lane.recordIdentity(item)},
            {"state", lane.recordRowState(item, pending)},
            {"hasActions", true},
            {"playable", playable},
            // While any hit prepares, the service's rows wait.
            {"tappable", playable && m_pendingKey.isEmpty() && !servicePending}};
}

std::optional<SearchResultsController::RecordHit> SearchResultsController::recordHitFor(const QString& key) const {
    if (!m_search || !key.startsWith(u"search-song:")) return std::nullopt;
    for (SearchMusicSource source : SearchMusicSourceRules::all()) {
        if (!laneService(source).songHitsAreRecords()) continue;
        for (const QJsonObject& item : laneRecords(source, 0))
            if (recordKey(source, item) == key) return RecordHit{source, item};
    }
    return std::nullopt;
}

bool SearchResultsController::recordPendingPlaying() const {
    return m_pendingRecord && laneService(m_pendingRecord->source).recordIsPlaying(m_pendingRecord->item);
}

void SearchResultsController::showRecordMoreOf(SearchMusicSource source, const QJsonObject& item) {
    Async::startDetached(laneService(source).showRecordMore(hostFor(source), item), "search record more");
}
