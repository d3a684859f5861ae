#include "data/services/session/device_session.h"
#include "fake_device_routes.h"
#include "fake_player.h"
#include "my_app.h"
#include "presentation/navigation/player_navigator.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The song information of the now-playing page pressed where a user meets
// it, over the real root connected to a loopback player: the heart when the
// player refuses later, and the artist line.
namespace {
QQuickItem* songInfoItem(QQuickItem* from, const QString& name) { return QmlItemSearch::find(from, name); }

bool startSongInfoPlayer(FakePlayer& fake) {
    if (!fake.start()) return false;
    fake.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-I","deviceName":"Den"})"));
    fake.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
    fake.setRoute("GET", "/service/capabilities", FakeReply::json(R"({"code":200,"sn":"SN-I","phoneIp":"127.0.0.1","features":{}})"));
    fake.setRoute("GET", "/settings/audio/status",
                  FakeReply::json(R"({"code":200,"data":{"currentVolume":"40","maxVolumeLimit":"0","currentAudioOutput":"rca"}})"));
    // The HTTP road turns the favourite down: it goes on over the WebSocket, whose answer comes later.
    fake.setRouteHandler("GET", "/music/command", [](const RecordedRequest& r) {
        if (r.queryValue("action") == "collectSong") return FakeReply::json(R"({"code":0,"message":"busy"})");
        return FakeReply::json(QJsonDocument(QJsonObject{{"code", 200}, {"requestId", r.queryValue("requestId")}, {"data", true}})
                                   .toJson(QJsonDocument::Compact));
    });
    fake.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success","data":true})"));
    return true;
}

// The now-playing page over the shell, the player's library track playing; none if it never came to rest.
QQuickItem* openSongInfoPage(QmlScreenStage& stage, FakePlayer& fake, QQuickWindow*& window) {
    MyApp& app = stage.app();
    window = stage.show(QmlScreenStage::kShellWindow, QSize(1180, 820));
    if (!window) return nullptr;
    if (QmlItemSearch::awaitTask(app.deviceSession().connectToDeviceByIp(fake.host())) != std::optional<bool>(true)) return nullptr;
    if (!QTest::qWaitFor([&] { return app.deviceSession().isCurrentDeviceHealthy(); }, 5000)) return nullptr;
    MusicModel track;
    track.title = "Blue in Green";
    track.artist = "Miles Davis";
    track.path = "/music/kind_of_blue/03.flac";
    track.isFavorite = 0;
    app.musicProvider().setCurrentPlayingMusic(track);
    QQuickItem* content = window->contentItem();
    app.playerNavigator().openNowPlaying(songInfoItem(content, "shell"));
    if (!QTest::qWaitFor([&] { return songInfoItem(content, "music-screen") != nullptr; }, 15'000)) return nullptr;
    QQuickItem* page = songInfoItem(content, "music-screen");
    return QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).y()) < 0.5; }, 15'000) ? page : nullptr;
}
}  // namespace

class TestScreenPlayerSongInfo : public QObject {
    Q_OBJECT

private slots:
    // The player took the favourite on its WebSocket, then turned it down or
    // lost the socket before answering: the heart empties again and says so.
    void aFavouriteThePlayerRefusesLaterFlipsBack_data() {
        QTest::addColumn<bool>("socketDrops");
        QTest::newRow("refused over the WebSocket") << false;
        QTest::newRow("the socket drops while it is pending") << true;
    }
    void aFavouriteThePlayerRefusesLaterFlipsBack() {
        QFETCH(bool, socketDrops);
        FakePlayer fake;
        QVERIFY(startSongInfoPlayer(fake));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = nullptr;
        QQuickItem* page = openSongInfoPage(stage, fake, window);
        QVERIFY2(page, qPrintable(stage.errorString()));
        // A page that listens to the player keeps its realtime link open, as the app's pages do.
        QCOMPARE(QmlItemSearch::awaitTask(app.deviceSession().ensureRealtimeSession("favourite test")), std::optional<bool>(true));
        QVERIFY(fake.waitForWebSocketClient(10'000));
        const auto heartFilled = [&] {
            QQuickItem* heart = songInfoItem(page, "player-favorite-button");
            auto* image = heart ? qvariant_cast<QQuickItem*>(heart->property("contentItem")) : nullptr;
            return image && image->property("source").toString().contains("filled");
        };
        QTRY_VERIFY(songInfoItem(page, "player-favorite-button") && songInfoItem(page, "player-favorite-button")->isEnabled());
        QVERIFY(!heartFilled());

        QTest::mouseClick(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(songInfoItem(page, "player-favorite-button"), 0.5));
        QVERIFY(fake.waitForFrame([](const QString& frame) { return frame.contains("collectSong"); }, 10'000));
        QTRY_VERIFY_WITH_TIMEOUT(heartFilled(), 5000);  // taken, as far as the player has said
        QVERIFY(!app.toasts().messages().contains("Failed to favorite"));

        if (socketDrops) fake.abortWebSocketClients();
        else fake.pushFrame("collectSong fail");
        QTRY_VERIFY_WITH_TIMEOUT(!heartFilled(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(app.toasts().messages().contains("Failed to favorite"), 5000);
        QCOMPARE(app.musicProvider().state().track.currentMusic->isFavorite.value_or(0), 0);
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("now_playing_favorite_refused_%1").arg(socketDrops ? "drop" : "fail"))
                     .isEmpty());
    }

    // The artist line of the player's own track opens that artist's page over the player.
    void theArtistLineOpensTheArtistsPage() {
        FakePlayer fake;
        QVERIFY(startSongInfoPlayer(fake));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QQuickWindow* window = nullptr;
        QQuickItem* page = openSongInfoPage(stage, fake, window);
        QVERIFY2(page, qPrintable(stage.errorString()));
        QQuickItem* artist = songInfoItem(page, "player-song-artist");
        QVERIFY(artist);
        QTRY_COMPARE(artist->property("text").toString(), QString("Miles Davis"));
        QQuickItem* button = songInfoItem(artist, "player-song-artist-button");
        QTRY_VERIFY(button && button->isEnabled());
        // Pressed once the page has come to rest: a press while it still slides in lands elsewhere.
        QVERIFY(QuickItems::waitAtRest(window));
        QVERIFY(QuickItems::waitForFrame(window));
        QTest::mouseClick(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(button, 0.1));
        QQuickItem* content = window->contentItem();
        QTRY_VERIFY_WITH_TIMEOUT(songInfoItem(content, "artist-detail-page"), 10'000);
        QQuickItem* artistPage = songInfoItem(content, "artist-detail-page");
        QCOMPARE(artistPage->property("artistName").toString(), QString("Miles Davis"));
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(artistPage->mapToScene(QPointF(0, 0)).x()) < 0.5, 10'000);
        QVERIFY(!ScreenCapture::save(window, "now_playing_artist_page").isEmpty());
    }
};

QTEST_MAIN(TestScreenPlayerSongInfo)
#include "tst_screen_player_song_info.moc"
