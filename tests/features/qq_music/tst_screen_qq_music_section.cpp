#include "qq_music_section_stage.h"

// The QQ Music section's login and first tabs: the login's checking and
// authorisation states, the recommend tab and the zone tab, every play in the
// player's log. The other tabs and the mine tab are a program of their own.
using qq_section_test::SectionStage;

class TestScreenQqMusicSection : public QObject {
    Q_OBJECT
    std::unique_ptr<SectionStage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<SectionStage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
        QVERIFY(m_stage->resizeTo(QSize(1180, 820)));
    }
    void cleanupTestCase() { m_stage.reset(); }

    // Checking, then what to do on the player; refresh asks the player's auth status and shows each answer.
    void loginStates() {
        SectionStage& s = *m_stage;
        s.qq.login = FakePlayerQqMusic::Login::notInstalled;
        s.qq.loginDelayMs = 1500;
        s.player.clearLog();
        QVERIFY(s.openSection());
        QVERIFY(s.waitFor("qq-checking"));
        QVERIFY(s.item("qq-refresh"));  // the status is still unknown
        // Pictured once the page has come in: on a busy machine it may still fade in.
        QTRY_VERIFY_WITH_TIMEOUT(s.settled("qq-checking"), 10'000);
        QVERIFY(s.item("qq-checking"));
        QVERIFY(!s.shot("qq_section_checking_1180x820").isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(s.text("qq-auth-message"), s.ui(u"请在设备端授权登录"_qs), 10'000);
        const QJsonObject login = s.body("/qq/music/login");
        QVERIFY2(QRegularExpression("^qq_quorvex_login_\\d+_\\d+$").match(login.value("requestId").toString()).hasMatch(),
                 qPrintable(login.value("requestId").toString()));
        QCOMPARE(login.value("forceRefresh"), QJsonValue(false));
        QVERIFY(s.item("qq-refresh"));
        QVERIFY(!s.item("qq-filter"));
        QVERIFY(!s.item("qq-search"));
        QVERIFY(s.both("qq_section_authorisation", "qq-auth-message"));

        s.qq.loginDelayMs = 0;
        const QList<std::pair<FakePlayerQqMusic::Login, QString>> answers{
            {FakePlayerQqMusic::Login::status403, s.ui(u"请先在设备端同意隐私协议"_qs)},
            {FakePlayerQqMusic::Login::noReply, s.ui(u"登录状态查询失败，请点击刷新"_qs)}};
        for (const auto& [answer, shown] : answers) {
            s.qq.login = answer;
            const int asked = s.player.requestCount("/qq/music/auth/status");
            QVERIFY(s.pressAtRest("qq-refresh"));
            QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/auth/status"), asked + 1, 10'000);
            QTRY_COMPARE_WITH_TIMEOUT(s.text("qq-auth-message"), shown, 10'000);
        }
        QCOMPARE(s.player.requestCount("/qq/music/home"), 0);

        // Signed in on the player: the tabs over a fresh home state, which loads at once.
        s.qq.login = FakePlayerQqMusic::Login::signedIn;
        s.qq.homeStatus = 500;
        QVERIFY(s.pressAtRest("qq-refresh"));
        QVERIFY(s.waitFor("qq-tab-0"));
        QVERIFY(s.item("qq-search"));
        QVERIFY(!s.item("qq-refresh"));
        QVERIFY(!s.item("qq-filter"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/home"), 1, 10'000);
        QVERIFY(s.waitFor("qq-recommend-error"));
    }

    // The recommend tab after a retry: no daily song and no user name in this answer.
    void recommendTab() {
        SectionStage& s = *m_stage;
        s.qq.homeStatus = 200;
        s.qq.home.remove("dailySong");
        s.qq.home.insert("userName", "");
        QVERIFY(s.pressAtRest("qq-recommend-retry"));
        QVERIFY(s.waitFor("qq-tile-rec:treasures-0", 10'000));
        // A new release's cover carries its singer under the title.
        QVERIFY(s.waitFor("qq-tile-rec:releases-0"));
        QCOMPARE(QuickItems::visibleTexts(s.item("qq-tile-rec:releases-0"), QRegularExpression(".")),
                 (QStringList{"Album 0", "Singer 0"}));
        QCOMPARE(s.text("qq-daily-title"), s.ui(u"每日30首"_qs));
        QCOMPARE(s.text("qq-daily-caption"), s.ui(u"每日更新"_qs));
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-daily-card"));
        QVERIFY(s.lastRoute().isEmpty());  // inert without a daily song
        QVERIFY(s.both("qq_section_recommend", "qq-tile-rec:treasures-0"));

        QVERIFY(s.pressAtRest("qq-feature-million"));
        QTRY_COMPARE(s.lastRoute(), QString("QqMusicContentDetailPage"));
        QCOMPARE(s.lastRouteProperties().value("detailKind").toString(), QString("playlist"));
        QCOMPARE(s.lastRouteProperties().value("item").toMap().value("resourceId").toString(), QString("211111"));
        QVERIFY(s.waitFor("qq-content-detail-page"));
        QVERIFY(s.pressAtRest("qq-detail-back"));
        QTRY_VERIFY(!s.item("qq-content-detail-page"));

        // The seventh song plays the whole row from itself.
        QVERIFY(s.waitFor("qq-section-heading-rec:new"));
        // Without the listener's name the new songs are "yours".
        QCOMPARE(s.item("qq-section-heading-rec:new")->parentItem()->property("title").toString(), s.ui(u"你的新歌推荐"_qs));
        QVERIFY(s.item("qq-section-heading-rec:songs"));
        QVERIFY(s.scrollTo("qq-recommend-list", "qq-section-heading-rec:songs"));
        QVERIFY(s.pressAtRest("qq-tile-rec:songs-6"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        const QJsonObject play = s.body("/qq/music/playlist");
        QCOMPARE(play.value("tracks").toArray().size(), 7);
        QCOMPARE(play.value("currentIndex").toInt(), 6);
        QCOMPARE(play.value("tracks").toArray().at(6).toObject().value("songMid").toString(), QString("qqmid16"));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("qq-tile-rec:songs-6")->property("playbackState").toString(), QString("preparing"),
                                  10'000);
        // Once the player plays it the tile's cover carries the moving bars.
        s.qq.startTakenSong();
        QTRY_COMPARE_WITH_TIMEOUT(s.item("qq-tile-rec:songs-6")->property("playbackState").toString(), QString("playing"),
                                  15'000);
        QVERIFY(s.item("qq-tile-mark-rec:songs-6")->isVisible());
        QVERIFY(QuickItems::waitForFrame(s.window));
        QVERIFY(!s.shot("qq_section_song_playing_1180x820").isEmpty());
        // Narrow, the seventh song stands in the row's last column.
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.waitFor("qq-song-columns-rec:songs"));
        QVERIFY(s.scrollTo("qq-recommend-list", "qq-section-heading-rec:songs"));
        QMetaObject::invokeMethod(s.item("qq-song-columns-rec:songs"), "positionViewAtEnd");
        QVERIFY(s.waitFor("qq-tile-mark-rec:songs-6"));
        QVERIFY(QuickItems::waitForFrame(s.window));
        QVERIFY(!s.shot("qq_section_song_playing_420x860").isEmpty());
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        // Paused, the tile keeps its mark, the bars standing still; the row beside it stays unmarked.
        s.qq.startTakenSong(false);
        QTRY_COMPARE_WITH_TIMEOUT(s.item("qq-tile-rec:songs-6")->property("playbackState").toString(), QString("paused"),
                                  15'000);
        QVERIFY(s.item("qq-tile-mark-rec:songs-6")->isVisible());
        QCOMPARE(s.item("qq-tile-rec:songs-5")->property("playbackState").toString(), QString("idle"));
    }

    // Zone chips: B tapped while A shows the spinner until B answers; MV rows never show.
    void zoneTab() {
        SectionStage& s = *m_stage;
        QVERIFY(s.pickTab(1));
        QVERIFY(!s.item("qq-filter"));
        QVERIFY(s.waitFor("qq-section-heading-zone:0", 10'000));
        QVERIFY(s.item("qq-section-heading-zone:1"));
        QVERIFY(s.item("qq-section-heading-zone:2"));
        QVERIFY(!s.item("qq-section-heading-zone:3"));  // the videos are left out
        QVERIFY(s.both("qq_section_zone", "qq-section-heading-zone:0"));
        s.qq.delayMsByFilter.insert("b", 1500);
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-zone-chip-b"));
        QVERIFY(s.waitFor("qq-zone-loading"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("qq-section-heading-zone:0"), 10'000);
        s.qq.delayMsByFilter.clear();
        QCOMPARE(s.player.requests("/qq/music/browse/zones").last().queryValue("filterId"), QString("b"));
        QVERIFY(s.pressAtRest("qq-tile-zone:0-6"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        QCOMPARE(s.body("/qq/music/playlist").value("tracks").toArray().size(), 7);
        QCOMPARE(s.body("/qq/music/playlist").value("currentIndex").toInt(), 6);
        // An album tile opens its page.
        QVERIFY(s.pressAtRest("qq-tile-zone:1-0"));
        QTRY_COMPARE(s.lastRoute(), QString("QqMusicContentDetailPage"));
        QCOMPARE(s.lastRouteProperties().value("detailKind").toString(), QString("album"));
        QVERIFY(s.waitFor("qq-content-detail-page"));
        QVERIFY(s.pressAtRest("qq-detail-back"));
        QTRY_VERIFY(!s.item("qq-content-detail-page"));
    }

    // Tab walks onto a home tile and rings it; Enter or Space opens it as a press does.
    void keyboardOpensAHomeTile_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("key");
        QTest::newRow("enter, 1440x900") << QSize(1440, 900) << int(Qt::Key_Return);
        QTest::newRow("space, 720x900") << QSize(720, 900) << int(Qt::Key_Space);
    }
    void keyboardOpensAHomeTile() {
        QFETCH(QSize, size);
        QFETCH(int, key);
        SectionStage& s = *m_stage;
        QVERIFY(s.homeAtRest(size));
        // A cover tile: one that opens a page.
        const auto onTile = [&] {
            QQuickItem* focused = s.window->activeFocusItem();
            return focused && focused->objectName().startsWith(u"qq-tile-") && focused->property("tileItem").isValid();
        };
        for (int press = 0; press < 60 && !onTile(); ++press) QTest::keyClick(s.window, Qt::Key_Tab);
        QVERIFY(onTile());
        QQuickItem* tile = s.window->activeFocusItem();
        QQuickItem* ring = QuickItems::findVisible(tile, "qq-tile-focus-ring");
        QVERIFY(ring);
        // Scrolled into view: a press on the ringed tile reaches it, not a bar above or below.
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QRectF drawn = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
        for (const QPointF edge : {QPointF(drawn.center().x(), drawn.top() + 2), QPointF(drawn.center().x(), drawn.bottom() - 2)}) {
            QQuickItem* hit = QuickItems::pressTargetAt(s.window, edge);
            QVERIFY2(hit == tile || tile->isAncestorOf(hit), hit ? qPrintable(hit->objectName()) : "nothing");
        }
        QVERIFY(!s.shot(QStringLiteral("qq_section_tile_focused_%1x%2").arg(size.width()).arg(size.height())).isEmpty());

        QVERIFY(!s.item("qq-content-detail-page"));
        s.page()->setProperty("lastRoute", QString());  // what earlier cases opened
        QTest::keyClick(s.window, Qt::Key(key));
        QTRY_COMPARE_WITH_TIMEOUT(s.lastRoute(), QString("QqMusicContentDetailPage"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("qq-content-detail-page"), 10'000);
        QVERIFY(s.pressAtRest("qq-detail-back"));
        QTRY_VERIFY(!s.item("qq-content-detail-page"));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
    }

    // Every Tab stop on the home shows where the keyboard is: a ring drawn on the focused
    // control, inside the window, from the first press on (the tab strip's pills first).
    void everyTabStopShowsItsRing_data() { QmlScreenStage::addDesktopSizes(); }
    void everyTabStopShowsItsRing() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SectionStage& s = *m_stage;
        QVERIFY(s.homeAtRest(size));
        const auto ringOf = [](QQuickItem* focused) -> QQuickItem* {
            for (QQuickItem* child : focused ? focused->childItems() : QList<QQuickItem*>{})
                if (child->property("shown").toBool() && child->isVisible()) return child;
            return nullptr;
        };
        QStringList stops;
        for (int press = 1; press <= 12; ++press) {
            QTest::keyClick(s.window, Qt::Key_Tab);
            QVERIFY(QuickItems::waitAtRest(s.window));
            QQuickItem* focused = s.window->activeFocusItem();
            QVERIFY(focused);
            stops << focused->objectName();
            QQuickItem* ring = ringOf(focused);
            QVERIFY2(ring, qPrintable(QStringLiteral("press %1 on %2 (%3) shows no ring; stops: %4")
                                          .arg(press).arg(focused->objectName(), focused->metaObject()->className(),
                                                          stops.join(u", "))));
            const QRectF drawn = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
            QVERIFY2(drawn.intersects(QRectF(QPointF(0, 0), QSizeF(size))),
                     qPrintable(QStringLiteral("press %1: the ring of %2 is outside the window").arg(press).arg(focused->objectName())));
            if (press == 1) QVERIFY(!s.shot("qq_section_first_tab_stop_" + suffix).isEmpty());
        }
        s.window->contentItem()->forceActiveFocus();
        QVERIFY(s.resizeTo(QSize(1180, 820)));
    }
};

QTEST_MAIN(TestScreenQqMusicSection)
#include "tst_screen_qq_music_section.moc"
