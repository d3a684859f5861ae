#include "data/repositories/music_repository.h"
#include "core/common/app_constants.h"
#include "data/services/session/device_session.h"
#include "connected_shell_stage.h"
#include "fake_device_routes.h"
#include "fake_home_summary.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "my_app.h"
#include "presentation/screens/library/library_page_services.h"
#include "data/services/preferences/preferences_utils.h"
#include "providers/home_sections_provider.h"
#include "providers/home_shortcuts_provider.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// The Home tab over the real root, connected to a loopback player with a
// generated library: the library card, the recent plays and what their
// presses send.
using QuickItems::findVisible;

class TestScreenHome : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        std::unique_ptr<FakeMusicLibrary> library = std::make_unique<FakeMusicLibrary>(20'000);
        int recent = 6;
        int rawVolume = 53;

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-H", R"({"httpMusicHomeSummaryV1":true})")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            // The player keeps what it was sent, so a read-back agrees with the pill.
            player.setRouteHandler("GET", "/settings/audio/status", [this](const RecordedRequest&) {
                return FakeReply::json(QStringLiteral(R"({"code":200,"data":{"currentVolume":"%1","maxVolumeLimit":"-10","currentAudioOutput":"rca"}})")
                                           .arg(rawVolume)
                                           .toUtf8());
            });
            player.setRouteHandler("POST", "/settings/command", [this](const RecordedRequest& r) {
                const QJsonObject body = QJsonDocument::fromJson(r.body).object();
                if (body.value("operate").toString() == "changeVolume")
                    rawVolume = 64 + body.value("volume_value").toString().toInt();
                return FakeReply::json(R"({"code":200,"data":true})");
            });
            player.setRouteHandler("GET", "/music/home_summary", [this](const RecordedRequest&) {
                return FakeReply::json(FakeHomeSummary::reply(*library, recent));
            });
            library->install(player);
            return showAndConnect();
        }
        // Home at `size` over a library of `songs` with `plays` recent plays, read again.
        bool reset(QSize size, int songs, int plays) {
            library = std::make_unique<FakeMusicLibrary>(songs);
            library->install(player);
            recent = plays;
            screen.app().libraryPageServices().setCachedSongs(QStringLiteral("SN-H"), {});
            screen.app().musicRepository().libraryChanged();
            if (!resizeTo(size) || !waitFor("home-screen")) return false;
            QObject* controller = item("home-screen")->property("controller").value<QObject*>();
            if (!QTest::qWaitFor([&] { return !controller->property("isRefreshing").toBool(); }, 30'000)) return false;
            player.clearLog();
            QMetaObject::invokeMethod(controller, "refresh", Q_ARG(bool, false));
            return QTest::qWaitFor([&] { return player.requestCount("/music/home_summary") > 0; }, 20'000) &&
                   QTest::qWaitFor([&] { return !controller->property("isRefreshing").toBool(); }, 30'000);
        }
        // Back from the page named `page` with its back button; a press while the page still moves
        // in is refused, so press again until it is gone.
        bool backFrom(const QString& page) { return leaveAtRest(QStringLiteral("backButton"), page); }
        // Back from the library page.
        bool backHome() { return leaveAtRest("music-library-back", "music-management-page") && waitFor("home-screen", 5000); }
        int recentRows() const {
            int rows = 0;
            for (const QString& column : {QStringLiteral("home-recent-column-0"), QStringLiteral("home-recent-column-1")})
                if (QQuickItem* c = item(column))
                    for (QQuickItem* child : c->childItems())
                        rows += child->objectName().startsWith("home-recent-song-") && child->isVisible();
            return rows;
        }
        // The volume values sent since the last clearLog().
        QStringList volumes() const {
            QStringList out;
            for (const RecordedRequest& r : player.requests("/settings/command")) {
                const QJsonObject body = QJsonDocument::fromJson(r.body).object();
                if (body.value("operate").toString() == "changeVolume") out << body.value("volume_value").toString();
            }
            return out;
        }
    };

    std::unique_ptr<Stage> m_stage;
    std::unique_ptr<Stage> m_arabic;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() {
        m_arabic.reset();
        m_stage.reset();
    }

    void withContent_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("1180x820") << QSize(1180, 820) << "1180x820";
        QTest::newRow("420x860") << QSize(420, 860) << "420x860";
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

    void theVolumePill_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("1180x820") << QSize(1180, 820) << "1180x820";
        QTest::newRow("420x860") << QSize(420, 860) << "420x860";
    }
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

    void theSectionEditor_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("1180x820") << QSize(1180, 820) << "1180x820";
        QTest::newRow("420x860") << QSize(420, 860) << "420x860";
    }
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
            QTest::qWaitFor([&] { return s.item("my-playlist-screen") == nullptr; }, 3000);
        }
        QVERIFY(!s.item("my-playlist-screen"));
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
            QTest::qWaitFor([&] { return s.item("fullscreen-player-screen") == nullptr; }, 3000);
        }
        QVERIFY(!s.item("fullscreen-player-screen"));
        QTRY_VERIFY(s.item("home-screen"));
    }

    // Reports, without judging, how long Home takes from a fresh read to its
    // first complete frame over 20,000 songs, as a ratio to an empty library.
    // End, Page Up and Home move the page as on any desktop list.
    void keysScrollThePage() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(420, 860), 20'000, 5));
        QTRY_COMPARE(s.recentRows(), 5);
        QQuickItem* scroll = s.item("home-scroll");
        QVERIFY(scroll);
        const double height = scroll->height();
        const double end = scroll->property("contentHeight").toDouble() - height;
        QVERIFY(end > 0);
        QTest::keyClick(s.window, Qt::Key_End);
        QTRY_COMPARE(scroll->property("contentY").toDouble(), end);
        QTest::keyClick(s.window, Qt::Key_PageUp);
        QTRY_COMPARE(scroll->property("contentY").toDouble(), qMax(0.0, end - height * 0.9));
        QTest::keyClick(s.window, Qt::Key_Home);
        QTRY_COMPARE(scroll->property("contentY").toDouble(), 0.0);
        QTest::keyClick(s.window, Qt::Key_PageDown);
        QTRY_COMPARE(scroll->property("contentY").toDouble(), qMin(end, height * 0.9));
        QTest::keyClick(s.window, Qt::Key_Home);
        QTRY_COMPARE(scroll->property("contentY").toDouble(), 0.0);
    }

    // Scrolled so that the recent plays' header passes the floating volume
    // button, its "View All" stays clear of it and a press there opens the list.
    void viewAllStaysClearOfTheVolumeButton_data() {
        QTest::addColumn<QSize>("size");
        // Wide, the recent plays are the right column; low enough that the page scrolls.
        QTest::newRow("1180x560") << QSize(1180, 560);
        QTest::newRow("420x860") << QSize(420, 860);
    }
    void viewAllStaysClearOfTheVolumeButton() {
        QFETCH(QSize, size);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 20'000, 5));
        QTRY_COMPARE(s.recentRows(), 5);
        // The pill closed to its round button (an earlier test leaves it open).
        QObject* pill = s.item("home-volume-pill")->property("controller").value<QObject*>();
        if (pill->property("expanded").toBool()) QVERIFY(s.click("home-volume-toggle"));
        QTRY_COMPARE(s.item("home-volume-pill")->property("t").toDouble(), 0.0);
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        QQuickItem* recent = s.item("home-section-recent");
        QVERIFY(recent);
        QQuickItem* viewAll = findVisible(recent, "home-section-view-all");
        QVERIFY(viewAll);
        QQuickItem* scroll = s.item("home-scroll");
        QVERIFY(scroll);
        const double end = scroll->property("contentHeight").toDouble() - scroll->height();
        const double shift = viewAll->mapRectToScene(viewAll->boundingRect()).center().y() - button.center().y();
        const double contentY = scroll->property("contentY").toDouble() + shift;
        QVERIFY2(contentY >= 0 && contentY <= end, "the header cannot pass the button");
        scroll->setProperty("contentY", contentY);
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QRectF box = viewAll->mapRectToScene(viewAll->boundingRect());
        QVERIFY(box.top() < button.bottom() && box.bottom() > button.top());
        QVERIFY2(!box.intersects(button), "View All lies under the volume button");
        QVERIFY(!s.shot(QStringLiteral("home_view_all_clear_%1x%2").arg(size.width()).arg(size.height())).isEmpty());
        // A press there reaches the header, not the button.
        QTest::mouseClick(s.window, Qt::LeftButton, {}, box.center().toPoint());
        QVERIFY(s.waitFor("recent-played-page", 10'000));
        QVERIFY(s.leaveAtRest("recent-back", "recent-played-page"));
        scroll->setProperty("contentY", 0);
    }

    // The header's icon buttons name themselves on hover.
    void headerButtonsShowTheirNames() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820), 20'000, 5));
        for (const auto& [name, label] : {std::pair{"commonAppBarEdit", "Edit"}, std::pair{"commonAppBarManual", "User Manual"}}) {
            QVERIFY(s.waitFor(name));
            QQuickItem* button = s.item(name);
            const QRegularExpression exactly(QStringLiteral("^%1$").arg(label));
            // The button holds its name as its text; the tip draws it a second time.
            QTest::mouseMove(s.window, QPoint(5, s.window->height() - 5));
            QTRY_COMPARE(QuickItems::visibleTexts(s.window->contentItem(), exactly).size(), 1);
            QTest::mouseMove(s.window, button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
            QTRY_COMPARE(QuickItems::visibleTexts(s.window->contentItem(), exactly).size(), 2);
            QTest::mouseMove(s.window, QPoint(5, s.window->height() - 5));
            QTRY_COMPARE(QuickItems::visibleTexts(s.window->contentItem(), exactly).size(), 1);
        }
    }

    // The manual button says so when no browser takes the link (the stage has no URL launcher).
    void theManualSaysWhenNothingOpensIt() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820), 20'000, 5));
        QVERIFY(s.waitFor("commonAppBarManual"));
        QVERIFY(s.click("commonAppBarManual"));
        const QString failure = "Cannot open URL: " + AppConstants::manualUrlForLanguageCode("en");
        QTRY_VERIFY(s.screen.app().toasts().messages().contains(failure));
    }

    void firstCompleteFrameRatio() {
        Stage& s = *m_stage;
        const auto measure = [&](int songs, int plays) -> qint64 {
            if (!s.reset(QSize(1180, 820), songs, plays)) return -1;
            s.screen.app().libraryPageServices().setCachedSongs(QStringLiteral("SN-H"), {});
            s.screen.app().musicRepository().libraryChanged();
            QObject* controller = s.item("home-screen")->property("controller").value<QObject*>();
            QElapsedTimer timer;
            timer.start();
            QMetaObject::invokeMethod(controller, "refresh", Q_ARG(bool, false));
            if (!QTest::qWaitFor([&] { return !controller->property("isRefreshing").toBool(); }, 10'000)) return -1;
            if (!QuickItems::waitForFrame(s.window)) return -1;
            return qMax<qint64>(1, timer.elapsed());
        };
        const qint64 empty = measure(0, 0);
        const qint64 full = measure(20'000, 6);
        QVERIFY(empty > 0 && full > 0);
        qInfo("Home first complete frame: %lld ms over 20,000 songs, %lld ms empty, ratio %.2f", full, empty,
              double(full) / double(empty));
    }

    void anEmptyLibrary_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("1180x820") << QSize(1180, 820) << "1180x820";
        QTest::newRow("420x860") << QSize(420, 860) << "420x860";
    }
    void anEmptyLibrary() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 0, 0));
        QTRY_VERIFY(s.item("home_music_library_add_button"));
        QVERIFY(s.item("home_music_library_empty_disc"));
        QTRY_VERIFY(s.item("home-empty-music-shelf"));
        QVERIFY(!s.shot("home_empty_library_" + suffix).isEmpty());
        // Adding music starts where folders are added; back from there is the library, then Home.
        QVERIFY(s.click("home_music_library_add_button"));
        QTRY_VERIFY(s.item("music-management-page"));
        QTRY_VERIFY(s.item("music-library-title")->property("text").toString().startsWith("Sources("));
        QVERIFY(s.readyForPress("music-library-back") && s.click("music-library-back"));
        QTRY_VERIFY(!s.item("music-library-title") || !s.item("music-library-title")->property("text").toString().startsWith("Sources("));
        QVERIFY(s.backHome());
    }

    // In Arabic the whole page mirrors: the first column of a pair on the right,
    // the second beside it on the left, never over it; the library's back chevron
    // sits on the right and points right. Last, as it takes the shared stage's place.
    void inArabic_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1180x820") << QSize(1180, 820);
        QTest::newRow("420x860") << QSize(420, 860);
    }
    void inArabic() {
        QFETCH(QSize, size);
        if (!m_arabic) {
            m_stage.reset();  // one root at a time: the last test takes the shared stage's place
            m_arabic = std::make_unique<Stage>();
            m_arabic->shellQml = QmlScreenStage::mirroringShellWindow(0);
            m_arabic->screen.app().localeProvider().setLanguageTag("ar");
            QVERIFY2(m_arabic->start(), qPrintable(m_arabic->screen.errorString()));
        }
        Stage& s = *m_arabic;
        QVERIFY(s.reset(size, 20'000, 5));
        QTRY_COMPARE(s.recentRows(), 5);
        QQuickItem* library = s.item("home-section-library");
        QQuickItem* shortcuts = s.item("home-section-shortcuts");
        QQuickItem* recent = s.item("home-section-recent");
        QVERIFY(library && shortcuts && recent);
        const QRectF libraryBox = library->mapRectToScene(library->boundingRect());
        const QRectF shortcutsBox = shortcuts->mapRectToScene(shortcuts->boundingRect());
        const QRectF recentBox = recent->mapRectToScene(recent->boundingRect());
        if (size.width() > size.height()) {
            QCOMPARE(libraryBox.top(), shortcutsBox.top());
            QVERIFY2(shortcutsBox.right() < libraryBox.left(), "the second column lies over the first");
            QCOMPARE(recentBox.left(), shortcutsBox.left());
        } else {
            QCOMPARE(recentBox.left(), libraryBox.left());
            QVERIFY(recentBox.top() >= libraryBox.bottom());
        }
        // A recent play reads from the right: its cover leads, its title beside it.
        QQuickItem* cover = s.item("home-recent-cover");
        QVERIFY(cover);
        QQuickItem* row = cover->parentItem()->parentItem();
        QVERIFY(cover->mapToScene({0, 0}).x() > row->mapToScene({row->width() / 2, 0}).x());
        QVERIFY(!s.shot("home_arabic_" + QStringLiteral("%1x%2").arg(size.width()).arg(size.height())).isEmpty());

        QVERIFY(s.openAtRest("home_music_library_card", "music-management-page"));
        QQuickItem* back = s.item("music-library-back");
        QVERIFY(back);
        QQuickItem* chevron = findVisible(back, "back-chevron");
        QVERIFY(chevron);
        QVERIFY(chevron->property("mirror").toBool());
        QVERIFY(back->mapToScene({0, 0}).x() > size.width() / 2);
        QVERIFY(s.backHome());
    }
};

QTEST_MAIN(TestScreenHome)
#include "tst_screen_home.moc"
