/*
 * Turns the hits of the streaming lanes into row groups and acts on taps on them. A row key holds
 * the lane, tab, index and id, and streamingHitFor finds the hit by building the keys again from
 * the current results, so a key whose hit has moved or gone finds nothing. Playing a hit puts a
 * preparing mark on its key, and while a key is marked none of these rows can be tapped. Opening
 * an album or artist sets no mark.
 */
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/search/search_state.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "presentation/screens/search/search_results_controller.h"
#include "providers/search_provider.h"
#include <QLocale>

// The hits of the registered streaming services: their groups, a tap's
// hand-over and the album and artist rows, all through the service's search.

namespace {
// Differs from the search-song: prefix of the record rows, so streamingHitFor and recordHitFor
// never claim each other's keys.
const QString kStreamingHitPrefix = QStringLiteral("search-hit:");
constexpr int kStreamingGroupRows = 2;

// For a lane "abc", tab 1, index 0 and id "42" the key is search-hit:abc:1:0:42. The index keeps
// two hits with the same id apart.
QString streamingHitKey(const QString& sourceKind, int tab, int index, const StreamingSearchHit& hit) {
    return kStreamingHitPrefix + sourceKind + u':' + QString::number(tab) + u':' + QString::number(index) + u':' +
           hit.id;
}

// Returns a reference into the lane, good only as long as the results stay in place. Any tab other
// than 1 or 2 means songs.
const QList<StreamingSearchHit>& streamingHitsOf(const SearchState::Results::StreamingLane& lane, int tab) {
    return tab == 1 ? lane.albums : tab == 2 ? lane.artists : lane.songs;
}
}  // namespace

// Only the marked row reads as preparing, but tappable turns false for every row while any key is
// pending. The source is -1 because these lanes are not among the numbered sources of the filter;
// sourceKind names them instead.
QVariantMap SearchResultsController::streamingHitRow(const QString& sourceKind, int tab, int index,
                                                     const StreamingSearchHit& hit) const {
    const QString key = streamingHitKey(sourceKind, tab, index, hit);
    const bool pending = !m_pendingKey.isEmpty() && m_pendingKey == key;
    return {{"key", key},
            {"source", -1},
            {"sourceKind", sourceKind},
            {"streaming", true},
            {"title", hit.title},
            {"subtitle", hit.subtitle},
            {"format", QString()},
            {"favorite", QVariant()},
            {"coverArt", hit.artworkUrl},
            {"identity", sourceKind + u':' + hit.id},
            {"state", pending ? QStringLiteral("preparing") : QStringLiteral("idle")},
            {"hasActions", false},
            {"tappable", m_pendingKey.isEmpty()}};
}

QVariantList SearchResultsController::streamingGroups(int tab) const {
    QVariantList groups;
    if (!m_search) return groups;
    StreamingServiceRegistry& services = m_search->state().streamingServices();
    const QString locale = QLocale().name();
    const QStringList sourceKinds = serviceKinds();
    for (const auto& lane : m_search->state().results().streaming) {
        // A lane that feeds a source of the filter shows in that source's groups.
        if (sourceKinds.contains(lane.sourceKind)) continue;
        const QList<StreamingSearchHit>& hits = streamingHitsOf(lane, tab);
        if (hits.isEmpty()) continue;
        const StreamingSearch& search = services.search(lane.sourceKind);
        QVariantList rows;
        // Only the first rows are shown while total counts them all: five hits give two rows and a
        // total of 5.
        for (int i = 0; i < hits.size() && i < kStreamingGroupRows; ++i)
            rows.append(streamingHitRow(lane.sourceKind, tab, i, hits.at(i)));
        groups.append(QVariantMap{{"key", QStringLiteral("lane-") + lane.sourceKind},
                                  {"source", -1},
                                  {"sourceKind", lane.sourceKind},
                                  {"icon", search.sourceIcon()},
                                  {"label", search.sourceLabel(locale)},
                                  {"total", int(hits.size())},
                                  // Further pages of a service's lane come with its own page.
                                  {"hasMore", false},
                                  {"rows", rows}});
    }
    return groups;
}

// Searches all three tabs of every lane, including hits beyond the rows shown. The ref carries the
// tab's whole list along with the index because playHit is handed both.
std::optional<SearchResultsController::StreamingHitRef> SearchResultsController::streamingHitFor(
    const QString& key) const {
    if (!m_search || !key.startsWith(kStreamingHitPrefix)) return std::nullopt;
    for (const auto& lane : m_search->state().results().streaming)
        for (int tab = 0; tab < 3; ++tab) {
            const QList<StreamingSearchHit>& hits = streamingHitsOf(lane, tab);
            for (int i = 0; i < hits.size(); ++i)
                if (streamingHitKey(lane.sourceKind, tab, i, hits.at(i)) == key)
                    return StreamingHitRef{lane.sourceKind, tab, i, hits};
        }
    return std::nullopt;
}

// False also when no streaming hit is pending, so true means that a hit was handed over and its
// service has stopped preparing it.
bool SearchResultsController::streamingPendingDone() const {
    if (!m_pendingStreamingHit || !m_search) return false;
    const StreamingHitRef& ref = *m_pendingStreamingHit;
    return !m_search->state().streamingServices().search(ref.sourceKind).isPreparing(ref.hits.at(ref.index));
}

QCoro::Task<> SearchResultsController::playStreamingHit(StreamingHitRef ref, QString key) {
    QPointer<SearchResultsController> self(this);
    QPointer<SearchProvider> search = m_search;
    if (!search) co_return;
    // The generation names this tap's mark when it is handed back to clearPreparing below.
    const quint64 generation = beginPreparing(key);
    m_pendingStreamingHit = ref;
    // Kind, index and hit are copied out first: the call below moves the list out of ref, and the
    // hit is needed again afterwards to ask whether it is still preparing.
    const QString sourceKind = ref.sourceKind;
    const int index = ref.index;
    const StreamingSearchHit hit = ref.hits.at(index);
    const Outcome<> played =
        co_await search->state().streamingServices().search(sourceKind).playHit(std::move(ref.hits), index);
    // Both are tested because the lines below emit through the controller and read the provider's
    // state.
    if (!self || !search) co_return;
    if (!played) {
        qCDebug(lcUi).noquote() << QStringLiteral("[SearchScreen] streaming hand-over failed source=") + sourceKind +
                                       QStringLiteral(" error=") + played.message();
        clearPreparing(generation);
        // An unsupported hand-over shows a fixed text by its key; any other failure shows the
        // service's own message.
        if (played.kind() == OutcomeKind::Unsupported) emit toastRequested(kSongActionsUnavailable, QString());
        else emit toastRequested(QString(), played.message());
        co_return;
    }
    // The mark stays while the service still waits for the player.
    if (!search->state().streamingServices().search(sourceKind).isPreparing(hit)) clearPreparing(generation);
}

// Two key formats reach this method: those of the lane groups built here, and the collection rows
// of the filter's sources, which are tried second. A song hit (tab 0) is ignored.
void SearchResultsController::openStreamingCollection(const QString& key) {
    auto ref = streamingHitFor(key);
    if (!ref) ref = sourceCollectionHitFor(key);
    if (!ref || ref->tab == 0) return;
    Async::startDetached(openStreamingHit(std::move(*ref)), "search streaming collection");
}

// The caller already has the hit, so no key is looked up; a list of one with index 0 gives
// openStreamingHit the form it expects.
void SearchResultsController::openStreamingCollectionOf(const SearchMusicSource& source, int tab,
                                                        const StreamingSearchHit& hit) {
    if (!source.isService() || tab == 0) return;
    Async::startDetached(openStreamingHit(StreamingHitRef{source.sourceKind(), tab, 0, {hit}}),
                         "search streaming collection");
}

// The ref is taken by value and so lives in the coroutine frame during the wait. After the await
// only self and the result are read, not the service reference.
QCoro::Task<> SearchResultsController::openStreamingHit(StreamingHitRef ref) {
    QPointer<SearchResultsController> self(this);
    QPointer<SearchProvider> search = m_search;
    if (!search) co_return;
    StreamingSearch& service = search->state().streamingServices().search(ref.sourceKind);
    const StreamingSearchHit hit = ref.hits.at(ref.index);
    Outcome<> opened;
    if (ref.tab == 1) opened = co_await service.openAlbum(hit);
    else opened = co_await service.openArtist(hit);
    // A service without the page leaves the tap without effect.
    if (self && !opened && opened.kind() != OutcomeKind::Unsupported)
        emit toastRequested(QString(), opened.message());
}
