#include "home_launchers_stage.h"
#include "presentation/screens/home/home_player_display_controller.h"
#include "data/models/playback/vu_display_style.h"
#include "providers/toast_utils.h"
#include "data/database/database_helper.h"
#include "drawn_pixels.h"
#include "keyboard_reach.h"
#include "generated/l10n/qml_catalogue.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

// Home's favourite shelves and player display rail over the real root,
// connected to a loopback player: each is pressed as a user presses it and
// what it sends is looked for in the player's log. The cases share one root,
// window and player; each finds Home as new, read again at its size.
class TestScreenHomeShelves : public QObject {
    Q_OBJECT

    // Home over a player whose quick apps list Apple Music.
    struct Stage : HomeLaunchersStage {
        Stage() { quickMusicApps = R"([{"app_name":"Apple Music","install":"true"}])"; }
    };
    std::unique_ptr<Stage> m_stage;

    // The first case (or the first after a failed one) starts the stage at
    // `size`; the next ones close what the last left open, wait out its
    // toasts and read Home again at `size` over `albums` and `artists`.
    bool enter(QSize size, int albums = 12, int artists = 3) {
        if (!m_stage) {
            m_stage = std::make_unique<Stage>();
            m_stage->albums = albums;
            m_stage->artists = artists;
            if (!m_stage->start(size)) {
                qWarning().noquote() << "[HomeShelves] not started:" << m_stage->screen.errorString();
                return false;
            }
            return true;
        }
        Stage& s = *m_stage;
        const auto failed = [](const char* step) {
            qWarning().noquote() << "[HomeShelves] Home not found as new:" << step;
            return false;
        };
        // A style sheet left open goes as a user dismisses it: a click above it.
        for (const char* sheet : {"art-lyrics-style-spatial", "playback-display-style-1", "vu-display-style-classic"}) {
            if (!s.item(sheet)) continue;
            if (!QuickItems::waitAtRest(s.window)) return failed("sheet at rest");
            QTest::mouseClick(s.window, Qt::LeftButton, {}, QPoint(s.window->width() / 2, 20));
            if (!QTest::qWaitFor([&] { return !s.item(sheet); }, 10'000)) return failed(sheet);
        }
        if (!QTest::qWaitFor([&] { return s.item("home-screen") && s.settled(); }, 10'000)) return failed("home");
        // A case looks for its own toasts.
        if (!QTest::qWaitFor([&] { return s.screen.app().toasts().messages().isEmpty(); }, 15'000)) return failed("toasts");
        s.albums = albums;
        s.artists = artists;
        s.window->resize(size);
        if (!QTest::qWaitFor([&] { return s.window->contentItem()->size() == QSizeF(size); }, 5000)) return failed("resized");
        if (QQuickItem* scroller = s.item("home-scroll")) scroller->setProperty("contentY", 0.0);
        QObject* controller = s.item("home-screen")->property("controller").value<QObject*>();
        if (!controller) return failed("controller");
        if (!QTest::qWaitFor([&] { return !controller->property("isRefreshing").toBool(); }, 30'000)) return failed("idle");
        s.player.clearLog();
        QMetaObject::invokeMethod(controller, "refresh", Q_ARG(bool, false));
        if (!QTest::qWaitFor([&] { return s.player.requestCount("/music/home_summary") > 0; }, 20'000) ||
            !QTest::qWaitFor([&] { return !controller->property("isRefreshing").toBool(); }, 30'000))
            return failed("read again");
        // The pointer leaves what the last case pressed, so no tooltip comes up in a picture.
        QTest::mouseMove(s.window, QPoint(5, s.window->height() - 5));
        if (!QuickItems::waitAtRest(s.window)) return failed("at rest");
        s.player.clearLog();
        return true;
    }

private slots:
    // A failed case may leave anything open: the next one starts a new stage.
    void cleanup() {
        if (QTest::currentTestFailed()) m_stage.reset();
    }
    void cleanupTestCase() { m_stage.reset(); }

    // First, as it looks at what Home does when it first shows.
    // Once Home shows, every VU preview is decoded into the image cache at the sheet's
    // width: an Image the sheet would make is ready at once, before any decoding could run.
    void vuPreviewsAreWarmedWhileHomeShows() {
        QVERIFY(enter(QSize(420, 860)));
        Stage& s = *m_stage;
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-screen"), 10'000);
        QObject* display = s.item("home-screen")->findChild<QObject*>("home-player-display-controller");
        QVERIFY(display);
        QTRY_VERIFY_WITH_TIMEOUT(display->property("vuPreviewsWarmed").toBool(), 15'000);
        QVERIFY(!display->property("isWarmingVuPreviews").toBool());
        const auto styles = VuDisplayStyle::load();
        QVERIFY(styles && !styles->isEmpty());
        QCOMPARE(display->property("warmedPreviewSources").toStringList().size(), styles->size());
        const int width = display->property("vuPreviewDecodeWidth").toInt();
        QCOMPARE(width, HomePlayerDisplayController::previewDecodeWidth(420, s.window->devicePixelRatio()));
        QQmlComponent probe(qmlEngine(s.item("home-screen")));
        probe.setData("import QtQuick\nImage { asynchronous: true; cache: true; fillMode: Image.PreserveAspectFit }", {});
        for (const VuDisplayStyle& style : *styles) {
            std::unique_ptr<QObject> image(probe.beginCreate(qmlContext(s.item("home-screen"))));
            QVERIFY2(image, qPrintable(probe.errorString()));
            image->setProperty("sourceSize", QSize(width, 0));
            image->setProperty("source", QUrl(QStringLiteral("qrc:/") + style.assetPath));
            probe.completeCreate();
            QCOMPARE(image->property("status").toInt(), 1 /* Image.Ready */);
        }
        // The VU sheet still opens, at the same decode width.
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.press("home-player-display-vuMeter"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("vu-display-style-classic"), 10'000);
        QVERIFY(!display->property("isWarmingVuPreviews").toBool());
        auto* tileImage = s.item("vu-display-style-classic")->property("contentItem").value<QQuickItem*>();
        QVERIFY(tileImage);
        QCOMPARE(tileImage->property("sourceSize").toSize().width(), width);
        QTRY_COMPARE_WITH_TIMEOUT(tileImage->property("status").toInt(), 1, 10'000);
    }

    void favouriteShelvesOpenTheirPages_data() {
        QmlScreenStage::addWindowSizes();
        QTest::newRow("wide") << QSize(2000, 1200) << QString("2000x1200");
    }
    void favouriteShelvesOpenTheirPages() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QVERIFY(enter(size));
        Stage& s = *m_stage;
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-favorite-albums-list"), 10'000);
        QTRY_COMPARE(s.item("home-favorite-albums-list")->property("count").toInt(), 10);  // of 12
        QCOMPARE(s.item("home-favorite-artists-list")->property("count").toInt(), 3);
        QVERIFY(s.scrollTo("home-section-artists"));
        QVERIFY(!s.shot("home_favourite_shelves_" + suffix).isEmpty());

        s.player.clearLog();
        QVERIFY(s.scrollTo("home-favorite-albums-0"));
        QQuickItem* scroller = s.item("home-scroll");
        const double offset = scroller->property("contentY").toDouble();
        if (scroller->property("contentHeight").toDouble() > scroller->height()) QVERIFY(offset > 0);
        QVERIFY(s.press("home-favorite-albums-0"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("album-songs-page"), 10'000);
        // The album's songs are read from the player's favourites.
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/music/collect_list") > 0, 10'000);
        QCOMPARE(s.player.requests("/music/collect_list").first().queryValue("detailInfo"), QString("Album 1"));
        // Home is moved meanwhile (a reload that changed the heights would do it): the return restores the offset.
        scroller->setProperty("contentY", 0.0);
        QVERIFY(s.leave("album-songs-page", "album-back"));
        QTRY_COMPARE_WITH_TIMEOUT(scroller->property("contentY").toDouble(), offset, 10'000);
    }

    void anArtistOpensItsPage_data() { QmlScreenStage::addWindowSizes(); }
    void anArtistOpensItsPage() {
        QFETCH(QSize, size);
        QVERIFY(enter(size));
        Stage& s = *m_stage;
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-favorite-artists-2"), 10'000);
        s.player.clearLog();
        QVERIFY(s.press("home-favorite-artists-2"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("artist-detail-page"), 10'000);
        QVERIFY(s.leave("artist-detail-page", "artist-back"));
    }

    // Tab onto a favourite album, a favourite artist or a shelf's "View All": the
    // ring shows on all four sides (though a shelf's row clips at the tiles' top
    // and bottom), and Enter opens what a click opens.
    void tabRingsTheShelvesAndEnterOpens_data() {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("back");
        QTest::newRow("album") << "home-favorite-albums-0" << "album-songs-page" << "album-back";
        QTest::newRow("artist") << "home-favorite-artists-0" << "artist-detail-page" << "artist-back";
        QTest::newRow("recent plays' View All") << "home-recent-header" << "recent-played-page" << "recent-back";
    }
    void tabRingsTheShelvesAndEnterOpens() {
        QFETCH(QString, tile);
        QFETCH(QString, page);
        QFETCH(QString, back);
        QVERIFY(enter(QSize(1180, 820)));
        Stage& s = *m_stage;
        QTRY_VERIFY_WITH_TIMEOUT(s.item(tile) && s.item(tile)->isEnabled(), 10'000);
        QQuickItem* target = s.item(tile);
        s.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(s.window));
        QVERIFY2(KeyboardReach::tabTo(s.window, target, 80), "never a Tab stop");
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(QuickItems::waitForFrame(s.window));
        const QImage shot = DrawnPixels::grab(s.window);
        const QRectF tileArea = target->mapRectToScene(target->boundingRect());
        // Along the middle of each side, the ring's colour within a few points of the edge, inside or out.
        const qreal scale = shot.devicePixelRatio();
        const QImage image = shot.convertToFormat(QImage::Format_RGB32);
        const auto ringAt = [&](QPointF point) {
            const QPoint px = (point * scale).toPoint();
            if (!image.rect().contains(px)) return false;
            const QRgb p = image.pixel(px);
            return qAbs(qRed(p) - 0x52) <= 40 && qAbs(qGreen(p) - 0xC8) <= 40 && qAbs(qBlue(p) - 0xFF) <= 40;
        };
        const auto sideLit = [&](QPointF from, QPointF to, QPointF across) {
            int lit = 0, steps = 0;
            for (double t = 0.2; t <= 0.8; t += 0.02, ++steps) {
                const QPointF at = from + (to - from) * t;
                bool found = false;
                for (double d = -5; d <= 5 && !found; d += 0.5) found = ringAt(at + across * d);
                lit += found;
            }
            return lit * 10 >= steps * 8;
        };
        const QRectF r = tileArea;
        QVERIFY2(sideLit(r.topLeft(), r.topRight(), {0, 1}), "no ring along the top");
        QVERIFY2(sideLit(r.bottomLeft(), r.bottomRight(), {0, 1}), "no ring along the bottom");
        QVERIFY2(sideLit(r.topLeft(), r.bottomLeft(), {1, 0}), "no ring along the leading side");
        QVERIFY2(sideLit(r.topRight(), r.bottomRight(), {1, 0}), "no ring along the trailing side");
        QVERIFY(!s.shot("home_shelf_ring_" + tile).isEmpty());
        QTest::keyClick(s.window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(s.item(page), 10'000);
        QVERIFY(s.leave(page, back));
    }

    void emptyShelvesSayWhatWillAppear() {
        QVERIFY(enter(QSize(420, 860), 0, 0));
        Stage& s = *m_stage;
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-section-albums") && s.item("home-section-albums")->property("state_") == "empty",
                                 10'000);
        QCOMPARE(s.item("home-section-artists")->property("state_").toString(), QString("empty"));
        QVERIFY(!s.item("home-favorite-albums-list"));
    }

    // Another program holding the music database: the shelves say they cannot
    // be read (not that there are none), the user is told why once, and the
    // first refresh after the lock is gone reads them.
    void lockedFavouritesSaySoOnce() {
        m_stage.reset();  // one root at a time: this case's player starts with the file held
        Stage s;
        s.albums = 0;
        s.artists = 0;
        const QString told = s.screen.app().catalogue().message("homeFavoritesLocked");
        const QString unreadable = s.screen.app().catalogue().message("homeFavoritesUnreadable");
        int timesTold = 0;
        bool shown = false;
        ToastUtils& toasts = s.screen.app().toasts();
        connect(&toasts, &ToastUtils::messagesChanged, this, [&] {
            const bool now = toasts.messages().contains(told);
            if (now && !shown) ++timesTold;
            shown = now;
        });
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "favourites-lock");
            other.setDatabaseName(s.screen.app().database().filePath());
            QVERIFY(other.open());
            QSqlQuery lock(other);
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            QVERIFY2(s.start(QSize(1440, 900)), qPrintable(s.screen.errorString()));
            QObject* controller = s.item("home-screen")->property("controller").value<QObject*>();
            QVERIFY(controller);
            for (const char* shelf : {"home-section-albums", "home-section-artists"})
                QTRY_COMPARE_WITH_TIMEOUT(s.item(shelf)->property("state_").toString(), QString("unavailable"), 15'000);
            QVERIFY(s.scrollTo("home-section-artists"));
            QTRY_VERIFY_WITH_TIMEOUT(toasts.messages().contains(told), 10'000);
            QVERIFY(!s.shot("home_favourites_locked_1440x900").isEmpty());
            QStringList drawn;
            for (QQuickItem* label : s.item("home-section-albums")->findChildren<QQuickItem*>("home-empty-music-shelf-message"))
                if (label->isVisible()) drawn << label->property("text").toString();
            QCOMPARE(drawn, QStringList{unreadable});

            // Still held: a refresh reads again and says nothing new.
            QTRY_VERIFY_WITH_TIMEOUT(!controller->property("isRefreshing").toBool(), 30'000);
            s.player.clearLog();
            QMetaObject::invokeMethod(controller, "refresh", Q_ARG(bool, false));
            QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/music/home_summary") > 0, 20'000);
            QTRY_VERIFY_WITH_TIMEOUT(!controller->property("isRefreshing").toBool(), 30'000);
            QTRY_COMPARE(s.item("home-section-albums")->property("state_").toString(), QString("unavailable"));
            QCOMPARE(timesTold, 1);

            QVERIFY(lock.exec("COMMIT"));
            other.close();
        }
        QSqlDatabase::removeDatabase("favourites-lock");
        QObject* controller = s.item("home-screen")->property("controller").value<QObject*>();
        QTRY_VERIFY_WITH_TIMEOUT(!controller->property("isRefreshing").toBool(), 30'000);
        QMetaObject::invokeMethod(controller, "refresh", Q_ARG(bool, false));
        for (const char* shelf : {"home-section-albums", "home-section-artists"})
            QTRY_COMPARE_WITH_TIMEOUT(s.item(shelf)->property("state_").toString(), QString("empty"), 15'000);
        QCOMPARE(timesTold, 1);
    }

    // Escape closes the artistic lyrics sheet and sends nothing; the very next
    // click, once the sheet has gone, does what it presses.
    void theFirstClickAfterEscapeOnTheLyricsSheetCounts() {
        QVERIFY(enter(QSize(1180, 820)));
        Stage& s = *m_stage;
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-player-display-rail"), 10'000);
        const int before = s.player.requestCount("/player/display");
        QVERIFY(s.press("home-player-display-artLyrics"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("art-lyrics-style-spatial"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("art-lyrics-style-spatial"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QCOMPARE(s.player.requestCount("/player/display"), before);
        QVERIFY(s.press("home-player-display-spectrum"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/player/display"), before + 1, 5000);
        QCOMPARE(QJsonDocument::fromJson(s.player.requests("/player/display").last().body).object().value("target").toString(),
                 QString("spectrum"));
    }

    void displayRailSendsEachPage_data() { QmlScreenStage::addWindowSizes(); }
    void displayRailSendsEachPage() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QVERIFY(enter(size));
        Stage& s = *m_stage;
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-player-display-rail"), 10'000);
        QVERIFY(!s.shot("home_display_rail_" + suffix).isEmpty());
        struct Case {
            const char* pill;
            const char* target;
        };
        for (const Case& c : {Case{"home-player-display-spectrum", "spectrum"}, Case{"home-player-display-lyrics", "lyrics"}}) {
            const int before = s.player.requestCount("/player/display");
            QVERIFY2(s.press(c.pill), c.pill);
            QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/player/display") > before, 10'000);
            const QJsonObject sent = QJsonDocument::fromJson(s.player.requests("/player/display").last().body).object();
            if (c.target) QCOMPARE(sent.value("target").toString(), QString(c.target));
        }
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().toasts().messages().contains("Device is now displaying spectrum"), 10'000);
        // The artistic lyrics pill asks for a style first; a dismissed sheet sends nothing.
        const int beforeArt = s.player.requestCount("/player/display");
        QVERIFY(s.press("home-player-display-artLyrics"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("art-lyrics-style-spatial"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QPoint(s.window->width() / 2, 20));  // outside the sheet
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("art-lyrics-style-spatial"), 10'000);
        QCOMPARE(s.player.requestCount("/player/display"), beforeArt);
        // Once, after the dismissed sheet has gone: a press while it fades out is lost,
        // a second one while the new sheet slides in lands on its overlay and closes it.
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.press("home-player-display-artLyrics"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("art-lyrics-style-spatial"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QTRY_VERIFY(s.item("art-lyrics-style-floating") && s.item("art-lyrics-style-floating")->width() > 0);
        QVERIFY(!s.shot("home_art_lyrics_styles_" + suffix).isEmpty());
        QVERIFY(s.press("art-lyrics-style-spatial"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/player/display") > beforeArt, 10'000);
        QCOMPARE(QJsonDocument::fromJson(s.player.requests("/player/display").last().body).object().value("target").toString(),
                 QString("art_lyrics_spatial"));
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().toasts().messages().contains("Device is now displaying Spatial Lyrics"), 10'000);
        QCOMPARE(s.player.requestCount("/player/display"), beforeArt + 1);
        // The playback pill opens the playback styles alone; a style goes to the player.
        QVERIFY(QuickItems::waitAtRest(s.window));  // the art lyrics sheet has gone
        QVERIFY(s.press("home-player-display-player"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("playback-display-style-1"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.item("home-playback-styles-header"));
        QVERIFY(!s.item("vu-display-style-classic"));
        QVERIFY(!s.item("player-display-page-0"));
        QVERIFY(!s.shot("home_display_styles_" + suffix).isEmpty());
        const int before = s.player.requestCount("/player/display");
        QVERIFY(s.press("playback-display-style-1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/player/display") > before, 10'000);
        QCOMPARE(QJsonDocument::fromJson(s.player.requests("/player/display").last().body).object().value("target").toString(),
                 QString("player_album"));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QPoint(s.window->width() / 2, 20));  // outside the sheet
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("playback-display-style-1"), 10'000);
        // The VU pill opens the VU styles alone: the ones the player offers. Pressed once the
        // other sheet has faded out: a press while it still fades out is lost.
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.press("home-player-display-vuMeter"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("vu-display-style-classic"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.item("home-vu-styles-header"));
        QVERIFY(s.item("vu-display-style-twin"));
        QVERIFY(!s.item("playback-display-style-1"));
        QVERIFY(!s.shot("home_vu_styles_" + suffix).isEmpty());
        const int beforeVu = s.player.requestCount("/player/display");
        QVERIFY(s.press("vu-display-style-classic"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/player/display") > beforeVu, 10'000);
        QCOMPARE(QJsonDocument::fromJson(s.player.requests("/player/display").last().body).object().value("styleId").toString(),
                 QString("classic"));
    }
};

QTEST_MAIN(TestScreenHomeShelves)
#include "tst_screen_home_shelves.moc"
