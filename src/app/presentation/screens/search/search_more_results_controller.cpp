/*
 * Feeds one growing list with the hits of a single source and kind. The model asks for rows
 * through onPageRequested: offset 0 is answered on the spot with what the results controller
 * already holds, and later offsets run the loadPage coroutine, which reads by page number through
 * a loader or by offset from the library. Song hits are also kept by row key, so that a tap, play
 * next or the more button can hand the hit itself back to the results controller. The model's
 * generation ties each reply to the reload that asked for it, and a reply to an older one is
 * dropped.
 */
#include "presentation/screens/search/search_more_results_controller.h"
#include "core/async/detached_task.h"
#include "data/services/search/search_state.h"
#include "data/services/search/streaming_search_hits.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/search/search_hit_rules.h"
#include "providers/search_provider.h"

namespace {
// The row builders of the results controller and the lookups below use these names as plain
// strings, so a rename has to be made in all of them.
const QStringList kFields{"key",   "source",   "title",      "subtitle", "format", "qualityTag", "favorite",
                          "coverArt", "identity", "hasActions", "tappable", "state", "playable"};
}  // namespace

// The model is a child of this object, so the raw m_model pointer holds for the controller's whole
// life.
SearchMoreResultsController::SearchMoreResultsController(QObject* parent)
    : QObject(parent), m_model(new PagedListModel(kFields, this)) {
    // loadPage asks for the same size and compares against it to tell whether another page may
    // follow.
    m_model->setPageSize(kPageSize);
    // The next page waits for the user to near the end.
    m_model->setViewMayFetch(false);
    connect(m_model, &PagedListModel::pageRequested, this, &SearchMoreResultsController::onPageRequested);
}

SearchMoreResultsController::~SearchMoreResultsController() = default;

// Swapping the results controller leaves the rows and loaders as they are until the next start().
void SearchMoreResultsController::setResults(SearchResultsController* results) {
    if (m_results == results) return;
    // Without this the former controller would go on refreshing rows here.
    if (m_results) disconnect(m_results, nullptr, this, nullptr);
    m_results = results;
    if (m_results)
        connect(m_results, &SearchResultsController::resultsChanged, this, &SearchMoreResultsController::refreshRowStates);
    emit resultsChanged();
}

// Builds each song row anew from the hit held for its key but writes back just the two fields that
// change while a song goes from idle to preparing to playing, so the list keeps its rows and their
// order.
void SearchMoreResultsController::refreshRowStates() {
    if (!m_results || m_kind != 0) return;
    const SearchMusicSource source = pageSource();
    for (int i = 0; i < m_model->rowCount(); ++i) {
        const QString key = m_model->rowAt(i).value("key").toString();
        QVariantMap row;
        if (const auto item = m_recordSongs.constFind(key); item != m_recordSongs.cend()) row = m_results->recordSongRow(source, *item);
        else if (const auto song = m_songs.constFind(key); song != m_songs.cend()) row = m_results->songRow(source, *song);
        else continue;
        m_model->setField(i, QStringLiteral("state"), row.value("state"));
        m_model->setField(i, QStringLiteral("tappable"), row.value("tappable"));
    }
}

// Neither this nor setSource reloads the list; start() has to follow for the new value to show.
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

// The library can be read on by offset at any time. A service can only when makeLoaders built a
// loader for it, so for a service the answer counts after makeLoaders has run.
bool SearchMoreResultsController::pages() const {
    return pageSource() == SearchMusicSource::Local || m_songLoader || m_itemLoader;
}

namespace {
using SongLoader = SearchPageNumberLoader<MusicModel>;
using ItemLoader = SearchPageNumberLoader<QJsonObject>;

// One further page of the source's lane, by its service's own numbering.
template <class T>
QCoro::Task<Expected<typename SearchPageNumberLoader<T>::Page, QString>> lanePage(
    QPointer<SearchResultsController> results, SearchMusicSource source, int kind, QString keyword, int page,
    int size, std::function<QList<T>(const QList<StreamingSearchHit>&)> records) {
    using Page = typename SearchPageNumberLoader<T>::Page;
    // The arguments are held by value because the coroutine outlasts the call that made it. The
    // empty text is a failure without words, which loadNumberedPage turns into "failed".
    if (!results || !results->search()) co_return Expected<Page, QString>::failure(QString());
    StreamingSearch& lane =
        results->search()->state().streamingServices().search(source.sourceKind());
    const StreamingSearchKind laneKind = kind == 1   ? StreamingSearchKind::Albums
                                         : kind == 2 ? StreamingSearchKind::Artists
                                                     : StreamingSearchKind::Songs;
    const auto reply = co_await lane.searchPage(laneKind, keyword, page, size);
    if (!reply) co_return Expected<Page, QString>::failure(reply.message());
    // The cursor rule keeps paging moving forward: after page 3 a service that names 4 gives 4,
    // while one that names 3 again, or nothing, ends the paging.
    co_return Expected<Page, QString>::success({records(reply->hits), SearchPageCursor::next(page, reply->nextPage)});
}

}  // namespace

StreamingSearch& SearchMoreResultsController::laneService() const {
    // Static because a reference is returned: the fallback has to outlive this call.
    static StreamingSearch none;
    // The library's own source has no service: the shared "not available" one answers.
    return m_results ? m_results->laneService(pageSource()) : none;
}

// Resolved from the number at each call; without a results controller the page counts as the
// library's.
SearchMusicSource SearchMoreResultsController::pageSource() const {
    return m_results ? m_results->sourceAt(m_source) : SearchMusicSource::Local;
}

// Sets at most one loader: m_songLoader for songs that become MusicModel, m_itemLoader for record
// songs, albums and artists. Both stay empty when the lane does not page further or the search
// named no next page.
void SearchMoreResultsController::makeLoaders() {
    // Reset before the early returns, so that none of them leaves the pages of an earlier keyword
    // or kind in use.
    m_songLoader.reset();
    m_itemLoader.reset();
    if (!m_results || !m_results->search()) return;
    const SearchMusicSource source = pageSource();
    const StreamingSearch& lane = laneService();
    if (!lane.pagesFurther()) return;
    const std::optional<int> first = m_results->laneNextPage(source, m_kind);
    // The search left no further page: only the hits it holds.
    if (!first) return;
    // The lambdas take copies, since a fetch can still be running when the members already hold
    // another keyword or kind.
    const QPointer<SearchResultsController> results = m_results;
    const QString keyword = m_keyword;
    const int kind = m_kind;
    if (m_kind == 0 && !lane.songHitsAreRecords()) {
        m_songLoader = std::make_shared<SongLoader>(
            [results, source, keyword](int page, int size) {
                return lanePage<MusicModel>(results, source, 0, keyword, page, size, &StreamingSearchHits::songsOf);
            },
            [](const MusicModel& song) { return song.playbackIdentity(); }, first);
        return;
    }
    // A further album or artist keeps its whole hit for the service to open.
    const auto loadedHits = m_loadedHits = std::make_shared<QHash<QString, StreamingSearchHit>>();
    // Runs inside each fetch, before the loader drops repeats, and stores each album or artist hit
    // under its identity for loadNumberedPage to take out. The hash belongs to this loader, so a
    // late fetch of an earlier loader cannot write into the new one.
    const auto records = [results, source, kind, loadedHits](const QList<StreamingSearchHit>& hits) {
        if (kind != 0 && results)
            for (const StreamingSearchHit& hit : hits)
                loadedHits->insert(results->streamingCollectionIdentity(source, hit.payload), hit);
        return StreamingSearchHits::recordsOf(hits);
    };
    m_itemLoader = std::make_shared<ItemLoader>(
        [results, source, kind, keyword, records](int page, int size) {
            return lanePage<QJsonObject>(results, source, kind, keyword, page, size, records);
        },
        [results, source](const QJsonObject& item) {
            // Items with an empty identity are kept by the loader without being compared.
            return results ? results->streamingCollectionIdentity(source, item) : QString();
        },
        first);
}

void SearchMoreResultsController::start() {
    if (!m_results) return;
    // Fixed for this list: later typing in the search field does not mix another keyword's hits
    // into further pages.
    m_keyword = m_results->keyword().trimmed();
    // The loaders have to be settled before the reload, since the answer for offset 0 asks pages()
    // whether more can follow.
    makeLoaders();
    m_model->reload();
}

// Appends to a list in the frame of the awaiting loadPage, which stays alive until this returns.
QCoro::Task<QString> SearchMoreResultsController::loadNumberedPage(QList<QVariantMap>* rows) {
    QPointer<SearchMoreResultsController> self(this);
    const SearchMusicSource source = pageSource();
    // The local copy keeps the loader alive across the await even when makeLoaders resets the
    // member meanwhile.
    if (const auto loader = m_songLoader) {
        const auto page = co_await loader->load(kPageSize);
        // Empty here does not mean success; loadPage looks whether both objects still live before
        // it goes on.
        if (!self || !m_results) co_return QString();
        // An empty text would read as success, so a failure without words gets one.
        if (!page) co_return page.error().isEmpty() ? QStringLiteral("failed") : page.error();
        for (const MusicModel& song : *page) {
            const QVariantMap row = m_results->songRow(source, song);
            m_songs.insert(row.value("key").toString(), song);
            rows->append(row);
        }
        co_return QString();
    }
    const auto loader = m_itemLoader;
    if (!loader) co_return QString();
    const auto page = co_await loader->load(kPageSize);
    if (!self || !m_results) co_return QString();
    if (!page) co_return page.error().isEmpty() ? QStringLiteral("failed") : page.error();
    for (const QJsonObject& item : *page) {
        if (m_kind != 0) {
            const QVariantMap row = m_results->streamingCollectionRow(source, item, m_kind);
            const QString identity = row.value("identity").toString();
            // Taken out of the loader's hash, as the row key leads to the hit from here on. When
            // no hit is there, one is made around the item so that the row can still be opened.
            StreamingSearchHit hit = m_loadedHits ? m_loadedHits->take(identity) : StreamingSearchHit{};
            if (hit.payload.isEmpty()) hit.payload = item;
            m_collectionHits.insert(row.value("key").toString(), hit);
            rows->append(row);
            continue;
        }
        const QVariantMap row = m_results->recordSongRow(source, item);
        m_recordSongs.insert(row.value("key").toString(), item);
        rows->append(row);
    }
    co_return QString();
}

void SearchMoreResultsController::loadMore() { m_model->fetchNext(); }

void SearchMoreResultsController::play(const QString& key) {
    if (!m_results) return;
    // A service's queue is every hit this page shows, further pages included, in their order.
    QList<QJsonObject> items;
    QList<MusicModel> songs;
    // Walks the model rather than the hashes, because a QHash does not keep the order the user
    // sees.
    for (int i = 0; i < m_model->rowCount(); ++i) {
        const QString rowKey = m_model->rowAt(i).value("key").toString();
        if (const auto it = m_recordSongs.constFind(rowKey); it != m_recordSongs.cend()) items.append(*it);
        else if (const auto song = m_songs.constFind(rowKey); song != m_songs.cend()) songs.append(*song);
    }
    // A key in neither hash is left to the results controller, which looks it up among its own
    // hits.
    if (m_recordSongs.contains(key)) m_results->playRecordHit(pageSource(), m_recordSongs.value(key), items);
    else if (!m_songs.contains(key)) m_results->playSong(key);
    else m_results->playHit(pageSource(), m_songs.value(key), songs);
}

void SearchMoreResultsController::playNext(const QString& key) {
    if (!m_results) return;
    if (m_recordSongs.contains(key)) m_results->playRecordHitNext(pageSource(), m_recordSongs.value(key));
    else if (!m_songs.contains(key)) m_results->playNext(key);
    else m_results->playHitNext(pageSource(), m_songs.value(key));
}

void SearchMoreResultsController::showMore(const QString& key) {
    if (!m_results) return;
    const SearchMusicSource source = pageSource();
    // Records come first, then songs. Unlike play(), a key in neither hash ends here.
    if (const auto item = m_recordSongs.constFind(key); item != m_recordSongs.cend()) {
        m_results->showRecordMoreOf(source, *item);
        return;
    }
    const auto song = m_songs.constFind(key);
    if (song == m_songs.cend()) return;
    // The sheet the page shows itself opens over this page.
    const QVariantList entries = m_results->openSheet(source, *song);
    if (!entries.isEmpty()) emit sheetEntriesRequested(entries);
    else m_results->showSongMoreOf(source, *song);
}

void SearchMoreResultsController::chooseSheetEntry(const QString& key) {
    if (m_results) m_results->chooseSheetEntry(key);
}

// Rows of further pages have their whole hit here. A row the first list brought is not in the
// hash, so the results controller finds it by key.
void SearchMoreResultsController::openCollection(const QString& key) {
    if (!m_results || m_kind == 0) return;
    if (const auto hit = m_collectionHits.constFind(key); hit != m_collectionHits.cend())
        m_results->openStreamingCollectionOf(pageSource(), m_kind, *hit);
    else
        m_results->openStreamingCollection(key);
}

QVariantMap SearchMoreResultsController::localSongRecord(const QString& key) const {
    // m_songs also holds streaming hits, so the source has to be checked before the key.
    if (pageSource() != SearchMusicSource::Local) return {};
    const auto song = m_songs.constFind(key);
    return song == m_songs.cend() ? QVariantMap{} : song->toJson().toVariantMap();
}

// An unknown key changes nothing, so a second call for the same row does not move the offset
// twice. With 40 library rows read, removing one makes the next offset 39; asking from 40 would
// skip the entry that moved up.
void SearchMoreResultsController::removeRow(const QString& key) {
    const int row = m_model->indexOfField(QStringLiteral("key"), key);
    if (row < 0) return;
    m_model->removeRowAt(row);
    m_songs.remove(key);
    // The library's own list lost one entry before the next offset.
    if (pageSource() == SearchMusicSource::Local && m_nextOffset > 0) --m_nextOffset;
    if (m_results) m_results->searchAgain();
}

// The model's limit goes unused, since pages are read in kPageSize.
void SearchMoreResultsController::onPageRequested(int offset, int, quint64 generation) {
    if (!m_results) return;
    if (offset == 0) {
        // The first "page" is what the results page already shows.
        const SearchMusicSource source = pageSource();
        const QList<QVariantMap> rows = m_results->rowsOf(m_kind, source);
        // Stored under the same key the row carries, or a tap on the row would not find its hit.
        if (m_kind == 0 && laneService().songHitsAreRecords())
            for (const QJsonObject& item : m_results->recordSongs(source))
                m_recordSongs.insert(m_results->recordSongRow(source, item).value("key").toString(), item);
        else if (m_kind == 0)
            for (const MusicModel& song : m_results->songsOf(source)) m_songs.insert(m_results->songKey(source, song), song);
        // Starts again with the rows shown now, so that further pages are checked against this
        // list and not an earlier one.
        m_identities.clear();
        for (const QVariantMap& row : rows) m_identities.insert(row.value("identity").toString());
        m_nextOffset = int(rows.size());
        // With no rows to begin with, no further page is offered even when the source pages.
        m_model->applyPage(generation, 0, rows, pages() && !rows.isEmpty());
        return;
    }
    Async::startDetached(loadPage(offset, generation), "search further results");
}

// rowOffset is the place in the model, while m_nextOffset counts what was read from the source;
// the two part as soon as a repeat is dropped.
QCoro::Task<> SearchMoreResultsController::loadPage(int rowOffset, quint64 generation) {
    // Either object can go while a page is awaited, so both are checked after each await before a
    // member is used.
    QPointer<SearchMoreResultsController> self(this);
    QPointer<SearchResultsController> results = m_results;
    if (!results || !results->search()) co_return;
    SearchState& state = results->search()->state();
    const SearchMusicSource source = pageSource();
    QList<QVariantMap> loaded;
    QString failure;
    if (m_songLoader || m_itemLoader) {
        failure = co_await loadNumberedPage(&loaded);
        if (!self || !results) co_return;
    } else if (m_kind == 0) {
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
    // A reload came in between. Leaving here keeps the old reply out of the new list's identities
    // and offset.
    if (generation != m_model->generation()) co_return;
    if (!failure.isEmpty()) {
        // The offset stays: Retry asks for the same page.
        m_model->failPage(generation, failure);
        co_return;
    }
    QList<QVariantMap> kept;
    for (const QVariantMap& row : loaded) {
        const QString identity = row.value("identity").toString();
        // Rows without an identity cannot be compared and are kept.
        if (!identity.isEmpty()) {
            if (m_identities.contains(identity)) continue;
            m_identities.insert(identity);
        }
        kept.append(row);
    }
    // Moves by what was read, not by what was kept: 20 read with 3 repeats add 17 rows but move
    // the offset by 20, or the next page would bring some of the same hits again.
    m_nextOffset += int(loaded.size());
    // A full page with something new in it promises more. 20 read and 17 kept goes on; 12 read
    // ends the list, and so does a full page of nothing but repeats.
    m_model->applyPage(generation, rowOffset, kept, loaded.size() >= kPageSize && !kept.isEmpty());
}
#include "moc_search_more_results_controller.cpp"
