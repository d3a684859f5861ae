#include "data/services/streaming/capabilities/streaming_search.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/search/search_state.h"
#include "data/services/search/streaming_search_hits.h"
#include "data/services/session/device_session.h"
#include "fake_player.h"
#include "fake_search_routes.h"
#include "my_app.h"
#include "presentation/screens/search/search_results_controller.h"
#include "presentation/shell/main_tab_controller.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace streaming_lanes_screen {
// A service registered by the test: two song hits, one album and one artist,
// and a log of what search asked of it.
class FakeLaneSearch final : public StreamingSearch {
public:
    QStringList log;
    QString sourceLabel(const QString&) const override { return QStringLiteral("Fake Stream"); }
    QString sourceIcon() const override { return QStringLiteral("fake"); }
    QCoro::Task<Outcome<>> checkUsable() override { co_return Outcome<>{}; }
    QCoro::Task<Outcome<StreamingSearchPage>> searchPage(StreamingSearchKind kind, QString keyword, int page,
                                                         int) override {
        log.append(QStringLiteral("search %1 %2 %3").arg(int(kind)).arg(keyword).arg(page));
        StreamingSearchPage answer;
        if (kind == StreamingSearchKind::Songs)
            answer.hits = {hit("s1", "First Song"), hit("s2", "Second Song")};
        else if (kind == StreamingSearchKind::Albums)
            answer.hits = {hit("a1", "An Album")};
        else
            answer.hits = {hit("r1", "An Artist")};
        co_return answer;
    }
    QCoro::Task<Outcome<>> playHit(QList<StreamingSearchHit> hits, int index) override {
        QStringList ids;
        for (const auto& h : hits) ids.append(h.id);
        log.append(QStringLiteral("play %1 of %2").arg(hits.at(index).id, ids.join(',')));
        co_return Outcome<>{};
    }
    QCoro::Task<Outcome<>> openAlbum(StreamingSearchHit h) override {
        log.append(QStringLiteral("album ") + h.id);
        co_return Outcome<>{};
    }
    QCoro::Task<Outcome<>> openArtist(StreamingSearchHit h) override {
        log.append(QStringLiteral("artist ") + h.id);
        co_return Outcome<>{};
    }

private:
    static StreamingSearchHit hit(const QString& id, const QString& title) {
        return StreamingSearchHit{id, title, QStringLiteral("Someone"), {}, {}, {}, QJsonObject{{"own", id}}};
    }
};

// A registered service of the test's: its app, its source kind and its search.
class FakeService final : public StreamingService {
public:
    FakeService(StreamingSearch* search, QString packageName, QString sourceKind)
        : m_search(search), m_package(std::move(packageName)), m_kind(std::move(sourceKind)) {}
    QString packageName() const override { return m_package; }
    QString sourceKind() const override { return m_kind; }
    StreamingSearch* search() override { return m_search; }

private:
    StreamingSearch* m_search;
    QString m_package;
    QString m_kind;
};

// A service whose song hits the page groups as a source of its own: library-shaped songs, a
// play next under its own source, and its own song sheet; a log of what the page asked of it.
class FakeGroupingSearch final : public StreamingSearch {
public:
    QStringList log;
    QString sourceLabel(const QString&) const override { return QStringLiteral("Fake Group"); }
    QString sourceIcon() const override { return QStringLiteral("#123456 F"); }
    QCoro::Task<Outcome<>> checkUsable() override { co_return Outcome<>{}; }
    QCoro::Task<Outcome<StreamingSearchPage>> searchPage(StreamingSearchKind kind, QString keyword, int page,
                                                         int) override {
        log.append(QStringLiteral("search %1 %2").arg(int(kind)).arg(keyword));
        if (page > 0) log.append(QStringLiteral("search %1 %2 page %3").arg(int(kind)).arg(keyword).arg(page));
        StreamingSearchPage answer;
        if (kind == StreamingSearchKind::Songs) answer.hits = StreamingSearchHits::ofSongs({song("g1"), song("g2")});
        // Three albums, then a further page of one.
        if (kind == StreamingSearchKind::Albums && page == 0) {
            answer.hits = {album("ga1", "Grouped Album"), album("ga2", "Second Album"), album("ga3", "Third Album")};
            answer.nextPage = 1;
        } else if (kind == StreamingSearchKind::Albums) {
            answer.hits = {album("ga4", "Further Album")};
        }
        co_return answer;
    }
    bool pagesFurther() const override { return true; }
    QCoro::Task<Outcome<>> openAlbum(StreamingSearchHit h) override {
        log.append(QStringLiteral("album ") + h.id);
        co_return Outcome<>{};
    }
    QString hitKeyWord() const override { return QStringLiteral("fakegroup"); }
    QString playSource() const override { return QStringLiteral("fake_group"); }
    QString songIdOf(const MusicModel& hit) const override { return hit.musicId.value_or(QString()); }
    QCoro::Task<> showSongMore(std::shared_ptr<StreamingSearchHost>, MusicModel hit) override {
        log.append(QStringLiteral("more ") + hit.musicId.value_or(QString()));
        co_return;
    }

private:
    // The hit's id is not in its payload: a row that opens must pass the whole hit on.
    static StreamingSearchHit album(const QString& id, const QString& title) {
        return StreamingSearchHit{id, title, "Someone", {}, {}, {}, QJsonObject{{"albumId", id}, {"title", title}}};
    }
    static MusicModel song(const QString& id) {
        MusicModel m{.name = "Grouped " + id, .path = "fakegroup://" + id};
        m.musicId = id;
        return m;
    }
};

QQuickItem* findIn(QQuickItem* from, const QString& name) { return QmlItemSearch::find(from, name); }

void press(QQuickWindow* window, QQuickItem* item) {
    QVERIFY2(item, "no such control");
    QTest::mouseClick(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(item, 0.5));
}

QQuickItem* resultsPageFor(QQuickItem* content, const QString& keyword) {
    auto* tabs = qvariant_cast<MainTabController*>(findIn(content, "shell")->property("controller"));
    tabs->tabTap(3);
    QQuickItem* screen = nullptr;
    if (!QTest::qWaitFor([&] { return (screen = findIn(content, "searchScreen")) != nullptr; }, 10'000)) return nullptr;
    QMetaObject::invokeMethod(screen, "openResults", Q_ARG(QVariant, QVariant(keyword)));
    QQuickItem* page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = findIn(content, "searchResultsPage")) != nullptr; }, 10'000)) return nullptr;
    const bool in = QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5; }, 10'000);
    return in ? page : nullptr;
}

void serveSearchPlayer(FakePlayer& player, FakeSearchRoutes& routes) {
    player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-S","deviceName":"Den"})"));
    player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
    player.setRoute("GET", "/service/capabilities",
                    FakeReply::json(R"({"code":200,"sn":"SN-S","phoneIp":"127.0.0.1","features":{}})"));
    player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
    routes.install(player);
}
}  // namespace streaming_lanes_screen

// A streaming service registered with the root: its lanes show its hits on the
// results page, a tap hands the hit and its lane over to it, and its album and
// artist rows open through it; without it the page shows no streaming groups.
// One that names its hits is a source of the page's filter and groups.
class TestScreenSearchStreamingLanes : public QObject {
    Q_OBJECT
private slots:
    void registeredServiceLanes() {
        using namespace streaming_lanes_screen;
        // Outlives the app that holds it.
        FakeLaneSearch search;
        FakePlayer player;
        QVERIFY(player.start());
        FakeSearchRoutes routes;
        serveSearchPlayer(player, routes);
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QCOMPARE(QmlItemSearch::awaitTask(app.deviceSession().connectToDeviceByIp(player.host())),
                 std::optional<bool>(true));
        auto* window = stage.show(QmlScreenStage::kShellWindow, QSize(430, 932));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* page = resultsPageFor(window->contentItem(), QStringLiteral("blue"));
        QVERIFY(page);
        auto* controller = qvariant_cast<SearchResultsController*>(page->property("controller"));
        QVERIFY(controller);

        // Nothing registered: the library's group only; the app's Apple Music lane has no hits
        // (this player hands over no token).
        QTRY_VERIFY(findIn(page, "searchResultsGroup0"));
        QTRY_VERIFY(!app.searchState().isRemoteSearching());
        QVERIFY(!findIn(page, "searchResultsGroup_fakeStream"));
        for (const auto& lane : app.searchState().results().streaming)
            QVERIFY2(lane.songs.isEmpty() && lane.albums.isEmpty() && lane.artists.isEmpty(), qPrintable(lane.sourceKind));

        QVERIFY(app.streamingServices().add(std::make_unique<FakeService>(&search, "com.example.fakestream", "fakeStream")));
        controller->searchAgain();
        QTRY_VERIFY(findIn(page, "searchResultsGroup_fakeStream"));
        QVERIFY(search.log.contains("search 0 blue 0"));
        const QVariantList groups = controller->songGroups();
        const QVariantMap fake = groups.last().toMap();
        QCOMPARE(fake.value("label").toString(), QString("Fake Stream"));
        const QVariantList rows = fake.value("rows").toList();
        QCOMPARE(rows.size(), 2);
        const QString second = rows.at(1).toMap().value("key").toString();
        QTRY_VERIFY(findIn(page, "searchSongRow_" + second));

        press(window, findIn(page, "searchSongRow_" + second));
        QTRY_VERIFY(search.log.contains("play s2 of s1,s2"));
        QTRY_VERIFY(controller->pendingKey().isEmpty());

        // The album and artist rows open through the service.
        press(window, findIn(page, "searchResultsTab1"));
        QTRY_VERIFY(findIn(page, "searchResultsGroup_fakeStream"));
        const QString album = controller->albumGroups().last().toMap().value("rows").toList().first().toMap().value("key").toString();
        QTRY_VERIFY(findIn(page, "searchCollectionRow_" + album));
        press(window, findIn(page, "searchCollectionRow_" + album));
        QTRY_VERIFY(search.log.contains("album a1"));
        press(window, findIn(page, "searchResultsTab2"));
        QTRY_VERIFY(!controller->artistGroups().isEmpty() &&
                    controller->artistGroups().last().toMap().value("sourceKind") == QString("fakeStream"));
        const QString artist = controller->artistGroups().last().toMap().value("rows").toList().first().toMap().value("key").toString();
        QTRY_VERIFY(findIn(page, "searchCollectionRow_" + artist));
        press(window, findIn(page, "searchCollectionRow_" + artist));
        QTRY_VERIFY(search.log.contains("artist r1"));
    }

    // A service that names its hits groups them as a source of its own, after the app's four and
    // before Spotify: its filter tile, its rows' play next and more buttons and its album row ask the service.
    void aServiceThatNamesItsHitsIsASource() {
        using namespace streaming_lanes_screen;
        FakeGroupingSearch search;
        FakePlayer player;
        QVERIFY(player.start());
        FakeSearchRoutes routes;
        routes.keepQueueSources.append("fake_group");
        serveSearchPlayer(player, routes);
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QCOMPARE(QmlItemSearch::awaitTask(app.deviceSession().connectToDeviceByIp(player.host())),
                 std::optional<bool>(true));
        QVERIFY(app.streamingServices().add(std::make_unique<FakeService>(&search, "com.example.fakegroup", "fakeGroup")));
        auto* window = stage.show(QmlScreenStage::kShellWindow, QSize(430, 932));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* page = resultsPageFor(window->contentItem(), QStringLiteral("blue"));
        QVERIFY(page);
        auto* controller = qvariant_cast<SearchResultsController*>(page->property("controller"));
        QVERIFY(controller);

        const SearchMusicSource grouped = SearchMusicSource::service("fakeGroup");
        QCOMPARE(controller->numberOf(grouped), 5);
        QCOMPARE(controller->numberOf(SearchMusicSource::Spotify), 6);
        QTRY_VERIFY(findIn(page, "searchResultsGroup5"));
        QVERIFY(search.log.contains("search 0 blue"));
        const QVariantMap group = controller->songGroups().last().toMap();
        QCOMPARE(group.value("label").toString(), QString("Fake Group"));
        QCOMPARE(group.value("icon").toString(), QString("#123456 F"));
        const QString key = group.value("rows").toList().at(1).toMap().value("key").toString();
        QCOMPARE(key, QString("search-song:fakegroup:g2"));

        // Play next goes to the player under the service's own source and song id.
        QQuickItem* next = nullptr;
        QTRY_VERIFY((next = findIn(page, "searchSongNext_" + key)) && next->isVisible() && next->isEnabled());
        QVERIFY(QuickItems::waitForFrame(window));
        // A press during the list's settling may miss: pressed again only while nothing arrived.
        QVERIFY(QTest::qWaitFor([&] {
            if (!FakeSearchRoutes::plays(player).isEmpty()) return true;
            if (QQuickItem* b = findIn(page, "searchSongNext_" + key)) press(window, b);
            return QTest::qWaitFor([&] { return !FakeSearchRoutes::plays(player).isEmpty(); }, 3000);
        }, 15'000));
        QCOMPARE(FakeSearchRoutes::plays(player).size(), 1);
        const QJsonObject play = FakeSearchRoutes::plays(player).first();
        QCOMPARE(play.value("operation").toString(), QString("INSERT_NEXT"));
        QCOMPARE(play.value("source").toString(), QString("fake_group"));
        QCOMPARE(play.value("item").toObject().value("sourceMetadata").toObject().value("songId").toString(), QString("g2"));

        // The row's more button opens the service's own sheet.
        QVERIFY(QTest::qWaitFor([&] {
            if (search.log.contains("more g2")) return true;
            if (QQuickItem* row = findIn(page, "searchSongRow_" + key)) press(window, findIn(row, "song-row-more"));
            return QTest::qWaitFor([&] { return search.log.contains("more g2"); }, 3000);
        }, 15'000));

        // Its album row opens through the service.
        press(window, findIn(page, "searchResultsTab1"));
        QQuickItem* album = nullptr;
        QTRY_VERIFY((album = findIn(page, "searchCollectionRow_fakegroup_album_ga1")) && album->isVisible());
        // As above, a press while the tabs still slide may miss.
        QVERIFY(QTest::qWaitFor([&] {
            if (search.log.contains("album ga1")) return true;
            if (QQuickItem* row = findIn(page, "searchCollectionRow_fakegroup_album_ga1")) press(window, row);
            return QTest::qWaitFor([&] { return search.log.contains("album ga1"); }, 3000);
        }, 15'000));
        QCOMPARE(search.log.count("album ga1"), 1);

        // Its further albums: a row the search holds and one of a further page open through the service.
        QQuickItem* more = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            if ((more = findIn(window->contentItem(), "searchMoreResultsPage"))) return true;
            if (QQuickItem* b = findIn(page, "searchResultsMore5")) press(window, b);
            return QTest::qWaitFor([&] { return (more = findIn(window->contentItem(), "searchMoreResultsPage")) != nullptr; }, 3000);
        }, 20'000));
        QTRY_VERIFY(qAbs(more->mapToScene(QPointF(0, 0)).x()) < 0.5);
        QTRY_VERIFY(findIn(more, "searchMoreCollectionRow_fakegroup_album_ga4"));
        QVERIFY(search.log.contains("search 1 blue page 1"));
        for (const QString id : {QStringLiteral("ga3"), QStringLiteral("ga4")}) {
            QVERIFY(QTest::qWaitFor([&] {
                if (search.log.contains("album " + id)) return true;
                if (QQuickItem* row = findIn(more, "searchMoreCollectionRow_fakegroup_album_" + id)) press(window, row);
                return QTest::qWaitFor([&] { return search.log.contains("album " + id); }, 3000);
            }, 15'000));
            QCOMPARE(search.log.count("album " + id), 1);
        }
        press(window, findIn(more, "searchMoreBack"));
        QTRY_VERIFY(!findIn(window->contentItem(), "searchMoreResultsPage"));
        press(window, findIn(page, "searchResultsTab0"));

        // The filter sheet offers it as a tile of its own, between the app's services and Spotify.
        press(window, findIn(page, "searchResultsFilter"));
        QQuickItem* label = nullptr;
        QTRY_VERIFY((label = findIn(window->contentItem(), "searchSourceLabel5")));
        QCOMPARE(label->property("text").toString(), QString("Fake Group"));
        QTRY_VERIFY(findIn(window->contentItem(), "searchSourceTile6"));
    }
};

QTEST_MAIN(TestScreenSearchStreamingLanes)
#include "tst_screen_search_streaming_lanes.moc"
