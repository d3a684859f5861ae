/*
 * Builds the numbers, labels, groups, rows and keys of the filter's search sources, and finds the
 * hit that belongs to a key. The services among them come from serviceKinds, and laneService gives
 * the object that answers for each. Record rows are made from a service's JSON, whose texts may
 * sit under different field names. Each finder matches by building keys again, so recordKey and
 * streamingCollectionKey must give the same result for the row and for the lookup.
 */
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/search/search_state.h"
#include "data/services/search/streaming_search_hits.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/search/search_hit_rules.h"
#include "providers/search_provider.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/capabilities/streaming_entry.h"
#include <QLocale>
#include "presentation/screens/search/search_results_controller.h"
#include <algorithm>

StreamingSearch& SearchResultsController::laneService(SearchMusicSource source) const {
    // Stands in for sources that are not services and for the time without a provider, so callers
    // can use the result without a null test. It is one object shared by all controllers.
    static StreamingSearch none;
    if (!m_search || !source.isService()) return none;
    return m_search->state().streamingServices().search(source.sourceKind());
}

QString SearchResultsController::sourceBadge(const SearchMusicSource& source) const {
    if (!source.isService()) return SearchMusicSourceRules::iconName(source);
    // The picture Discover and Home draw for the service: its row's own, else its app's in the shared tables.
    if (m_search) {
        const StreamingEntry& entry = m_search->state().streamingServices().entry(source.sourceKind());
        if (QString own = entry.rowIcon(); !own.isEmpty()) return own;
        for (const StreamingAppMapper::Row& row : entry.appRows())
            if (!row.icon.isEmpty()) return row.icon;
    }
    return laneService(source).sourceIcon();
}

QStringList SearchResultsController::serviceKinds() const {
    QStringList kinds;
    if (!m_search) return kinds;
    StreamingServiceRegistry& registry = m_search->state().streamingServices();
    // A service that names its hits in row keys groups them as a source; another's lane shows
    // in the page's streaming groups.
    for (StreamingService* service : registry.services())
        if (!registry.search(service->sourceKind()).hitKeyWord().isEmpty()) kinds.append(service->sourceKind());
    // Stable, so services of equal rank keep the registry's order: a, b, c with ranks 2, 1, 2
    // become b, a, c. Source numbers are worked out from this list, so its order must not vary
    // between calls.
    std::stable_sort(kinds.begin(), kinds.end(), [&registry](const QString& a, const QString& b) {
        return registry.search(a).sourceRank() < registry.search(b).sourceRank();
    });
    return kinds;
}

QList<SearchMusicSource> SearchResultsController::sources() const { return SearchMusicSourceRules::all(serviceKinds()); }

// The number is worked out against the present service kinds, so one kept from before a change of
// services may stand for another source.
int SearchResultsController::numberOf(const SearchMusicSource& source) const {
    return SearchMusicSourceRules::number(source, serviceKinds());
}

// A number that matches no source falls back to Local.
SearchMusicSource SearchResultsController::sourceAt(int number) const {
    return SearchMusicSourceRules::fromNumber(number, serviceKinds()).value_or(SearchMusicSource::Local);
}

// This word is part of the song, record and collection keys, so a change to it changes all three.
QString SearchResultsController::keyWordOf(const SearchMusicSource& source) const {
    return source.isService() ? laneService(source).hitKeyWord() : SearchMusicSourceRules::keyWord(source);
}

QString SearchResultsController::songKey(const SearchMusicSource& source, const MusicModel& song) const {
    return SearchHitRules::itemKey(keyWordOf(source), song);
}

namespace {
constexpr int kSourceGroupRows = 2;
// The same mapping as in Host::laneRecords, read the other way: 1 is albums, 2 is artists,
// anything else songs. The two must agree.
StreamingSearchKind sourceGroupKind(int tab) {
    return tab == 1 ? StreamingSearchKind::Albums : tab == 2 ? StreamingSearchKind::Artists : StreamingSearchKind::Songs;
}
}  // namespace

// The rows are taken as given, so the caller has to cut them to the group's size. hasMore depends
// on total alone: 2 gives false, 3 gives true. A source that is neither a service nor Spotify gets
// an empty label and an empty labelKey.
QVariantMap SearchResultsController::group(int tab, const SearchMusicSource& source, int total,
                                           const QVariantList& rows) const {
    const StreamingSearch& lane = laneService(source);
    const QString locale = QLocale().name();
    const bool service = source.isService();
    // The key names the group for the view's merge (a mark changed keeps the list where it stands).
    return {{"key", QStringLiteral("source-%1").arg(numberOf(source))},
            {"source", numberOf(source)},
            {"icon", sourceBadge(source)},
            {"label", service                                ? lane.groupLabel(sourceGroupKind(tab), locale)
                      : source == SearchMusicSource::Spotify ? QStringLiteral("Spotify")
                                                             : QString()},
            {"labelKey", service ? lane.groupLabelKey(sourceGroupKind(tab)) : QString()},
            {"total", total},
            {"hasMore", total > kSourceGroupRows},
            {"rows", rows}};
}

// The value of a tile is its position in sources(). A service's tile carries its sourceLabel,
// whereas its groups carry a label chosen by kind of hit.
QVariantList SearchResultsController::sourceTiles() const {
    QVariantList tiles;
    const QString locale = QLocale().name();
    const QList<SearchMusicSource> all = sources();
    for (int n = 0; n < all.size(); ++n) {
        const SearchMusicSource& source = all.at(n);
        const StreamingSearch& lane = laneService(source);
        const bool service = source.isService();
        tiles.append(QVariantMap{{"value", n},
                                 {"label", service ? lane.sourceLabel(locale)
                                           : source == SearchMusicSource::Spotify ? QStringLiteral("Spotify")
                                                                                  : QString()},
                                 {"labelKey", service ? lane.groupLabelKey(StreamingSearchKind::Songs) : QString()},
                                 {"icon", sourceBadge(source)}});
    }
    return tiles;
}

QString SearchResultsController::streamingCollectionIdentity(SearchMusicSource source, const QJsonObject& item) const {
    return laneService(source).recordIdentity(item);
}

// Album subtitles are looked for under three field names, artist subtitles under one.
QVariantMap SearchResultsController::streamingCollectionRow(SearchMusicSource source, const QJsonObject& item,
                                                            int tab) const {
    const auto subtitleKeys = tab == 1 ? std::initializer_list<const char*>{"artistName", "subtitle", "singerName"}
                                       : std::initializer_list<const char*>{"subtitle"};
    return {{"key", streamingCollectionKey(source, item, tab)},
            // A press opens the service's own page.
            {"streaming", true},
            {"title", StreamingSearchHits::firstText(item, {"title", "name", "albumName", "singerName"})},
            {"subtitle", StreamingSearchHits::firstText(item, subtitleKeys)},
            // Further pages drop a hit already shown by this.
            {"identity", streamingCollectionIdentity(source, item)}};
}

// With the key word "abc" and the id "42", tab 1 gives abc_album_42 and any other tab
// abc_artist_42. There is no index in it, so two hits of one lane with the same id share a key and
// the lookup returns the first.
QString SearchResultsController::streamingCollectionKey(SearchMusicSource source, const QJsonObject& item,
                                                       int tab) const {
    const QString id = StreamingSearchHits::firstText(item, {"id", "albumId", "singerId"});
    return keyWordOf(source) + (tab == 1 ? QStringLiteral("_album_") : QStringLiteral("_artist_")) + id;
}

// Starts at tab 1 because songs have keys of another form. The key is built from the hit's
// payload, so a row is found only if it was made from the same id fields.
std::optional<SearchResultsController::StreamingHitRef> SearchResultsController::sourceCollectionHitFor(
    const QString& key) const {
    if (!m_search) return std::nullopt;
    for (const SearchMusicSource& source : sources()) {
        if (!source.isService()) continue;
        const auto* lane = m_search->state().results().streamingLane(source.sourceKind());
        // A service in the filter may have no lane in the current results.
        if (!lane) continue;
        for (int tab = 1; tab <= 2; ++tab) {
            const QList<StreamingSearchHit>& hits = lane->hits(sourceGroupKind(tab));
            for (int i = 0; i < hits.size(); ++i)
                if (streamingCollectionKey(source, hits.at(i).payload, tab) == key)
                    return StreamingHitRef{source.sourceKind(), tab, i, hits};
        }
    }
    return std::nullopt;
}

// For example search-song:abc:42, where 42 is what the service gives as the record's identity.
// recordHitFor relies on this prefix.
QString SearchResultsController::recordKey(SearchMusicSource source, const QJsonObject& item) const {
    return QStringLiteral("search-song:") + keyWordOf(source) + u':' + laneService(source).recordIdentity(item);
}

// A row can be tapped only if the record is playable, no key is pending on the page and the
// service has no playback pending. hasActions stays true for a record that cannot be played, so
// its menu is still offered.
QVariantMap SearchResultsController::recordSongRow(SearchMusicSource source, const QJsonObject& item) const {
    const StreamingSearch& lane = laneService(source);
    const bool servicePending = lane.hasPendingPlayback();
    const QString key = recordKey(source, item);
    const bool pending = !m_pendingKey.isEmpty() && m_pendingKey == key;
    const bool playable = lane.recordPlayable(item);
    return {{"key", key},
            {"source", numberOf(source)},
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

// Only lanes whose song hits are records are searched. For the other sources this gives nothing,
// and playNext and showMore go on to hitFor.
std::optional<SearchResultsController::RecordHit> SearchResultsController::recordHitFor(const QString& key) const {
    if (!m_search || !key.startsWith(u"search-song:")) return std::nullopt;
    for (const SearchMusicSource& source : sources()) {
        if (!laneService(source).songHitsAreRecords()) continue;
        for (const QJsonObject& item : laneRecords(source, 0))
            if (recordKey(source, item) == key) return RecordHit{source, item};
    }
    return std::nullopt;
}

// False when no record is pending; otherwise the record's own service decides whether it is the
// one playing.
bool SearchResultsController::recordPendingPlaying() const {
    return m_pendingRecord && laneService(m_pendingRecord->source).recordIsPlaying(m_pendingRecord->item);
}

// The host is given the source so that the flow can read the records of this lane through
// laneRecords.
void SearchResultsController::showRecordMoreOf(SearchMusicSource source, const QJsonObject& item) {
    Async::startDetached(laneService(source).showRecordMore(hostFor(source), item), "search record more");
}
