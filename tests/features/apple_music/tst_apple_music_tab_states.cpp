/*
 * Runs the home, genres and ranking states of the Apple Music tabs against a faked catalogue and a
 * faked player, with a clock that moves only when a test advances it. TabStage sets up the routes,
 * and the states work through the clients it owns: a token comes from the player's login, then
 * sections come from the catalogue. Most tests log in first, start a load and compare the public
 * sections, messages and request logs. Loads that must hang go through tabStart, so the test can
 * act while they are pending; the rest are awaited on the spot.
 */
#include "apple_music_stage.h"
#include "fake_player_apple_music.h"
#include "features/apple_music/application/apple_music_tab_states.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include <QtTest>

namespace {
// The words a time-out shows in the test's language, never the developer's text.
QString timedOutWords() { return StreamingFailureText::message({OutcomeKind::Timeout}, QLocale().name()); }
}  // namespace

namespace {
// One path serves the songs, albums and playlists charts alike; only the "types" query tells them
// apart, and "genre" marks a preview.
const QString kTabCharts = QStringLiteral("/v1/catalog/cn/charts");

// A catalogue whose charts answer one item of the asked type, genre previews
// included; the hot songs chart alone can be made to hang.
struct TabStage : AppleMusicStage {
    // Held by pointer so that a test can destroy the clients while a state still waits for an
    // answer.
    std::unique_ptr<AppleMusicClients> clients;
    // The chart handler reads this on each request, so a test may load once normally and set it
    // before a second load.
    bool hotSongsHang = false;

    // Only prepares hosts, clients and routes; nothing is logged in yet. An empty token makes the
    // player answer its login without that token, which is how the tests reach the cases with no
    // user or developer token.
    bool start(const QString& developerToken = "dev-token", const QString& userToken = "user-token") {
        if (!startHosts()) return false;
        clients = makeClients();
        FakeAppleMusic::installRoutes(f.player, developerToken, userToken);
        // The handler keeps a pointer to this stage, so the stage must stay where it was built for
        // as long as the platform answers.
        platform.setRouteHandler("GET", kTabCharts, [this](const RecordedRequest& r) {
            const QString type = r.queryValue("types");
            const QString genre = r.queryValue("genre");
            // A songs request that names a genre is a preview and still answers; without the genre
            // check a hang would reach the style sections as well.
            if (type == "songs" && genre.isEmpty() && hotSongsHang) return FakeReply::hang();
            // The genre becomes part of the id, so previews of different genres give different
            // items: albums of genre 14 give "al14", the chart without a genre gives "al".
            QJsonArray data;
            if (type == "songs") data = {FakeAppleMusic::song("s1", "Song", "Alpha")};
            else if (type == "albums") data = {FakeAppleMusic::album("al" + genre, "Album")};
            else data = {FakeAppleMusic::playlist("pl" + genre, "List " + genre)};
            return FakeReply::json(FakeAppleMusic::chartReply(type, data));
        });
        platform.setRoute("GET", "/v1/catalog/cn/playlists",
                          FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::playlist("topic", "Topic")})));
        return true;
    }
    // An empty list gives a valid reply with no genres. Ids are passed on as they are, blanks
    // included, so a test can see what the state does with a blank one.
    void setGenres(const QStringList& ids) {
        QJsonArray genres;
        for (const QString& id : ids) genres.append(FakeAppleMusic::resource(id, "genres", "Genre " + id));
        platform.setRoute("GET", "/v1/catalog/cn/genres", FakeReply::json(FakeAppleMusic::dataReply(genres)));
    }
    // Leaves out the genre previews, which use the same path. The log runs from the start of the
    // stage unless a test clears it, so counts add up over several loads.
    QList<RecordedRequest> hotSongRequests() const {
        QList<RecordedRequest> out;
        for (const auto& r : platform.requests(kTabCharts))
            if (r.queryValue("types") == "songs" && r.queryValue("genre").isEmpty()) out.append(r);
        return out;
    }
};

// Runs a state's task to its end while the test moves the fake clock.
template <class Fn>
std::shared_ptr<bool> tabStart(Fn fn) {
    // Shared between caller and coroutine, because either may outlive the other when the task
    // never finishes.
    auto done = std::make_shared<bool>(false);
    // The function and the flag are passed as parameters, which a coroutine keeps in its own
    // frame. As captures they would sit in this temporary lambda and be gone after the first
    // suspension. The returned task is dropped; the coroutine runs on without it.
    [](Fn f, std::shared_ptr<bool> d) -> QCoro::Task<> {
        co_await f();
        *d = true;
    }(std::move(fn), done);
    return done;
}
}  // namespace

// Tests that need a catalogue build their own TabStage, so routes, logs and the clock never carry
// over from one to the next.
class TestAppleMusicTabStates : public QObject {
    Q_OBJECT
private slots:
    void aTimedOutSectionFailsAloneOnTheHomeTab() {
        TabStage s;
        QVERIFY(s.start());
        s.hotSongsHang = true;
        s.setGenres({"14"});
        AppleMusicHomeState home(s.clients->client);
        QVERIFY(QCoro::waitFor(s.clients->deviceControl.login()).has_value());
        const auto done = tabStart([&] { return home.initialize(); });
        // Both requests must be pending before the clock moves; one sent afterwards would count
        // its deadline from the later time and keep the load from ending.
        QTRY_COMPARE(s.hotSongRequests().size(), 2);  // hot songs and the hot artists made from them
        QVERIFY(home.hotSongs().loading);
        // The other sections answer first: the time-out is meant for the hanging one alone.
        QTRY_VERIFY(!home.topic().loading && !home.newReleases().loading && !home.isLoadingGenres());
        s.f.clock.advance(AppleMusicApiClient::kDeadlineMs);
        QTRY_VERIFY(*done);
        // The message is the section's own prefix followed by the general words for a time-out, so
        // the test holds in whatever language the machine runs.
        QCOMPARE(home.hotSongs().error, QString("热门歌曲加载失败: ") + timedOutWords());
        QVERIFY(home.hotSongs().items.isEmpty());
        QVERIFY(!home.hotSongs().loading);
        QCOMPARE(home.newReleases().items.size(), 1);
        QVERIFY(home.newReleases().error.isEmpty());
        QCOMPARE(home.topic().items.first().id, QString("topic"));
        QCOMPARE(home.styleSections().size(), 1);
        // The key is built from the genre id: genre 14 gives home_style_14.
        QCOMPARE(home.styleSections().first().key, QString("home_style_14"));

        // With the log emptied, a single catalogue request from the second initialize would make
        // the count differ from 0.
        s.platform.clearLog();
        // This lambda may capture by reference although it is a temporary: waitFor blocks inside
        // the same statement, so the captures live until the coroutine has ended.
        QVERIFY(QCoro::waitFor([&]() -> QCoro::Task<bool> {
            co_await home.initialize();
            co_return true;
        }()));
        QCOMPARE(s.platform.requests().size(), 0);  // initialize loads once
    }

    void theClientsEndingWhileARefreshWaitsOnThePlayerLeaveTheHomeTabWaiting() {
        TabStage s;
        QVERIFY(s.start());
        s.setGenres({"14"});
        auto home = std::make_unique<AppleMusicHomeState>(s.clients->client);
        QVERIFY(QCoro::waitFor(s.clients->deviceControl.login()).has_value());
        // A genre preview is refused: the catalogue token is asked of the player, which holds the answer.
        s.platform.setRouteHandler("GET", kTabCharts, [](const RecordedRequest&) { return FakeReply::withStatus(401); });
        // Replaces the login route only after the first login has succeeded, so just the refresh
        // caused by the 401 is held.
        s.f.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::hold());
        const auto done = tabStart([&] { return home->loadGenres(); });
        QTRY_COMPARE(s.f.player.heldCount(), 1);
        // Taken while the refresh is stuck; any retry or further preview type would raise the
        // count above it.
        const int charts = s.platform.requestCount(kTabCharts);

        // The clients go first and the answer is released second, so the answer arrives when
        // nobody is left to take it.
        s.clients.reset();
        s.f.player.releaseHeld(FakeReply::json(FakeAppleMusic::loginReply("dev-token", "user-token")));
        // Another login over new clients goes through the player after the released one.
        FakeAppleMusic::installRoutes(s.f.player);
        const auto fresh = s.makeClients();
        // Waiting for a full login keeps the event loop running past the released reply. Without
        // it the checks below could pass merely because nothing had been delivered yet.
        QVERIFY(QCoro::waitFor(fresh->deviceControl.login()).has_value());
        QCOMPARE(s.platform.requestCount(kTabCharts), charts);  // the next preview type was never asked for
        // The load is never resumed, neither with a result nor with an error, so its flag stays
        // unset and the tab still counts as loading.
        QVERIFY(!*done);
        QVERIFY(home->isLoadingGenres());
    }

    void genrePreviewsGrowThreeGenresAtATime() {
        TabStage s;
        QVERIFY(s.start());
        // Seven ids with a blank third one: the blank is dropped before grouping, which leaves 1,
        // 2, 4 and 5, 6, 7.
        s.setGenres({"1", "2", " ", "4", "5", "6", "7"});
        AppleMusicHomeState home(s.clients->client);
        QVERIFY(QCoro::waitFor(s.clients->deviceControl.login()).has_value());
        QList<int> sizes;
        // Notes a size only when it differs from the last one, so several signals at the same size
        // count once. The leading 0 is a signal raised before the first group had arrived.
        connect(&home, &AppleMusicHomeState::changed, &home, [&] {
            if (sizes.isEmpty() || sizes.last() != home.genrePreviews().size()) sizes.append(home.genrePreviews().size());
        });
        QVERIFY(QCoro::waitFor([&]() -> QCoro::Task<bool> {
            co_await home.loadGenres();
            co_return true;
        }()));
        QCOMPARE(sizes, (QList<int>{0, 3, 6}));
        QCOMPARE(home.styleSections().size(), 6);
        // The third section is genre 4, not the blank: a skipped id leaves no gap in the list.
        QCOMPARE(home.styleSections()[2].key, QString("home_style_4"));
        int previews = 0;
        for (const auto& r : s.platform.requests(kTabCharts)) previews += r.queryValue("genre").isEmpty() ? 0 : 1;
        QCOMPARE(previews, 6);  // the first type had items: one request per genre
    }

    void withoutAUserTokenThereAreNoRecommendations() {
        TabStage s;
        QVERIFY(s.start("dev-token", ""));
        s.setGenres({});
        AppleMusicHomeState home(s.clients->client);
        QVERIFY(QCoro::waitFor(s.clients->deviceControl.login()).has_value());
        QVERIFY(QCoro::waitFor([&]() -> QCoro::Task<bool> {
            co_await home.loadAll();
            co_return true;
        }()));
        QVERIFY(home.personalizedNeedsUserToken());
        QVERIFY(!home.hasPersonalizedContent());
        // The tab does not ask at all, rather than asking and being refused.
        QCOMPARE(s.platform.requestCount("/v1/me/recommendations"), 0);
        QCOMPARE(home.hotSongs().items.size(), 1);
        // The artist is made from the one hot song: Alpha in lower case and the song id s1 give
        // artist_alpha_s1.
        QCOMPARE(home.hotArtists().items.first().id, QString("artist_alpha_s1"));
    }

    void withoutADeveloperTokenTheTabsAskThePlayerThenSayWhy() {
        TabStage s;
        QVERIFY(s.start("", ""));
        AppleMusicHomeState home(s.clients->client);
        AppleMusicGenresState genres(s.clients->client);
        AppleMusicRankingState ranking(s.clients->client);
        // No login comes before this, so the states themselves have to turn to the player for a
        // token.
        QVERIFY(QCoro::waitFor([&]() -> QCoro::Task<bool> {
            co_await home.loadAll();
            co_await genres.loadAll();
            co_await ranking.loadAll();
            co_return true;
        }()));
        for (const QString& text : {home.configErrorMessage(), genres.configErrorMessage(), ranking.configErrorMessage()})
            QCOMPARE(text, QStringLiteral("Apple Music 暂不可用：播放器尚未提供 Developer Token"));
        QVERIFY(!home.hotSongs().loading);
        QVERIFY(!genres.isLoading());
        // Without a developer token the catalogue is never reached; the message has to come from
        // the player's answer alone.
        QCOMPARE(s.platform.requests().size(), 0);
        QVERIFY(s.f.player.requestCount(FakeAppleMusic::kLogin) >= 1);

        // The retry after the player signed in finds the token.
        FakeAppleMusic::installRoutes(s.f.player);
        s.setGenres({});
        QVERIFY(QCoro::waitFor([&]() -> QCoro::Task<bool> {
            co_await home.loadAll();
            co_return true;
        }()));
        // The same home object is used again, so a successful load must also take back the earlier
        // message.
        QVERIFY(home.configErrorMessage().isEmpty());
        QCOMPARE(home.newReleases().items.size(), 1);
    }

    void rankingsLoadAllOrNothing() {
        TabStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", "/v1/catalog/cn/playlists",
                            FakeReply::json(FakeAppleMusic::dataReply(
                                {FakeAppleMusic::playlist(AppleMusicTop100PlaylistCatalog::all()[0].playlistId, "W")})));
        AppleMusicRankingState ranking(s.clients->client);
        QVERIFY(QCoro::waitFor(s.clients->deviceControl.login()).has_value());
        QVERIFY(QCoro::waitFor([&]() -> QCoro::Task<bool> {
            co_await ranking.initialize();
            co_return true;
        }()));
        QVERIFY(ranking.errorMessage().isEmpty());
        QCOMPARE(ranking.hotSongs().size(), 1);
        QCOMPARE(ranking.hotAlbums().size(), 1);
        QCOMPARE(ranking.weeklyTop100().size(), 1);
        QCOMPARE(ranking.weeklyTop100().first().subtitle, QString("全球"));

        s.hotSongsHang = true;
        const auto done = tabStart([&] { return ranking.loadAll(); });
        // The log was not cleared after the first load, so 4 counts the hot song requests of both
        // loads. Waiting for it makes sure the hanging ones are pending before the clock moves.
        QTRY_COMPARE(s.hotSongRequests().size(), 4);
        s.f.clock.advance(AppleMusicApiClient::kDeadlineMs);
        QTRY_VERIFY(*done);
        QCOMPARE(ranking.errorMessage(), QString("排行榜加载失败: ") + timedOutWords());
        // Both lists held an item after the first load, and the albums chart answered this time
        // too; one failing chart still empties them all.
        QVERIFY(ranking.hotAlbums().isEmpty());
        QVERIFY(ranking.weeklyTop100().isEmpty());
        QVERIFY(!ranking.isLoading());
    }

    void genresWithArtworkOrTheirFailure() {
        TabStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", "/v1/catalog/cn/genres", FakeReply::withStatus(503, "busy"));
        AppleMusicGenresState genres(s.clients->client);
        QVERIFY(QCoro::waitFor(s.clients->deviceControl.login()).has_value());
        QVERIFY(QCoro::waitFor([&]() -> QCoro::Task<bool> {
            co_await genres.initialize();
            co_return true;
        }()));
        // The message carries the words for a server error, not the body "busy" of the 503.
        QCOMPARE(genres.errorMessage(), QString("音乐类型加载失败: ") +
                                            StreamingFailureText::message({OutcomeKind::ServerError}, QLocale().name()));
        QVERIFY(genres.genres().isEmpty());
    }

    void styleSectionsCompareByKeyTitleAndItemIds() {
        AppleMusicItem a, b;
        a.id = "a";
        b.id = "b";
        // Key, title and set of items are equal in both lists, so only the order of a and b can
        // make them differ.
        const QList<AppleMusicStyleSection> one{{"home_style_1", "T", {a, b}}};
        const QList<AppleMusicStyleSection> swapped{{"home_style_1", "T", {b, a}}};
        QVERIFY(AppleMusicHomeState::sameStyleSections(one, one));
        QVERIFY(!AppleMusicHomeState::sameStyleSections(one, swapped));
    }
};

// The states need an event loop but no window, so a core application is enough. The moc include
// below is needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestAppleMusicTabStates)
#include "tst_apple_music_tab_states.moc"
