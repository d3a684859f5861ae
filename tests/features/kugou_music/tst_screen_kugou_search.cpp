#include "data/services/search/search_state.h"
#include "data/services/session/device_session.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/search/search_hit_rules.h"
#include "fake_kugou_platform.h"
#include "fake_player.h"
#include "fake_player_kugou.h"
#include "features/kugou_music/data/kugou_music_settings.h"
#include "features/kugou_music/domain/kugou_search_rules.h"
#include "features/kugou_music/kugou_music_service.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include "presentation/screens/search/search_results_controller.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/theme_provider.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace kugou_search_screen {
using QmlItemSearch::awaitTask;
QQuickItem* find(QQuickItem* from, const QString& name) { return QmlItemSearch::find(from, name); }

void servePlayer(FakePlayer& player) {
    player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-K","deviceName":"Den"})"));
    player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
    player.setRoute("GET", "/service/capabilities",
                    FakeReply::json(R"({"code":200,"sn":"SN-K","phoneIp":"127.0.0.1","features":{}})"));
    player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
    // A player that cannot keep its queue: a hit goes to the service's own hand-over.
    player.setRoute("GET", "/music/search/capabilities", FakeReply::withStatus(404));
}

QJsonObject kugouSong(const QString& id, const QString& name) {
    return {{"song_id", id}, {"song_name", name}, {"album_name", "Kugou Album"},
            {"singers", QJsonArray{QJsonObject{{"singer_name", "Kugou Singer"}}}}};
}

QQuickItem* openResultsPage(QQuickItem* content, const QString& keyword) {
    auto* tabs = qvariant_cast<MainTabController*>(find(content, "shell")->property("controller"));
    tabs->tabTap(3);
    QQuickItem* screen = nullptr;
    if (!QTest::qWaitFor([&] { return (screen = find(content, "searchScreen")) != nullptr; }, 10'000)) return nullptr;
    QMetaObject::invokeMethod(screen, "openResults", Q_ARG(QVariant, QVariant(keyword)));
    QQuickItem* page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = find(content, "searchResultsPage")) != nullptr; }, 10'000)) return nullptr;
    const bool pushedIn = QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5; }, 10'000);
    return pushedIn ? page : nullptr;
}
}  // namespace kugou_search_screen

using namespace kugou_search_screen;

// Kugou's hits in the app's search over the real root: the platform's song
// lane shows as its group, and a pressed hit goes to the player's Kugou play
// route, its row preparing until the player confirms.
class TestScreenKugouSearch : public QObject {
    Q_OBJECT
private slots:
    void hitPlaysOnThePlayer_data() { QmlScreenStage::addWindowSizes(); }
    void hitPlaysOnThePlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakePlayer player;
        QVERIFY(player.start());
        servePlayer(player);
        FakePlayerKugou kugou(player);
        kugou.pollsBeforePlaying = 3;
        FakeKugouPlatform platform;
        QVERIFY(platform.start());
        platform.answerData("/search/song", QJsonObject{{"list", QJsonArray{kugouSong("k1", "Kugou Blue One"),
                                                                           kugouSong("k2", "Kugou Blue Two")}}});

        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        app.themeProvider().setTheme(ThemeProvider::AppTheme::Blue);
        app.preferenceStore().setValue(KugouMusicSettings::kApiHost, platform.host());
        auto* service = static_cast<KugouMusicService*>(app.streamingServices().byPackage("com.vessany.kugouhifi"));
        QVERIFY(service);
        service->useLoopbackTlsConfiguration(FakeTlsPlatform::clientConfiguration());
        QCOMPARE(awaitTask(app.deviceSession().connectToDeviceByIp(player.host())), std::optional<bool>(true));
        auto* window = stage.show(QmlScreenStage::kShellWindow, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* page = openResultsPage(window->contentItem(), "blue");
        QVERIFY(page);

        const StreamingSearchTrack track{.id = "k2", .title = "Kugou Blue Two", .artist = "Kugou Singer", .album = "Kugou Album"};
        const QString key = SearchHitRules::itemKey(QStringLiteral("kugou"), KugouSearchRules::song(track));
        QTRY_VERIFY_WITH_TIMEOUT(find(page, "searchSongRow_" + key), 20'000);
        QCOMPARE(platform.faults, QStringList());
        QCOMPARE(platform.bodies("/search/song").first().value("keyword").toString(), QStringLiteral("blue"));
        QVERIFY(!ScreenCapture::save(window, "kugou_search_results_" + suffix).isEmpty());

        QVERIFY(QTest::qWaitFor([&] {
            if (player.requestCount("/kugou/music/single") > 0) return true;
            if (QQuickItem* row = find(page, "searchSongRow_" + key))
                QTest::mouseClick(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(row, 0.5));
            return QTest::qWaitFor([&] { return player.requestCount("/kugou/music/single") > 0; }, 3000);
        }, 15'000));
        const QJsonObject body = QJsonDocument::fromJson(player.requests("/kugou/music/single").first().body).object();
        QCOMPARE(body.value("tracks").toArray().at(body.value("currentIndex").toInt()).toObject().value("id").toString(),
                 QStringLiteral("k2"));
        QCOMPARE(body.value("source").toObject().value("keyword").toString(), QStringLiteral("blue"));
        QTRY_VERIFY_WITH_TIMEOUT(find(page, "searchSongRow_" + key)->property("isPreparing").toBool(), 10'000);
        QVERIFY(!ScreenCapture::save(window, "kugou_search_preparing_" + suffix).isEmpty());
        // The player confirms after a few result polls.
        QTRY_COMPARE_WITH_TIMEOUT(kugou.playingSongId(), QStringLiteral("k2"), 15'000);
    }
};

QTEST_MAIN(TestScreenKugouSearch)
#include "tst_screen_kugou_search.moc"
