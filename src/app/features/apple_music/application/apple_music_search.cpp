/*
 * Searches the Apple Music catalogue for single pages and for the lanes of a combined search. Each
 * page call trims the keyword, obtains a token through ensureToken and then sends its request
 * under a time limit, keeping the kind of any failure. The songs lane is a first page with its
 * failure logged and dropped, while the album and artist lanes wait on one shared CatalogRequest
 * that runs detached. Coroutines here can outlive the object, so they hold a copy of m_alive and
 * test it before touching members after a wait.
 */
#include "features/apple_music/application/apple_music_search.h"
#include "core/async/async_latch.h"
#include "core/async/detached_task.h"
#include "core/async/timed_task.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "data/services/search/streaming_search_checks.h"
#include "data/services/search/streaming_search_hits.h"
#include "features/apple_music/domain/apple_music_search_rules.h"
#include <utility>

namespace {
void laneLog(const QString& line) { StreamingSearchChecks::log(line); }
// A request under the lane's limit; running out is a time-out like the client's own.
template <class T>
QCoro::Task<Outcome<T>> amTimed(Clock& clock, QCoro::Task<Outcome<T>> task, qint64 ms) {
    // Two layers come back: the outer value is empty when time ran out, the inner Outcome is the
    // request's own answer. Folding the first into a Timeout failure lets callers check a single
    // result.
    auto answer = co_await Async::withTimeout(std::move(task), clock, ms);
    if (!answer) co_return Failure{OutcomeKind::Timeout, {}, 0};
    co_return std::move(*answer);
}
// A page of the catalogue as the lane's page; its failure keeps its kind.
template <class T>
Outcome<StreamingSearchPage> amLanePage(const Outcome<QList<T>>& page) {
    if (!page) return page.failure();
    return StreamingSearchHits::page(Expected<QList<T>, QString>::success(*page));
}
}  // namespace

// One catalogue request shared by its waiters. The result is written before the latch opens and
// stays empty on failure, so a waiter reads it only after done and cannot tell a failure from no
// hits.
struct AppleMusicSearch::CatalogRequest {
    QString keyword;
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    AppleMusicSearchService::Catalog result;
};

AppleMusicSearch::AppleMusicSearch(AppleMusicSearchService& client, StreamingSearchChecks& checks)
    : m_client(&client), m_checks(&checks) {}

// With a client this succeeds even when no token is held yet; a missing token shows up later as a
// NotSignedIn failure of the page call.
QCoro::Task<Outcome<>> AppleMusicSearch::checkUsable() {
    if (!m_client) co_return co_await StreamingSearch::checkUsable();
    // The token is asked for by each request, on the shared queue.
    co_return Outcome<>();
}

QCoro::Task<Outcome<StreamingSearchPage>> AppleMusicSearch::searchPage(StreamingSearchKind kind, QString keyword,
                                                                       int page, int pageSize) {
    if (!m_client) co_return co_await StreamingSearch::searchPage(kind, keyword, page, pageSize);
    // Pages count from 0, so page 2 with a pageSize of 20 starts at offset 40.
    const int offset = page * pageSize;
    if (kind == StreamingSearchKind::Songs) co_return amLanePage(co_await songsPage(keyword, pageSize, offset));
    if (kind == StreamingSearchKind::Albums)
        co_return amLanePage(co_await albumsPage(keyword, pageSize, offset));
    co_return amLanePage(co_await artistsPage(keyword, pageSize, offset));
}

QCoro::Task<Outcome<StreamingSearchPage>> AppleMusicSearch::searchLane(StreamingSearchKind kind, QString keyword,
                                                                       int pageSize) {
    // With a client, pageSize has no effect: songs use kSongsFirstPage and the other two
    // kCatalogLimit. Failures have already become empty lists in the lane methods, so this path
    // returns a page even then.
    if (!m_client) co_return co_await StreamingSearch::searchLane(kind, keyword, pageSize);
    if (kind == StreamingSearchKind::Songs)
        co_return StreamingSearchPage{StreamingSearchHits::ofSongs(co_await songsLane(keyword)), std::nullopt};
    if (kind == StreamingSearchKind::Albums)
        co_return StreamingSearchPage{StreamingSearchHits::ofRecords(co_await albumsLane(keyword)), std::nullopt};
    co_return StreamingSearchPage{StreamingSearchHits::ofRecords(co_await artistsLane(keyword)), std::nullopt};
}

QCoro::Task<bool> AppleMusicSearch::ensureToken() {
    if (!m_client) co_return false;
    // A token already held skips the queue, so later searches do not wait behind other checks.
    if (!m_client->developerToken().isEmpty()) co_return true;
    // The service may go (the app ends) while this waits on the queue or the player.
    co_return co_await m_checks->run<bool>(QStringLiteral("applemusic"), [this, alive = m_alive]() -> QCoro::Task<bool> {
        if (!*alive) co_return false;
        // Checked again because an earlier job in the queue may have fetched the token meanwhile.
        // When two searches start without one, the second can finish here without asking the
        // player again.
        if (!m_client->developerToken().isEmpty()) co_return true;
        // The 5000 ms limit covers the fetch alone, not the time spent waiting in the queue. A
        // time-out counts as false, and even a positive answer needs a token that is really
        // present in the client.
        const auto got =
            co_await Async::withTimeout(m_client->ensureCatalogToken(false), m_checks->clock(), kTokenTimeoutMs);
        if (!*alive) co_return false;
        co_return got.value_or(false) && !m_client->developerToken().isEmpty();
    });
}

QCoro::Task<AppleMusicSearch::Result<QList<MusicModel>>> AppleMusicSearch::songsPage(QString keyword, int limit,
                                                                                    int offset) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return Result<QList<MusicModel>>::success({});
    // This copy lives in the coroutine's frame. Reading m_alive itself after the wait would touch
    // a destroyed object, and the test must come before m_checks and m_client are used below.
    const auto alive = m_alive;
    if (!co_await ensureToken() || !*alive) co_return Failure{OutcomeKind::NotSignedIn, {}, 0};
    const auto tracks = co_await amTimed(m_checks->clock(), m_client->searchCatalogSongs(limit, offset, keyword), kPageTimeoutMs);
    if (!tracks) co_return tracks.failure();
    QList<MusicModel> songs;
    // Unplayable tracks are dropped after the fetch, so a page can be shorter than the limit: 10
    // tracks with 3 unplayable give 7 songs. The offset still counts catalogue entries, not the
    // songs kept.
    for (const auto& track : *tracks)
        if (AppleMusicSearchRules::isPlayable(track)) songs.append(AppleMusicSearchRules::song(track));
    co_return Result<QList<MusicModel>>::success(songs);
}

QCoro::Task<AppleMusicSearch::Result<QList<QJsonObject>>> AppleMusicSearch::albumsPage(QString keyword, int limit,
                                                                                      int offset) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return Result<QList<QJsonObject>>::success({});
    const auto alive = m_alive;
    if (!co_await ensureToken() || !*alive) co_return Failure{OutcomeKind::NotSignedIn, {}, 0};
    co_return co_await amTimed(m_checks->clock(), m_client->searchCatalogAlbums(limit, offset, keyword), kPageTimeoutMs);
}

QCoro::Task<AppleMusicSearch::Result<QList<QJsonObject>>> AppleMusicSearch::artistsPage(QString keyword, int limit,
                                                                                       int offset) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return Result<QList<QJsonObject>>::success({});
    const auto alive = m_alive;
    if (!co_await ensureToken() || !*alive) co_return Failure{OutcomeKind::NotSignedIn, {}, 0};
    co_return co_await amTimed(m_checks->clock(), m_client->searchCatalogArtists(limit, offset, keyword), kPageTimeoutMs);
}

QCoro::Task<QList<MusicModel>> AppleMusicSearch::songsLane(QString keyword) {
    const auto page = co_await songsPage(keyword, kSongsFirstPage, 0);
    if (page) co_return *page;
    laneLog(QStringLiteral("apple catalog search failed query=") + keyword.trimmed() + QStringLiteral(" error=") + AppleMusicApiClient::describe(page.failure()));
    co_return {};
}

std::shared_ptr<AppleMusicSearch::CatalogRequest> AppleMusicSearch::catalogRequest(const QString& keyword) {
    // Only an exact match of the trimmed keyword is shared. A new keyword replaces the pending
    // request, but lanes waiting on the old one hold their own pointer to it.
    if (m_pendingCatalog && m_pendingCatalog->keyword == keyword) {
        laneLog(QStringLiteral("reuse apple catalog request query=") + keyword);
        return m_pendingCatalog;
    }
    auto request = std::make_shared<CatalogRequest>();
    request->keyword = keyword;
    m_pendingCatalog = request;
    // The lambda captures nothing on purpose: a coroutine's captures live in the closure, which is
    // gone when this method returns, whereas its parameters are kept in the coroutine's frame.
    auto run = [](AppleMusicSearch* self, std::shared_ptr<bool> alive,
                  std::shared_ptr<CatalogRequest> request) -> QCoro::Task<> {
        const bool token = co_await self->ensureToken();
        if (!*alive) co_return;
        if (token) {
            auto answer = co_await Async::withTimeout(self->m_client->searchCatalog(kCatalogLimit, request->keyword),
                                                      self->m_checks->clock(), kPageTimeoutMs);
            // The object may have ended during the search, so nothing of self may be used past
            // this point without the check.
            if (!*alive) co_return;
            if (!answer)
                laneLog(QStringLiteral("apple catalog collection search timed out after 8000ms query=") +
                        request->keyword);
            else if (!*answer)
                laneLog(QStringLiteral("apple catalog collection search failed query=") + request->keyword +
                        QStringLiteral(" error=") + AppleMusicApiClient::describe(answer->failure()));
            else
                request->result = **answer;
        }
        // By now a newer keyword may have taken the slot, or dropPendingRequests may have emptied
        // it; the comparison keeps this run from clearing someone else's request. Clearing its own
        // means that the next search asks afresh instead of reusing an old answer.
        if (self->m_pendingCatalog == request) self->m_pendingCatalog.reset();
        // Opened on failure and without a token too, since the lanes would otherwise keep waiting.
        request->done->open();
    };
    Async::startDetached(run(this, m_alive, request), "apple catalog search");
    return request;
}

QCoro::Task<QList<QJsonObject>> AppleMusicSearch::albumsLane(QString keyword) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty() || !m_client) co_return {};
    // Whichever lane comes first starts the request and the other joins it. The local pointer
    // keeps the result alive after the pending slot has been cleared.
    auto request = catalogRequest(keyword);
    co_await AsyncLatch::wait(request->done, m_checks->clock(), -1);
    // The artist lane may hold the same request, so the list is copied out and the shared result
    // left unchanged.
    co_return std::as_const(request->result.albums);
}

QCoro::Task<QList<QJsonObject>> AppleMusicSearch::artistsLane(QString keyword) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty() || !m_client) co_return {};
    auto request = catalogRequest(keyword);
    co_await AsyncLatch::wait(request->done, m_checks->clock(), -1);
    co_return std::as_const(request->result.artists);
}
