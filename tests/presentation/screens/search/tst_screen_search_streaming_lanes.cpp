#include "data/services/streaming/capabilities/streaming_search.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/search/search_state.h"
#include "data/services/session/device_session.h"
#include "fake_player.h"
#include "fake_search_routes.h"
#include "my_app.h"
#include "presentation/screens/search/search_results_controller.h"
#include "presentation/shell/main_tab_controller.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace streaming_lanes_screen {
// A service registered by the test: two song hits, one album and one artist,
// and a log of what search asked of it.
class FakeSearch final : public StreamingSearch {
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

class FakeService final : public StreamingService {
public:
    explicit FakeService(FakeSearch* search) : m_search(search) {}
    QString packageName() const override { return QStringLiteral("com.example.fakestream"); }
    QString sourceKind() const override { return QStringLiteral("fakeStream"); }
    StreamingSearch* search() override { return m_search; }

private:
    FakeSearch* m_search;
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
class TestScreenSearchStreamingLanes : public QObject {
    Q_OBJECT
private slots:
    void registeredServiceLanes() {
        using namespace streaming_lanes_screen;
        // Outlives the app that holds it.
        FakeSearch search;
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

        // Nothing registered: the library's group only.
        QTRY_VERIFY(findIn(page, "searchResultsGroup0"));
        QTRY_VERIFY(!app.searchState().isRemoteSearching());
        QVERIFY(!findIn(page, "searchResultsGroup_fakeStream"));
        QVERIFY(app.searchState().results().streaming.isEmpty());

        QVERIFY(app.streamingServices().add(std::make_unique<FakeService>(&search)));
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
};

QTEST_MAIN(TestScreenSearchStreamingLanes)
#include "tst_screen_search_streaming_lanes.moc"
