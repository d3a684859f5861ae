#include "lyrics_page_stage.h"
#include "dialog_keys.h"
#include "fake_clock.h"
#include "kugou_playing_song.h"
#include "presentation/widgets/app_clock.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

// The lyrics page over what the player says of its lyrics: the settings
// sheet and its deep search, the karaoke sheet, and lyrics still loading or none.
class TestScreenLyricsPageSettings : public LyricsPageCases {
    Q_OBJECT

    // A streaming song whose player offers the three karaoke modes, the guide vocal's level at 75 % of 10-80 %.
    static void serveKaraoke(Stage& s) {
        s.player.lyrics->setLyrics("Song K1", FakeLyricRoutes::lrc(kLines));
        s.player.lyrics->setKaraokeState(QJsonObject{{"code", 0},
                                                     {"availability", "available"},
                                                     {"supported_modes", QJsonArray{"original", "guide_vocal", "instrumental"}},
                                                     {"effective_mode", "original"},
                                                     {"guide_vocal_volume_adjustable", true},
                                                     {"guide_vocal_volume", 0.75},
                                                     {"guide_vocal_volume_min", 0.1},
                                                     {"guide_vocal_volume_max", 0.8}});
        s.playStreaming(KugouPlayingSong::info("K1"));
    }

private slots:
    // The settings sheet reads the player's settings once, saves a switch
    // with the values it read, and a cleared cache asks for the lyrics again.
    void settingsSheet_data() { QmlScreenStage::addWindowSizes(); }
    void settingsSheet() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.open(size, "Blue in Green", 21'000));
        // Some players wrap the map in "data".
        s.player.lyrics->setSettingsReply(R"({"code":0,"data":{"local_enabled":1,"networkEnabled":"true","ai_enabled":"x"}})");
        s.player.lyrics->setSaveReply(R"({"code":0})");
        s.player.lyrics->setClearReply(R"({"code":0})");
        LyricsPageController* page = s.openLyrics();
        QVERIFY(page);
        s.player.fake.clearLog();

        click(s.window, s.item("lyrics-song-info-settings-button"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kSettingsPath).size(), 1, 10'000);
        const QList<bool> expected{true, true, false, false};
        for (int i = 0; i < expected.size(); ++i) {
            const QString name = QString("lyrics-settings-switch-%1").arg(i);
            QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem(name), 5000);
            QTRY_COMPARE(s.overlayItem(name)->property("on").toBool(), expected[i]);
        }
        // The bubble opens above its icon where the icon stands at the press:
        // pressed while the sheet still slides in, it would show lower down.
        QVERIFY(QuickItems::waitAtRest(s.window));
        click(s.window, s.overlayItem("lyrics-settings-hint-button"));
        QTRY_VERIFY(s.overlayItem("lyrics-settings-hint-text"));
        QCOMPARE(s.overlayItem("lyrics-settings-hint-text")->property("text").toString(),
                 QString("AI lyric timestamps may be imprecise.\nEnable this to stop auto-scroll,\nfor easier reading."));
        // The bubble's foot stands 10 px above its icon, wherever the icon is now.
        const auto bubbleOnIcon = [&s] {
            QQuickItem* text = s.overlayItem("lyrics-settings-hint-text");
            QQuickItem* icon = s.overlayItem("lyrics-settings-hint-button");
            if (!text || !icon) return false;
            const qreal bubbleFoot = text->mapToScene(QPointF(0, text->height())).y() + 14;
            return qAbs(icon->mapToScene(QPointF(0, 0)).y() - 10 - bubbleFoot) <= 2;
        };
        QTRY_VERIFY(bubbleOnIcon());
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_settings_hint_" + suffix, 400).isEmpty());
        // A shorter window makes the sheet shorter and moves the icon: the bubble follows it.
        s.window->resize(size.width(), size.height() - 160);
        QTRY_COMPARE(s.window->contentItem()->height(), qreal(size.height() - 160));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QTRY_VERIFY(bubbleOnIcon());
        s.window->resize(size);
        QTRY_COMPARE(s.window->contentItem()->height(), qreal(size.height()));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QTRY_VERIFY(bubbleOnIcon());
        click(s.window, s.overlayItem("lyrics-settings-title"));
        QTRY_VERIFY(!s.overlayItem("lyrics-settings-hint-text"));

        click(s.window, s.overlayItem("lyrics-settings-switch-2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kSavePath).size(), 1, 5000);
        const QJsonObject saved = QJsonDocument::fromJson(s.player.fake.requests(FakeLyricRoutes::kSavePath)[0].body).object();
        QCOMPARE(saved.value("local_enabled").toBool(), true);
        QCOMPARE(saved.value("network_enabled").toBool(), true);
        QCOMPARE(saved.value("ai_enabled").toBool(), true);
        // Not in the reply and not moved: the player keeps its own.
        QVERIFY(!saved.contains("ai_disable_auto_scroll"));
        QTRY_VERIFY(s.overlayItem("lyrics-settings-switch-2")->property("on").toBool());
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_settings_" + suffix, 400).isEmpty());

        click(s.window, s.overlayItem("lyrics-settings-clear-current"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kClearCurrentPath).size(), 1, 5000);
        QVERIFY(s.player.fake.requests(FakeLyricRoutes::kClearCurrentPath)[0].body.contains("Blue in Green"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.lyrics->lyricRequests().size(), 1, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(page->hasLines(), 10'000);
        QTRY_VERIFY(!s.overlayItem("lyrics-settings-title"));
    }

    // "Search Deeply Now" in the settings: the player's deep search, whose
    // untimed answer fails, then a timed one replaces the lyrics.
    void deepSearchFromSettings() {
        Stage s;
        QVERIFY(s.open(QSize(420, 860), "Blue in Green", 21'000));
        s.player.lyrics->setSettingsReply(R"({"local_enabled":true})");
        s.player.lyrics->setAiReplies(R"({"code":1})", R"({"code":"0","lyrics":"words without any time"})");
        LyricsPageController* page = s.openLyrics();
        QVERIFY(page);
        const QStringList before = page->lines();
        click(s.window, s.item("lyrics-song-info-settings-button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("lyrics-settings-deep-search"), 5000);
        QTRY_VERIFY(s.overlayItem("lyrics-settings-deep-search-reason"));
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_settings_deep_search_420x860", 400).isEmpty());
        click(s.window, s.overlayItem("lyrics-settings-deep-search"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kDeepSearchPath).size(), 1, 10'000);
        const QJsonObject sent = QJsonDocument::fromJson(s.player.fake.requests(FakeLyricRoutes::kDeepSearchPath)[0].body).object();
        QCOMPARE(sent.value("force_web_search").toBool(), true);
        QCOMPARE(sent.value("title").toString(), QString("Blue in Green"));
        QTRY_VERIFY_WITH_TIMEOUT(s.toasts().contains("Search failed, please try again later"), 10'000);
        QTRY_VERIFY(!page->loading());
        QCOMPARE(page->lines(), before);

        s.player.lyrics->setAiReplies(R"({"code":1})",
                                      R"({"code":0,"fetchSource":"ai","lyrics":"[00:01.00]Deeper one\n[00:30.00]Deeper two"})");
        QTRY_VERIFY_WITH_TIMEOUT(!s.overlayItem("lyrics-settings-deep-search"), 5000);
        click(s.window, s.item("lyrics-song-info-settings-button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("lyrics-settings-deep-search"), 5000);
        click(s.window, s.overlayItem("lyrics-settings-deep-search"));
        QTRY_COMPARE_WITH_TIMEOUT(page->lines(), (QStringList{"Deeper one", "Deeper two"}), 10'000);
        QVERIFY(page->aiLyric());
    }

    // A streaming song's karaoke: the button, the sheet, guide vocal with its
    // level, and a refused switch putting the former mode back.
    void karaokeGuideVocal_data() { QmlScreenStage::addWindowSizes(); }
    void karaokeGuideVocal() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.open(size, "Blue in Green", 21'000));
        serveKaraoke(s);
        click(s.window, s.item("player-lyrics-button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("lyrics_karaoke_button"), 10'000);
        const RecordedRequest asked = s.player.fake.requests(FakeLyricRoutes::kKaraokeStatePath).first();
        QCOMPARE(asked.queryValue("song_id"), QString("K1"));
        QCOMPARE(asked.queryValue("source_package"), QString("com.vessany.kugouhifi"));

        QVERIFY(!s.item("lyrics_more_action_icon"));  // no song options for this app
        click(s.window, s.item("lyrics_karaoke_button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("karaoke_mode_guide_vocal"), 10'000);
        QTRY_VERIFY(s.overlayItem("karaoke_mode_instrumental"));
        // The sheet slides in: its rows are pressed once it stands open.
        QObject* sheet = s.item("lyrics-page")->findChild<QObject*>("karaoke-sheet");
        QVERIFY(sheet);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->property("position").toDouble(), 1.0, 10'000);
        click(s.window, s.overlayItem("karaoke_mode_guide_vocal"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kKaraokeModePath).size(), 1, 10'000);
        QCOMPARE(QJsonDocument::fromJson(s.player.fake.requests(FakeLyricRoutes::kKaraokeModePath)[0].body)
                     .object().value("mode").toString(),
                 QString("guide_vocal"));
        QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("karaoke-volume-text"), 10'000);
        QTRY_COMPARE(s.overlayItem("karaoke-volume-text")->property("text").toString(), QString("75%"));
        QTRY_VERIFY(s.overlayItem("karaoke_volume_increase")->isEnabled());
        click(s.window, s.overlayItem("karaoke_volume_increase"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kKaraokeVolumePath).size(), 1, 10'000);
        QCOMPARE(QJsonDocument::fromJson(s.player.fake.requests(FakeLyricRoutes::kKaraokeVolumePath)[0].body)
                     .object().value("guide_vocal_volume").toDouble(),
                 0.8);
        QTRY_COMPARE_WITH_TIMEOUT(s.overlayItem("karaoke-volume-text")->property("text").toString(), QString("80%"), 10'000);
        QTRY_VERIFY(!s.overlayItem("karaoke_volume_increase")->isEnabled());
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_karaoke_guide_vocal_" + suffix, 400).isEmpty());

        // The player refuses the next switch: guide vocal stays, and the user is told.
        s.player.lyrics->setKaraokeRefusesSwitch(true);
        QTRY_VERIFY(s.overlayItem("karaoke_mode_instrumental")->isEnabled());
        click(s.window, s.overlayItem("karaoke_mode_instrumental"));
        QTRY_VERIFY_WITH_TIMEOUT(s.toasts().contains("Failed to switch KTV mode. Please try again."), 10'000);
        auto* karaoke = qvariant_cast<QObject*>(s.item("lyrics-page")->property("karaokeController"));
        QVERIFY(karaoke);
        QCOMPARE(karaoke->property("effectiveMode").toString(), QString("guide_vocal"));
        QVERIFY(!karaoke->property("busy").toBool());
    }

    // The karaoke sheet by keys alone: opened with Space on its button, its first mode ringed,
    // Down and Return choose guide vocal, Tab reaches the level's "+" and Space raises it,
    // Escape closes it with the focus back on the button; no key reaches the page behind.
    void karaokeSheetByKeys() {
        Stage s;
        QVERIFY(s.open(QSize(1440, 900), "Blue in Green", 21'000));
        serveKaraoke(s);
        click(s.window, s.item("player-lyrics-button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("lyrics_karaoke_button"), 10'000);
        QQuickItem* opener = s.item("lyrics_karaoke_button");
        opener->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(opener->hasActiveFocus());
        QTest::keyClick(s.window, Qt::Key_Space);
        QObject* sheet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(sheet = s.item("lyrics-page")->findChild<QObject*>("karaoke-sheet"), 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->property("position").toDouble(), 1.0, 10'000);
        const auto focused = [&s] { return s.window->activeFocusItem() ? s.window->activeFocusItem()->objectName() : QString(); };
        QTRY_COMPARE(focused(), QString("karaoke_mode_original"));

        QCOMPARE(DialogKeys::press(s.window, sheet, Qt::Key_Down), QStringList());
        QCOMPARE(focused(), QString("karaoke_mode_guide_vocal"));
        QCOMPARE(DialogKeys::press(s.window, sheet, Qt::Key_Return), QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kKaraokeModePath).size(), 1, 10'000);
        QCOMPARE(QJsonDocument::fromJson(s.player.fake.requests(FakeLyricRoutes::kKaraokeModePath)[0].body)
                     .object().value("mode").toString(),
                 QString("guide_vocal"));
        QTRY_COMPARE_WITH_TIMEOUT(s.overlayItem("karaoke-volume-text") ? s.overlayItem("karaoke-volume-text")->property("text").toString()
                                                                       : QString(),
                                  QString("75%"), 10'000);
        QTRY_VERIFY(s.overlayItem("karaoke_volume_increase")->isEnabled());
        for (int i = 0; i < 8 && focused() != u"karaoke_volume_increase"; ++i)
            QCOMPARE(DialogKeys::press(s.window, sheet, Qt::Key_Tab), QStringList());
        QCOMPARE(focused(), QString("karaoke_volume_increase"));
        QCOMPARE(DialogKeys::press(s.window, sheet, Qt::Key_Space), QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kKaraokeVolumePath).size(), 1, 10'000);
        QCOMPARE(QJsonDocument::fromJson(s.player.fake.requests(FakeLyricRoutes::kKaraokeVolumePath)[0].body)
                     .object().value("guide_vocal_volume").toDouble(),
                 0.8);

        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), 10'000);
        QTRY_VERIFY(opener->hasActiveFocus());
        QVERIFY(s.item("lyrics-page"));  // Escape closed the sheet, not the page under it
    }

    // Loading, then the player still looking: asked again after 1 s on the
    // test's clock; a song without lyrics says so.
    void loadingAndNoLyrics_data() { QmlScreenStage::addWindowSizes(); }
    void loadingAndNoLyrics() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakeClock fakeClock;  // outlives the lyrics page, which runs on it
        Stage s;
        QVERIFY(s.open(size, "So What", 30'000));
        s.player.lyrics->setStatus("So What", "loading");
        s.player.fake.clearLog();
        std::optional<AppClock> served(std::in_place, fakeClock);
        click(s.window, s.item("player-lyrics-button"));
        LyricsPageController* page = s.controller();
        QVERIFY(page);
        served.reset();
        QTRY_VERIFY_WITH_TIMEOUT(s.player.lyrics->lyricRequests().size() == 1, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(page->retryPending(), 10'000);
        QVERIFY(s.item("lyrics-loading"));
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_loading_" + suffix, 300).isEmpty());
        s.player.lyrics->setStatus("So What", "not_found");
        // The first answer can come before the test's clock is handed over: its retry then
        // runs on the real clock. Either way the page asks again; the clock moves a second at a time.
        QTRY_VERIFY_WITH_TIMEOUT((fakeClock.advance(1'000), s.player.lyrics->lyricRequests().size() >= 2), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("lyrics-empty-text"), 10'000);
        QCOMPARE(s.item("lyrics-empty-text")->property("text").toString(), QString("No lyrics"));
        QVERIFY(!page->retryPending());
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_none_" + suffix, 300).isEmpty());
    }
};

QTEST_MAIN(TestScreenLyricsPageSettings)
#include "tst_screen_lyrics_page_settings.moc"
