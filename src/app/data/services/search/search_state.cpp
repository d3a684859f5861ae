/*
 * Runs one keyword search over the device and the registered streaming services, and publishes
 * partial results as each lane answers. searchMusic cancels the previous search, raises the shared
 * generation number and starts a Run; runLanes then starts the lanes and joins them by kind. After
 * each wait a lane compares its Run with the generation before it touches the state, so a
 * superseded search cannot write into newer results. Flags and cached queries are updated per
 * kind, which lets albums finish while songs are still loading.
 */
#include "data/services/search/search_state.h"
#include "core/async/timed_task.h"
#include "core/log/log_categories.h"
#include "data/repositories/search_history_repository.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace {
// A streaming lane's first page, as today's lanes ask for it.
constexpr int kStreamingFirstPageSize = 20;

void searchLog(const QString& line) { qCDebug(lcLibrary).noquote() << QStringLiteral("[SearchProvider] ") + line; }

// Turns an API answer into a list or an error text. An empty error message becomes "request
// failed", so the log line is never left blank.
template <class T>
Expected<QList<T>, QString> searchFromApi(const ApiResult<QList<T>>& r) {
    if (r.ok()) return Expected<QList<T>, QString>::success(*r);
    return Expected<QList<T>, QString>::failure(r.error.message.isEmpty() ? QStringLiteral("request failed")
                                                                         : r.error.message);
}

}  // namespace

// Shared by the lanes of one search, so it outlives the call that made it. It holds the generation
// cell weakly: once the SearchState is gone the cell expires, and a resuming lane can find that
// out without touching the destroyed object.
struct SearchState::Run {
    QString keyword;
    SearchScope scope = SearchScope::All;
    CancelToken token;
    quint64 generation = 0;
    bool deviceLaneSucceeded = false;
    std::weak_ptr<quint64> cell;
    bool alive() const { return !cell.expired(); }
    // True only while the state exists and no later search, clear or cancel has raised the number.
    // A run of generation 4 goes stale as soon as the cell reads 5.
    bool current() const {
        const auto c = cell.lock();
        return c && *c == generation;
    }
};

QList<StreamingSearchHit>& SearchState::Results::StreamingLane::hits(StreamingSearchKind kind) {
    return kind == StreamingSearchKind::Songs ? songs : kind == StreamingSearchKind::Albums ? albums : artists;
}

std::optional<int>& SearchState::Results::StreamingLane::nextPage(StreamingSearchKind kind) {
    return kind == StreamingSearchKind::Songs    ? songsNextPage
           : kind == StreamingSearchKind::Albums ? albumsNextPage
                                                 : artistsNextPage;
}

const QList<StreamingSearchHit>& SearchState::Results::StreamingLane::hits(StreamingSearchKind kind) const {
    return kind == StreamingSearchKind::Songs ? songs : kind == StreamingSearchKind::Albums ? albums : artists;
}

std::optional<int> SearchState::Results::StreamingLane::nextPage(StreamingSearchKind kind) const {
    return kind == StreamingSearchKind::Songs    ? songsNextPage
           : kind == StreamingSearchKind::Albums ? albumsNextPage
                                                 : artistsNextPage;
}

// Returns null until some kind of this source has delivered a page. The pointer leads into the
// list, so it must not be kept across a change of the results.
const SearchState::Results::StreamingLane* SearchState::Results::streamingLane(const QString& sourceKind) const {
    for (const StreamingLane& lane : streaming)
        if (lane.sourceKind == sourceKind) return &lane;
    return nullptr;
}

// The hits are checked rather than the number of lanes, because clearStreaming empties a lane but
// leaves its entry in the list.
bool SearchState::Results::isEmpty() const {
    for (const StreamingLane& lane : streaming)
        if (!lane.songs.isEmpty() || !lane.albums.isEmpty() || !lane.artists.isEmpty()) return false;
    return localSongs.isEmpty() && spotifySongs.isEmpty() && localAlbums.isEmpty() && localArtists.isEmpty();
}

SearchState::SearchState(SearchDeviceLibrary& device, StreamingServiceRegistry& services,
                         SearchHistoryRepository* history, Clock& clock, QObject* parent)
    : QObject(parent), m_device(device), m_services(services), m_history(history), m_clock(clock) {}

// Cancels the device requests. Lanes that resume later notice the expired generation cell and
// stop.
SearchState::~SearchState() {
    if (m_activeCancelToken) m_activeCancelToken->cancel(QStringLiteral("search state ended"));
}

bool SearchState::isCurrent(const Run& run) const { return run.current(); }

void SearchState::cancelActiveTransport(const QString& reason) {
    // The member is emptied before cancelling, so anything that runs during the cancel no longer
    // finds this token as the active one.
    auto token = std::exchange(m_activeCancelToken, std::nullopt);
    if (token && !token->isCancelled()) token->cancel(reason);
    // Streaming searches are not given the token, so their queued requests have to be dropped
    // separately. Services without search return null here.
    for (StreamingService* service : m_services.services())
        if (StreamingSearch* search = service->search()) search->dropPendingRequests();
}

void SearchState::clearSearch() {
    cancelActiveTransport(QStringLiteral("search cleared"));
    // Cancelling alone is not enough: a lane whose answer is already on its way is kept out only
    // by the new generation.
    ++*m_generation;
    m_currentQuery.clear();
    m_results = Results{};
    m_cachedSinglesQuery.reset();
    m_cachedAlbumsQuery.reset();
    m_cachedArtistsQuery.reset();
    m_errorMessage.reset();
    m_flags = SearchFlags{};
    notify();
}

// Unlike clearSearch, this keeps the query, the results and the cached queries, so what was
// already found remains available.
void SearchState::cancelSearch() {
    cancelActiveTransport(QStringLiteral("search page disposed"));
    ++*m_generation;
    m_flags = SearchFlags{};
    notify();
}

void SearchState::clearError() {
    m_errorMessage.reset();
    notify();
}

// Without a repository this does nothing. Initialization is put off until the first search that
// gets this far.
void SearchState::recordHistory(const QString& keyword) {
    if (!m_history) return;
    // The repository logs its own failures and never throws.
    if (!m_historyReady) {
        searchLog(QStringLiteral("initialization started"));
        m_history->initialize();
        m_historyReady = true;
        searchLog(QStringLiteral("initialization completed"));
    }
    m_history->addSearchHistory(keyword);
}

// A blank keyword clears everything. A repeat of the current keyword that is already in flight or
// cached returns before anything is cancelled, so it does not disturb the running search.
QCoro::Task<> SearchState::searchMusic(QString keyword, SearchScope scope) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) {
        clearSearch();
        co_return;
    }
    // Compared after trimming, so " abba " is a repeat of "abba", but "ABBA" is a new keyword.
    const bool keywordChanged = keyword != m_currentQuery;
    if (!keywordChanged && SearchRules::isDuplicateInFlight(scope, m_flags)) {
        searchLog(QStringLiteral("ignore duplicate in-flight search: ") + keyword + QStringLiteral(" scope=") +
            SearchRules::scopeName(scope));
        co_return;
    }
    if (!keywordChanged &&
        SearchRules::isCachedSkip(scope, keyword, m_cachedSinglesQuery, m_cachedAlbumsQuery, m_cachedArtistsQuery)) {
        searchLog(QStringLiteral("skip cached ") + SearchRules::scopeName(scope) + QStringLiteral(" query=") + keyword);
        co_return;
    }
    const bool songs = SearchRules::runsSongs(scope);
    const bool albums = SearchRules::runsAlbums(scope);
    const bool artists = SearchRules::runsArtists(scope);

    cancelActiveTransport(QStringLiteral("superseded by search: ") + keyword);
    auto run = std::make_shared<Run>();
    run->keyword = keyword;
    run->scope = scope;
    m_activeCancelToken = run->token;
    // Raised before any lane starts, so this run is the current one and earlier runs turn stale.
    run->generation = ++*m_generation;
    run->cell = m_generation;

    m_currentQuery = keyword;
    m_flags = SearchFlags{true, songs, albums, artists, false};
    m_errorMessage.reset();
    // A new keyword empties every kind, whatever the scope. With the same keyword, albums and
    // artists are emptied only if they are searched again, and songs stay visible until the new
    // answer replaces them.
    if (keywordChanged) {
        m_results.localSongs.clear();
        m_results.spotifySongs.clear();
        clearStreaming(StreamingSearchKind::Songs);
        m_cachedSinglesQuery.reset();
    }
    if (keywordChanged || albums) {
        m_results.localAlbums.clear();
        clearStreaming(StreamingSearchKind::Albums);
        m_cachedAlbumsQuery.reset();
    }
    if (keywordChanged || artists) {
        m_results.localArtists.clear();
        clearStreaming(StreamingSearchKind::Artists);
        m_cachedArtistsQuery.reset();
    }
    notify();

    searchLog(QStringLiteral("search started query=") + keyword + QStringLiteral(" scope=") + SearchRules::scopeName(scope));
    recordHistory(keyword);
    // The searching flag covers the history write; from here loadingSingles shows the progress of
    // the songs until their lanes are joined.
    m_flags.searching = false;
    m_flags.loadingSingles = songs;
    notify();

    co_await runLanes(run);
    // The state may have been destroyed while the lanes ran, so this is checked before any member
    // is used. A stale run also leaves the flags alone, since they belong to the newer search.
    if (!run->alive()) co_return;
    if (run->current()) {
        m_flags = SearchFlags{};
        notify();
    }
}

// Awaits one device request and stores its list in the member of Results that the pointer selects.
// On failure the list stays empty, since searchMusic cleared it beforehand, and the error is only
// logged.
template <class T>
QCoro::Task<> SearchState::lane(std::shared_ptr<Run> run, QString label,
                                QCoro::Task<Expected<QList<T>, QString>> operation, QList<T> Results::*list) {
    QElapsedTimer stopwatch;
    stopwatch.start();
    const auto answer = co_await std::move(operation);
    if (!run->current()) co_return;
    const QString ms = QString::number(stopwatch.elapsed());
    if (answer) {
        m_results.*list = *answer;
        searchLog(label + QStringLiteral(" ready in ") + ms + QStringLiteral("ms"));
    } else {
        searchLog(label + QStringLiteral(" failed in ") + ms + QStringLiteral("ms error=") + answer.error());
    }
    notify();
}

// Resets one kind in each streaming lane, together with its next page, and leaves the other kinds
// as they are.
void SearchState::clearStreaming(StreamingSearchKind kind) {
    for (Results::StreamingLane& lane : m_results.streaming) {
        lane.hits(kind).clear();
        lane.nextPage(kind).reset();
    }
}

// Searches one kind on one service. An unusable service or a failed page ends just this lane with
// a log line; it does not set m_errorMessage.
QCoro::Task<> SearchState::streamingLane(std::shared_ptr<Run> run, QString sourceKind, StreamingSearchKind kind) {
    // The service is asked now, not kept: one registered later is searched from its first search on.
    StreamingSearch& search = m_services.search(sourceKind);
    const QString label = sourceKind + QStringLiteral(" lane ") + QString::number(int(kind));
    const Outcome<> usable = co_await search.checkUsable();
    if (!run->current()) co_return;
    if (!usable) {
        searchLog(label + QStringLiteral(" not usable: ") + usable.message());
        co_return;
    }
    // Looked up again after the wait: the service may have been replaced meanwhile.
    StreamingSearch& lane = m_services.search(sourceKind);
    const auto page = co_await lane.searchLane(kind, run->keyword, kStreamingFirstPageSize);
    if (!run->current()) co_return;
    if (!page) {
        // A failed lane shows no hits, as an unusable one.
        searchLog(label + QStringLiteral(" failed: ") + page.message());
        co_return;
    }
    // Looked up after the waits, because the list can change while the lane is suspended. The
    // songs, albums and artists of a service share one entry, appended by whichever answers first,
    // so the order of entries follows the answers.
    auto it = std::find_if(m_results.streaming.begin(), m_results.streaming.end(),
                           [&](const Results::StreamingLane& lane) { return lane.sourceKind == sourceKind; });
    if (it == m_results.streaming.end()) {
        m_results.streaming.append(Results::StreamingLane{sourceKind, {}, {}, {}, {}, {}, {}});
        it = std::prev(m_results.streaming.end());
    }
    it->hits(kind) = page->hits;
    it->nextPage(kind) = page->nextPage;
    searchLog(label + QStringLiteral(" hits=") + QString::number(page->hits.size()));
    notify();
}

// Asks the device for local songs and then for Spotify songs, one after the other, and notifies in
// between so that the local songs show without waiting for the second answer.
QCoro::Task<> SearchState::deviceSongLane(std::shared_ptr<Run> run) {
    // The turn is a local variable, so it is held until this coroutine ends, which spans both
    // device requests.
    SerialTaskQueue::Turn turn = m_deviceSinglesQueue.enter();
    co_await turn.wait(m_clock);
    // A run superseded while it queued leaves here without sending the device a request.
    if (!run->current()) co_return;

    QElapsedTimer stopwatch;
    stopwatch.start();
    const QString keyword = run->keyword;
    auto answer = co_await Async::withTimeout(m_device.searchSinglesPage(keyword, run->token, kDeviceSongLimit, 0),
                                              m_clock, kDeviceSongTimeoutMs);
    if (!run->current()) {
        if (run->alive()) searchLog(QStringLiteral("cancel stale device lane after local query=") + keyword);
        co_return;
    }
    // There are two levels to check: the outer value is empty on a timeout, and the inner
    // ApiResult may carry an error.
    if (answer && answer->ok()) {
        const QList<MusicModel>& fetched = **answer;
        // Caps the list at kDeviceSongLimit even if the device returns more than was asked for.
        m_results.localSongs = fetched.mid(0, kDeviceSongLimit);
        run->deviceLaneSucceeded = true;
        searchLog(QStringLiteral("device local fetched=") + QString::number(fetched.size()) + QStringLiteral(" displayed=") +
            QString::number(m_results.localSongs.size()));
    } else {
        // A failed local search sets the visible error but does not end the lane: the Spotify
        // search still runs.
        m_errorMessage = kLocalSearchFailed;
        const QString error = answer ? (*answer).error.message : QStringLiteral("timed out after 65000 ms");
        searchLog(QStringLiteral("device local search failed elapsed=") + QString::number(stopwatch.elapsed()) +
            QStringLiteral("ms error=") + error);
    }
    notify();

    auto spotify = co_await Async::withTimeout(m_device.searchSpotify(keyword, run->token), m_clock, kSpotifyTimeoutMs);
    if (!run->current()) {
        if (run->alive()) searchLog(QStringLiteral("cancel stale device lane after spotify query=") + keyword);
        co_return;
    }
    QList<MusicModel> songs;
    if (!spotify)
        searchLog(QStringLiteral("device spotify search timed out after 5000ms"));
    else if (!spotify->ok())
        searchLog(QStringLiteral("device spotify search failed: ") + (*spotify).error.message);
    else
        songs = **spotify;
    // Assigned in every case, so a timeout or failure replaces earlier Spotify songs with an empty
    // list. It neither sets the error message nor changes deviceLaneSucceeded.
    m_results.spotifySongs = songs;
    searchLog(QStringLiteral("device spotify result=") + QString::number(songs.size()));
    notify();
}

QCoro::Task<> SearchState::runLanes(std::shared_ptr<Run> run) {
    QElapsedTimer stopwatch;
    stopwatch.start();
    const QString keyword = run->keyword;
    const SearchScope scope = run->scope;
    // Lanes start at once (tasks run eagerly); each kind is joined on its own.
    std::vector<QCoro::Task<>> albumLanes, artistLanes, songLanes;
    if (SearchRules::runsAlbums(scope)) {
        // The lambda captures nothing on purpose: parameters are copied into the coroutine frame,
        // whereas captures would live in the lambda object, which is gone at the end of this block
        // while the request is still running.
        auto localAlbums = [](SearchState* self, QString keyword, CancelToken token) -> QCoro::Task<Expected<QList<AlbumItem>, QString>> {
            co_return searchFromApi(co_await self->m_device.searchAlbumsPage(keyword, token, kDeviceCollectionLimit, 0));
        };
        albumLanes.push_back(lane<AlbumItem>(run, QStringLiteral("local albums"), localAlbums(this, keyword, run->token),
                                             &Results::localAlbums));
    }
    if (SearchRules::runsArtists(scope)) {
        auto localArtists = [](SearchState* self, QString keyword, CancelToken token) -> QCoro::Task<Expected<QList<ArtistItem>, QString>> {
            co_return searchFromApi(co_await self->m_device.searchArtistsPage(keyword, token, kDeviceCollectionLimit, 0));
        };
        artistLanes.push_back(lane<ArtistItem>(run, QStringLiteral("local artists"), localArtists(this, keyword, run->token),
                                               &Results::localArtists));
    }
    if (SearchRules::runsSongs(scope)) {
        songLanes.push_back(deviceSongLane(run));
    }

    // Source names are collected rather than pointers, because each lane looks its service up
    // again by name.
    QStringList searching;
    for (StreamingService* service : m_services.services())
        if (service->search()) searching.append(service->sourceKind());
    // Pairs each kind with the vector its device lane went into, so device and streaming lanes of
    // one kind are joined together. Three searchable services with all kinds in scope add nine
    // lanes.
    const std::pair<bool, std::pair<StreamingSearchKind, std::vector<QCoro::Task<>>*>> kinds[] = {
        {SearchRules::runsAlbums(scope), {StreamingSearchKind::Albums, &albumLanes}},
        {SearchRules::runsArtists(scope), {StreamingSearchKind::Artists, &artistLanes}},
        {SearchRules::runsSongs(scope), {StreamingSearchKind::Songs, &songLanes}},
    };
    for (const auto& [runs, kindLanes] : kinds)
        if (runs)
            for (const QString& sourceKind : searching)
                kindLanes.second->push_back(streamingLane(run, sourceKind, kindLanes.first));

    // Awaiting in sequence costs no extra time, as the lanes are already running: lanes of 1, 3
    // and 2 seconds are joined after 3. The check before onDone matters because the callbacks use
    // the state.
    auto join = [](std::vector<QCoro::Task<>> lanes, std::shared_ptr<Run> run, std::function<void()> onDone) -> QCoro::Task<> {
        for (auto& task : lanes) co_await std::move(task);
        if (run->current()) onDone();
    };
    std::vector<QCoro::Task<>> joins;
    // The vector is empty only if the scope leaves albums out, since the device lane is added
    // whenever they are searched.
    if (!albumLanes.empty())
        joins.push_back(join(std::move(albumLanes), run, [this, keyword] {
            m_cachedAlbumsQuery = keyword;
            m_flags.albums = false;
            notify();
        }));
    if (!artistLanes.empty())
        joins.push_back(join(std::move(artistLanes), run, [this, keyword] {
            m_cachedArtistsQuery = keyword;
            m_flags.artists = false;
            notify();
        }));
    if (!songLanes.empty())
        joins.push_back(join(std::move(songLanes), run, [this, keyword, run] {
            // Songs count as cached only if the device's local search succeeded, whereas albums
            // and artists are recorded once their lanes end, whatever the outcome.
            if (run->deviceLaneSucceeded) m_cachedSinglesQuery = keyword;
            m_flags.singles = false;
            m_flags.loadingSingles = false;
            notify();
        }));
    // The joins have all started by now, so each kind clears its own flag as soon as it is done;
    // this only waits for the last one before the summary is logged.
    for (auto& task : joins) co_await std::move(task);
    if (!run->current()) co_return;
    const Results& r = m_results;
    QString streaming;
    // Each source adds its songs, albums and artists in that order: 12, 3 and 4 hits of source
    // "abc" read " abc=12/3/4".
    for (const Results::StreamingLane& lane : r.streaming)
        streaming += QStringLiteral(" %1=%2/%3/%4")
                         .arg(lane.sourceKind)
                         .arg(lane.songs.size())
                         .arg(lane.albums.size())
                         .arg(lane.artists.size());
    searchLog(QStringLiteral("search completed query=%1 scope=%2 elapsed=%3ms local=%4 spotify=%5 albums=%6 artists=%7")
                  .arg(keyword, SearchRules::scopeName(scope))
                  .arg(stopwatch.elapsed())
                  .arg(r.localSongs.size())
                  .arg(r.spotifySongs.size())
                  .arg(r.localAlbums.size())
                  .arg(r.localArtists.size()) +
              streaming);
}

// Further pages go straight to the caller and leave m_results and the generation alone. The token
// is a fresh one, so clearSearch and cancelSearch do not cancel this request.
QCoro::Task<ApiResult<QList<MusicModel>>> SearchState::searchLocalSongsPage(QString keyword, int limit, int offset) {
    co_return co_await m_device.searchSinglesPage(std::move(keyword), CancelToken(), limit, offset);
}

// The caller supplies the token and so decides when this page is cancelled; a new search does not
// do it.
QCoro::Task<ApiResult<QList<AlbumItem>>> SearchState::searchLocalAlbumsPage(QString keyword, int limit, int offset,
                                                                             CancelToken token) {
    co_return co_await m_device.searchAlbumsPage(std::move(keyword), std::move(token), limit, offset);
}

QCoro::Task<ApiResult<QList<ArtistItem>>> SearchState::searchLocalArtistsPage(QString keyword, int limit, int offset,
                                                                               CancelToken token) {
    co_return co_await m_device.searchArtistsPage(std::move(keyword), std::move(token), limit, offset);
}
#include "moc_search_state.cpp"
