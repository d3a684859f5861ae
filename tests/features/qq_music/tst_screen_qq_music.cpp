#include "connected_shell_stage.h"
#include "data/services/search/search_state.h"
#include "fake_favorites_routes.h"
#include "fake_player_qq_music.h"
#include "my_app.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/device_settings_provider.h"
#include "quick_items.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// QQ Music over the real root and a loopback player whose QQ Music app holds
// the login: the search lane asks only while signed in, a hit and a hub song
// play on the player and stay preparing until the player reports them.
namespace qq_screen_test {
const QString kHitKey = QStringLiteral("search-song:qq:qqmusic:song:mid:qqmid1");

struct Stage : ConnectedShellStage {
    FakePlayerQqMusic qq;
    FakeFavoritesRoutes favorites;
    ~Stage() { player.stop(); }

    bool start() {
        if (!serveHandshake("SN-QQ", R"({"httpNowPlayingV2":true})")) return false;
        favorites.install(player);
        favorites.timeZoneId = QStringLiteral("Asia/Shanghai");
        qq.songs = FakePlayerQqMusic::catalogue(8);
        qq.songs[0].playable = false;  // shown beside the tapped hit, not playable
        qq.install(player);
        return showAndConnect();
    }
    QList<RecordedRequest> searches() const {
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : player.requests())
            if (r.path.startsWith(u"/qq/music/search/")) out << r;
        return out;
    }
    QJsonObject lastPlay() const {
        return QJsonDocument::fromJson(player.requests("/qq/music/playlist").last().body).object();
    }
    // The results page of `keyword`, slid in.
    QQuickItem* results(const QString& keyword) {
        auto* tabs = qvariant_cast<MainTabController*>(item("shell")->property("controller"));
        tabs->tabTap(3);
        if (!waitFor("searchScreen")) return nullptr;
        QMetaObject::invokeMethod(item("searchScreen"), "openResults", Q_ARG(QVariant, QVariant(keyword)));
        QQuickItem* page = nullptr;
        if (!QTest::qWaitFor([&] { return (page = item("searchResultsPage")) != nullptr; }, 10'000)) return nullptr;
        return QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5; }, 10'000) ? page : nullptr;
    }
    QString rowState(const QString& key) const {
        QQuickItem* row = item("searchSongRow_" + key);
        return row ? row->property("hit").toMap().value("state").toString() : QString();
    }
    QString tileState(const QString& name) const {
        QQuickItem* tile = item(name);
        return tile ? tile->property("playbackState").toString() : QString();
    }
    // The hub from Home, on its QQ Music tab (offered once the player's time zone is known).
    bool openHubTab() {
        qvariant_cast<MainTabController*>(item("shell")->property("controller"))->tabTap(0);
        DeviceSettingsProvider& settings = screen.app().deviceSettingsProvider();
        settings.refreshSettings();
        if (!QTest::qWaitFor([&] { return settings.deviceTimeZoneId().value_or(QString()) == u"Asia/Shanghai"; }, 10'000))
            return false;
        return waitAndClick("home-feature-favorite") && waitFor("favorites-screen") && waitAndClick("favorites-tab-qqMusic");
    }
    bool closeResults() {
        if (!item("searchResultsPage")) return true;
        QTest::keyClick(window, Qt::Key_Escape);
        return QTest::qWaitFor([&] { return !item("searchResultsPage"); }, 10'000);
    }
};
}  // namespace qq_screen_test

class TestScreenQqMusic : public QObject {
    Q_OBJECT
    std::unique_ptr<qq_screen_test::Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<qq_screen_test::Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void signedOutSearchSendsNothing() {
        qq_screen_test::Stage& s = *m_stage;
        s.qq.login = FakePlayerQqMusic::Login::signedOut;
        s.player.clearLog();
        QVERIFY(s.results("blue"));
        QTRY_VERIFY(s.player.requestCount("/qq/music/login") >= 1);
        QTRY_VERIFY(!s.screen.app().searchState().isRemoteSearching());
        QVERIFY(s.searches().isEmpty());
        QVERIFY(!s.item("searchSongRow_" + qq_screen_test::kHitKey));
        QVERIFY(s.closeResults());
    }

    // A hit plays its lane's playable hits from itself, and prepares until the player reports it.
    // Pictured at both sizes while it prepares.
    void searchHitPlays() {
        qq_screen_test::Stage& s = *m_stage;
        s.qq.login = FakePlayerQqMusic::Login::signedIn;
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        s.player.clearLog();
        QVERIFY(s.results(QStringLiteral("rain")));
        QVERIFY(s.waitFor("searchSongRow_" + qq_screen_test::kHitKey));
        QTRY_COMPARE(s.rowState(qq_screen_test::kHitKey), QString("idle"));
        QVERIFY(s.pressAtRest("searchSongRow_" + qq_screen_test::kHitKey));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        const QJsonObject play = s.lastPlay();
        QCOMPARE(play.value("tracks").toArray().size(), 7);  // the unplayable first hit left out
        QCOMPARE(play.value("currentIndex").toInt(), 0);
        QCOMPARE(play.value("tracks").toArray().at(0).toObject().value("songMid").toString(), QString("qqmid1"));
        QTRY_COMPARE(s.rowState(qq_screen_test::kHitKey), QString("preparing"));
        QVERIFY(!s.shot("qq_search_preparing_1180x820").isEmpty());
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.waitFor("searchSongRow_" + qq_screen_test::kHitKey));
        QVERIFY(!s.shot("qq_search_preparing_420x860").isEmpty());
        s.qq.startTakenSong();
        QTRY_COMPARE_WITH_TIMEOUT(s.rowState(qq_screen_test::kHitKey), QString("playing"), 15'000);
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.closeResults());
    }

    // Signed out, the hub's sign-in button opens the section page, where the player's login is
    // explained; the tab is not checked meanwhile and loads its lists once the page is left.
    void hubSignInOpensTheSection() {
        qq_screen_test::Stage& s = *m_stage;
        s.qq.login = FakePlayerQqMusic::Login::signedOut;
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.openHubTab());
        QObject* hub = s.item("favorites-screen")->property("controller").value<QObject*>();
        QTRY_VERIFY_WITH_TIMEOUT(hub->property("panel").toMap().value("signIn").toBool(), 10'000);

        s.qq.login = FakePlayerQqMusic::Login::signedIn;
        s.player.clearLog();
        QVERIFY(s.pressAtRest("favorites-panel-retry"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("qq-music-page"), 10'000);
        QVERIFY(s.waitFor("qq-tab-0"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/qq/music/home") >= 1, 10'000);
        QCOMPARE(s.player.requestCount("/qq/music/mine/liked/songs"), 0);

        QVERIFY(s.pressAtRest("qq-back"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("qq-music-page"), 10'000);
        QVERIFY(s.waitFor("favorites-song-qq_liked_songs-3"));
        QVERIFY(s.player.requestCount("/qq/music/mine/liked/songs") >= 1);
        QVERIFY(!hub->property("panel").toMap().value("signIn").toBool());
    }

    // The hub's QQ Music tab lists the liked songs; a pressed one plays them from itself.
    void hubSongPlays() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.openHubTab());
        QVERIFY(s.waitFor("favorites-song-qq_liked_songs-3"));
        QVERIFY(!s.shot("qq_hub_1180x820").isEmpty());
        s.player.clearLog();
        QVERIFY(s.pressAtRest("favorites-song-qq_liked_songs-3"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        const QJsonObject play = s.lastPlay();
        QCOMPARE(play.value("currentIndex").toInt(), 2);  // the unplayable liked song is left out
        QCOMPARE(play.value("tracks").toArray().size(), 5);
        QCOMPARE(play.value("tracks").toArray().at(2).toObject().value("songMid").toString(), QString("qqmid3"));
        // Accepted, the song stays preparing until the player reports it.
        QTRY_COMPARE(s.tileState("favorites-song-qq_liked_songs-3"), QString("preparing"));
        s.qq.startTakenSong();
        QTRY_COMPARE_WITH_TIMEOUT(s.tileState("favorites-song-qq_liked_songs-3"), QString("selected"), 15'000);
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.waitFor("favorites-song-qq_liked_songs-0"));
        QVERIFY(!s.shot("qq_hub_420x860").isEmpty());
    }

    // The player page's badge for the playing QQ song is what the player's QQ Music app reports for
    // that song alone.
    void playerPageBadgeAsksTheCurrentSong() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.qq.takenSong());  // the hub's song plays
        s.qq.currentQuality = QStringLiteral("master_tape");
        s.player.clearLog();
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.open("miniPlayerTapArea", "music-screen"));
        QVERIFY(s.waitFor("player-service-quality-masterTape", 15'000));
        const QList<RecordedRequest> reads = s.player.requests("/qq/music/quality");
        QVERIFY(!reads.isEmpty());
        const QJsonObject body = QJsonDocument::fromJson(reads.first().body).object();
        QCOMPARE(body.value("scope").toString(), QString("current_song"));
        QVERIFY(body.value("requestId").toString().startsWith("qq_quorvex_quality_"));
        QVERIFY(!s.shot("qq_player_badge_1180x820").isEmpty());
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.waitFor("player-service-quality-masterTape"));
        QVERIFY(!s.shot("qq_player_badge_420x860").isEmpty());
    }
};

QTEST_MAIN(TestScreenQqMusic)
#include "tst_screen_qq_music.moc"
