#include "core/async/detached_task.h"
#include "features/kugou_music/application/kugou_music_home_provider.h"
#include "features/kugou_music/data/kugou_mine_account_service.h"
#include "kugou_stage.h"
#include <QCoroSignal>
#include <QJsonArray>
#include <QSet>
#include <QtTest>

namespace {
using Provider = KugouMusicHomeProvider;
using P = FakeKugouPlatform;
using MineResult = KugouPlatformClient::Result<Provider::MineOverview>;

Provider::MineOverview accountNamed(const QString& nickname) {
    Provider::MineOverview o;
    o.nickname = nickname;
    o.loggedIn = true;
    o.favoriteSongTotal = 3;
    o.favoriteSongCovers = {"c1", "c2"};
    o.selfPlaylists = {2, {{.playlistId = "own", .name = "Mine"}}};
    o.recentPlayed = 9;
    return o;
}

QJsonObject homeWithPlaylists(int count) {
    QJsonArray playlists;
    for (int i = 1; i <= count; ++i) playlists.append(P::playlistRecord(QStringLiteral("p%1").arg(i), QStringLiteral("List %1").arg(i)));
    return {{"banners", QJsonArray{QJsonObject{{"name", "B"}}}},
            {"hot_albums", QJsonArray{P::albumRecord("a1", "Hot")}},
            {"playlists", playlists}};
}
}  // namespace

// The account reads as the section sees them: each call recorded, answered
// from `answers` in turn, held while `holding`.
class KugouMineReadGate : public QObject {
    Q_OBJECT
public:
    QList<bool> calls;  // forceRecentPlayed of each read
    QList<MineResult> answers;
    MineResult fallback = MineResult::success(accountNamed("Kim"));
    bool holding = false;

    Provider::MineReader reader() {
        return [this](bool recent, std::function<void(const Provider::MineOverview&)> core) { return read(recent, std::move(core)); };
    }
    void open() {
        holding = false;
        emit opened();
    }

signals:
    void opened();

private:
    QCoro::Task<MineResult> read(bool recent, std::function<void(const Provider::MineOverview&)> core) {
        calls.append(recent);
        const MineResult answer = answers.value(calls.size() - 1, fallback);
        if (holding) co_await qCoro(this, &KugouMineReadGate::opened);
        if (answer) core(*answer);
        co_return answer;
    }
};

// One visit's section state over the fake platform and player: the home's
// cards and showcases, one shared readiness step, curated paging and filters,
// and the account data across loads, expired logins and login changes.
class TestKugouMusicHomeProvider : public QObject {
    Q_OBJECT
private slots:
    void fivePlaylistsGiveThreeCardsAndTwoShowcases() {
        KugouStage s;
        QVERIFY(s.start());
        s.platform.answerData("/recommend/home", homeWithPlaylists(5));
        s.platform.answerBy("/playlist/songs", [](const QJsonObject& body) {
            // The fifth list's preview fails on every form.
            if (body.value("playlist_id").toString() == "p5") return P::refusal("busy");
            return P::success(QJsonObject{{"songs", P::songRecords(8)}});
        });
        auto provider = s.service->createHomeProvider();
        QVERIFY(s.finish(provider->loadHomeRecommend()));
        const Provider::State& st = provider->state();
        QVERIFY(!st.homeError);
        QCOMPARE(st.recommendPlaylists.size(), 3);
        QCOMPARE(st.playlistShowcases.size(), 2);
        QCOMPARE(st.playlistShowcases.at(0).playlistId, QStringLiteral("p4"));
        QCOMPARE(st.playlistShowcases.at(0).tracks.size(), 5);
        QVERIFY(st.playlistShowcases.at(1).tracks.isEmpty());
        QCOMPARE(st.hotAlbums.first().title, QStringLiteral("Hot"));
        QSet<QString> previewed;
        for (const QJsonObject& b : s.platform.bodies("/playlist/songs")) {
            QCOMPARE(b.value("size").toInt(), 8);
            previewed.insert(b.value("playlist_id").toString());
        }
        QCOMPARE(previewed, (QSet<QString>{"p4", "p5"}));
        QCOMPARE(s.platform.faults, QStringList());
    }

    void homeLoadsOnceAndKeepsItsListsOnFailure() {
        KugouStage s;
        QVERIFY(s.start());
        s.platform.answerData("/recommend/home", homeWithPlaylists(3));
        auto provider = s.service->createHomeProvider();
        QSignalSpy changes(provider.get(), &Provider::changed);
        Async::startDetached(provider->loadHomeRecommend(), "test home");
        Async::startDetached(provider->loadHomeRecommend(), "test home again");
        QTRY_VERIFY(!provider->state().isHomeLoading && !provider->state().recommendPlaylists.isEmpty());
        QVERIFY(s.finish(provider->loadHomeRecommend()));  // loaded: nothing without force
        QCOMPARE(s.platform.count("/recommend/home"), 1);
        QCOMPARE(s.platform.count("/playlist/songs"), 0);
        QCOMPARE(changes.size(), 2);

        s.platform.script("/recommend/home", {P::refusal("busy")});
        QVERIFY(s.finish(provider->loadHomeRecommend(true)));
        QCOMPARE(provider->state().homeError, std::optional<QString>(QStringLiteral("推荐页接口加载失败：busy")));
        QCOMPARE(provider->state().recommendPlaylists.size(), 3);
        QVERIFY(s.finish(provider->loadHomeRecommend(true)));
        QVERIFY(!provider->state().homeError);
    }

    void errorText_data() {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("http prefix") << "HttpException: 网络错误 " << "推荐页接口加载失败：网络错误";
        QTest::newRow("only the prefix") << "HttpException:  " << "推荐页接口加载失败";
        QTest::newRow("plain") << "busy" << "推荐页接口加载失败：busy";
    }
    void errorText() {
        QFETCH(QString, error);
        QTEST(Provider::normalizeErrorMessage(error, QStringLiteral("推荐页接口加载失败")), "text");
    }

    void loadsStartedTogetherShareOneReadinessStep() {
        KugouStage s;
        QVERIFY(s.start());
        s.platform.answerData("/category/list", QJsonObject{{"list", QJsonArray{QJsonObject{{"id", "1"}, {"name", "Pop"}}}}});
        auto provider = s.service->createHomeProvider();
        QSignalSpy steps(provider.get(), &Provider::runtimeAuthStepFinished);
        Async::startDetached(provider->loadHomeRecommend(), "test home");
        Async::startDetached(provider->loadCategoryList(), "test categories");
        QTRY_VERIFY(!provider->state().isHomeLoading && !provider->state().isCategoryLoading &&
                    !provider->state().categories.isEmpty());
        QCOMPARE(steps.size(), 1);
        QVERIFY(s.finish(provider->fetchFeaturedAlbums(1)));  // once ready, later loads skip the step
        QCOMPARE(steps.size(), 1);
        QCOMPARE(provider->state().categories.first().title, QStringLiteral("Pop"));
    }

    // A curated page is asked by its number under the applied filter, its total kept for the
    // grid's paging; a failed page is a failure, not an empty list.
    void curatedPagesAskTheirNumberUnderTheFilter() {
        KugouStage s;
        QVERIFY(s.start());
        QJsonArray albums;
        for (int i = 0; i < 20; ++i) albums.append(P::albumRecord(QString::number(i), "A"));
        s.platform.queue("/perfection_album/search", P::success(QJsonObject{{"list", albums}, {"total", 45}}));
        s.platform.queue("/perfection_album/search", FakeReply::withStatus(503));
        auto provider = s.service->createHomeProvider();
        provider->applyFeaturedAlbumFilters({{"3", {"a"}}});
        const auto second = s.finish(provider->fetchFeaturedAlbums(2));
        QVERIFY(second && *second);
        QCOMPARE((*second)->albums.size(), 20);
        QCOMPARE((*second)->total, 45);
        const auto third = s.finish(provider->fetchFeaturedAlbums(3));
        QVERIFY(third && !*third);
        QCOMPARE(third->failure().kind, OutcomeKind::ServerError);
        const QList<QJsonObject> bodies = s.platform.bodies("/perfection_album/search");
        QCOMPARE(bodies.size(), 2);
        QCOMPARE(bodies.first().value("page").toInt(), 2);
        QCOMPARE(bodies.last().value("page").toInt(), 3);
        QCOMPARE(bodies.last().value("type_ids_children").toArray(), QJsonArray{"a"});
    }

    void filtersNormaliseReloadAndLabel() {
        KugouStage s;
        QVERIFY(s.start());
        s.platform.answerData("/perfection_album/tags",
                              QJsonObject{{"list", QJsonArray{QJsonObject{{"type_id", "3"},
                                                                          {"children", QJsonArray{QJsonObject{{"id", "b"}, {"name", "Bee"}},
                                                                                                  QJsonObject{{"id", "a"}, {"name", "Ay"}}}}}}}});
        s.platform.serve("/perfection_album/search");
        auto provider = s.service->createHomeProvider();
        QSignalSpy reloads(provider.get(), &Provider::featuredFiltersChanged);
        QCOMPARE(provider->featuredAlbumFilterLabel(), QStringLiteral("专辑筛选"));
        provider->applyFeaturedAlbumFilters({{" 3 ", {" a", "a", "", "b"}}, {" ", {"x"}}, {"4", {}}});
        QCOMPARE(provider->featuredAlbumFilters(), (KugouTagSelection{{"3", {"a", "b"}}}));
        QCOMPARE(reloads.size(), 1);
        QVERIFY(s.finish(provider->fetchFeaturedAlbums(1)));
        QCOMPARE(s.platform.bodies("/perfection_album/search").first().value("type_ids_children").toArray(), QJsonArray{"a,b"});
        // The page load starts the tag groups; the label then names the tags in the groups' order.
        QTRY_COMPARE(provider->featuredAlbumFilterLabel(), QStringLiteral("Bee、Ay"));
        provider->applyFeaturedAlbumFilters({{"3", {"a", "b"}}});
        QCOMPARE(reloads.size(), 1);
        provider->applyFeaturedAlbumFilters({{"3", {"b", "a"}}});  // another order is another filter
        QCOMPARE(reloads.size(), 2);

        // Without tag groups the label shows the chosen ids.
        s.platform.answer("/perfection_album/tags", P::refusal("down"));
        auto untagged = s.service->createHomeProvider();
        untagged->applyFeaturedAlbumFilters({{"3", {"a", "b"}}});
        QVERIFY(s.finish(untagged->fetchFeaturedAlbums(1)));
        QTRY_VERIFY(!untagged->state().isFeaturedAlbumTagsLoading);
        QCOMPARE(untagged->featuredAlbumFilterLabel(), QStringLiteral("a、b"));
    }

    void mineAsksDuringALoadCollapseIntoOneReload() {
        KugouStage s;
        QVERIFY(s.start());
        KugouMineReadGate gate;
        gate.holding = true;
        auto provider = s.service->createHomeProvider(gate.reader());
        Async::startDetached(provider->loadMineData(), "test mine");
        QTRY_COMPARE(gate.calls.size(), 1);
        const int statusBefore = s.player.requestCount("/kugou/music/auth/status");
        Async::startDetached(provider->loadMineData(false, true, false), "recent");
        Async::startDetached(provider->loadMineData(false, false, true), "sync");
        Async::startDetached(provider->loadMineData(), "plain");
        gate.open();
        QTRY_COMPARE(gate.calls.size(), 2);
        QTRY_VERIFY(!provider->state().isMineLoading);
        QCOMPARE(gate.calls, (QList<bool>{false, true}));
        // The reload synced the login with the player.
        QVERIFY(s.player.requestCount("/kugou/music/auth/status") > statusBefore);
        QCOMPARE(provider->state().userName, QStringLiteral("Kim"));
        QCOMPARE(provider->state().recentPlayedCount, 9);
        QCOMPARE(provider->state().selfPlaylists.first().title, QStringLiteral("Mine"));

        // A plain ask during a load adds nothing.
        gate.holding = true;
        Async::startDetached(provider->loadMineData(true), "forced");
        QTRY_COMPARE(gate.calls.size(), 3);
        Async::startDetached(provider->loadMineData(), "plain");
        gate.open();
        QTRY_VERIFY(!provider->state().isMineLoading);
        QCOMPARE(gate.calls.size(), 3);
    }

    void expiredLoginShowsTheAnonymousAccount() {
        KugouStage s;
        QVERIFY(s.start());
        KugouMineReadGate gate;
        gate.answers = {MineResult::success(accountNamed("Kim")),
                        MineResult(Failure{OutcomeKind::LoginExpired, QStringLiteral("登录已失效，请重新登录")})};
        auto provider = s.service->createHomeProvider(gate.reader());
        QVERIFY(s.finish(provider->loadMineData()));
        QCOMPARE(provider->state().favoriteSongCovers, (QStringList{"c1", "c2"}));
        QVERIFY(s.finish(provider->loadMineData(true)));
        const Provider::State& st = provider->state();
        QCOMPARE(st.userName, QStringLiteral("USER NAME"));
        QCOMPARE(st.mineAuthExpiredCount, 1);
        QVERIFY(!st.mineError);
        QCOMPARE(st.favoriteSongCount, 0);
        QCOMPARE(st.recentPlayedCount, 0);
        QVERIFY(!st.mineLoggedIn);
        QCOMPARE(st.favoriteSongCovers, Provider::placeholderCovers());

        gate.fallback = MineResult(Failure{OutcomeKind::Refused, QStringLiteral("busy")});
        QVERIFY(s.finish(provider->loadMineData(true)));
        QCOMPARE(provider->state().mineError, std::optional<QString>(QStringLiteral("我的页面加载失败：busy")));
        QCOMPARE(provider->state().mineAuthExpiredCount, 1);
    }

    void loginChangeDropsTheRunningLoadsAnswer() {
        KugouStage s;
        QVERIFY(s.start());
        KugouMineReadGate gate;
        gate.answers = {MineResult::success(accountNamed("Old")), MineResult::success(accountNamed("New"))};
        gate.holding = true;
        auto provider = s.service->createHomeProvider(gate.reader());
        Async::startDetached(provider->loadMineData(), "old account");
        QTRY_COMPARE(gate.calls.size(), 1);
        Async::startDetached(provider->refreshMineAfterAuthChanged(), "login changed");
        QCOMPARE(provider->state().userName, QStringLiteral("USER NAME"));
        QStringList seen;
        connect(provider.get(), &Provider::changed, this, [&] { seen << provider->state().userName; });
        gate.open();
        QTRY_COMPARE(gate.calls.size(), 2);
        QTRY_COMPARE(provider->state().userName, QStringLiteral("New"));
        QVERIFY(!seen.contains("Old"));
        QCOMPARE(gate.calls.at(1), true);  // the queued reload forces the recent plays
    }

    void freeSongsFollowTheAccountSnapshot() {
        KugouStage s;
        QVERIFY(s.start());
        QJsonObject song = P::songRecord("1", "One");
        song.insert("ticket", "t");
        s.platform.script("/recommend/freesongs", {P::refusal("down")});
        s.platform.answerData("/recommend/freesongs", QJsonObject{{"title", "Free"}, {"songs", QJsonArray{song}}});
        KugouMineReadGate gate;
        auto provider = s.service->createHomeProvider(gate.reader());
        QVERIFY(s.finish(provider->loadFreeSongs()));  // no account data yet
        QCOMPARE(s.platform.count("/recommend/freesongs"), 0);
        QVERIFY(s.finish(provider->loadMineData()));
        // The zone is offered once the account is in; its first load fails.
        QTRY_COMPARE(provider->state().freeSongsError, std::optional<QString>("load_failed"));
        QVERIFY(!provider->state().freeSongs);
        QVERIFY(s.finish(provider->loadFreeSongs(true)));
        QCOMPARE(provider->state().freeSongs->songs.size(), 1);
        QVERIFY(!provider->state().freeSongsError);

        provider->dismissFreeSongsEntry();
        QVERIFY(s.finish(provider->loadFreeSongs(true)));
        QCOMPARE(s.platform.count("/recommend/freesongs"), 2);
        // A login change forgets the zone and its dismissal.
        QVERIFY(s.finish(provider->refreshMineAfterAuthChanged()));
        QVERIFY(!provider->state().freeSongsDismissed);
        QTRY_COMPARE(s.platform.count("/recommend/freesongs"), 3);
    }

    void aDroppedProviderIgnoresItsLateZone() {
        KugouStage s;
        QVERIFY(s.start());
        s.platform.answer("/recommend/freesongs", FakeReply::hang());
        KugouMineReadGate gate;
        auto provider = s.service->createHomeProvider(gate.reader());
        QVERIFY(s.finish(provider->loadMineData()));
        QTRY_COMPARE(s.platform.tls.heldCount(), 1);
        QVERIFY(provider->state().isFreeSongsLoading);
        provider.reset();
        s.platform.tls.releaseHeld(P::success(QJsonObject{{"songs", QJsonArray{}}}));
        QTRY_COMPARE(s.platform.tls.heldCount(), 0);
        // The late answer finds nothing to write to; a new visit starts clean.
        auto next = s.service->createHomeProvider(gate.reader());
        QVERIFY(!next->state().freeSongs && !next->state().isFreeSongsLoading);
    }
    void accountComesFromThePlatform_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QStringList>("ownLists");
        QTest::addColumn<QStringList>("keptLists");
        QTest::addColumn<int>("expiredCount");
        QTest::newRow("signed in") << true << false << "Kim" << QStringList{"Mine"} << QStringList{"Kept"} << 0;
        QTest::newRow("signed out") << false << false << "USER NAME" << QStringList() << QStringList() << 0;
        QTest::newRow("expired login") << true << true << "USER NAME" << QStringList() << QStringList() << 1;
    }
    void accountComesFromThePlatform() {
        QFETCH(bool, signedIn);
        QFETCH(bool, expired);
        QFETCH(QString, userName);
        QFETCH(QStringList, ownLists);
        QFETCH(QStringList, keptLists);
        QFETCH(int, expiredCount);
        KugouStage s;
        QVERIFY(s.start());
        s.kugou.loggedIn = signedIn;
        if (expired) s.platform.answer("/user/info", P::expired());
        else s.platform.answerData("/user/info", QJsonObject{{"nickname", "Kim"}, {"avatar", "https://a/k.jpg"}});
        s.platform.answerData("/favorite/self/list", QJsonObject{{"list", QJsonArray{QJsonObject{{"playlist_id", "g_2_0"}, {"name", "我喜欢"}},
                                                                                     P::playlistRecord("p1", "Mine")}}});
        s.platform.answerData("/favorite/song", QJsonObject{{"songs", QJsonArray{P::songRecord("1", "A"), P::songRecord("2", "B")}},
                                                            {"total", 2}});
        s.platform.answerData("/favorite/other/list", QJsonObject{{"list", QJsonArray{P::playlistRecord("c1", "Kept")}}});
        s.platform.answerData("/favorite/singer/list", QJsonObject{{"singers", QJsonArray{}}, {"total", 7}});
        s.platform.answerData("/favorite/album/list", QJsonObject{{"albums", QJsonArray{}}, {"total", 3}});
        s.platform.answerData("/playhistory/get_recent", QJsonObject{{"records", QJsonArray{P::songRecord("9", "R")}}});
        auto provider = s.service->createHomeProvider();
        QVERIFY(s.finish(provider->loadMineData()));
        const Provider::State& st = provider->state();
        QVERIFY2(!st.mineError, st.mineError ? qPrintable(*st.mineError) : "");
        QCOMPARE(st.userName, userName);
        QStringList own, kept;
        for (const KugouCollectionItem& i : st.selfPlaylists) own << i.title;
        for (const KugouCollectionItem& i : st.favoritePlaylists) kept << i.title;
        QCOMPARE(own, ownLists);
        QCOMPARE(kept, keptLists);
        QCOMPARE(st.mineAuthExpiredCount, expiredCount);
        QCOMPARE(st.mineLoggedIn, signedIn && !expired);
        if (signedIn && !expired) {
            QCOMPARE(st.avatarUrl, QStringLiteral("https://a/k.jpg"));
            QCOMPARE(st.favoriteSongCount, 2);
            QCOMPARE(st.favoriteSingerCount, 7);
            QCOMPARE(st.favoriteAlbumCount, 3);
            QCOMPARE(st.recentPlayedCount, 1);
            QCOMPARE(st.selfPlaylistCount, 1);
            QCOMPARE(st.favoritePlaylistCount, 1);
        } else {
            QCOMPARE(st.favoriteSongCovers, Provider::placeholderCovers());
            QCOMPARE(st.recentPlayedCount, 0);
        }
        QCOMPARE(s.platform.count("/user/info"), signedIn ? 1 : 0);
        QCOMPARE(s.platform.faults, QStringList());
    }
    void accountShowsItsListsBeforeASlowCounter() {
        KugouStage s;
        QVERIFY(s.start());
        s.platform.answerData("/user/info", QJsonObject{{"nickname", "Kim"}});
        s.platform.answerData("/favorite/self/list", QJsonObject{{"list", QJsonArray{P::playlistRecord("p1", "Mine")}}});
        s.platform.answerData("/favorite/singer/list", QJsonObject{{"singers", QJsonArray{}}, {"total", 7}});
        s.platform.answer("/favorite/album/list", FakeReply::hang());
        auto provider = s.service->createHomeProvider();
        Async::startDetached(provider->loadMineData(), "slow counter");
        QTRY_COMPARE(provider->state().userName, QStringLiteral("Kim"));
        QTRY_COMPARE(s.platform.count("/favorite/album/list"), 1);
        QVERIFY(provider->state().isMineLoading);
        QCOMPARE(provider->state().selfPlaylists.size(), 1);
        QCOMPARE(provider->state().favoriteSingerCount, 0);
        // The counter's own budget runs out: the others land, the slow one counts 0.
        s.clock.advance(KugouMineAccountService::kCountTimeoutMs);
        QTRY_VERIFY(!provider->state().isMineLoading);
        QVERIFY(!provider->state().mineError);
        QCOMPARE(provider->state().favoriteSingerCount, 7);
        QCOMPARE(provider->state().favoriteAlbumCount, 0);
        QCOMPARE(provider->state().userName, QStringLiteral("Kim"));
        s.platform.tls.releaseHeld(P::success(QJsonObject{}));
        QTRY_COMPARE(s.platform.tls.heldCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestKugouMusicHomeProvider)
#include "tst_kugou_music_home_provider.moc"
