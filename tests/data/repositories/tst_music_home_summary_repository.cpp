/*
 * Checks that the music home summary comes from one combined route when the player has it and is
 * otherwise put together from three older lists. MusicHomeSummaryRepository makes that choice from
 * the capabilities passed to load() and from the HTTP status of the combined route, and fetches
 * through DeviceMusicHomeSummaryApi. The fake player records requests in order, so the tests can
 * check which path was taken as well as the result.
 */
#include "api_test_fixture.h"
#include "data/repositories/device_music_home_summary_api.h"
#include "data/repositories/music_home_summary_repository.h"
#include "data/models/device/service_capabilities.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// `count` entries made by `entry(i)` as a JSON list.
template <class Entry>
QJsonArray homeSummaryList(int count, Entry entry) {
    // The index goes to the callback so that each entry differs. A count of 0 gives an empty list.
    QJsonArray list;
    for (int i = 0; i < count; ++i) list.append(entry(i));
    return list;
}

QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

ServiceCapabilities capabilitiesWithSummary(bool summary) {
    // Goes through fromJson, so the flag is read as in a real reply. With false the feature is
    // named but off, which is not the same as passing no capabilities at all.
    return ServiceCapabilities::fromJson(QJsonObject{{"code", 1}, {"features", QJsonObject{{"httpMusicHomeSummaryV1", summary}}}});
}

}  // namespace

class TestMusicHomeSummaryRepository : public QObject {
    Q_OBJECT
    std::unique_ptr<ApiTestFixture> m_api;
    // Stands between the other two: it refers to services owned by m_api, and m_repository refers
    // to it. Build them in this order and destroy them in reverse.
    std::unique_ptr<DeviceMusicHomeSummaryApi> m_device;
    std::unique_ptr<MusicHomeSummaryRepository> m_repository;

    // The three older lists, with more entries than the summary keeps.
    void serveLegacyLists(QByteArray collected = {}, QByteArray artists = {}) {
        // An empty argument means "serve the default list", so a test can replace one reply and
        // leave the others valid. The defaults hold 20, 12 and 11 entries, each above the 10 that
        // the summary keeps.
        const auto song = [](int i) { return QJsonObject{{"name", QStringLiteral("s%1").arg(i)}, {"path", QStringLiteral("/m/%1").arg(i)}}; };
        m_api->player.setRoute("GET", "/music/recently_played",
                               FakeReply::json(compact({{"code", 1}, {"data", homeSummaryList(20, song)}})));
        // Success is code 200 here and 1 in the other two lists, so both values have to be
        // accepted.
        if (collected.isEmpty()) collected = compact({{"code", 200}, {"message", ""}, {"data", homeSummaryList(12, song)}});
        m_api->player.setRoute("GET", "/music/recently_collected", FakeReply::json(collected));
        if (artists.isEmpty())
            artists = compact({{"code", 1}, {"message", ""}, {"data", homeSummaryList(11, [](int i) {
                                   return QJsonObject{{"artist", QStringLiteral("a%1").arg(i)}, {"singerPhoto", ""}};
                               })}});
        m_api->player.setRoute("GET", "/music/artist/recently_collected", FakeReply::json(artists));
    }
    QStringList requestPaths() const {
        // Lists every request the player got, in order. Comparing the whole list also proves that
        // nothing else was asked for.
        QStringList paths;
        for (const RecordedRequest& r : m_api->player.requests()) paths.append(r.path);
        return paths;
    }
    ApiResult<MusicHomeSummary> load(std::optional<ServiceCapabilities> capabilities) {
        // Passes a default token that nobody cancels. The cancellation test calls the repository
        // directly because it needs its own token.
        return ApiTestFixture::await(m_repository->load({}, capabilities));
    }

private slots:
    void init() {
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->start());
        m_device = std::make_unique<DeviceMusicHomeSummaryApi>(*m_api->library, *m_api->collections);
        m_repository = std::make_unique<MusicHomeSummaryRepository>(*m_device);
    }
    void cleanup() {
        // Reverse order of construction, since each object was built on the one released after it.
        m_repository.reset();
        m_device.reset();
        m_api.reset();
    }

    // Unknown capabilities are treated like a yes: the combined route is tried first in both rows.
    void theSummaryRouteFirst_data() {
        QTest::addColumn<bool>("known");
        QTest::newRow("capabilities unknown") << false;
        QTest::newRow("capabilities name the route") << true;
    }
    void theSummaryRouteFirst() {
        QFETCH(bool, known);
        // The older lists are served as well, so that a needless request for them would succeed
        // and show up in the recorded paths.
        serveLegacyLists();
        m_api->player.setRoute("GET", "/music/home_summary",
                               FakeReply::json(R"({"code":200,"data":{"favoriteAlbums":[{"album":"A"}]}})"));
        const auto summary = load(known ? std::optional(capabilitiesWithSummary(true)) : std::nullopt);
        QVERIFY(summary.ok());
        QVERIFY(!summary->legacyFallback);
        QCOMPARE(summary->favoriteAlbums.size(), 1);
        QCOMPARE(requestPaths(), QStringList{"/music/home_summary"});
        QCOMPARE(m_api->player.requests("/music/home_summary").first().queryValue("limit"), QStringLiteral("10"));
    }

    // A summaryStatus of 0 means that no reply is set up for the combined route. That row has
    // capabilities that rule the route out, so it must not even be tried, while the 404 and 501
    // rows show one attempt before the older lists.
    void olderListsWhenTheRouteIsMissing_data() {
        QTest::addColumn<bool>("withCapabilities");
        QTest::addColumn<int>("summaryStatus");
        QTest::addColumn<QStringList>("paths");
        const QStringList legacy{"/music/recently_played", "/music/recently_collected", "/music/artist/recently_collected"};
        QTest::newRow("capabilities lack the route") << true << 0 << legacy;
        QTest::newRow("route answers 404") << false << 404 << (QStringList{"/music/home_summary"} + legacy);
        QTest::newRow("route answers 501") << false << 501 << (QStringList{"/music/home_summary"} + legacy);
    }
    void olderListsWhenTheRouteIsMissing() {
        QFETCH(bool, withCapabilities);
        QFETCH(int, summaryStatus);
        QFETCH(QStringList, paths);
        serveLegacyLists();
        if (summaryStatus) m_api->player.setRoute("GET", "/music/home_summary", FakeReply::withStatus(summaryStatus));
        const auto summary = load(withCapabilities ? std::optional(capabilitiesWithSummary(false)) : std::nullopt);
        QVERIFY2(summary.ok(), qPrintable(summary.error.toString()));
        QCOMPARE(requestPaths(), paths);  // one after another, in this order
        QVERIFY(summary->legacyFallback);
        // None of the three older lists supplies albums, so this part stays empty in the fallback.
        QVERIFY(summary->favoriteAlbums.isEmpty());
        // Cut from the 20 entries served to 10. The other two lists shrink from 12 and 11 in the
        // same way.
        QCOMPARE(summary->recentPlayed.size(), 10);
        QCOMPARE(summary->recentCollected.size(), 10);
        QCOMPARE(summary->favoriteArtists.size(), 10);
        // More plays are requested than are kept, 20 against 10, whereas the collected songs are
        // requested with a page size of exactly 10.
        QCOMPARE(m_api->player.requests("/music/recently_played").first().queryValue("limit"), QStringLiteral("20"));
        const RecordedRequest collected = m_api->player.requests("/music/recently_collected").first();
        QCOMPARE(collected.queryValue("pageSize"), QStringLiteral("10"));
        // No artist filter may be sent. QString comparison treats null and empty as equal, so this
        // accepts both an absent and an empty parameter.
        QCOMPARE(collected.queryValue("artist"), QString());
    }

    // Two rows fail on the combined route itself and two in an older list after a 404. Either way
    // the caller gets the message of the step that failed.
    void failuresReachTheCaller_data() {
        QTest::addColumn<int>("summaryStatus");
        QTest::addColumn<QByteArray>("summaryBody");
        QTest::addColumn<QByteArray>("collected");
        QTest::addColumn<QByteArray>("artists");
        QTest::addColumn<QString>("message");
        // The data is a list where an object is needed, which is reported as having no data.
        QTest::newRow("unreadable summary") << 200 << QByteArray(R"({"code":200,"data":[]})") << QByteArray()
                                            << QByteArray() << QStringLiteral("首页音乐摘要缺少 data");
        QTest::newRow("summary refused") << 200 << QByteArray(R"({"code":0})") << QByteArray() << QByteArray()
                                         << QStringLiteral("首页音乐摘要返回失败: 0");
        QTest::newRow("older list refused") << 404 << QByteArray() << QByteArray(R"({"code":0,"message":"库忙"})")
                                            << QByteArray() << QStringLiteral("库忙");
        // The empty third value makes serveLegacyLists use its valid default, so the failure comes
        // from the artists list. Its 500 is a code in the body, sent with HTTP status 200.
        QTest::newRow("artists refused") << 404 << QByteArray() << QByteArray()
                                         << QByteArray(R"({"code":500,"message":"no artists","data":[]})")
                                         << QStringLiteral("no artists");
    }
    void failuresReachTheCaller() {
        QFETCH(int, summaryStatus);
        QFETCH(QByteArray, summaryBody);
        QFETCH(QByteArray, collected);
        QFETCH(QByteArray, artists);
        QFETCH(QString, message);
        serveLegacyLists(collected, artists);
        m_api->player.setRoute("GET", "/music/home_summary", FakeReply::json(summaryBody, summaryStatus));
        const auto summary = load(std::nullopt);
        QVERIFY(!summary.ok());
        QCOMPARE(summary.error.message, message);
        // A combined route that answers but is refused or unreadable must not trigger the
        // fallback, or the real error would be hidden behind the older lists.
        if (summaryStatus == 200) QCOMPARE(m_api->player.requestCount("/music/recently_played"), 0);
    }

    // The token is cancelled before load() starts. The call must end as Cancelled without any
    // request, so cancellation isn't mistaken for a route the player lacks.
    void aCancelledLoadIsNotReplaced() {
        serveLegacyLists();
        CancelToken token;
        token.cancel("left home");
        const auto summary = ApiTestFixture::await(m_repository->load(token, std::nullopt));
        QCOMPARE(summary.error.kind, ApiError::Kind::Cancelled);
        QVERIFY(m_api->player.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMusicHomeSummaryRepository)
#include "tst_music_home_summary_repository.moc"
