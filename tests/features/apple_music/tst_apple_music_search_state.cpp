/*
 * Tests the search state from keyword edits to finished results, over a fake clock, a fake player
 * that hands out tokens, a fake catalogue and a settings store. Hints are fetched behind a
 * debounce and show up in hints(), so tests advance the clock and then poll; results are pulled
 * with results(), one outcome for each read. Deadlines are reached by moving the clock, not by
 * waiting. SearchStateStage::start() must come first, because it fills the store and logs in
 * before it creates the state.
 */
#include "apple_music_stage.h"
#include "fake_player_apple_music.h"
#include "features/apple_music/application/apple_music_search_state.h"
#include "features/apple_music/application/apple_music_tab_states.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString kHintsPath = QStringLiteral("/v1/catalog/cn/search/hints");
using SearchPhase = AppleMusicSearchState::Phase;
using SearchDomain = AppleMusicSearchState::Domain;
using SearchType = AppleMusicSearchState::Type;

// Reads a page of results that runs on by itself; the outcome is there once it has ended.
std::shared_ptr<std::optional<Outcome<AppleMusicSearchResult>>> readUntilDone(AppleMusicSearchState& state,
                                                                            AppleMusicSearchState::Domain domain, int page = 0) {
    // Shared with the coroutine, so the outcome has somewhere to land however long the read takes.
    // An empty optional means that it is still running.
    auto done = std::make_shared<std::optional<Outcome<AppleMusicSearchResult>>>();
    // The lambda captures nothing on purpose: parameters are copied into the coroutine's frame,
    // while captures would die with this temporary lambda at the end of the statement. The state
    // goes in by reference and must outlive the read. Dropping the returned task doesn't stop it.
    [](AppleMusicSearchState& st, AppleMusicSearchState::Domain d, int p,
       std::shared_ptr<std::optional<Outcome<AppleMusicSearchResult>>> out) -> QCoro::Task<> {
        *out = co_await st.results(d, p);
    }(state, domain, page, done);
    return done;
}

// The search page's state over a fake catalogue, with the player's tokens
// and recent keywords stored beforehand.
struct SearchStateStage : AppleMusicStage {
    // Declared before the state, which is built on clients->client, so that the state is destroyed
    // first.
    std::unique_ptr<AppleMusicClients> clients;
    std::unique_ptr<AppleMusicSearchState> state;

    bool start(const QStringList& stored = {}, const QString& userToken = "user-token") {
        if (!startHosts()) return false;
        // Must be written before the state starts up, since that is when the stored keywords are
        // taken over.
        if (!stored.isEmpty()) store.setValue(AppleMusicSearchState::kRecentKey, stored);
        clients = makeClients();
        FakeAppleMusic::installRoutes(f.player, "dev-token", userToken);
        // The login comes before the state so that the tokens are in place when it initializes. An
        // empty user token still passes, which the library test without a token depends on.
        if (!QCoro::waitFor(clients->deviceControl.login())) return false;
        state = std::make_unique<AppleMusicSearchState>(clients->client, f.clock, &store);
        // Capturing this is fine here, unlike in readUntilDone(): waitFor() blocks inside the full
        // expression, so the lambda outlives its coroutine.
        return QCoro::waitFor([this]() -> QCoro::Task<bool> {
            co_await state->initialize();
            co_return state->configErrorMessage().isEmpty();
        }());
    }
    // Blocks until the outcome is there, so it suits only routes that answer. With a hanging route
    // the test could never advance the clock; use readUntilDone() for those.
    Outcome<AppleMusicSearchResult> read(SearchDomain domain, int page = 0) {
        return QCoro::waitFor(state->results(domain, page));
    }
};

QByteArray searchHintsReply(const QStringList& terms) {
    QJsonArray list;
    for (const QString& t : terms) list.append(t);
    return QJsonDocument(QJsonObject{{"results", QJsonObject{{"terms", list}}}}).toJson();
}
}  // namespace

class TestAppleMusicSearchState : public QObject {
    Q_OBJECT
private slots:
    void editsWithinTheDebounceAskOnce() {
        SearchStateStage s;
        QVERIFY(s.start());
        // Set before the first edit, so that a request sent too early would be answered and
        // counted as well.
        s.platform.setRoute("GET", kHintsPath, FakeReply::json(searchHintsReply({"abc live", "abc"})));
        s.state->onKeywordChanged("a");
        // The edits fall at 0, 100 and 200 ms, and each one restarts the wait. The steps must stay
        // shorter than kHintDebounceMs, or an earlier edit would send a request of its own.
        s.f.clock.advance(100);
        s.state->onKeywordChanged("ab");
        s.f.clock.advance(100);
        s.state->onKeywordChanged(" abc ");
        // The phase changes with the edit itself, before any hint has arrived.
        QCOMPARE(s.state->phase(), SearchPhase::preview);
        s.f.clock.advance(AppleMusicSearchState::kHintDebounceMs);
        QTRY_COMPARE(s.state->hints(), (QStringList{"abc live", "abc"}));
        const auto seen = s.platform.requests(kHintsPath);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].queryValue("term"), QString("abc"));
    }

    void recentKeywordsLeadTheSuggestionsAndTheKeywordEndsThem() {
        SearchStateStage s;
        // Five stored entries become three: the blank is dropped, and "jazz" repeats " Jazz " once
        // spaces and case are ignored. The first spelling wins, trimmed.
        QVERIFY(s.start({" Jazz ", "jazz", "", "jazz piano", "Blues"}));
        QCOMPARE(s.state->recentKeywords(), (QStringList{"Jazz", "jazz piano", "Blues"}));
        // With the hint request failing, the suggestions can come only from the recent keywords
        // and the typed text.
        s.platform.setRoute("GET", kHintsPath, FakeReply::withStatus(500, "x"));
        s.state->onKeywordChanged("JAZ");
        s.f.clock.advance(AppleMusicSearchState::kHintDebounceMs);
        // "JAZ" matches two recent keywords without regard to case, "Blues" is left out, and the
        // keyword closes the list as it was typed.
        QTRY_COMPARE(s.state->hints(), (QStringList{"Jazz", "jazz piano", "JAZ"}));
    }

    void aLateAnswerAfterTheKeywordChangedIsDropped() {
        SearchStateStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", kHintsPath, FakeReply::hang());
        s.state->onKeywordChanged("old");
        s.f.clock.advance(AppleMusicSearchState::kHintDebounceMs);
        QTRY_COMPARE(s.platform.requestCount(kHintsPath), 1);
        QStringList shown;
        // Connected after "old" was asked for, so it collects what is shown from here on,
        // including any late result.
        connect(s.state.get(), &AppleMusicSearchState::changed, s.state.get(),
                [&] { shown += s.state->hints(); });
        s.state->onKeywordChanged("new");
        // One step ends two waits: "old" reaches its deadline, and the debounce of "new" runs out,
        // which sends the second request into the same hanging route.
        s.f.clock.advance(AppleMusicApiClient::kDeadlineMs);  // the old answer ends as a time-out
        QTRY_COMPARE(s.platform.requestCount(kHintsPath), 2);
        // Swapped only after the second request has been taken, so that "new" stays unanswered and
        // "newer" is the one that gets hints.
        s.platform.setRoute("GET", kHintsPath, FakeReply::json(searchHintsReply({"new wave"})));
        s.state->onKeywordChanged("newer");
        s.f.clock.advance(AppleMusicSearchState::kHintDebounceMs);
        QTRY_COMPARE(s.state->hints(), (QStringList{"new wave", "newer"}));
        // A suggestion list ends with its own keyword, so "old" or "new" in here would mean that
        // an outdated list was shown. contains() compares whole strings, so "newer" and "new wave"
        // don't count.
        QVERIFY(!shown.contains("old"));
        QVERIFY(!shown.contains("new"));
    }

    void clearingTheKeywordDropsARunningSearch() {
        SearchStateStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::hang());
        // Attached before the search, so the two resets expected below are one for submitSearch()
        // and one for clearKeyword().
        QSignalSpy reset(s.state.get(), &AppleMusicSearchState::resultsReset);
        s.state->submitSearch("blue");
        const auto done = readUntilDone(*s.state, SearchDomain::appleMusic);
        QCOMPARE(s.state->recentKeywords(), QStringList{"blue"});
        QTRY_COMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 1);
        s.state->clearKeyword();
        QCOMPARE(reset.size(), 2);
        QCOMPARE(s.state->phase(), SearchPhase::landing);
        // The hanging request has to end before the read can finish. Its time-out must then
        // surface as Cancelled, because the keyword it belonged to is gone.
        s.f.clock.advance(AppleMusicApiClient::kDeadlineMs);
        QTRY_VERIFY(done->has_value());
        QCOMPARE((*done)->kind(), OutcomeKind::Cancelled);  // called off: its list says nothing
        QCOMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 1);
        QCOMPARE(s.state->phase(), SearchPhase::landing);
        // Clearing the keyword leaves the history alone; the search was stored when it was
        // submitted.
        QCOMPARE(s.store.value(AppleMusicSearchState::kRecentKey).toStringList(), QStringList{"blue"});
    }

    // A silent catalogue fails the search at the client's one deadline, with no second wait behind it.
    void aSilentCatalogueFailsAtOneDeadline() {
        SearchStateStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::hang());
        s.state->submitSearch("blue");
        const auto done = readUntilDone(*s.state, SearchDomain::appleMusic);
        QTRY_COMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 1);
        // Stops 1 ms short of the deadline. The events are processed next so that a failure
        // delivered too early would be seen.
        s.f.clock.advance(AppleMusicApiClient::kDeadlineMs - 1);
        QCoreApplication::processEvents();
        QVERIFY(!done->has_value());
        s.f.clock.advance(1);
        QTRY_VERIFY(done->has_value());
        QCOMPARE((*done)->kind(), OutcomeKind::Timeout);
        QCOMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 1);
        // A failure is not kept: the list's Retry asks again.
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::json(FakeAppleMusic::searchReply({})));
        QVERIFY(s.read(SearchDomain::appleMusic).ok());
        QCOMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 2);
    }

    // The catalogue's results a page of 25 at a time, each page read once for every type; a first
    // page refused over every type is read over the core types, and so are the pages after it.
    void theCatalogueIsReadAPageAtATime() {
        SearchStateStage s;
        QVERIFY(s.start());
        // Refuses any request that includes stations, which forces the fallback to the core types.
        // The song's id repeats the offset, so s0 and s25 tell which page was really read.
        s.platform.setRouteHandler("GET", FakeAppleMusic::kSearchPath, [](const RecordedRequest& r) {
            if (r.queryValue("types").contains("stations")) return FakeReply::withStatus(400, "x");
            return FakeReply::json(FakeAppleMusic::searchReply({FakeAppleMusic::song("s" + r.queryValue("offset"), "Blue")}));
        });
        s.state->submitSearch("blue");
        QCOMPARE(s.read(SearchDomain::appleMusic)->songs.first().id, QString("s0"));
        // A second look at page 0 is answered from what was kept; it adds no entry to the list of
        // requests below.
        QCOMPARE(s.read(SearchDomain::appleMusic)->bestMatch.size(), 1);
        QCOMPARE(s.read(SearchDomain::appleMusic, 1)->songs.first().id, QString("s25"));
        QStringList asked;
        for (const RecordedRequest& r : s.platform.requests(FakeAppleMusic::kSearchPath))
            asked << r.queryValue("types") + "@" + r.queryValue("offset") + "/" + r.queryValue("limit");
        const QString all = "songs,albums,artists,playlists,music-videos,stations", core = "songs,albums,artists,playlists";
        // Three requests for three reads: page 0 refused over all types, page 0 again over the
        // core types, then page 1 at offset 1 * 25 = 25. The last goes straight to the core types,
        // so the refusal is remembered for this keyword.
        QCOMPARE(asked, (QStringList{all + "@0/25", core + "@0/25", core + "@25/25"}));
        // A newer keyword reads its own pages.
        s.state->submitSearch("red");
        QVERIFY(s.read(SearchDomain::appleMusic).ok());
        QCOMPARE(s.platform.requests(FakeAppleMusic::kSearchPath).last().queryValue("term"), QString("red"));
    }

    void recentKeywordsKeepTwentyNewestFirst() {
        // "blues" and k0 to k18 make exactly 20 entries, so the list starts out full.
        QStringList stored{"blues"};
        for (int i = 0; i < 19; ++i) stored.append(QString("k%1").arg(i));
        SearchStateStage s;
        QVERIFY(s.start(stored));
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::json(FakeAppleMusic::searchReply({})));
        // Trimmed, this equals the stored "blues" apart from case. It replaces that entry and
        // moves to the front in its new spelling, so the size stays 20 and nothing else is pushed
        // out.
        s.state->submitSearch(" Blues ");
        QCOMPARE(s.state->recentKeywords().size(), 20);
        QCOMPARE(s.state->recentKeywords().first(), QString("Blues"));
        QVERIFY(!s.state->recentKeywords().contains("blues"));
        s.state->submitSearch("new");
        QCOMPARE(s.state->recentKeywords().size(), 20);
        // "new" is a real addition, so the entry at the end, k18, has to go.
        QVERIFY(!s.state->recentKeywords().contains("k18"));
        QCOMPARE(s.store.value(AppleMusicSearchState::kRecentKey).toStringList(), s.state->recentKeywords());
        // A blank search is ignored: the committed keyword and the message built from it stay as
        // they were.
        s.state->submitSearch("   ");
        QCOMPARE(s.state->committedKeyword(), QString("new"));
        QCOMPARE(s.state->emptyMessage(), QString("未找到“new”相关内容"));
    }

    void aLibrarySearchNeedsTheUserToken() {
        SearchStateStage s;
        QVERIFY(s.start({}, ""));
        s.state->selectDomain(SearchDomain::library);
        s.state->submitSearch("love");
        const QString needsToken = QStringLiteral("资料库搜索需要 Music-User-Token，请先在播放器上登录 Apple Music");
        for (int attempt = 0; attempt < 2; ++attempt) {  // the first read, and its Retry
            const auto read = s.read(SearchDomain::library);
            QCOMPARE(read.kind(), OutcomeKind::NotSignedIn);
            QCOMPARE(read.failure().message, needsToken);
        }
        // The missing token is noticed before anything is sent, on both attempts.
        QCOMPARE(s.platform.requests().size(), 0);
    }

    void aLibrarySearchFiltersTheIndex() {
        SearchStateStage s;
        QVERIFY(s.start());
        // The second song is titled "Other" and is found through "LOVERS", so matching looks
        // beyond the title and ignores case.
        s.platform.setRoute("GET", "/v1/me/library/songs",
                            FakeReply::json(FakeAppleMusic::dataReply(
                                {FakeAppleMusic::song("i.1", "Love Me"), FakeAppleMusic::song("i.2", "Other", "LOVERS")})));
        // The first playlist shares the id i.1 with a song, which sets up the duplicate checked in
        // the best matches.
        s.platform.setRoute("GET", "/v1/me/library/playlists",
                            FakeReply::json(FakeAppleMusic::dataReply(
                                {FakeAppleMusic::playlist("i.1", "love twin"), FakeAppleMusic::playlist("p.2", "Loved")})));
        // One type failing must not fail the whole search: the read below is still ok, with the
        // songs and playlists that did load.
        s.platform.setRoute("GET", "/v1/me/library/albums", FakeReply::withStatus(500, "x"));
        s.state->selectDomain(SearchDomain::library);
        s.state->submitSearch("love");
        const auto read = s.read(SearchDomain::library);
        QVERIFY(read.ok());
        const AppleMusicSearchResult& r = *read;
        QCOMPARE(r.songs.size(), 2);
        QCOMPARE(r.playlists.size(), 2);
        QStringList best;
        for (const auto& i : r.bestMatch) best.append(i.type + ":" + i.id);
        // Best matches keep an id once across types, songs first, so playlist i.1 is missing here
        // although r.playlists still holds both.
        QCOMPARE(best, (QStringList{"songs:i.1", "songs:i.2", "playlists:p.2"}));
        QCOMPARE(s.platform.requests("/v1/me/library/songs")[0].queryValue("limit"), QString("100"));
        QCOMPARE(s.platform.requests("/v1/me/library/albums")[0].queryValue("limit"), QString("100"));
        QVERIFY(!s.state->showDomainTabs(true));
        // Every type of the library reads the same matches: the index is read once.
        QVERIFY(s.read(SearchDomain::library).ok());
        QCOMPARE(s.platform.requests("/v1/me/library/songs").size(), 1);

        s.state->selectType(SearchType::musicVideos);  // not offered in the library
        // A type the domain doesn't offer is ignored, and the selection stays where it was.
        QCOMPARE(s.state->selectedType(), SearchType::bestMatch);
        s.state->selectType(SearchType::albums);
        QVERIFY(s.state->showDomainTabs(false));
        // The wording follows the selected domain; the catalogue's message for an empty result is
        // a different one.
        QCOMPARE(s.state->emptyMessage(), QString("未在资料库中找到“love”相关内容"));
    }

    void domainTabsShowUnlessResultsOrAListOfNoChoice() {
        SearchStateStage s;
        QVERIFY(s.start());
        QVERIFY(s.state->showDomainTabs(false));
        // With no keyword committed there is nothing to quote, so the message is a general one.
        QCOMPARE(s.state->emptyMessage(), QString("暂无搜索内容"));
        s.state->submitSearch("x");
        s.state->selectType(SearchType::playlists);
        // In the catalogue the playlists type hides the tabs even with no results, and going back
        // to songs shows them again. The library test sees them shown for albums.
        QVERIFY(!s.state->showDomainTabs(false));
        s.state->selectType(SearchType::songs);
        QVERIFY(s.state->showDomainTabs(false));
        s.state->clearHistory();
        s.state->clearKeyword();
        QVERIFY(s.state->hasNoHistory());
        // The stored list is emptied too, so the old keywords would not return with a new state.
        QVERIFY(s.store.value(AppleMusicSearchState::kRecentKey).toStringList().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAppleMusicSearchState)
#include "tst_apple_music_search_state.moc"
