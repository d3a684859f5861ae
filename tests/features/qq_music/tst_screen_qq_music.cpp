#include "connected_shell_stage.h"
#include "data/services/search/search_state.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "features/qq_music/application/qq_music_home_provider.h"
#include "features/qq_music/qq_music_service.h"
#include "fake_favorites_routes.h"
#include "fake_player_qq_music.h"
#include "my_app.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/device_settings_provider.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QCoroTask>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// QQ Music over the real root and a loopback player whose QQ Music app holds
// the login: the search lane asks only while signed in, a hit and a hub song
// play on the player and stay preparing until the player reports them; the
// song sheet of a hit and of a hub song, and the player page's quality sheet.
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
        qq.songs[1].singers = QStringList{"Alpha", "Beta"};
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
    QJsonObject lastBody(const QString& path) const {
        return QJsonDocument::fromJson(player.requests(path).last().body).object();
    }
    bool toasted(const QString& text) { return screen.app().toasts().messages().contains(text); }
    // The sheet `name` stands, nothing else in the window still slides or fades.
    bool popupShown(const QString& name) { return waitFor(name) && QuickItems::waitAtRest(window) && waitAtRest(name); }
    // The hit's song sheet, slid in, its liked state read.
    bool openHitSheet() {
        if (!QuickItems::waitAtRest(window) || !waitFor("searchSongRow_" + kHitKey) ||
            !clickIn("searchSongRow_" + kHitKey, "song-row-more"))
            return false;
        if (!popupShown("qq-song-sheet")) return false;
        return QTest::qWaitFor([&] {
            QQuickItem* like = item("qq-song-sheet-option-favorite");
            return like && like->isEnabled();
        }, 10'000);
    }
    bool sheetClosed(const QString& name) {
        return QTest::qWaitFor([&] { return !item(name) || !item(name)->isVisible(); }, 10'000) &&
               QuickItems::waitAtRest(window);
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

    // A liked song of the hub opens the same sheet, known to be liked: nothing is asked; unliking it
    // goes to the player.
    void hubFavouriteOpensTheSheet() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.waitFor("favorites-song-qq_liked_songs-2"));  // the hub's tab the test before left open
        s.player.clearLog();
        QVERIFY(s.clickIn("favorites-song-qq_liked_songs-2", "favorites-song-more"));
        QVERIFY(s.popupShown("qq-song-sheet"));
        QVERIFY(s.item("qq-song-sheet-option-favorite")->isEnabled());
        QCOMPARE(s.player.requestCount("/qq/music/favorite/query"), 0);
        QVERIFY(s.click("qq-song-sheet-option-favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/favorite/set"), 1, 10'000);
        QCOMPARE(s.lastBody("/qq/music/favorite/set").value("targetFavorite").toBool(), false);
        QTRY_VERIFY(!s.qq.liked.contains(2));
        QVERIFY(s.sheetClosed("qq-song-sheet"));
    }

    // The hub's search opens the QQ Music search page, where only songs react: an album hit opens nothing.
    void hubSearchOnlyPlays() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.waitFor("favorites-search"));
        QVERIFY(s.pressAtRest("favorites-search"));
        QVERIFY(s.waitFor("qq-search-page"));
        QVERIFY(s.typeText("qq-search-field", "rain"));
        QVERIFY(s.pressAtRest("qq-search-submit"));
        QVERIFY(s.waitFor("qq-search-hit-3-0", 15'000));
        s.player.clearLog();
        QQuickItem* all = s.item("qq-search-all");
        const qreal y = s.item("qq-search-hit-3-0")->mapToItem(all->property("contentItem").value<QQuickItem*>(), QPointF()).y();
        all->setProperty("contentY", y - 20);
        QVERIFY(s.pressAtRest("qq-search-hit-3-0"));
        QVERIFY(s.pressAtRest("qq-search-tab-1"));
        QVERIFY(s.pressAtRest("qq-search-row-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        QCOMPARE(s.player.requestCount("/qq/music/detail/album"), 0);
        QVERIFY(!s.item("qq-content-detail-page"));
        QVERIFY(s.pressAtRest("qq-search-back"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("qq-search-page"), 10'000);
    }

    // The hub's cards open the QQ Music pages: a saved playlist as collected, a saved album, a
    // followed singer; each section is read again once its page closes.
    void hubCardsOpenTheirPages_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("detailPath");
        QTest::addColumn<QString>("queryKey");
        QTest::addColumn<QString>("queryValue");
        QTest::addColumn<QString>("sectionPath");
        QTest::newRow("saved playlist") << "favorites-card-qq_collected_playlists-1" << "qq-content-detail-page"
                                        << "/qq/music/detail/playlist" << "folderId" << "7101"
                                        << "/qq/music/mine/collected/playlists";
        QTest::newRow("album") << "favorites-card-qq_albums-0" << "qq-content-detail-page" << "/qq/music/detail/album"
                               << "albumId" << "800" << "/qq/music/mine/collected/albums";
        QTest::newRow("singer") << "favorites-card-qq_artists-1" << "qq-artist-detail-page" << "/qq/music/detail/artist"
                                << "singerId" << "501" << "/qq/music/mine/followed/artists";
    }
    void hubCardsOpenTheirPages() {
        QFETCH(QString, card);
        QFETCH(QString, page);
        QFETCH(QString, detailPath);
        QFETCH(QString, queryKey);
        QFETCH(QString, queryValue);
        QFETCH(QString, sectionPath);
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.waitFor("favorites-card-qq_collected_playlists-0", 15'000));
        // The card scrolled into view, as a swipe would: the sections below are made as they come in.
        QQuickItem* sections = s.item("favorites-sections");
        QVERIFY(sections);
        if (!s.item(card)) QMetaObject::invokeMethod(sections, "positionViewAtEnd");
        QVERIFY(s.waitFor(card, 15'000));
        const qreal y = s.item(card)->mapToItem(sections->property("contentItem").value<QQuickItem*>(), QPointF()).y();
        sections->setProperty("contentY", std::max<qreal>(0, y - 40));
        QVERIFY(QuickItems::waitForFrame(s.window));
        s.player.clearLog();
        QVERIFY(s.pressAtRest(card));
        QVERIFY(s.waitFor(page));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(detailPath), 1, 10'000);
        QCOMPARE(s.player.requests(detailPath).first().queryValue(queryKey), queryValue);
        if (page == u"qq-content-detail-page")
            QCOMPARE(s.item(page)->property("initiallyCollected"), QVariant(true));
        else
            QCOMPARE(s.item(page)->property("initiallyFollowed"), QVariant(true));
        const int reads = s.player.requestCount(sectionPath);
        QVERIFY(s.leave("qq-detail-back", page));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount(sectionPath) > reads, 10'000);
        QVERIFY(s.waitFor("favorites-card-qq_collected_playlists-0"));
    }

    // A search hit's sheet saves the song into the own playlist picked; pictured at both sizes.
    void searchHitSavesThroughThePicker() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.results(QStringLiteral("rain")));
        s.player.clearLog();
        QVERIFY(s.openHitSheet());
        QCOMPARE(s.player.requestCount("/qq/music/favorite/query"), 1);
        QVERIFY(!s.shot("qq_song_sheet_1180x820").isEmpty());
        QVERIFY(s.click("qq-song-sheet-option-save"));
        QVERIFY(s.popupShown("qq-playlist-picker"));
        QVERIFY(s.waitFor("qq-playlist-picker-row-1"));
        QVERIFY(!s.shot("qq_song_sheet_picker_1180x820").isEmpty());
        QVERIFY(s.click("qq-playlist-picker-row-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/mine/playlists/songs/add"), 1, 10'000);
        QCOMPARE(s.lastBody("/qq/music/mine/playlists/songs/add").value("folderId").toInteger(), 7001);
        QTRY_VERIFY(s.qq.ownPlaylistSongs.value("7001").contains("id:1001"));
        QTRY_VERIFY(s.toasted(QStringLiteral("Saved to Own Playlist 1")));
        QVERIFY(s.sheetClosed("qq-playlist-picker"));

        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.openHitSheet());
        QVERIFY(!s.shot("qq_song_sheet_420x860").isEmpty());
        QVERIFY(s.click("qq-song-sheet-option-save"));
        QVERIFY(s.popupShown("qq-playlist-picker"));
        QVERIFY(s.waitFor("qq-playlist-picker-row-1"));
        QVERIFY(!s.shot("qq_song_sheet_picker_420x860").isEmpty());
        QTest::keyClick(s.window, Qt::Key_Escape);  // dismissed: nothing more is sent
        QVERIFY(s.sheetClosed("qq-playlist-picker"));
        QCOMPARE(s.player.requestCount("/qq/music/mine/playlists/songs/add"), 1);
        QVERIFY(s.resizeTo(QSize(1180, 820)));
    }

    // Two singers: the picker asks which one (sized for two); a refused queue append says so.
    void searchHitSingerPickerAndQueue() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.openHitSheet());
        QVERIFY(s.click("qq-song-sheet-option-artist"));
        QVERIFY(s.popupShown("qq-artist-picker"));
        QQuickItem* picker = s.item("qq-artist-picker");
        while (picker && !picker->inherits("QQuickPopupItem")) picker = picker->parentItem();
        QVERIFY(picker);
        QCOMPARE(picker->height(), 248.0);
        QVERIFY(s.waitFor("qq-artist-picker-row-1"));
        QVERIFY(!s.shot("qq_artist_picker_1180x820").isEmpty());
        QVERIFY(s.click("qq-artist-picker-close"));
        QVERIFY(s.sheetClosed("qq-artist-picker"));

        s.qq.playReply = R"({"code":200,"data":{"accepted":"0"}})";
        QVERIFY(s.openHitSheet());
        QVERIFY(s.click("qq-song-sheet-option-queue"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/list/add"), 1, 10'000);
        QCOMPARE(s.lastBody("/qq/music/list/add").value("tracks").toArray().at(0).toObject().value("songMid").toString(),
                 QString("qqmid1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.toasted("Unable to add to the play queue"), 10'000);
        s.qq.playReply = R"({"code":200,"message":"ok"})";
        QVERIFY(s.sheetClosed("qq-song-sheet"));
        QVERIFY(s.closeResults());
    }

    // A hit's sheet finds the song's album by its name and singer and opens its page, which asks the
    // player for that album.
    void searchHitSheetOpensTheAlbum() {
        qq_screen_test::Stage& s = *m_stage;
        s.qq.albums.append(QJsonObject{{"resourceType", "album"}, {"id", "77"}, {"albumId", "77"}, {"albumMid", "amid77"},
                                       {"title", "QQ Song 1 Album"}, {"artist", "Singer 1"}});
        QVERIFY(s.results(QStringLiteral("rain")));
        QVERIFY(s.openHitSheet());
        s.player.clearLog();
        QVERIFY(s.click("qq-song-sheet-option-album"));
        QVERIFY(s.sheetClosed("qq-song-sheet"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/detail/album"), 1, 10'000);
        QCOMPARE(s.player.requests("/qq/music/detail/album").first().queryValue("albumId"), QString("77"));
        QVERIFY(s.waitFor("qq-content-detail-page"));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("qq-detail-title")->property("text").toString(), QString("Detail album"), 10'000);
        QVERIFY(s.pressAtRest("qq-detail-back"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("qq-content-detail-page"), 10'000);
        QVERIFY(s.closeResults());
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

    // The now-playing QQ badge opens the player's quality sheet: the current song's qualities; a
    // super-VIP refusal keeps it open with its toast; another quality switches the song and closes it.
    void playerBadgeOpensTheQualitySheet() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.waitFor("player-service-quality-masterTape"));  // the page the test before left open
        s.qq.qualityOptions = QStringList{"standard", "hq", "sq", "excellent", "master_tape"};
        s.player.clearLog();
        QVERIFY(s.click("player-service-quality-masterTape"));
        QVERIFY(s.popupShown("qq-player-quality-sheet"));
        QVERIFY(s.waitFor("qq-quality-standard"));
        QCOMPARE(s.lastBody("/qq/music/quality").value("scope").toString(), QString("current_song"));
        QVERIFY(!s.item("qq-quality-excellent"));
        QVERIFY(!s.shot("qq_player_quality_sheet_420x860").isEmpty());

        s.qq.refusedKey = "sq";
        s.qq.refusal = QJsonObject{{"code", 403}, {"message", "svip"}, {"data", QJsonObject{{"sdkErrorCode", "208"}}}};
        QVERIFY(s.click("qq-quality-sq"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/quality/set"), 1, 10'000);
        QTRY_VERIFY(s.toasted("Super VIP membership is required for this sound quality"));
        QVERIFY(s.item("qq-player-quality-sheet")->isVisible());
        QCOMPARE(s.lastBody("/qq/music/quality/set").value("scope").toString(), QString("current_song"));
        QCOMPARE(s.lastBody("/qq/music/quality/set").value("qualityKey").toString(), QString("sq"));

        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.popupShown("qq-player-quality-sheet"));
        QVERIFY(!s.shot("qq_player_quality_sheet_1180x820").isEmpty());
        const int reads = s.player.requestCount("/qq/music/quality");
        QVERIFY(s.click("qq-quality-hq"));
        QVERIFY(s.sheetClosed("qq-player-quality-sheet"));
        QCOMPARE(s.qq.currentQuality, QString("hq"));
        // Closed, the page asks the song's quality again.
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/qq/music/quality") > reads, 10'000);
        QVERIFY(s.waitFor("player-service-quality-hq", 15'000));
    }

    // The mine tab's quality sheet shows the page's state and switches the app's QQ Music quality
    // as a whole: the request carries no song scope. Pictured at both sizes.
    void mineQualitySheetSendsNoScope() {
        qq_screen_test::Stage& s = *m_stage;
        auto* qq = dynamic_cast<QqMusicService*>(s.screen.app().streamingServices().byPackage("com.vessany.qqmusic"));
        QVERIFY(qq);
        std::unique_ptr<QqMusicHomeProvider> home = qq->createHomeProvider();
        QCoro::waitFor(home->loadPlaybackQuality());
        QCOMPARE(home->playbackQuality().currentQualityKey, QString("hq"));
        QQmlComponent component(&s.screen.engine(),
                                QUrl("qrc:/Vessany/features/qq_music/presentation/QqMusicMineQualitySheet.qml"));
        std::unique_ptr<QObject> sheet(component.createWithInitialProperties(
            {{"provider", QVariant::fromValue<QObject*>(home.get())},
             {"parent", QVariant::fromValue<QObject*>(s.window->contentItem())}}));
        QVERIFY2(sheet, qPrintable(component.errorString()));
        QMetaObject::invokeMethod(sheet.get(), "open");
        QVERIFY(s.popupShown("qq-mine-quality-sheet"));
        QVERIFY(s.item("qq-mine-quality-hq"));
        QVERIFY(!s.shot("qq_mine_quality_sheet_1180x820").isEmpty());
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.popupShown("qq-mine-quality-sheet"));
        QVERIFY(!s.shot("qq_mine_quality_sheet_420x860").isEmpty());
        s.player.clearLog();
        QVERIFY(s.click("qq-mine-quality-master_tape"));
        QVERIFY(s.sheetClosed("qq-mine-quality-sheet"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/quality/set"), 1, 10'000);
        QVERIFY(!s.lastBody("/qq/music/quality/set").contains("scope"));
        QCOMPARE(s.lastBody("/qq/music/quality/set").value("qualityKey").toString(), QString("master_tape"));
        QTRY_COMPARE(home->playbackQuality().currentQualityKey, QString("master_tape"));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
    }
};

QTEST_MAIN(TestScreenQqMusic)
#include "tst_screen_qq_music.moc"
