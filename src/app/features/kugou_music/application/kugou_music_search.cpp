/*
 * Turns a keyword into one page of song, album or singer hits. searchPage picks the lane by kind,
 * and each lane trims the keyword and hands it to request, where the queue work sits: a login
 * check, the fetch and, if the login turns out expired, a forced check and a second fetch. The
 * answer travels back up as records with a raw count, from which the next page is worked out.
 * Failures are passed up as outcomes, and searchPage logs them on the way. An object built without
 * a client leaves checkUsable and searchPage to the base class.
 */
#include "features/kugou_music/application/kugou_music_search.h"
#include "data/services/search/streaming_search_checks.h"
#include "data/services/search/streaming_search_hits.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "features/kugou_music/domain/kugou_search_rules.h"

namespace {
void laneLog(const QString& line) { StreamingSearchChecks::log(line); }
}  // namespace

// The service's one name, as its profile's title gives it.
QString KugouMusicSearch::sourceLabel(const QString& localeName) const {
    return StreamingServiceProfile::catalogueText(QStringLiteral("kugouServiceName"), localeName);
}

// Both pointers are set together here, so a test of m_client also vouches for m_checks. Neither
// object is owned.
KugouMusicSearch::KugouMusicSearch(KugouSearchService& client, StreamingSearchChecks& checks)
    : m_client(&client), m_checks(&checks) {}

// With a client this succeeds without waiting for anything, so a missing sign-in first shows up as
// the NotSignedIn failure of searchPage.
QCoro::Task<Outcome<>> KugouMusicSearch::checkUsable() {
    if (!m_client) co_return co_await StreamingSearch::checkUsable();
    // Each request checks the sign-in on its own, on the shared queue.
    co_return Outcome<>();
}

QCoro::Task<Outcome<StreamingSearchPage>> KugouMusicSearch::searchPage(StreamingSearchKind kind, QString keyword,
                                                                       int page, int pageSize) {
    if (!m_client) co_return co_await StreamingSearch::searchPage(kind, keyword, page, pageSize);
    // Songs take their own branch because their lane yields music models, while the other lanes
    // yield plain records that need a different conversion into hits.
    if (kind == StreamingSearchKind::Songs) {
        const auto songs = co_await songsPage(keyword, page, pageSize);
        if (!songs) {
            laneLog(QStringLiteral("kugou hifi song search failed kind=") + QString::number(int(songs.kind())));
            co_return songs.failure();
        }
        laneLog(QStringLiteral("kugou hifi song search completed size=") + QString::number(songs->items.size()));
        // The next page follows from the raw count the service reported, not from the number of
        // items converted here.
        co_return StreamingSearchPage{StreamingSearchHits::ofSongs(songs->items),
                                      KugouSearchRules::nextPage(songs->rawCount, page)};
    }
    // A kind that is neither Songs nor Albums ends up in the singer lane.
    const bool albums = kind == StreamingSearchKind::Albums;
    Result<Page> records;
    if (albums) records = co_await albumsPage(keyword, page, pageSize);
    else records = co_await artistsPage(keyword, page, pageSize);
    if (!records) {
        laneLog(QStringLiteral("rodaz ovav %1 search failed query=").arg(albums ? QStringLiteral("album") : QStringLiteral("artist")) +
                keyword + QStringLiteral(" kind=") + QString::number(int(records.kind())));
        co_return records.failure();
    }
    co_return StreamingSearchPage{StreamingSearchHits::ofRecords(records->items),
                                  KugouSearchRules::nextPage(records->rawCount, page)};
}

QCoro::Task<KugouMusicSearch::Result<KugouMusicSearch::Page>> KugouMusicSearch::request(
    KugouSearchService::Kind kind, QString keyword, int page, int pageSize, QString label) {
    using State = std::optional<KugouSearchService::LoginState>;
    // The state is optional, so its presence is tested before the fields are read; a check that
    // gave no state counts as not usable.
    auto usable = [](const State& s) { return s && s->installed && s->loggedIn; };
    // Every wait may outlive the service: each step checks it is still there.
    const std::shared_ptr<bool> alive = m_alive;
    // The steps below run on the queue, possibly after this object is gone, so they capture these
    // copies and the shared flag instead of `this`.
    KugouSearchService* client = m_client;
    StreamingSearchChecks* checks = m_checks;
    // Builds the step without starting it: the login check begins when the queue calls the
    // returned function, and the flag is read at that moment.
    auto checkLogin = [alive, client](bool force) -> std::function<QCoro::Task<State>()> {
        return [alive, client, force]() -> QCoro::Task<State> {
            if (!*alive) co_return std::nullopt;
            co_return co_await client->checkLogin(force);
        };
    };
    const State state = co_await checks->run<State>(QStringLiteral("kugou"), checkLogin(false));
    // The flag is read before the state. A service that has gone and a user who is not signed in
    // give the same failure, so callers can't tell them apart.
    if (!*alive || !usable(state)) co_return Result<Page>(Failure{OutcomeKind::NotSignedIn, kUnavailable});

    using Answer = Outcome<Page>;
    // Made once, outside the fetch, so that a retry carries the same request id as the first try.
    const QString requestId = client->createSearchRequestId();
    auto fetch = [alive, client, kind, keyword, page, pageSize, requestId]() -> QCoro::Task<Answer> {
        // This Cancelled doesn't reach the caller: the flag stays false once cleared, so the test
        // after the wait turns it into NotSignedIn.
        if (!*alive) co_return Failure{OutcomeKind::Cancelled};
        co_return co_await client->fetchSearch(kind, keyword, pageSize, page, requestId);
    };
    Answer first = co_await checks->run<Answer>(label, fetch);
    if (!*alive) co_return Result<Page>(Failure{OutcomeKind::NotSignedIn, kUnavailable});
    if (first) co_return Result<Page>::success(*first);
    // LoginExpired alone is worth a retry; every other failure goes back as it came, without a
    // forced check.
    if (first.kind() != OutcomeKind::LoginExpired) co_return first.failure();

    // An expired authorisation is refreshed once; the retry's outcome is final.
    const State refreshed = co_await checks->run<State>(QStringLiteral("kugou_refresh"), checkLogin(true));
    if (!*alive) co_return Result<Page>(Failure{OutcomeKind::NotSignedIn, kUnavailable});
    laneLog(QStringLiteral("kugou forced auth refresh result=") +
            (usable(refreshed) ? QStringLiteral("true") : QStringLiteral("false")));
    // When the refresh doesn't help, the caller gets the first LoginExpired failure rather than
    // the "unavailable" text.
    if (!usable(refreshed)) co_return first.failure();
    const Answer second = co_await checks->run<Answer>(label, fetch);
    if (!*alive) co_return Result<Page>(Failure{OutcomeKind::NotSignedIn, kUnavailable});
    if (second) co_return Result<Page>::success(*second);
    co_return second.failure();
}

QCoro::Task<KugouMusicSearch::Result<KugouMusicSearch::SongsPage>> KugouMusicSearch::songsPage(QString keyword, int page,
                                                                                              int pageSize) {
    // Trimming comes before the empty test, so a keyword of two spaces ends as a success with no
    // items and a raw count of 0, with no login check or request made.
    keyword = keyword.trimmed();
    if (keyword.isEmpty() || !m_client) co_return Result<SongsPage>::success({});
    const auto answer =
        co_await request(KugouSearchService::Kind::Songs, keyword, page, pageSize, QStringLiteral("kugou_song_search"));
    // From here on only the answer and locals are used; keep it so, since the service may have
    // gone during the wait.
    if (!answer) co_return answer.failure();
    SongsPage songs;
    for (const auto& song : answer->songs) songs.items.append(KugouSearchRules::song(song));
    songs.total = answer->total;
    songs.rawCount = answer->rawCount;
    co_return Result<SongsPage>::success(songs);
}

QCoro::Task<KugouMusicSearch::Result<KugouMusicSearch::Page>> KugouMusicSearch::albumsPage(QString keyword, int page,
                                                                                          int pageSize) {
    // Trimmed here as well as in the other lanes, because each of them is public and can be called
    // without searchPage.
    keyword = keyword.trimmed();
    if (keyword.isEmpty() || !m_client) co_return Result<Page>::success({});
    co_return co_await request(KugouSearchService::Kind::Albums, keyword, page, pageSize,
                               QStringLiteral("kugou_album_search"));
}

QCoro::Task<KugouMusicSearch::Result<KugouMusicSearch::Page>> KugouMusicSearch::artistsPage(QString keyword, int page,
                                                                                           int pageSize) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty() || !m_client) co_return Result<Page>::success({});
    co_return co_await request(KugouSearchService::Kind::Singers, keyword, page, pageSize,
                               QStringLiteral("kugou_artist_search"));
}
