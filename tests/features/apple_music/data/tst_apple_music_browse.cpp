/*
 * Checks how the home page, genre and ranking requests turn catalogue replies into item lists:
 * what they ask for, what they drop or merge, and when they turn to another source. BrowseStage
 * logs in against a fake player, and both AppleMusicBrowse and AppleMusicRankings then read
 * through the same client from a fake catalogue host. A test scripts the host's routes, makes one
 * call and checks both the returned items and the recorded requests, since a wrong fallback often
 * shows only in what was asked. Where a test makes a second call, it clears the host's log first
 * if it goes on to count requests.
 */
#include "apple_music_stage.h"
#include "fake_player_apple_music.h"
#include "features/apple_music/data/apple_music_browse.h"
#include "features/apple_music/data/apple_music_rankings.h"
#include <QtTest>

namespace {
const QString kBrowseCharts = QStringLiteral("/v1/catalog/cn/charts");

// The home and ranking requests over a fake catalogue host, with the player's tokens.
struct BrowseStage : AppleMusicStage {
    // Declared before browse and rankings, so it is destroyed after them; both are built on the
    // client it owns.
    std::unique_ptr<AppleMusicClients> clients;
    std::unique_ptr<AppleMusicBrowse> browse;
    std::unique_ptr<AppleMusicRankings> rankings;

    // Passing false makes the player hand out an empty user token. The login and the developer
    // token are still required, so a test of the missing user token starts from an otherwise
    // complete login.
    bool start(bool withUserToken = true) {
        if (!startHosts()) return false;
        clients = makeClients();
        // Has to come before the login below, which reads these routes.
        FakeAppleMusic::installRoutes(f.player, "dev-token", withUserToken ? "user-token" : "");
        browse = std::make_unique<AppleMusicBrowse>(clients->client);
        rankings = std::make_unique<AppleMusicRankings>(clients->client);
        return QCoro::waitFor(clients->deviceControl.login()).has_value() &&
               !clients->tokens.developerToken().isEmpty();
    }
};

// The title is made from the id, so the artist is the only field in which two songs can agree.
QJsonArray browseSongs(const QList<QPair<QString, QString>>& idAndArtist) {
    QJsonArray out;
    for (const auto& [id, artist] : idAndArtist) out.append(FakeAppleMusic::song(id, "Song " + id, artist));
    return out;
}

// Keeps the order, so comparing the result checks the sequence of the items as well as which ones
// are there.
QStringList browseIds(const QList<AppleMusicItem>& items) {
    QStringList out;
    for (const auto& i : items) out.append(i.id);
    return out;
}

QJsonArray browsePlaylists(const QStringList& ids, const QString& storefront) {
    QJsonArray out;
    for (const QString& id : ids) out.append(FakeAppleMusic::playlist(id, "P " + id, storefront));
    return out;
}
}  // namespace

class TestAppleMusicBrowse : public QObject {
    Q_OBJECT
private slots:
    // The limit does two jobs. It is held between 1 and 50 for the songs asked for, so 80 asks for
    // 50 and 0 asks for 1, and it also caps the artists returned.
    void hotArtistsComeFromHotSongsByName_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("askedLimit");
        QTest::addColumn<QStringList>("ids");
        const QStringList both{"artist_alpha_s1", "artist_beta_s3"};
        QTest::newRow("fifteen") << 15 << "15" << both;
        QTest::newRow("eighty asks fifty songs") << 80 << "50" << both;
        QTest::newRow("zero asks one song") << 0 << "1" << QStringList{"artist_alpha_s1"};
    }
    void hotArtistsComeFromHotSongsByName() {
        QFETCH(int, limit);
        QFETCH(QString, askedLimit);
        QFETCH(QStringList, ids);
        BrowseStage s;
        QVERIFY(s.start());
        // The fake sends all three songs whatever limit was asked, so in the zero row it is the
        // caller that cuts the list to one artist. "Alpha" and "alpha " count as the same artist,
        // and the id joins the lower-case name with the first song's id: artist_alpha_s1.
        s.platform.setRoute("GET", kBrowseCharts,
                            FakeReply::json(FakeAppleMusic::chartReply(
                                "songs", browseSongs({{"s1", "Alpha"}, {"s2", "alpha "}, {"s3", "Beta"}}))));
        const auto r = QCoro::waitFor(s.browse->getHomeHotArtists(limit));
        QVERIFY(r.ok());
        QCOMPARE(browseIds(*r), ids);
        // The title keeps the spelling of the first song, although matching ignores case and
        // blanks.
        QCOMPARE(r->first().title, QString("Alpha"));
        QCOMPARE(r->first().subtitle, QString("热门艺人"));
        const auto seen = s.platform.requests(kBrowseCharts);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].queryValue("types"), QString("songs"));
        QCOMPARE(seen[0].queryValue("limit"), askedLimit);
    }

    void topicPlaylistsFallBackToTheChartOnlyWhenEmpty() {
        BrowseStage s;
        QVERIFY(s.start());
        const QString topicPath = "/v1/catalog/cn/playlists";
        // A successful reply with no playlists in it, the one case that may lead on to the chart.
        s.platform.setRoute("GET", topicPath, FakeReply::json(FakeAppleMusic::dataReply({})));
        s.platform.setRoute("GET", kBrowseCharts,
                            FakeReply::json(FakeAppleMusic::chartReply("playlists", browsePlaylists({"pl.1"}, "cn"))));
        const auto r = QCoro::waitFor(s.browse->getHomeTopicRecommendations(15, 30));
        QVERIFY(r.ok());
        QCOMPARE(browseIds(*r), QStringList{"pl.1"});
        const auto topic = s.platform.requests(topicPath);
        QCOMPARE(topic[0].queryValue("filter[storefront-chart]"), QString("cn"));
        // The brackets in the key must go out percent-encoded; the decoded query above cannot show
        // that.
        QVERIFY(topic[0].rawTarget.contains("filter%5Bstorefront-chart%5D=cn"));
        const auto chart = s.platform.requests(kBrowseCharts);
        QCOMPARE(chart.size(), 1);
        QCOMPARE(chart[0].queryValue("types"), QString("playlists"));
        // The caller's offset has to survive the change of source, or a later page would start
        // again at the top of the chart.
        QCOMPARE(chart[0].queryValue("offset"), QString("30"));

        s.platform.clearLog();
        // The chart route from above still works, so a fallback would succeed and hide the
        // failure. The error must be returned and the chart left alone.
        s.platform.setRoute("GET", topicPath, FakeReply::withStatus(500, "down"));
        QVERIFY(!QCoro::waitFor(s.browse->getHomeTopicRecommendations(15)).ok());
        QCOMPARE(s.platform.requestCount(kBrowseCharts), 0);
    }

    void personalRecommendationsTakeTheFirstGroupWithContent() {
        BrowseStage s;
        QVERIFY(s.start());
        // Of these four, the station is not a kind that is kept and the second pl.a repeats an id,
        // which leaves pl.a and al.1 in that order.
        const QJsonArray contents{FakeAppleMusic::playlist("pl.a", "A"),
                                  FakeAppleMusic::resource("ra.1", "stations", "Radio"),
                                  FakeAppleMusic::playlist("pl.a", "A again"), FakeAppleMusic::album("al.1", "Al")};
        // The first group is empty and is passed over, the second is used, and the third must not
        // be mixed in: its album x would show in the ids.
        const QJsonArray groups{
            QJsonObject{{"relationships", QJsonObject{{"contents", QJsonObject{{"data", QJsonArray{}}}}}}},
            QJsonObject{{"relationships", QJsonObject{{"contents", QJsonObject{{"data", contents}}}}}},
            QJsonObject{{"relationships",
                         QJsonObject{{"contents", QJsonObject{{"data", QJsonArray{FakeAppleMusic::album("x", "X")}}}}}}}};
        s.platform.setRoute("GET", "/v1/me/recommendations", FakeReply::json(FakeAppleMusic::dataReply(groups)));
        const auto r = QCoro::waitFor(s.browse->getHomePersonalizedRecommendations());
        QVERIFY(r.ok());
        QCOMPARE(browseIds(*r), (QStringList{"pl.a", "al.1"}));
        const auto seen = s.platform.requests("/v1/me/recommendations");
        // No limit was passed, so 12 is the default.
        QCOMPARE(seen[0].queryValue("limit"), QString("12"));
        QCOMPARE(seen[0].header("Music-User-Token"), QByteArray("user-token"));
    }

    void personalRecommendationsNeedTheUserToken() {
        BrowseStage s;
        // The developer token is present, so the refusal can only come from the missing user
        // token.
        QVERIFY(s.start(false));
        const auto r = QCoro::waitFor(s.browse->getHomePersonalizedRecommendations());
        QVERIFY(!r.ok());
        QCOMPARE(r.kind(), OutcomeKind::NotSignedIn);
        QCOMPARE(s.platform.requests().size(), 0);
    }

    // Runs in two parts. First, 13 genres with searches that never answer show the grouping; then
    // a working search shows the cache.
    void genreArtworkIsSearchedOncePerKeyAndInGroupsOfSix() {
        BrowseStage s;
        QVERIFY(s.start());
        QJsonArray genres;
        // Thirteen gives groups of 6, 6 and 1. None has artwork of its own, so each needs a
        // search.
        for (int i = 0; i < 13; ++i) genres.append(FakeAppleMusic::resource(QString("g%1").arg(i), "genres", QString("G%1").arg(i)));
        s.platform.setRoute("GET", "/v1/catalog/cn/genres", FakeReply::json(FakeAppleMusic::dataReply(genres)));
        // Held searches keep a group open until the time limit, so the count stands still between
        // the clock steps below.
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::hang());
        // Shared with the coroutine because a failing check returns from the test early; the
        // coroutine may still be suspended then and must have somewhere valid to write its result.
        auto pending = std::make_shared<std::optional<AppleMusicBrowse::Items>>();
        [](AppleMusicBrowse& b, std::shared_ptr<std::optional<AppleMusicBrowse::Items>> out) -> QCoro::Task<> {
            *out = co_await b.getGenresWithArtwork();
        }(*s.browse, pending);
        QTRY_COMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 6);
        // One full limit ends all six held searches together, and only then does the next group
        // start.
        s.f.clock.advance(AppleMusicApiClient::kDeadlineMs);
        QTRY_COMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 12);
        s.f.clock.advance(AppleMusicApiClient::kDeadlineMs);
        QTRY_COMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 13);
        s.f.clock.advance(AppleMusicApiClient::kDeadlineMs);
        QTRY_VERIFY(pending->has_value());
        QVERIFY(pending->value().ok());
        QCOMPARE(pending->value()->size(), 13);
        // A failed search costs a genre its picture but not its place: all 13 are returned, and
        // the last keeps its position.
        QCOMPARE(pending->value()->at(12).id, QString("g12"));
        QCOMPARE(s.browse->cachedArtworkCount(), 0);  // failed searches cache nothing

        // Only songs carry artwork; two ids that differ in case and blanks share one entry.
        const QJsonArray twins{FakeAppleMusic::resource(" Rock ", "genres", "Rock"),
                               FakeAppleMusic::resource("g-art", "genres", "Art",
                                                        {{"artwork", QJsonObject{{"url", "https://img/{w}.{f}"}}}})};
        s.platform.setRoute("GET", "/v1/catalog/cn/genres", FakeReply::json(FakeAppleMusic::dataReply(twins)));
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath,
                            FakeReply::json(FakeAppleMusic::searchReply({FakeAppleMusic::song("1", "x")})));
        // Drops the 13 searches of the first part, so the count at the end covers the next two
        // calls.
        s.platform.clearLog();
        auto first = QCoro::waitFor(s.browse->getGenresWithArtwork());
        QVERIFY(first.ok());
        QCOMPARE(first->at(0).artworkUrl, QString("https://img.example.test/360x360bb.jpg"));
        // This genre brings its own artwork template, where {w} becomes 360 and {f} becomes jpg,
        // so no search is needed for it.
        QCOMPARE(first->at(1).artworkUrl, QString("https://img/360.jpg"));
        // The key is trimmed and put in lower case, so "rock" finds the entry stored for " Rock ".
        const QJsonArray lower{FakeAppleMusic::resource("rock", "genres", "Rock")};
        s.platform.setRoute("GET", "/v1/catalog/cn/genres", FakeReply::json(FakeAppleMusic::dataReply(lower)));
        QVERIFY(QCoro::waitFor(s.browse->getGenresWithArtwork()).ok());
        // One search over both calls: the first looks up Rock, and the second takes it from the
        // cache.
        QCOMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 1);
        QCOMPARE(s.platform.requests(FakeAppleMusic::kSearchPath)[0].queryValue("types"), QString("playlists,albums,songs"));
    }

    void aGenrePreviewSkipsAFailingChart() {
        BrowseStage s;
        QVERIFY(s.start());
        // The playlists chart fails, while any other type returns the same album twice, so one
        // reply tests both the carrying on and the removal of repeats.
        s.platform.setRouteHandler("GET", kBrowseCharts, [](const RecordedRequest& r) {
            if (r.queryValue("types") == "playlists") return FakeReply::withStatus(500, "x");
            return FakeReply::json(FakeAppleMusic::chartReply(
                r.queryValue("types"), {FakeAppleMusic::album("al.1", "A"), FakeAppleMusic::album("al.1", "A")}));
        });
        const auto r = QCoro::waitFor(s.browse->getHomeGenrePreview(" 14 ", "Pop"));
        QVERIFY(r.ok());
        QCOMPARE(browseIds(*r), QStringList{"al.1"});
        const auto seen = s.platform.requests(kBrowseCharts);
        // The failed playlists request and one more. The second shows the genre id trimmed from "
        // 14 " to 14 and a default limit of 15.
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[1].queryValue("genre"), QString("14"));
        QCOMPARE(seen[1].queryValue("limit"), QString("15"));
    }

    // Takes one item from each chart in turn. Round one gives P1, A1, R1; in round two the albums
    // have run out, so it gives P2, R2; the limit of 5 is then reached and P3 is left out.
    void genreSectionsInterleaveTheirCharts() {
        BrowseStage s;
        QVERIFY(s.start());
        s.platform.setRouteHandler("GET", kBrowseCharts, [](const RecordedRequest& r) {
            const QString type = r.queryValue("types");
            QJsonArray data;
            if (type == "playlists")
                data = {FakeAppleMusic::playlist("P1", "p"), FakeAppleMusic::playlist("P2", "p"), FakeAppleMusic::playlist("P3", "p")};
            if (type == "albums") data = {FakeAppleMusic::album("A1", "a")};
            if (type == "artists")
                data = {FakeAppleMusic::resource("R1", "artists", "r"), FakeAppleMusic::resource("R2", "artists", "r")};
            // Acts as a chart with no second page: a request that names an offset gets an empty
            // list.
            if (!r.queryValue("offset").isEmpty()) data = {};
            return FakeReply::json(FakeAppleMusic::chartReply(type, data));
        });
        const auto r = QCoro::waitFor(s.browse->getGenreSectionContent("21", "Rock", 5));
        QVERIFY(r.ok());
        QCOMPARE(browseIds(*r), (QStringList{"P1", "A1", "R1", "P2", "R2"}));
        s.platform.clearLog();
        // An empty later page is a success with no items, the end of the list. It must not be
        // filled up from a search, which would add unrelated items while scrolling.
        const auto later = QCoro::waitFor(s.browse->getGenreSectionContent("21", "Rock", 5, 25));
        QVERIFY(later.ok() && later->isEmpty());
        QCOMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 0);
    }

    // An item with no id is still recognised as a repeat by its other fields, so p, a and a again
    // give two items. dedupeById goes by id alone, and a, p, p leave one.
    void interleaveSkipsRepeatsWithoutIds() {
        AppleMusicItem a;
        a.type = "albums";
        a.title = "T";
        a.subtitle = "S";
        AppleMusicItem p;
        p.id = "p";
        const auto out = AppleMusicBrowse::interleaveDistinct({{p, a}, {a}}, 10);
        QCOMPARE(out.size(), 2);
        QCOMPARE(AppleMusicBrowse::dedupeById({a, p, p}).size(), 1);
    }

    // --- rankings ---

    void weeklyTop100LooksInFurtherStorefrontsForTheMissing() {
        // Twelve of the 15 playlists exist in cn and the other three only in us, so one further
        // storefront completes the list.
        BrowseStage s;
        QVERIFY(s.start());
        const auto specs = AppleMusicTop100PlaylistCatalog::all();
        QStringList inCn, inUs;
        // The conditional picks the list itself, not a copy, so the append lands in inCn or inUs.
        for (int i = 0; i < 15; ++i) (i < 12 ? inCn : inUs).append(specs[i].playlistId);
        inCn[0] = inCn[0].toUpper();  // an id in capitals still matches
        s.platform.setRoute("GET", "/v1/catalog/cn/playlists",
                            FakeReply::json(FakeAppleMusic::dataReply(browsePlaylists(inCn, "cn"))));
        s.platform.setRoute("GET", "/v1/catalog/us/playlists",
                            FakeReply::json(FakeAppleMusic::dataReply(browsePlaylists(inUs, "us"))));
        const auto r = QCoro::waitFor(s.rankings->getRankingWeekly(15));
        QVERIFY(r.ok());
        QCOMPARE(r->size(), 15);
        // Title and subtitle come from the built-in entry; the host's own title would have been "P
        // " and the id.
        QCOMPARE(r->at(1).subtitle, QString("中国大陆"));
        QCOMPARE(r->at(1).title, QString("每周Top100"));
        QCOMPARE(r->at(1).sourceStorefront, QString("cn"));
        QCOMPARE(r->at(14).sourceStorefront, QString("us"));
        const auto us = s.platform.requests("/v1/catalog/us/playlists");
        QCOMPARE(us.size(), 1);
        // Only the three missing ids are asked for again, in their original order.
        QCOMPARE(us[0].queryValue("ids").split(','), inUs);
        // Nothing is missing after us, so the search through the storefronts ends there.
        QCOMPARE(s.platform.requestCount("/v1/catalog/hk/playlists"), 0);
        // The commas between the ids go out encoded, which only the raw target shows.
        QVERIFY(s.platform.requests("/v1/catalog/cn/playlists")[0].rawTarget.contains("%2C"));

        s.platform.clearLog();
        // A limit of 0 is raised to 1, so the request holds the first id alone.
        QVERIFY(QCoro::waitFor(s.rankings->getRankingWeekly(0)).ok());
        QCOMPARE(s.platform.requests("/v1/catalog/cn/playlists")[0].queryValue("ids"), specs[0].playlistId);
    }

    void cityGroupsAreKnownByNameOrByTop25Titles_data() {
        QTest::addColumn<QJsonObject>("group");
        QTest::addColumn<bool>("city");
        // Numbers the ids so that the playlists in a group differ in more than their titles.
        auto titled = [](const QStringList& titles) {
            QJsonArray data;
            int n = 0;
            for (const QString& t : titles) data.append(FakeAppleMusic::playlist(QString("pl.%1").arg(n++), t));
            return data;
        };
        QTest::newRow("named") << QJsonObject{{"name", "City Charts"}, {"data", titled({"x"})}} << true;
        // The name may also sit under attributes and be in Chinese; with no data in the group, the
        // name alone decides.
        QTest::newRow("attributes name") << QJsonObject{{"attributes", QJsonObject{{"name", "城市排行"}}}} << true;
        // The second title has a full-width colon, and it must count like the plain one to reach
        // the two that are needed. The next row has a single such title and is not a city group.
        QTest::newRow("two top 25") << QJsonObject{{"name", "Mixed"}, {"data", titled({"Top 25: Seoul", "Top 25：Busan"})}}
                                    << true;
        QTest::newRow("one top 25") << QJsonObject{{"name", "Mixed"}, {"data", titled({"Top 25: Seoul", "Hits"})}} << false;
    }
    void cityGroupsAreKnownByNameOrByTop25Titles() {
        QFETCH(QJsonObject, group);
        QFETCH(bool, city);
        QCOMPARE(AppleMusicRankings::isCityChartGroup(group), city);
    }

    void cityChartsFallBackToTheBuiltInCities() {
        BrowseStage s;
        QVERIFY(s.start());
        // Every chart probe fails, which leaves the built-in list of cities as the only source.
        for (const char* sf : {"cn", "hk", "us", "jp"})
            s.platform.setRoute("GET", QString("/v1/catalog/%1/charts").arg(sf), FakeReply::withStatus(500, "x"));
        QStringList ids;
        for (const auto& c : AppleMusicRankings::cityFallbacks())
            if (!c.playlistId.isEmpty()) ids.append(c.playlistId);
        s.platform.setRoute("GET", "/v1/catalog/cn/playlists",
                            FakeReply::json(FakeAppleMusic::dataReply(browsePlaylists(ids, "cn"))));
        // The limit of 25 is above the number of known cities, so it cuts nothing off.
        const auto r = QCoro::waitFor(s.rankings->getRankingCityCharts(25));
        QVERIFY(r.ok());
        QCOMPARE(r->size(), 15);  // the city without a known playlist is skipped
        // The title comes from the built-in list, since the fake host calls its playlists "P " and
        // the id.
        QCOMPARE(r->first().title, QString("Top 25: 上海"));
        QCOMPARE(r->first().sourceStorefront, QString("cn"));
        QCOMPARE(s.platform.requestCount("/v1/catalog/us/playlists"), 0);
        QCOMPARE(s.platform.requests("/v1/catalog/cn/playlists")[0].queryValue("ids").split(',').size(), 15);
    }

    void aCityChartProbeHitStopsAtItsLimit() {
        BrowseStage s;
        QVERIFY(s.start());
        QJsonArray data;
        // Eight entries but seven ids, because i % 7 makes the last one pl.0 again. Both numbers
        // are above the limit of 5, so the limit is what sets the size of the result.
        for (int i = 0; i < 8; ++i) data.append(FakeAppleMusic::playlist(QString("pl.%1").arg(i % 7), "Top 25: X"));
        const QJsonObject results{{"playlists", QJsonArray{QJsonObject{{"name", "City Charts"}, {"data", data}}}}};
        s.platform.setRoute("GET", "/v1/catalog/cn/charts",
                            FakeReply::json(QJsonDocument(QJsonObject{{"results", results}}).toJson()));
        const auto r = QCoro::waitFor(s.rankings->getRankingCityCharts(5));
        QVERIFY(r.ok());
        QCOMPARE(r->size(), 5);
        QCOMPARE(s.platform.requests("/v1/catalog/cn/charts")[0].queryValue("with"), QString("cityCharts"));
        // The group was found in cn, so the next storefront is not probed.
        QCOMPARE(s.platform.requestCount("/v1/catalog/hk/charts"), 0);
    }
};

// The tests need an event loop for sockets and coroutines but no display, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestAppleMusicBrowse)
#include "tst_apple_music_browse.moc"
