/*
 * Drives the app's own search results against a fake player and a fake Kugou platform, both
 * reached over loopback. A stage starts the two fakes, points the Kugou service at the platform,
 * connects the player, then searches "blue" and waits for the second hit's row. The cases press
 * that row and follow the play request to the player, once answered after some polls and once held
 * without an answer. The platform serves the search and the player takes the play, so each case
 * sets the player's behaviour before pressing.
 */
#include "data/services/search/search_state.h"
#include "drawn_toast.h"
#include "data/services/session/device_session.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/search/search_hit_rules.h"
#include "fake_kugou_platform.h"
#include "fake_player.h"
#include "fake_player_kugou.h"
#include "features/kugou_music/data/kugou_music_settings.h"
#include "features/kugou_music/application/kugou_music_search.h"
#include "features/kugou_music/domain/kugou_search_rules.h"
#include "features/kugou_music/kugou_music_service.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include "presentation/screens/search/search_results_controller.h"
#include "presentation/shell/main_tab_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "providers/toast_utils.h"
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

// The handshake routes carry the same serial, SN-K. The default reply answers plain success for
// requests without a route of their own.
void servePlayer(FakePlayer& player) {
    player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-K","deviceName":"Den"})"));
    player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
    player.setRoute("GET", "/service/capabilities",
                    FakeReply::json(R"({"code":200,"sn":"SN-K","phoneIp":"127.0.0.1","features":{}})"));
    player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
    // A player that cannot keep its queue: a hit goes to the service's own hand-over.
    player.setRoute("GET", "/music/search/capabilities", FakeReply::withStatus(404));
}

// Singer and album are fixed here because the stage builds its row key from the same words;
// changing one side alone leaves the row unfound.
QJsonObject kugouSong(const QString& id, const QString& name) {
    return {{"song_id", id}, {"song_name", name}, {"album_name", "Kugou Album"},
            {"singers", QJsonArray{QJsonObject{{"singer_name", "Kugou Singer"}}}}};
}

// Returns null when the search screen or the results page does not appear in time, or when the
// page has not settled at the window's left edge. Both items are polled for, since switching tabs
// and opening results need not create them at once.
QQuickItem* openResultsPage(QQuickItem* content, const QString& keyword) {
    auto* tabs = qvariant_cast<MainTabController*>(find(content, "shell")->property("controller"));
    tabs->tabTap(3);
    QQuickItem* screen = nullptr;
    if (!QTest::qWaitFor([&] { return (screen = find(content, "searchScreen")) != nullptr; }, 10'000)) return nullptr;
    // A function declared in QML takes its arguments as QVariant, hence the wrapping of the
    // keyword.
    QMetaObject::invokeMethod(screen, "openResults", Q_ARG(QVariant, QVariant(keyword)));
    QQuickItem* page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = find(content, "searchResultsPage")) != nullptr; }, 10'000)) return nullptr;
    // Waits out the page's slide: a click point computed while the page still moves would miss its
    // row.
    const bool pushedIn = QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5; }, 10'000);
    return pushedIn ? page : nullptr;
}

// The app's search results over the real root, the fake player and the fake platform's two Kugou hits.
struct ResultsStage {
    // Declaration order matters: the Kugou fake holds on to the player, so the player comes first,
    // and the app's stage, declared after the fakes, is destroyed before them.
    FakePlayer player;
    FakePlayerKugou kugou{player};
    FakeKugouPlatform platform;
    QmlScreenStage stage;
    QQuickWindow* window = nullptr;
    QQuickItem* page = nullptr;
    // The key of hit k2, made by the same rules from the same title, artist and album as the
    // platform's answer. Rows are looked up as "searchSongRow_" plus this key.
    const QString key = SearchHitRules::itemKey(
        QStringLiteral("kugou"),
        KugouSearchRules::song({.id = "k2", .title = "Kugou Blue Two", .artist = "Kugou Singer", .album = "Kugou Album"}));

    explicit ResultsStage(const LocaleProvider::Locale& locale = {"en", "US"}) : stage(QmlScreenStage::loopbackIsLan(), locale) {}

    // The results for "blue" at `size`, the second hit shown.
    bool open(QSize size) {
        if (!player.start()) return false;
        servePlayer(player);
        if (!platform.start()) return false;
        // The hit under test is second in the list, so a play that always took the first song
        // would send k1 and fail the case.
        platform.answerData("/search/song", QJsonObject{{"list", QJsonArray{kugouSong("k1", "Kugou Blue One"),
                                                                           kugouSong("k2", "Kugou Blue Two")}}});
        MyApp& app = stage.app();
        app.themeProvider().setTheme(ThemeProvider::AppTheme::Blue);
        app.preferenceStore().setValue(KugouMusicSettings::kApiHost, platform.host());
        auto* service = static_cast<KugouMusicService*>(app.streamingServices().byPackage("com.vessany.kugouhifi"));
        if (!service) return false;
        // Must be in place before the search goes out, as the platform is reached over TLS with
        // the test's own configuration.
        service->useLoopbackTlsConfiguration(FakeTlsPlatform::clientConfiguration());
        // Comparing with an optional holding true rejects both an answer of false and an empty
        // result.
        if (awaitTask(app.deviceSession().connectToDeviceByIp(player.host())) != std::optional<bool>(true)) return false;
        window = stage.show(app.localeProvider().isRightToLeft() ? QmlScreenStage::mirroringShellWindow(0)
                                                                 : QmlScreenStage::kShellWindow,
                            size);
        if (!window) return false;
        page = openResultsPage(window->contentItem(), "blue");
        return page && QTest::qWaitFor([&] { return find(page, "searchSongRow_" + key) != nullptr; }, 20'000);
    }
    // Presses the hit until the player is asked to play it.
    bool pressHit() {
        // Each round checks for the request before pressing, so one that arrived late is not
        // followed by another press. A press without effect is repeated after 3 seconds, about
        // five times within the 15, and the row is looked up anew each time.
        return QTest::qWaitFor([&] {
            if (player.requestCount("/kugou/music/single") > 0) return true;
            if (QQuickItem* row = find(page, "searchSongRow_" + key))
                QTest::mouseClick(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(row, 0.5));
            return QTest::qWaitFor([&] { return player.requestCount("/kugou/music/single") > 0; }, 3000);
        }, 15'000);
    }
};
}  // namespace kugou_search_screen

using namespace kugou_search_screen;

// Kugou's hits in the app's search over the real root: the platform's song
// lane shows as its group, and a pressed hit goes to the player's Kugou play
// route, its row preparing until the player confirms; a play the player never
// answers is said as that.
class TestScreenKugouSearch : public QObject {
    Q_OBJECT
private slots:
    void hitPlaysOnThePlayer_data() { QmlScreenStage::addWindowSizes(); }
    void hitPlaysOnThePlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        ResultsStage s;
        // Holds the confirmation back for some polls, leaving time to see and capture the
        // preparing row.
        s.kugou.pollsBeforePlaying = 3;
        QVERIFY2(s.open(size), qPrintable(s.stage.errorString()));
        QCOMPARE(s.platform.faults, QStringList());
        QCOMPARE(s.platform.bodies("/search/song").first().value("keyword").toString(), QStringLiteral("blue"));
        QVERIFY(!ScreenCapture::save(s.window, "kugou_search_results_" + suffix).isEmpty());

        QVERIFY(s.pressHit());
        const QJsonObject body = QJsonDocument::fromJson(s.player.requests("/kugou/music/single").first().body).object();
        // The track is read through currentIndex, so the check holds whether the request carries
        // the whole list or the pressed song alone.
        QCOMPARE(body.value("tracks").toArray().at(body.value("currentIndex").toInt()).toObject().value("id").toString(),
                 QStringLiteral("k2"));
        QCOMPARE(body.value("source").toObject().value("keyword").toString(), QStringLiteral("blue"));
        QTRY_VERIFY_WITH_TIMEOUT(find(s.page, "searchSongRow_" + s.key)->property("isPreparing").toBool(), 10'000);
        QVERIFY(!ScreenCapture::save(s.window, "kugou_search_preparing_" + suffix).isEmpty());
        // The player confirms after a few result polls.
        QTRY_COMPARE_WITH_TIMEOUT(s.kugou.playingSongId(), QStringLiteral("k2"), 15'000);
    }

    // The player never answers the hit's play: once the request's wait for its answer runs out on
    // the app's clock, the toast drawn says the song did not start, not that the play failed.
    void hitThePlayerNeverAnswers_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void hitThePlayerNeverAnswers() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        // How long a Kugou play request waits for the player's answer.
        constexpr qint64 kAnswerLimitMs = 60'000;
        ResultsStage s(language == u"ar" ? LocaleProvider::Locale{"ar", "EG"} : LocaleProvider::Locale{"en", "US"});
        QVERIFY2(s.open(size), qPrintable(s.stage.errorString()));
        s.kugou.playMode = FakePlayerKugou::PlayMode::NeverAnswers;
        LiveClock& clock = s.stage.clock();
        ToastUtils& toasts = s.stage.app().toasts();
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, s.stage.app().localeProvider().localeName());
        // Read before the press, so the request cannot have started earlier. Sent 200 ms later,
        // its wait ends at tapped + 60200, and the first jump below still falls short of it.
        const qint64 tapped = clock.nowMs();
        QVERIFY(s.pressHit());
        // The player must hold the request before the clock moves; a jump made earlier would not
        // count towards its wait.
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        clock.advanceTo(tapped + kAnswerLimitMs - LiveClock::kShortOfEndMs);
        // Lets work that came due with the jump run, so the zero below is a real result.
        QCoreApplication::processEvents();
        QCOMPARE(toasts.messages().count(notStarted), 0);
        clock.advance(LiveClock::kShortOfEndMs);
        QString drawn;
        // An empty string means the toast is drawn; otherwise the text says why not and becomes
        // the failure message.
        QTRY_VERIFY2_WITH_TIMEOUT((drawn = DrawnToast::notDrawn(s.window, notStarted)).isEmpty(), qPrintable(drawn),
                                  LiveClock::kCatchUpMs);
        QVERIFY(!ScreenCapture::save(s.window, "kugou_search_unanswered_" + suffix).isEmpty());
        // Exactly one toast: a repeated message fails here too.
        QCOMPARE(toasts.messages().count(notStarted), 1);
        QCOMPARE(toasts.messages().count(KugouMusicSearch::kPlayFailed), 0);
        QVERIFY(!find(s.page, "searchSongRow_" + s.key)->property("isPreparing").toBool());
        // Lets the held request go, so none is left open when the stage is torn down.
        s.player.releaseHeld(FakeReply::json(R"({"code":200,"message":"success"})"));
        QTRY_COMPARE(s.player.heldCount(), 0);
    }
};

QTEST_MAIN(TestScreenKugouSearch)
#include "tst_screen_kugou_search.moc"
