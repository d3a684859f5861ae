#include "home_screen_stage.h"
#include "focus_walk.h"
#include "data/services/media_sync/device_artwork_service.h"
#include "data/services/device_api/api_service.h"
#include "presentation/widgets/artwork_image_provider.h"
#include <QQmlEngine>
#include "generated/l10n/qml_catalogue.h"
#include "data/services/preferences/preferences_utils.h"
#include "providers/home_sections_provider.h"
#include "providers/home_shortcuts_provider.h"
#include "providers/toast_utils.h"
#include <QSignalSpy>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTimer>

// The Home tab over the real root, connected to a loopback player with a
// generated library: the library card, the recent plays, the volume pill, the
// section and shortcut editors and what their presses send.
using QuickItems::findVisible;

class TestScreenHome : public QObject {
    Q_OBJECT

    using Stage = HomeScreenStage;
    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void withContent_data() {
        QmlScreenStage::addWindowSizes();
        QTest::newRow("2000x1200") << QSize(2000, 1200) << "2000x1200";
    }
    void withContent() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 20'000, 5));
        QTRY_VERIFY(s.item("home_music_library_play_all_button"));
        QTRY_COMPARE(s.recentRows(), 5);
        QCOMPARE(s.item("home-recent-music-shelf")->height(), 190.0);
        // Wide windows pair the sections in their order (library and shortcuts, then quick apps
        // and recent plays), so recent plays sit in the right column; centred above 1344.
        QQuickItem* library = s.item("home-section-library");
        QQuickItem* shortcuts = s.item("home-section-shortcuts");
        QQuickItem* recent = s.item("home-section-recent");
        QVERIFY(library && shortcuts && recent);
        const bool wide = size.width() >= 760 && size.width() > size.height();
        QCOMPARE(library->mapToScene({0, 0}).y() == shortcuts->mapToScene({0, 0}).y(), wide);
        QCOMPARE(recent->mapToScene({0, 0}).x(), (wide ? shortcuts : library)->mapToScene({0, 0}).x());
        QVERIFY(recent->mapToScene({0, 0}).y() > shortcuts->mapToScene({0, 0}).y());
        if (size.width() == 2000) QCOMPARE(library->mapToScene({0, 0}).x(), 348.0);
        QVERIFY(!s.shot("home_connected_" + suffix).isEmpty());
    }

    // The recent plays and the library card show the player's covers: asked of
    // "/music/cover" by each record's own cover path and drawn once they arrive.
    void coversComeFromThePlayer_data() { QmlScreenStage::addDesktopSizes(); }
    void coversComeFromThePlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 300, 5));
        QTRY_COMPARE(s.recentRows(), 5);
        QStringList wanted{s.library->firstByName().coverArt};
        for (const FakeMusicLibrary::Song& song : s.library->recentSongs(5)) wanted << song.coverArt;
        // Served once a run: the app keeps what it fetched.
        for (const QString& path : wanted) QTRY_VERIFY2(s.coversServed.contains(path), qPrintable(path));
        QList<QQuickItem*> covers = QuickItems::findAllVisible(s.item("home-recent-music-shelf"), "shared-music-cover-image");
        QCOMPARE(covers.size(), 5);
        covers << findVisible(s.item("home_music_library_card"), "shared-music-cover-image");
        for (QQuickItem* cover : covers) {
            QVERIFY(cover);
            QTRY_COMPARE(cover->property("status").toInt(), 1 /* Image.Ready */);
            // The player's picture, not the title's default one.
            QVERIFY2(cover->property("source").toString().contains("music%2Fcover"),
                     qPrintable(cover->property("source").toString()));
        }
        s.scrollIntoView("home-recent-music-shelf");
        QVERIFY(!s.shot("home_covers_" + suffix).isEmpty());
        s.item("home-scroll")->setProperty("contentY", 0.0);
    }

    // The player restarts as Home asks for its favourite albums' covers: it
    // refuses every connection for a while. Once it answers again every cover
    // is drawn from it; none is left as a placeholder.
    void favouriteCoversAskedDuringARestartAreDrawnAfter() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1280, 800), 300, 5));
        // The app's window draws the favourites' covers through the artwork provider its main installs.
        QQmlEngine* engine = qmlEngine(s.item("home-screen"));
        QVERIFY(engine);
        if (!engine->imageProvider(QStringLiteral("artwork")))
            engine->addImageProvider(QStringLiteral("artwork"),
                                     new ArtworkImageProvider(ArtworkImageProvider::loaderFor(
                                         s.screen.app().deviceArtwork(), s.screen.app().api().network())));
        QJsonArray albums;
        QStringList paths;
        for (int i = 0; i < 3; ++i) {
            paths << "/mnt/usb/restart/cover-" + QString::number(i) + ".jpg";
            albums << QJsonObject{{"album", "Restart " + QString::number(i)}, {"artist", "Band"},
                                  {"coverArt", paths.last()}, {"songCount", "3"}};
        }
        s.favoriteAlbums = albums;
        const QHostAddress address = s.player.address();
        bool restarted = false;
        QStringList servedAfter;
        s.player.setRouteHandler("GET", "/music/cover", [&](const RecordedRequest& r) {
            const QString path = r.queryValue("path");
            s.coversServed << path;
            if (paths.contains(path) && !restarted) {
                // The first of them takes the player down, every port with it.
                restarted = true;
                QTimer::singleShot(0, &s.player, [&] { s.player.stopHttp(); });
                return FakeReply::drop();
            }
            if (paths.contains(path)) servedAfter << path;
            return fakeCoverReply();
        });
        bool back = false;
        const auto restore = qScopeGuard([&] {
            if (restarted && !back) s.player.startAt(address);
            s.favoriteAlbums = {};
            s.player.setRouteHandler("GET", "/music/cover", [&s](const RecordedRequest& r) {
                s.coversServed << r.queryValue("path");
                return fakeCoverReply();
            });
        });
        // Home is read again; the player may go down before the read has settled.
        s.reset(QSize(1280, 800), 300, 5);
        QTRY_VERIFY_WITH_TIMEOUT(restarted, 20'000);
        const auto coverOf = [&](int i) -> QQuickItem* {
            QQuickItem* entry = s.item("home-favorite-albums-" + QString::number(i));
            return entry ? findVisible(entry, "shared-music-cover-image") : nullptr;
        };
        // Every cover was refused: it waits for the player, or has fallen back to its default picture.
        const DeviceArtworkService& artwork = s.screen.app().deviceArtwork();
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            int fellBack = 0;
            for (int i = 0; i < 3; ++i)
                if (QQuickItem* cover = coverOf(i); cover && !cover->property("source").toString().contains("restart"))
                    ++fellBack;
            return artwork.activeFetches() == 0 && artwork.queuedFetches() == 0 && artwork.awaitingPlayer() + fellBack >= 3;
        }(), 20'000);
        back = s.player.startAt(address);
        QVERIFY(back);
        s.scrollIntoView("home-section-albums");
        for (int i = 0; i < 3; ++i) {
            QQuickItem* cover = coverOf(i);
            QVERIFY(cover);
            QTRY_COMPARE_WITH_TIMEOUT(cover->property("status").toInt(), 1 /* Image.Ready */, 30'000);
            QVERIFY2(cover->property("source").toString().contains("restart%252Fcover-" + QString::number(i)),
                     qPrintable(cover->property("source").toString()));
        }
        for (const QString& path : std::as_const(paths)) QVERIFY2(servedAfter.contains(path), qPrintable(path));
        QVERIFY(!s.shot("home_favourite_covers_after_restart").isEmpty());
        s.item("home-scroll")->setProperty("contentY", 0.0);
    }

    void playAllFromTheCard() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820), 300, 6));
        QTRY_VERIFY(s.item("home_music_library_play_all_button"));
        s.player.clearLog();
        QVERIFY(s.click("home_music_library_play_all_button"));
        QTRY_VERIFY(!s.player.requests("/music/command").isEmpty());
        const RecordedRequest play = s.player.requests("/music/command").first();
        QCOMPARE(play.queryValue("action"), QString("play_music_all"));
        QCOMPARE(play.queryValue("music_all_type"), QString("single"));
        QCOMPARE(play.queryValue("music_path"), s.library->firstByName().path);
        QTRY_VERIFY(s.item("home_music_library_play_all_button")->isEnabled());
    }

    void aRecentPlayPlaysItsRecord() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820), 300, 6));
        QTRY_COMPARE(s.recentRows(), 6);
        s.player.clearLog();
        // The right column's first row is the second record.
        QVERIFY(s.click(QStringLiteral("home-recent-song-记录:102")));
        QTRY_VERIFY(!s.player.requests("/music/context/play").isEmpty());
        const QJsonObject body = QJsonDocument::fromJson(s.player.requests("/music/context/play").first().body).object();
        QCOMPARE(body.value("context_type").toString(), QString("RecentPlayedV2"));
        QCOMPARE(body.value("context_id").toString(), QString("102"));
        QCOMPARE(body.value("target_path").toString(), s.library->recentSongs(2).at(1).path);
    }

    void theCardOpensTheLibrary() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820), 300, 6));
        QVERIFY(s.click("home_music_library_card"));
        QTRY_VERIFY(s.item("music-management-page"));
        QTRY_COMPARE(s.item("music-library-title")->property("text").toString(), QString("Music Library"));
        QVERIFY(s.backHome());
    }

    void theVolumePill_data() { QmlScreenStage::addWindowSizes(); }
    void theVolumePill() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 300, 6));
        QObject* pill = s.item("home-volume-pill")->property("controller").value<QObject*>();
        if (!pill->property("expanded").toBool()) QVERIFY(s.click("home-volume-toggle"));
        QTRY_VERIFY(pill->property("expanded").toBool());
        QTRY_COMPARE(s.item("home-volume-pill")->property("t").toDouble(), 1.0);  // fully open
        QTRY_COMPARE(s.item("home-volume-label")->property("text").toString(), QString("-11dB"));
        s.player.clearLog();
        // Up to the limit of -10 dB, and no further.
        QVERIFY(s.click("home-volume-plus"));
        QTRY_COMPARE(s.volumes(), QStringList{"-10"});
        QTRY_COMPARE(s.item("home-volume-label")->property("text").toString(), QString("-10dB"));
        QVERIFY(s.click("home-volume-plus"));
        QVERIFY(s.click("home-volume-minus"));
        QTRY_COMPARE(s.volumes(), (QStringList{"-10", "-11"}));
        // The pointer leaves the minus button, so no tooltip comes up in the picture.
        QTest::mouseMove(s.window, QPoint(5, s.window->height() - 5));
        QVERIFY(!s.shot("home_volume_pill_expanded_" + suffix).isEmpty());
    }

    void theSectionEditor_data() { QmlScreenStage::addWindowSizes(); }
    void theSectionEditor() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 300, 6));
        QTRY_VERIFY(s.item("home-section-recent"));
        QVERIFY(s.click("commonAppBarEdit"));
        QTRY_VERIFY(s.item("home-section-editor"));
        // Library, shortcuts and apps always show: no switch.
        for (const QString& id : {"library", "shortcuts", "apps"}) {
            QTRY_VERIFY(s.item("home-section-row-" + id));
            QVERIFY(!s.item("home-section-toggle-" + id));
            QVERIFY(findVisible(s.item("home-section-row-" + id), "home-editor-always-visible"));
        }
        QVERIFY(!s.shot("home_section_editor_" + suffix).isEmpty());
        QVERIFY(s.click("home-section-toggle-recent"));
        auto& sections = s.screen.app().homeSectionsProvider();
        QTRY_VERIFY(!sections.visibleIds().contains("recent"));
        QCOMPARE(s.screen.app().preferences().getHomeSectionsConfig().at(3), QString(R"({"id":"recent","visible":false})"));
        QVERIFY(s.backFrom("home-section-editor"));
        QTRY_VERIFY(s.item("home-screen"));
        QVERIFY(!s.item("home-section-recent"));
        QVERIFY(sections.setVisible("recent", true));
        QTRY_VERIFY(s.item("home-section-recent"));
    }

    void theLastShortcutStaysOn() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820), 300, 6));
        auto& shortcuts = s.screen.app().homeShortcutsProvider();
        for (const QString& id : {"playlist", "files", "screenMirroring"}) QVERIFY(shortcuts.setVisible(id, false));
        QCOMPARE(shortcuts.visibleIds(), QStringList{"favorite"});
        QTRY_VERIFY(s.item("home-feature-favorite"));
        QVERIFY(!s.item("home-feature-playlist"));
        // A press that lands while the shortcuts are still being laid out again is pressed once more.
        QVERIFY(s.click("home-shortcut-customize"));
        if (!QTest::qWaitFor([&] { return s.item("home-shortcut-editor") != nullptr; }, 3000))
            QVERIFY(s.click("home-shortcut-customize"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-shortcut-editor"), 10'000);
        QTRY_VERIFY(s.item("home-shortcut-toggle-0"));
        QVERIFY(s.click("home-shortcut-toggle-0"));
        QTRY_VERIFY(s.screen.app().toasts().messages().contains("Keep at least one feature visible"));
        QCOMPARE(shortcuts.visibleIds(), QStringList{"favorite"});
        QVERIFY(!s.shot("home_shortcut_editor_1180x820").isEmpty());
        QVERIFY(s.click("home-shortcut-toggle-1"));
        QTRY_COMPARE(shortcuts.visibleIds(), (QStringList{"favorite", "playlist"}));
        QVERIFY(s.backFrom("home-shortcut-editor"));
        QTRY_VERIFY(s.item("home-feature-playlist"));
        // A shortcut opens its page.
        // A push is refused while the editor's pop still moves out: press again then.
        bool opened = false;
        for (int attempt = 0; attempt < 5 && !opened; ++attempt)
            opened = s.click("home-feature-playlist") &&
                     QTest::qWaitFor([&] { return s.item("my-playlist-screen") != nullptr; }, 2000);
        QVERIFY(opened);
        for (int i = 0; i < 3 && s.item("my-playlist-screen"); ++i) {
            s.click("my-playlist-back");
            (void)QTest::qWaitFor([&] { return s.item("my-playlist-screen") == nullptr; }, 3000);
        }
        QVERIFY(!s.item("my-playlist-screen"));
        QTRY_VERIFY(s.item("home-screen"));
    }

    // Sound EQ asks the player whether it has sound processing before any page:
    // one without it shows the notice and stays on Home; one with it opens the page.
    void soundEqAsksThePlayerFirst() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820), 300, 6));
        auto& shortcuts = s.screen.app().homeShortcutsProvider();
        QVERIFY(shortcuts.setVisible("roomCalibration", true));
        const QString status = QStringLiteral("/settings/sound-processing/status");
        s.player.setRoute("GET", status, FakeReply::withStatus(404, R"({"code":404})"));
        QTRY_VERIFY(s.item("home-feature-roomCalibration"));
        s.player.clearLog();
        QVERIFY(s.click("home-feature-roomCalibration"));
        const QString notice = s.screen.app().catalogue().message("soundProcessingUnavailableOnDevice");
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().toasts().messages().contains(notice), 10'000);
        QVERIFY(s.player.requestCount(status) >= 1);
        QVERIFY(QuickItems::waitForFrame(s.window));
        QVERIFY(!s.item("sound-overview"));
        QVERIFY(s.item("home-screen"));

        s.player.setRoute("GET", status, FakeReply::json(R"({"code":200,"data":{}})"));
        QVERIFY(s.click("home-feature-roomCalibration"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("sound-overview"), 10'000);
        QVERIFY(s.leaveAtRest("sound-overview-back", "sound-overview"));
        QVERIFY(shortcuts.setVisible("roomCalibration", false));
        QTRY_VERIFY(s.item("home-screen"));
    }

    // The Remote shortcut opens the remote control player over the whole shell,
    // tab bar included, not as a page inside the Home tab.
    void theRemoteShortcutCoversTheShell_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1180x820") << QSize(1180, 820);
        QTest::newRow("420x860") << QSize(420, 860);
    }
    void theRemoteShortcutCoversTheShell() {
        QFETCH(QSize, size);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 300, 6));
        auto& shortcuts = s.screen.app().homeShortcutsProvider();
        QVERIFY(shortcuts.setVisible("remote", true));
        QTRY_VERIFY(s.item("home-feature-remote"));
        QVERIFY(s.click("home-feature-remote"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("fullscreen-player-screen"), 10'000);
        QQuickItem* page = s.item("fullscreen-player-screen");
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(page->mapToScene(QPointF(0, 0)).y()) < 0.5, 10'000);
        for (QQuickItem* up = page; up; up = up->parentItem())
            QVERIFY2(!up->objectName().startsWith("tabNavigator") && up->objectName() != "shell",
                     qPrintable("inside " + up->objectName()));
        QTRY_VERIFY(qAbs(page->mapToScene(QPointF(0, 0)).y()) < 0.01);
        const QRectF covered = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
        QCOMPARE(covered.toRect(), QRect(QPoint(0, 0), size));
        QVERIFY(!s.shot(QStringLiteral("home_remote_player_%1x%2").arg(size.width()).arg(size.height())).isEmpty());
        QVERIFY(shortcuts.setVisible("remote", false));
        for (int i = 0; i < 3 && s.item("fullscreen-player-screen"); ++i) {
            QTest::keyClick(s.window, Qt::Key_Escape);
            (void)QTest::qWaitFor([&] { return s.item("fullscreen-player-screen") == nullptr; }, 3000);
        }
        QVERIFY(!s.item("fullscreen-player-screen"));
        QTRY_VERIFY(s.item("home-screen"));
    }

    // The recent plays stand in two columns, the first, third and fifth on the leading side:
    // Tab reads them as they are drawn, row by row, each row from the left.
    void tabReadsTheRecentPlaysRowByRow_data() { QmlScreenStage::addDesktopSizes(); }
    void tabReadsTheRecentPlaysRowByRow() {
        QFETCH(QSize, size);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 300, 6));
        QTRY_COMPARE(s.recentRows(), 6);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* shelf = s.item("home-recent-music-shelf");
        QVERIFY(shelf);
        // The rows where they are drawn: three lines of two.
        QList<QQuickItem*> rows;
        for (QQuickItem* column : shelf->childItems().first()->childItems())
            for (QQuickItem* row : column->childItems())
                if (row->objectName().startsWith("home-recent-song-") && row->isVisible()) rows << row;
        QCOMPARE(rows.size(), 6);
        std::sort(rows.begin(), rows.end(), [](const QQuickItem* a, const QQuickItem* b) {
            const QPointF pa = a->mapToScene(QPointF(0, 0));
            const QPointF pb = b->mapToScene(QPointF(0, 0));
            return qAbs(pa.y() - pb.y()) > 1 ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        QStringList drawn;
        for (const QQuickItem* row : rows) drawn << row->property("modelData").toMap().value("title").toString();
        QQuickItem* at = nullptr;
        for (int press = 0; press < 200 && !at; ++press) {
            QTest::keyClick(s.window, Qt::Key_Tab);
            QQuickItem* focused = s.window->activeFocusItem();
            if (focused && shelf->isAncestorOf(focused)) at = focused;
        }
        QVERIFY2(at, "Tab never reaches the recent plays");
        QStringList read;
        for (int i = 0; i < 6 && at && shelf->isAncestorOf(at); ++i) {
            read << at->property("modelData").toMap().value("title").toString();
            QTest::keyClick(s.window, Qt::Key_Tab);
            at = s.window->activeFocusItem();
        }
        QCOMPARE(read, drawn);
        QVERIFY2(at && !shelf->isAncestorOf(at), "Tab stays in the shelf past its last play");
    }
};

QTEST_MAIN(TestScreenHome)
#include "tst_screen_home.moc"
