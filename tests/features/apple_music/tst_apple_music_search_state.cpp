#include "apple_music_stage.h"
#include "fake_player_apple_music.h"
#include "features/apple_music/application/apple_music_search_state.h"
#include "features/apple_music/application/apple_music_tab_states.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include <QtTest>

namespace {
const QString kHintsPath = QStringLiteral("/v1/catalog/cn/search/hints");
using SearchPhase = AppleMusicSearchState::Phase;
using SearchDomain = AppleMusicSearchState::Domain;
using SearchType = AppleMusicSearchState::Type;

// Starts a search that runs on by itself; the flag turns true once it has ended.
std::shared_ptr<bool> searchUntilDone(AppleMusicSearchState& state, QString keyword) {
    auto done = std::make_shared<bool>(false);
    [](AppleMusicSearchState& st, QString k, std::shared_ptr<bool> d) -> QCoro::Task<> {
        co_await st.submitSearch(k);
        *d = true;
    }(state, std::move(keyword), done);
    return done;
}

// The search page's state over a fake catalogue, with the player's tokens
// and recent keywords stored beforehand.
struct SearchStateStage : AppleMusicStage {
    std::unique_ptr<AppleMusicClients> clients;
    std::unique_ptr<AppleMusicSearchState> state;

    bool start(const QStringList& stored = {}, const QString& userToken = "user-token") {
        if (!startHosts()) return false;
        if (!stored.isEmpty()) store.setValue(AppleMusicSearchState::kRecentKey, stored);
        clients = makeClients();
        FakeAppleMusic::installRoutes(f.player, "dev-token", userToken);
        if (!QCoro::waitFor(clients->deviceControl.login())) return false;
        state = std::make_unique<AppleMusicSearchState>(clients->client, f.clock, &store);
        return QCoro::waitFor([this]() -> QCoro::Task<bool> {
            co_await state->initialize();
            co_return state->configErrorMessage().isEmpty();
        }());
    }
    void run(QCoro::Task<> task) {
        QCoro::waitFor([](QCoro::Task<> t) -> QCoro::Task<bool> {
            co_await t;
            co_return true;
        }(std::move(task)));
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
        s.platform.setRoute("GET", kHintsPath, FakeReply::json(searchHintsReply({"abc live", "abc"})));
        s.state->onKeywordChanged("a");
        s.f.clock.advance(100);
        s.state->onKeywordChanged("ab");
        s.f.clock.advance(100);
        s.state->onKeywordChanged(" abc ");
        QCOMPARE(s.state->phase(), SearchPhase::preview);
        s.f.clock.advance(AppleMusicSearchState::kHintDebounceMs);
        QTRY_COMPARE(s.state->hints(), (QStringList{"abc live", "abc"}));
        const auto seen = s.platform.requests(kHintsPath);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].queryValue("term"), QString("abc"));
    }

    void recentKeywordsLeadTheSuggestionsAndTheKeywordEndsThem() {
        SearchStateStage s;
        QVERIFY(s.start({" Jazz ", "jazz", "", "jazz piano", "Blues"}));
        QCOMPARE(s.state->recentKeywords(), (QStringList{"Jazz", "jazz piano", "Blues"}));
        s.platform.setRoute("GET", kHintsPath, FakeReply::withStatus(500, "x"));
        s.state->onKeywordChanged("JAZ");
        s.f.clock.advance(AppleMusicSearchState::kHintDebounceMs);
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
        connect(s.state.get(), &AppleMusicSearchState::changed, s.state.get(),
                [&] { shown += s.state->hints(); });
        s.state->onKeywordChanged("new");
        s.f.clock.advance(AppleMusicApiClient::kDeadlineMs);  // the old answer ends as a time-out
        QTRY_COMPARE(s.platform.requestCount(kHintsPath), 2);
        s.platform.setRoute("GET", kHintsPath, FakeReply::json(searchHintsReply({"new wave"})));
        s.state->onKeywordChanged("newer");
        s.f.clock.advance(AppleMusicSearchState::kHintDebounceMs);
        QTRY_COMPARE(s.state->hints(), (QStringList{"new wave", "newer"}));
        QVERIFY(!shown.contains("old"));
        QVERIFY(!shown.contains("new"));
    }

    void clearingTheKeywordDropsARunningSearch() {
        SearchStateStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::hang());
        const auto done = searchUntilDone(*s.state, "blue");
        QVERIFY(s.state->isLoading());
        QCOMPARE(s.state->recentKeywords(), QStringList{"blue"});
        QTRY_COMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 1);
        s.state->clearKeyword();
        QCOMPARE(s.state->phase(), SearchPhase::landing);
        QVERIFY(!s.state->isLoading());
        s.f.clock.advance(AppleMusicApiClient::kDeadlineMs);
        QTRY_VERIFY(*done);
        QCOMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 1);
        QVERIFY(s.state->errorMessage().isEmpty());
        QCOMPARE(s.state->phase(), SearchPhase::landing);
        QCOMPARE(s.store.value(AppleMusicSearchState::kRecentKey).toStringList(), QStringList{"blue"});
    }

    // A silent catalogue fails the search at the client's one deadline, with no second wait behind it.
    void aSilentCatalogueFailsAtOneDeadline() {
        SearchStateStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::hang());
        const auto done = searchUntilDone(*s.state, "blue");
        QTRY_COMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 1);
        s.f.clock.advance(AppleMusicApiClient::kDeadlineMs - 1);
        QCoreApplication::processEvents();
        QVERIFY(s.state->isLoading());
        s.f.clock.advance(1);
        QTRY_VERIFY(*done);
        QVERIFY(!s.state->isLoading());
        QCOMPARE(s.state->errorMessage(),
                 QString("搜索失败: ") + StreamingFailureText::message(Failure{OutcomeKind::Timeout, {}, 0}, QLocale().name()));
        QCOMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 1);
    }

    void recentKeywordsKeepTwentyNewestFirst() {
        QStringList stored{"blues"};
        for (int i = 0; i < 19; ++i) stored.append(QString("k%1").arg(i));
        SearchStateStage s;
        QVERIFY(s.start(stored));
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::json(FakeAppleMusic::searchReply({})));
        s.run(s.state->submitSearch(" Blues "));
        QCOMPARE(s.state->recentKeywords().size(), 20);
        QCOMPARE(s.state->recentKeywords().first(), QString("Blues"));
        QVERIFY(!s.state->recentKeywords().contains("blues"));
        s.run(s.state->submitSearch("new"));
        QCOMPARE(s.state->recentKeywords().size(), 20);
        QVERIFY(!s.state->recentKeywords().contains("k18"));
        QCOMPARE(s.store.value(AppleMusicSearchState::kRecentKey).toStringList(), s.state->recentKeywords());
        s.run(s.state->submitSearch("   "));
        QCOMPARE(s.state->committedKeyword(), QString("new"));
        QCOMPARE(s.state->emptyMessage(), QString("未找到“new”相关内容"));
    }

    void aLibrarySearchNeedsTheUserToken() {
        SearchStateStage s;
        QVERIFY(s.start({}, ""));
        s.run(s.state->selectDomain(SearchDomain::library));
        s.run(s.state->submitSearch("love"));
        const QString needsToken = QStringLiteral("资料库搜索需要 Music-User-Token，请先在播放器上登录 Apple Music");
        QCOMPARE(s.state->errorMessage(), needsToken);
        QVERIFY(!s.state->isLoading());
        s.run(s.state->retry());
        QCOMPARE(s.state->errorMessage(), needsToken);
        QCOMPARE(s.platform.requests().size(), 0);
    }

    void aLibrarySearchFiltersTheIndex() {
        SearchStateStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", "/v1/me/library/songs",
                            FakeReply::json(FakeAppleMusic::dataReply(
                                {FakeAppleMusic::song("i.1", "Love Me"), FakeAppleMusic::song("i.2", "Other", "LOVERS")})));
        s.platform.setRoute("GET", "/v1/me/library/playlists",
                            FakeReply::json(FakeAppleMusic::dataReply(
                                {FakeAppleMusic::playlist("i.1", "love twin"), FakeAppleMusic::playlist("p.2", "Loved")})));
        s.platform.setRoute("GET", "/v1/me/library/albums", FakeReply::withStatus(500, "x"));
        s.run(s.state->selectDomain(SearchDomain::library));
        s.run(s.state->submitSearch("love"));
        QVERIFY(s.state->errorMessage().isEmpty());
        const auto& r = s.state->libraryResult();
        QCOMPARE(r.songs.size(), 2);
        QCOMPARE(r.playlists.size(), 2);
        QStringList best;
        for (const auto& i : r.bestMatch) best.append(i.type + ":" + i.id);
        QCOMPARE(best, (QStringList{"songs:i.1", "songs:i.2", "playlists:p.2"}));
        QCOMPARE(s.platform.requests("/v1/me/library/songs")[0].queryValue("limit"), QString("100"));
        QCOMPARE(s.platform.requests("/v1/me/library/albums")[0].queryValue("limit"), QString("100"));
        QVERIFY(s.state->hasCommittedResults());
        QVERIFY(!s.state->showDomainTabs());

        s.state->selectType(SearchType::musicVideos);  // not offered in the library
        QCOMPARE(s.state->selectedType(), SearchType::bestMatch);
        s.state->selectType(SearchType::albums);
        QVERIFY(s.state->showDomainTabs());
        QCOMPARE(s.state->emptyMessage(), QString("未在资料库中找到“love”相关内容"));
    }

    void domainTabsShowUnlessResultsOrAListOfNoChoice() {
        SearchStateStage s;
        QVERIFY(s.start());
        QVERIFY(s.state->showDomainTabs());
        QCOMPARE(s.state->emptyMessage(), QString("暂无搜索内容"));
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::json(FakeAppleMusic::searchReply({})));
        s.run(s.state->submitSearch("x"));
        s.state->selectType(SearchType::playlists);
        QVERIFY(!s.state->showDomainTabs());
        s.state->selectType(SearchType::songs);
        QVERIFY(s.state->showDomainTabs());
        s.state->clearHistory();
        s.state->clearKeyword();
        QVERIFY(s.state->hasNoHistory());
        QVERIFY(s.store.value(AppleMusicSearchState::kRecentKey).toStringList().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAppleMusicSearchState)
#include "tst_apple_music_search_state.moc"
