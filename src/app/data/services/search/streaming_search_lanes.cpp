/*
 * Runs the searches of four streaming services, each behind its own token or login check. The
 * checks pass one at a time through a shared queue, and a search follows only when its check
 * succeeds. The page methods return a failure with its text, while most lane methods build on them
 * for the first page and turn a failure into a log line and an empty list. Apple albums and
 * artists share one pending request, and QQ lanes share one access check; both run detached and
 * wake their waiters through a latch. Lanes that report a next page write it only while their
 * search is current.
 */
#include "data/services/search/streaming_search_lanes.h"
#include <utility>
#include "core/async/timed_task.h"
#include "core/log/log_categories.h"
#include <QElapsedTimer>

namespace {
// The log texts for the Apple collection search and the QQ login spell out 8000 and 4000 by hand,
// so a change to those limits needs the same change there.
constexpr qint64 kAppleTokenTimeoutMs = 5'000;
constexpr qint64 kApplePageTimeoutMs = 8'000;
constexpr qint64 kNeteaseLoginTimeoutMs = 3'000;
constexpr qint64 kQqLoginTimeoutMs = 4'000;
constexpr int kAppleSongsFirstPage = 10;
constexpr int kCatalogLimit = 20;
constexpr int kStreamingFirstPage = 20;

const QString kAppleUnavailable = QStringLiteral("Apple Music developer token is unavailable");
const QString kNeteaseUnavailable = QStringLiteral("NetEase Music login is unavailable");
const QString kKugouUnavailable = QStringLiteral("RODAZ OvAv search is unavailable");
const QString kQqUnavailable = QStringLiteral("QQ Music search is unavailable");

void laneLog(const QString& line) { qCDebug(lcLibrary).noquote() << QStringLiteral("SearchProvider: ") + line; }

template <class T>
Expected<T, QString> laneFailure(const QString& message) {
    return Expected<T, QString>::failure(message);
}

// Folds two layers into one: the outer optional is empty when time ran out, the inner Expected is
// the service's own answer. With ms at 8000 the failure reads "timed out after 8000 ms".
template <class T>
QCoro::Task<Expected<T, QString>> laneTimed(QCoro::Task<Expected<T, QString>> task, Clock& clock, qint64 ms) {
    auto answer = co_await Async::withTimeout(std::move(task), clock, ms);
    if (!answer) co_return laneFailure<T>(QStringLiteral("timed out after %1 ms").arg(ms));
    co_return std::move(*answer);
}
}  // namespace

// One catalog search that the album and artist lanes can both wait on. The result stays at its
// default when the token or the search fails, so waiters read empty lists; it must be final before
// done opens.
struct StreamingSearchLanes::CatalogRequest {
    QString keyword;
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    AppleMusicSearchService::Catalog result;
};

// The outcome of one login check, shared by the QQ lanes that are handed it. Read allowed only
// after done has opened, as false also means not answered yet.
struct StreamingSearchLanes::QqAccess {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    bool allowed = false;
};

StreamingSearchLanes::StreamingSearchLanes(Services services, Clock& clock) : m_services(services), m_clock(clock) {}

// The turn is a local of this coroutine, so it is held until the operation has answered, not just
// until it starts. An operation must not call runChecked itself: the inner call would queue behind
// the turn its caller still holds.
template <class T>
QCoro::Task<T> StreamingSearchLanes::runChecked(QString label, std::function<QCoro::Task<T>()> operation) {
    SerialTaskQueue::Turn turn = m_authQueue.enter();
    co_await turn.wait(m_clock);
    laneLog(QStringLiteral("streaming auth started source=") + label);
    // The lambdas passed in are coroutines that read their captures from the closure. That closure
    // lives in the operation parameter, and awaiting here keeps it alive until the coroutine is
    // finished.
    co_return co_await operation();
}

// ---- Apple Music ----

QCoro::Task<bool> StreamingSearchLanes::ensureAppleToken() {
    // With a token at hand the queue is skipped altogether, so Apple searches do not wait for
    // another service's login.
    if (!m_services.apple.developerToken().isEmpty()) co_return true;
    co_return co_await runChecked<bool>(QStringLiteral("applemusic"), [this]() -> QCoro::Task<bool> {
        // Checked again because another lane may have fetched the token while this one waited for
        // its turn.
        if (!m_services.apple.developerToken().isEmpty()) co_return true;
        const auto got =
            co_await Async::withTimeout(m_services.apple.ensureCatalogToken(false), m_clock, kAppleTokenTimeoutMs);
        // A timeout counts as false, and a reported success still needs a token that is really
        // there.
        co_return got.value_or(false) && !m_services.apple.developerToken().isEmpty();
    });
}

QCoro::Task<StreamingSearchLanes::Result<QList<MusicModel>>> StreamingSearchLanes::searchAppleSongsPage(QString keyword,
                                                                                                      int limit,
                                                                                                      int offset) {
    keyword = keyword.trimmed();
    // A blank keyword is an empty success, returned before a token is asked for.
    if (keyword.isEmpty()) co_return Result<QList<MusicModel>>::success({});
    if (!co_await ensureAppleToken()) co_return laneFailure<QList<MusicModel>>(kAppleUnavailable);
    // The time limit covers this request alone; the wait for a turn and the token fetch came
    // before it.
    const auto tracks =
        co_await laneTimed(m_services.apple.searchCatalogSongs(limit, offset, keyword), m_clock, kApplePageTimeoutMs);
    if (!tracks) co_return laneFailure<QList<MusicModel>>(tracks.error());
    QList<MusicModel> songs;
    // Tracks that cannot be played are dropped after the page was fetched, so a page may be
    // shorter than its limit: 10 tracks with 3 unplayable give 7 songs. A short page therefore
    // does not prove that the catalog has ended.
    for (const auto& track : *tracks)
        if (SearchRules::isPlayableAppleTrack(track)) songs.append(SearchRules::appleSong(track));
    co_return Result<QList<MusicModel>>::success(songs);
}

QCoro::Task<StreamingSearchLanes::Result<QList<QJsonObject>>> StreamingSearchLanes::searchAppleAlbumsPage(
    QString keyword, int limit, int offset) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return Result<QList<QJsonObject>>::success({});
    if (!co_await ensureAppleToken()) co_return laneFailure<QList<QJsonObject>>(kAppleUnavailable);
    co_return co_await laneTimed(m_services.apple.searchCatalogAlbums(limit, offset, keyword), m_clock, kApplePageTimeoutMs);
}

QCoro::Task<StreamingSearchLanes::Result<QList<QJsonObject>>> StreamingSearchLanes::searchAppleArtistsPage(
    QString keyword, int limit, int offset) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return Result<QList<QJsonObject>>::success({});
    if (!co_await ensureAppleToken()) co_return laneFailure<QList<QJsonObject>>(kAppleUnavailable);
    co_return co_await laneTimed(m_services.apple.searchCatalogArtists(limit, offset, keyword), m_clock, kApplePageTimeoutMs);
}

// The caller cannot tell a failed search from one without matches: both give an empty list, and
// only the log has the reason.
QCoro::Task<QList<MusicModel>> StreamingSearchLanes::appleSongsLane(QString keyword) {
    const auto page = co_await searchAppleSongsPage(keyword, kAppleSongsFirstPage, 0);
    if (page) co_return *page;
    laneLog(QStringLiteral("apple catalog search failed query=") + keyword.trimmed() + QStringLiteral(" error=") + page.error());
    co_return {};
}

// Joins the pending request when its keyword is exactly the same, otherwise starts a new one.
// Album and artist lanes for "jazz" thus cost one catalog search. The keyword must come in
// trimmed, since "jazz " would not match.
std::shared_ptr<StreamingSearchLanes::CatalogRequest> StreamingSearchLanes::catalogRequest(const QString& keyword) {
    if (m_pendingCatalog && m_pendingCatalog->keyword == keyword) {
        laneLog(QStringLiteral("reuse apple catalog request query=") + keyword);
        return m_pendingCatalog;
    }
    auto request = std::make_shared<CatalogRequest>();
    request->keyword = keyword;
    // Stored before the coroutine is started, because a QCoro task runs at once up to its first
    // real wait. If it finished right there, storing afterwards would leave a completed request
    // marked as pending.
    m_pendingCatalog = request;
    // The lambda captures nothing: whatever the detached coroutine needs is passed by value and
    // lives in its own frame, as the lambda object is gone when this method returns.
    auto run = [](StreamingSearchLanes* self, std::shared_ptr<bool> alive,
                  std::shared_ptr<CatalogRequest> request) -> QCoro::Task<> {
        const bool token = co_await self->ensureAppleToken();
        // The object may have been destroyed during the wait, so the shared flag is read before
        // self is used again; the same holds after the search below.
        if (!*alive) co_return;
        if (token) {
            auto answer = co_await Async::withTimeout(self->m_services.apple.searchCatalog(kCatalogLimit, request->keyword),
                                                      self->m_clock, kApplePageTimeoutMs);
            if (!*alive) co_return;
            // No answer in time and an answer that is an error are logged apart, and both leave
            // the result empty.
            if (!answer)
                laneLog(QStringLiteral("apple catalog collection search timed out after 8000ms query=") + request->keyword);
            else if (!*answer)
                laneLog(QStringLiteral("apple catalog collection search failed query=") + request->keyword +
                    QStringLiteral(" error=") + answer->error());
            else
                request->result = **answer;
        }
        // Cleared only if it is still this request, since a search for another keyword may have
        // taken the place meanwhile. This comes before done opens, so that a lane woken by the
        // latch cannot join a request that is already finished.
        if (self->m_pendingCatalog == request) self->m_pendingCatalog.reset();
        request->done->open();
    };
    Async::startDetached(run(this, m_alive, request), "apple catalog search");
    return request;
}

QCoro::Task<QList<QJsonObject>> StreamingSearchLanes::appleAlbumsLane(QString keyword) {
    // Trimmed here because catalogRequest compares and sends the keyword as it gets it.
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return {};
    auto request = catalogRequest(keyword);
    co_await AsyncLatch::wait(request->done, m_clock, -1);
    // Copied rather than moved out, as the artist lane may hold the same request.
    co_return std::as_const(request->result.albums);
}

QCoro::Task<QList<QJsonObject>> StreamingSearchLanes::appleArtistsLane(QString keyword) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return {};
    auto request = catalogRequest(keyword);
    co_await AsyncLatch::wait(request->done, m_clock, -1);
    co_return std::as_const(request->result.artists);
}

// Forgets the request without stopping it: lanes already waiting hold their own pointer and still
// get the result, while the next lane starts a new search even for the same keyword.
void StreamingSearchLanes::dropPendingCatalogRequest() { m_pendingCatalog.reset(); }

// ---- NetEase ----

QCoro::Task<bool> StreamingSearchLanes::neteaseLogin() {
    // Nothing is remembered between calls, so each NetEase page signs in again and takes a turn in
    // the queue for it.
    co_return co_await runChecked<bool>(QStringLiteral("netease"), [this]() -> QCoro::Task<bool> {
        const auto answer = co_await Async::withTimeout(m_services.netease.deviceLogin(), m_clock, kNeteaseLoginTimeoutMs);
        // A timeout is folded into "no reply", so the two steps below treat it just like a login
        // that returned nothing.
        const std::optional<QJsonObject> reply = answer ? *answer : std::nullopt;
        // The service takes over the reply first, and only then is the reply itself judged; both
        // must agree before a search is allowed.
        if (!m_services.netease.adoptDeviceLogin(reply)) co_return false;
        co_return SearchRules::neteaseLoginSucceeded(reply);
    });
}

QCoro::Task<StreamingSearchLanes::Result<QList<QJsonObject>>> StreamingSearchLanes::neteasePage(
    NetEaseSearchService::Kind kind, QString keyword, int limit, int offset) {
    if (!co_await neteaseLogin()) co_return laneFailure<QList<QJsonObject>>(kNeteaseUnavailable);
    // The turn was given back when the login ended, so song, album and artist searches can overlap
    // here. No time limit is set on this call.
    co_return co_await m_services.netease.search(kind, keyword, limit, offset);
}

QCoro::Task<StreamingSearchLanes::Result<QList<MusicModel>>> StreamingSearchLanes::searchNeteaseSongsPage(
    QString keyword, int limit, int offset) {
    const auto cards = co_await neteasePage(NetEaseSearchService::Kind::Songs, keyword, limit, offset);
    if (!cards) co_return laneFailure<QList<MusicModel>>(cards.error());
    QList<MusicModel> songs;
    for (const auto& card : *cards) songs.append(SearchRules::neteaseSong(card));
    co_return Result<QList<MusicModel>>::success(songs);
}

QCoro::Task<StreamingSearchLanes::Result<QList<QJsonObject>>> StreamingSearchLanes::searchNeteaseAlbumsPage(
    QString keyword, int limit, int offset) {
    co_return co_await neteasePage(NetEaseSearchService::Kind::Albums, keyword, limit, offset);
}

QCoro::Task<StreamingSearchLanes::Result<QList<QJsonObject>>> StreamingSearchLanes::searchNeteaseArtistsPage(
    QString keyword, int limit, int offset) {
    co_return co_await neteasePage(NetEaseSearchService::Kind::Artists, keyword, limit, offset);
}

// Always asks for the first 20 songs from offset 0; further pages go through
// searchNeteaseSongsPage.
QCoro::Task<QList<MusicModel>> StreamingSearchLanes::neteaseSongsLane(QString keyword) {
    const auto page = co_await searchNeteaseSongsPage(keyword, kStreamingFirstPage, 0);
    if (page) co_return *page;
    laneLog(QStringLiteral("netease song search failed: ") + page.error());
    co_return {};
}

QCoro::Task<QList<QJsonObject>> StreamingSearchLanes::neteaseAlbumsLane(QString keyword) {
    const auto page = co_await searchNeteaseAlbumsPage(keyword, kStreamingFirstPage, 0);
    if (page) co_return *page;
    laneLog(QStringLiteral("netease album search failed query=") + keyword + QStringLiteral(" error=") + page.error());
    co_return {};
}

QCoro::Task<QList<QJsonObject>> StreamingSearchLanes::neteaseArtistsLane(QString keyword) {
    const auto page = co_await searchNeteaseArtistsPage(keyword, kStreamingFirstPage, 0);
    if (page) co_return *page;
    laneLog(QStringLiteral("netease artist search failed query=") + keyword + QStringLiteral(" error=") + page.error());
    co_return {};
}

// ---- Rodaz OvAv ----

QCoro::Task<Expected<StreamingSearchLanes::KugouPage, QString>> StreamingSearchLanes::kugouRequest(
    KugouSearchService::Kind kind, QString keyword, int page, int pageSize, QString label) {
    using State = std::optional<KugouSearchService::LoginState>;
    // A missing state counts as not usable, just like a client that is not installed or not logged
    // in.
    auto usable = [](const State& s) { return s && s->installed && s->loggedIn; };
    const State state = co_await runChecked<State>(QStringLiteral("kugou"), [this]() -> QCoro::Task<State> {
        co_return co_await m_services.kugou.checkLogin(false);
    });
    if (!usable(state)) co_return laneFailure<KugouPage>(kKugouUnavailable);

    using Answer = Expected<KugouPage, KugouSearchService::Failure>;
    // Made once and captured by the request below, so the first try and the retry carry the same
    // id.
    const QString requestId = m_services.kugou.createSearchRequestId();
    auto request = [this, kind, keyword, page, pageSize, requestId]() -> QCoro::Task<Answer> {
        co_return co_await m_services.kugou.fetchSearch(kind, keyword, pageSize, page, requestId);
    };
    // The search itself also takes a turn in the queue, not only the login check. A request uses
    // two turns, or four with a refresh and a retry, and other services' checks can slip in
    // between them.
    Answer first = co_await runChecked<Answer>(label, request);
    if (first) co_return Expected<KugouPage, QString>::success(*first);
    // Only an expired authorisation is worth a second try; other failures end here with their own
    // text.
    if (!first.error().authExpired) co_return laneFailure<KugouPage>(first.error().message);

    // An expired authorisation is refreshed once; the retry's outcome is final.
    const State refreshed = co_await runChecked<State>(QStringLiteral("kugou_refresh"), [this]() -> QCoro::Task<State> {
        co_return co_await m_services.kugou.checkLogin(true);
    });
    laneLog(QStringLiteral("kugou forced auth refresh result=") + (usable(refreshed) ? QStringLiteral("true") : QStringLiteral("false")));
    // When the refresh does not help, the message of the first search is reported, not one about
    // the login.
    if (!usable(refreshed)) co_return laneFailure<KugouPage>(first.error().message);
    const Answer second = co_await runChecked<Answer>(label, request);
    if (second) co_return Expected<KugouPage, QString>::success(*second);
    co_return laneFailure<KugouPage>(second.error().message);
}

QCoro::Task<StreamingSearchLanes::Result<StreamingSearchLanes::KugouSongsPage>> StreamingSearchLanes::searchKugouSongsPage(
    QString keyword, int page, int pageSize) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return Result<KugouSongsPage>::success({});
    const auto answer = co_await kugouRequest(KugouSearchService::Kind::Songs, keyword, page, pageSize,
                                              QStringLiteral("kugou_song_search"));
    if (!answer) co_return laneFailure<KugouSongsPage>(answer.error());
    KugouSongsPage songs;
    for (const auto& song : answer->songs) songs.items.append(SearchRules::kugouSong(song));
    songs.total = answer->total;
    // The service's own count is carried along with the converted songs because the song lane
    // works out the next page from it.
    songs.rawCount = answer->rawCount;
    co_return Result<KugouSongsPage>::success(songs);
}

QCoro::Task<StreamingSearchLanes::Result<StreamingSearchLanes::KugouPage>> StreamingSearchLanes::searchKugouAlbumsPage(
    QString keyword, int page, int pageSize) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return Result<KugouPage>::success({});
    co_return co_await kugouRequest(KugouSearchService::Kind::Albums, keyword, page, pageSize,
                                    QStringLiteral("kugou_album_search"));
}

QCoro::Task<StreamingSearchLanes::Result<StreamingSearchLanes::KugouPage>> StreamingSearchLanes::searchKugouArtistsPage(
    QString keyword, int page, int pageSize) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return Result<KugouPage>::success({});
    co_return co_await kugouRequest(KugouSearchService::Kind::Singers, keyword, page, pageSize,
                                    QStringLiteral("kugou_artist_search"));
}

// Pages count from 1 here, while the QQ lane starts at 0. The target of nextPage must outlive the
// wait, and it is left untouched on a blank keyword or a failure.
QCoro::Task<QList<MusicModel>> StreamingSearchLanes::kugouSongsLane(QString keyword, IsCurrent current,
                                                                    std::optional<int>* nextPage) {
    if (keyword.trimmed().isEmpty()) co_return {};
    const auto page = co_await searchKugouSongsPage(keyword, 1, kStreamingFirstPage);
    if (!page) {
        laneLog(QStringLiteral("kugou hifi song search failed: ") + page.error());
        co_return {};
    }
    // A search that was replaced during the wait must not overwrite the newer one's next page. The
    // songs are returned either way, so dropping outdated ones is up to the caller.
    if (current()) *nextPage = SearchRules::kugouNextPage(page->rawCount);
    laneLog(QStringLiteral("kugou hifi song search completed size=") + QString::number(page->items.size()));
    co_return std::as_const(page->items);
}

QCoro::Task<QList<QJsonObject>> StreamingSearchLanes::kugouAlbumsLane(QString keyword, IsCurrent current,
                                                                      std::optional<int>* nextPage) {
    if (keyword.trimmed().isEmpty()) co_return {};
    const auto page = co_await searchKugouAlbumsPage(keyword, 1, kStreamingFirstPage);
    if (!page) {
        laneLog(QStringLiteral("rodaz ovav album search failed query=") + keyword + QStringLiteral(" error=") + page.error());
        co_return {};
    }
    // Guarded as in the song lane, since the pointer leads to state that a newer search may
    // already be using.
    if (current()) *nextPage = SearchRules::kugouNextPage(page->rawCount);
    co_return std::as_const(page->items);
}

QCoro::Task<QList<QJsonObject>> StreamingSearchLanes::kugouArtistsLane(QString keyword, IsCurrent current,
                                                                       std::optional<int>* nextPage) {
    if (keyword.trimmed().isEmpty()) co_return {};
    const auto page = co_await searchKugouArtistsPage(keyword, 1, kStreamingFirstPage);
    if (!page) {
        laneLog(QStringLiteral("rodaz ovav artist search failed query=") + keyword + QStringLiteral(" error=") + page.error());
        co_return {};
    }
    if (current()) *nextPage = SearchRules::kugouNextPage(page->rawCount);
    co_return std::as_const(page->items);
}

// ---- QQ Music ----

QCoro::Task<bool> StreamingSearchLanes::qqAllowed() {
    // Anything but a clear LoggedIn within the time limit means no: a timeout, an error and every
    // other status all give false, and the log tells them apart.
    co_return co_await runChecked<bool>(QStringLiteral("qqmusic"), [this]() -> QCoro::Task<bool> {
        const auto answer = co_await Async::withTimeout(m_services.qq.checkLogin(), m_clock, kQqLoginTimeoutMs);
        if (!answer) {
            laneLog(QStringLiteral("qq music login timed out after 4000ms"));
            co_return false;
        }
        // The outer optional was the time limit; this layer is the service's own error, and the
        // status may be read only after both have been checked.
        if (!*answer) {
            laneLog(QStringLiteral("qq music login failed: ") + answer->error());
            co_return false;
        }
        const bool allowed = **answer == QqMusicSearchService::LoginStatus::LoggedIn;
        laneLog(QStringLiteral("qq music login status=") + QString::number(int(**answer)) + QStringLiteral(" canSearch=") +
            (allowed ? QStringLiteral("true") : QStringLiteral("false")));
        co_return allowed;
    });
}

QCoro::Task<StreamingSearchLanes::Result<StreamingSearchLanes::QqPage>> StreamingSearchLanes::qqPage(
    QqMusicSearchService::Kind kind, QString keyword, int page, int pageSize) {
    // Each page asked for this way checks the login anew. A refusal has one fixed text whatever
    // its cause.
    if (!co_await qqAllowed()) co_return laneFailure<QqPage>(kQqUnavailable);
    co_return co_await m_services.qq.search(kind, keyword, page, pageSize);
}

QCoro::Task<StreamingSearchLanes::Result<StreamingSearchLanes::QqPage>> StreamingSearchLanes::searchQqMusicSongsPage(
    QString keyword, int page, int pageSize) {
    co_return co_await qqPage(QqMusicSearchService::Kind::Songs, keyword, page, pageSize);
}
QCoro::Task<StreamingSearchLanes::Result<StreamingSearchLanes::QqPage>> StreamingSearchLanes::searchQqMusicAlbumsPage(
    QString keyword, int page, int pageSize) {
    co_return co_await qqPage(QqMusicSearchService::Kind::Albums, keyword, page, pageSize);
}
QCoro::Task<StreamingSearchLanes::Result<StreamingSearchLanes::QqPage>> StreamingSearchLanes::searchQqMusicArtistsPage(
    QString keyword, int page, int pageSize) {
    co_return co_await qqPage(QqMusicSearchService::Kind::Artists, keyword, page, pageSize);
}

// Starts one login check and returns at once, so several lanes can wait on the same access instead
// of each queueing for its own.
std::shared_ptr<StreamingSearchLanes::QqAccess> StreamingSearchLanes::qqAccessCheck() {
    auto access = std::make_shared<QqAccess>();
    auto run = [](StreamingSearchLanes* self, std::shared_ptr<bool> alive,
                  std::shared_ptr<QqAccess> access) -> QCoro::Task<> {
        const bool allowed = co_await self->qqAllowed();
        if (!*alive) co_return;
        // Set before the latch opens, because waiting lanes read it as soon as they wake.
        access->allowed = allowed;
        access->done->open();
    };
    Async::startDetached(run(this, m_alive, access), "qq music access check");
    return access;
}

QCoro::Task<StreamingSearchLanes::Result<QList<QJsonObject>>> StreamingSearchLanes::qqLane(
    QqMusicSearchService::Kind kind, QString keyword, std::shared_ptr<QqAccess> access, IsCurrent current,
    std::optional<int>* nextPage) {
    co_await AsyncLatch::wait(access->done, m_clock, -1);
    // A refused login is an empty success here, whereas qqPage reports it as a failure. A search
    // that is no longer current also stops at this point, before a request is sent.
    if (!access->allowed || !current()) co_return Result<QList<QJsonObject>>::success({});
    const auto page = co_await m_services.qq.search(kind, keyword, 0, kStreamingFirstPage);
    // Unlike the other lanes, this one hands its failure to the caller instead of logging it.
    if (!page) co_return laneFailure<QList<QJsonObject>>(page.error());
    // Asked a second time because the search may have been replaced while the service was
    // answering.
    if (current()) *nextPage = SearchRules::qqNextPage(page->hasMore, page->nextPage, page->page);
    co_return Result<QList<QJsonObject>>::success(page->items);
}
