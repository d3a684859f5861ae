#include "presentation/screens/search/search_more_results_controller.h"
#include "core/async/detached_task.h"
#include "data/services/search/search_state.h"
#include "domain/search/search_hit_rules.h"
#include "providers/search_provider.h"

namespace {
const QStringList kFields{"key",   "source",   "title",      "subtitle", "format", "favorite",
                          "coverArt", "identity", "hasActions", "tappable", "state", "playable"};
}  // namespace

SearchMoreResultsController::SearchMoreResultsController(QObject* parent)
    : QObject(parent), m_model(new PagedListModel(kFields, this)) {
    m_model->setPageSize(kPageSize);
    // The next page waits for the user to near the end.
    m_model->setViewMayFetch(false);
    connect(m_model, &PagedListModel::pageRequested, this, &SearchMoreResultsController::onPageRequested);
}

SearchMoreResultsController::~SearchMoreResultsController() = default;

void SearchMoreResultsController::setResults(SearchResultsController* results) {
    if (m_results == results) return;
    m_results = results;
    emit resultsChanged();
}

void SearchMoreResultsController::setKind(int kind) {
    if (m_kind == kind) return;
    m_kind = kind;
    emit kindChanged();
}

void SearchMoreResultsController::setSource(int source) {
    if (m_source == source) return;
    m_source = source;
    emit sourceChanged();
}

bool SearchMoreResultsController::pages() const { return SearchMusicSource(m_source) == SearchMusicSource::Local; }

void SearchMoreResultsController::start() {
    if (!m_results) return;
    m_keyword = m_results->keyword().trimmed();
    m_model->reload();
}

void SearchMoreResultsController::loadMore() { m_model->fetchNext(); }

void SearchMoreResultsController::play(const QString& key) {
    if (!m_results) return;
    // QQ Music hits stay the service's own records: the results page plays them by key.
    if (!m_songs.contains(key)) m_results->playSong(key);
    else m_results->playHit(SearchMusicSource(m_source), m_songs.value(key));
}

void SearchMoreResultsController::onPageRequested(int offset, int, quint64 generation) {
    if (!m_results) return;
    if (offset == 0) {
        // The first "page" is what the results page already shows.
        const auto source = SearchMusicSource(m_source);
        const QList<QVariantMap> rows = m_results->rowsOf(m_kind, source);
        if (m_kind == 0)
            for (const MusicModel& song : m_results->songsOf(source)) m_songs.insert(SearchHitRules::itemKey(source, song), song);
        m_identities.clear();
        for (const QVariantMap& row : rows) m_identities.insert(row.value("identity").toString());
        m_nextOffset = int(rows.size());
        m_model->applyPage(generation, 0, rows, pages() && !rows.isEmpty());
        return;
    }
    Async::startDetached(loadPage(offset, generation), "search further results");
}

QCoro::Task<> SearchMoreResultsController::loadPage(int rowOffset, quint64 generation) {
    QPointer<SearchMoreResultsController> self(this);
    QPointer<SearchResultsController> results = m_results;
    if (!results || !results->search()) co_return;
    SearchState& state = results->search()->state();
    const auto source = SearchMusicSource(m_source);
    QList<QVariantMap> loaded;
    QString failure;
    if (m_kind == 0) {
        const auto page = co_await state.searchLocalSongsPage(m_keyword, kPageSize, m_nextOffset);
        if (!self || !results) co_return;
        if (page.ok()) {
            for (const MusicModel& song : *page) {
                const QVariantMap row = results->songRow(source, song);
                m_songs.insert(row.value("key").toString(), song);
                loaded.append(row);
            }
        } else {
            failure = page.error.toString();
        }
    } else if (m_kind == 1) {
        const auto page = co_await state.searchLocalAlbumsPage(m_keyword, kPageSize, m_nextOffset);
        if (!self || !results) co_return;
        if (page.ok())
            for (const AlbumItem& album : *page) loaded.append(SearchResultsController::albumRow(album));
        else
            failure = page.error.toString();
    } else {
        const auto page = co_await state.searchLocalArtistsPage(m_keyword, kPageSize, m_nextOffset);
        if (!self || !results) co_return;
        if (page.ok())
            for (const ArtistItem& artist : *page) loaded.append(SearchResultsController::artistRow(artist));
        else
            failure = page.error.toString();
    }
    if (generation != m_model->generation()) co_return;
    if (!failure.isEmpty()) {
        // The offset stays: Retry asks for the same page.
        m_model->failPage(generation, failure);
        co_return;
    }
    QList<QVariantMap> kept;
    for (const QVariantMap& row : loaded) {
        const QString identity = row.value("identity").toString();
        if (!identity.isEmpty()) {
            if (m_identities.contains(identity)) continue;
            m_identities.insert(identity);
        }
        kept.append(row);
    }
    m_nextOffset += int(loaded.size());
    m_model->applyPage(generation, rowOffset, kept, loaded.size() >= kPageSize && !kept.isEmpty());
}
