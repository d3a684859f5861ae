/*
 * Runs QQ Music's searches behind a check of the player's sign-in. checkUsable() answers a
 * search's lanes from one shared Access, while searchPage() asks allowed() anew each time.
 * searchLane() checks nothing itself, so checkUsable() has to pass first. Both paging calls end in
 * search(), which turns the client's reply into hits and a next page number; without a client they
 * fall back to the base class.
 */
#include "features/qq_music/application/qq_music_search.h"
#include "core/async/async_latch.h"
#include "core/async/detached_task.h"
#include "data/services/search/streaming_search_checks.h"
#include "data/services/search/streaming_search_hits.h"
#include "domain/search/search_music_source.h"
#include "features/qq_music/domain/qq_music_search_rules.h"

namespace {
void laneLog(const QString& line) { StreamingSearchChecks::log(line); }

// Any kind other than songs and albums is searched as artists.
QqMusicSearchService::Kind kindOf(StreamingSearchKind kind) {
    return kind == StreamingSearchKind::Songs    ? QqMusicSearchService::Kind::Songs
           : kind == StreamingSearchKind::Albums ? QqMusicSearchService::Kind::Albums
                                                 : QqMusicSearchService::Kind::Artists;
}
}  // namespace

// One search's check, shared by the lanes that wait on its latch. Waiters hold it by shared_ptr,
// so it outlives dropPendingRequests().
struct QqMusicSearch::Access {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    bool allowed = false;
};

QqMusicSearch::QqMusicSearch(QqMusicSearchService& client, StreamingSearchChecks& checks)
    : m_client(&client), m_checks(&checks) {}

QString QqMusicSearch::sourceLabel(const QString& localeName) const {
    // "QQ音乐" in any Chinese locale ("zh", any script or region).
    return SearchMusicSourceRules::isChineseLocale(localeName) ? QStringLiteral("QQ音乐") : QStringLiteral("QQ Music");
}

// Only LoggedIn gives true. A timeout, a failed check and the other statuses all give false and
// differ only in the log.
QCoro::Task<bool> QqMusicSearch::allowed() {
    // The turn may come after this search went (its owner keeps the queue): then it asks nothing.
    co_return co_await m_checks->run<bool>(QStringLiteral("qqmusic"), [this, alive = m_alive]() -> QCoro::Task<bool> {
        // The flag is read through the captured pointer, since m_alive itself goes with the
        // search.
        if (!*alive) co_return false;
        // The time limit starts when the turn comes, so waiting in the queue doesn't count. The
        // lambda uses only locals after this wait; keep it so, as the search may have gone by
        // then.
        const auto answer = co_await Async::withTimeout(m_client->checkLogin(), m_checks->clock(), kLoginTimeoutMs);
        if (!answer) {
            laneLog(QStringLiteral("qq music login timed out after 4000ms"));
            co_return false;
        }
        if (!*answer) {
            laneLog(QStringLiteral("qq music login failed: ") + answer->error());
            co_return false;
        }
        const bool allowed = **answer == QqMusicSearchService::LoginStatus::LoggedIn;
        laneLog(QStringLiteral("qq music login status=") + QString::number(int(**answer)) +
                QStringLiteral(" canSearch=") + (allowed ? QStringLiteral("true") : QStringLiteral("false")));
        co_return allowed;
    });
}

QCoro::Task<Outcome<>> QqMusicSearch::checkUsable() {
    if (!m_client) co_return co_await StreamingSearch::checkUsable();
    // The local copy ties this lane to its own check: during the wait below, m_access may be
    // cleared or replaced by a newer search.
    std::shared_ptr<Access> access = m_access;
    if (!access) {
        access = std::make_shared<Access>();
        // Stored before the check starts, so a lane that comes meanwhile waits for it and doesn't
        // start a second one.
        m_access = access;
        // What the check needs is passed as arguments, not captured: the lambda object goes at the
        // end of this block, while parameters live in the coroutine's frame.
        auto run = [](QqMusicSearch* self, std::shared_ptr<bool> alive, std::shared_ptr<Access> access,
                      std::shared_ptr<void> owner) -> QCoro::Task<> {
            Q_UNUSED(owner);  // held until the check's frames are gone
            const bool allowed = co_await self->allowed();
            if (!*alive) co_return;
            // Written before the latch opens, because waiters read it as soon as they resume.
            access->allowed = allowed;
            access->done->open();
        };
        // The owner is copied here, so keepAliveWhileChecking() has to be called earlier to hold
        // it for this check.
        Async::startDetached(run(this, m_alive, access, m_owner), "qq music access check");
    }
    co_await AsyncLatch::wait(access->done, m_checks->clock(), -1);
    // A refusal is kept like a pass: later lanes get the same answer until dropPendingRequests()
    // clears it.
    if (!access->allowed) co_return Failure{OutcomeKind::Unsupported, kUnavailable};
    co_return Outcome<>();
}

QCoro::Task<Outcome<StreamingSearchPage>> QqMusicSearch::search(StreamingSearchKind kind, QString keyword, int page,
                                                                int pageSize, bool afterReplyPage) {
    const auto answer = co_await m_client->search(kindOf(kind), keyword, page, pageSize);
    if (!answer) co_return Failure{OutcomeKind::Failed, answer.error()};
    // A lane goes on after the page the reply says it is; a further page after the one asked for.
    const int after = afterReplyPage ? answer->page : page;
    // With page 0 asked for and a reply that calls itself page 1, `after` is 1 for a lane and 0
    // for a further page.
    co_return StreamingSearchPage{StreamingSearchHits::ofRecords(answer->items),
                                  QqMusicSearchRules::nextPage(answer->hasMore, answer->nextPage, after)};
}

QCoro::Task<Outcome<StreamingSearchPage>> QqMusicSearch::searchPage(StreamingSearchKind kind, QString keyword,
                                                                    int page, int pageSize) {
    if (!m_client) co_return co_await StreamingSearch::searchPage(kind, keyword, page, pageSize);
    // A refusal is Failed here, where checkUsable() gives Unsupported with the same text.
    if (!co_await allowed()) co_return Failure{OutcomeKind::Failed, kUnavailable};
    co_return co_await search(kind, keyword, page, pageSize, false);
}

QCoro::Task<Outcome<StreamingSearchPage>> QqMusicSearch::searchLane(StreamingSearchKind kind, QString keyword,
                                                                    int pageSize) {
    if (!m_client) co_return co_await StreamingSearch::searchLane(kind, keyword, pageSize);
    co_return co_await search(kind, keyword, firstPage(), pageSize, true);
}
