#include "data/services/session/device_session.h"
#include "fake_clock.h"
#include "fake_lyric_routes.h"
#include "fake_player.h"
#include "my_app.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/lyrics/lyrics_page_controller.h"
#include "presentation/widgets/lyrics/lyric_focus_transition.h"
#include "presentation/widgets/lyrics/lyrics_text_layout.h"
#include "presentation/widgets/motion_preference.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <memory>
#include <sys/resource.h>

// The lyrics page in the real now-playing page over the real root, whose
// session is connected to a loopback fake player with scripted lyrics. The
// lyrics button is pressed as a user presses it; the lyric request and the
// seek are looked for in the player's log.
namespace {
using QmlItemSearch::awaitTask;
using QmlItemSearch::pointIn;

QQuickItem* findVisible(QQuickItem* from, const QString& name) { return QmlItemSearch::find(from, name); }

const QList<QPair<qint64, QString>> kLines = {
    {0, "Blue in green"},         {12'000, "A quiet room at dawn"}, {20'000, "The piano speaks softly"},
    {31'000, "Colours in the air"}, {45'000, "Notes that drift away"}, {58'000, "Somewhere a trumpet answers"},
    {72'000, "Slowly the light returns"}, {90'000, "And the song goes on"},
};
}  // namespace

class TestScreenLyricsPage : public QObject {
    Q_OBJECT

    struct Player {
        FakePlayer fake;
        std::unique_ptr<FakeLyricRoutes> lyrics;
        bool refuseSeek = false;

        bool start() {
            if (!fake.start()) return false;
            lyrics = std::make_unique<FakeLyricRoutes>(fake);
            lyrics->setLyrics("Blue in Green", FakeLyricRoutes::lrc(kLines));
            fake.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-L","deviceName":"Den"})"));
            fake.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
            fake.setRoute("GET", "/service/capabilities",
                          FakeReply::json(R"({"code":200,"sn":"SN-L","phoneIp":"127.0.0.1","features":{}})"));
            fake.setRoute("GET", "/music/play_mode", FakeReply::hang());
            fake.setRouteHandler("GET", "/music/command", [this](const RecordedRequest& r) {
                if (refuseSeek && r.queryValue("action") == "music_progress")
                    return FakeReply::json(R"({"code":0,"message":"device busy"})");
                return FakeReply::json(R"({"code":200,"message":"success","data":true})");
            });
            fake.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
            return true;
        }
        QStringList commandActions() const {
            QStringList out;
            for (const RecordedRequest& r : fake.requests("/music/command")) out << r.queryValue("action");
            return out;
        }
    };

    static void click(QQuickWindow* window, QQuickItem* item) {
        QVERIFY2(item, "no such control");
        QTest::mouseClick(window, Qt::LeftButton, {}, pointIn(item, 0.5));
        // The pointer leaves, so no tooltip covers the screenshots.
        QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 2));
    }

    // The page open on a playing CUE track, its lyrics asked for.
    struct Stage {
        Player player;
        std::unique_ptr<QmlScreenStage> screen;
        QQuickWindow* window = nullptr;
        QQuickItem* music = nullptr;

        bool open(QSize size, const QString& title, qint64 positionMs, bool playing = true) {
            if (!player.start()) return false;
            screen = std::make_unique<QmlScreenStage>(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
            MyApp& app = screen->app();
            window = screen->show(QmlScreenStage::kShellWindow, size);
            if (!window) return false;
            if (awaitTask(app.deviceSession().connectToDeviceByIp(player.fake.host())) != std::optional<bool>(true))
                return false;
            MusicModel track;
            track.title = title;
            track.artist = "Miles Davis";
            track.path = "/music/Kind of Blue.cue";
            track.trackId = 3;
            track.duration = 180'001;
            app.musicProvider().setCurrentPlayingMusic(track);
            app.musicProvider().updateRealTimeProgress(positionMs, 180'001, playing, {}, {}, {}, {});
            app.musicProvider().setPlayingState(playing);
            QQuickItem* content = window->contentItem();
            app.playerNavigator().openNowPlaying(findVisible(content, "shell"));
            if (!QTest::qWaitFor([&] { return findVisible(content, "music-screen") != nullptr; }, 15'000)) return false;
            music = findVisible(content, "music-screen");
            return QTest::qWaitFor([&] { return qAbs(music->mapToScene(QPointF(0, 0)).y()) < 0.5; }, 15'000);
        }
        LyricsPageController* controller() const {
            auto* item = findVisible(music, "lyrics-page");
            return item ? qobject_cast<LyricsPageController*>(qvariant_cast<QObject*>(item->property("controller")))
                        : nullptr;
        }
        QQuickItem* item(const QString& name) const { return findVisible(music, name); }
        // The lyrics page from the now-playing page, once its lines are in.
        LyricsPageController* openLyrics() {
            click(window, item("player-lyrics-button"));
            LyricsPageController* page = controller();
            if (!page || !QTest::qWaitFor([&] { return page->hasLines(); }, 10'000)) return nullptr;
            return page;
        }
        // The search sheet from the song info, sent with the fields the player seeded.
        bool searchAsSeeded() {
            click(window, item("lyrics-song-info-search-button"));
            if (!QTest::qWaitFor([&] { return overlayItem("lyrics-search-button") != nullptr; }, 5000)) return false;
            click(window, overlayItem("lyrics-search-button"));
            return true;
        }
        // A Kugou song plays in place of the library track.
        void playStreaming(const QString& id) {
            ThirdPartyMusicInfo info;
            info.title = "Song " + id;
            info.artist = "Singer";
            info.metadataKeySource = "com.vessany.kugouhifi";
            info.songPath = "kugouhifi://play?songId=" + id;
            info.durationMs = 200'000;
            screen->app().musicProvider().apply([&](PlaybackRules& r) {
                r.state().track.currentMusic.reset();
                r.state().app.thirdPartyMusicInfo = info;
                r.setActivePlaybackPackageName(QString("com.vessany.kugouhifi"));
            });
        }
        QStringList toasts() const { return screen->app().toasts().messages(); }
        // Sheets and bubbles live in the window's overlay.
        QQuickItem* overlayItem(const QString& name) const { return findVisible(window->contentItem(), name); }
        // A finger pushes the lyric list up by 120 px and stays down.
        QPoint pressAndPushListUp() const {
            const QPoint from = pointIn(item("lyrics-text-viewport"), 0.5, 0.7);
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            for (int i = 1; i <= 8; ++i) QTest::mouseMove(window, from - QPoint(0, i * 15));
            return from - QPoint(0, 120);
        }
        // A drag let go over the list holds the previewed line; a drag that a
        // busy machine cut short is made again.
        bool dragToPreviewHold(LyricsPageController* page) const {
            for (int attempt = 0; attempt < 3; ++attempt) {
                QTest::mouseRelease(window, Qt::LeftButton, {}, pressAndPushListUp());
                if (QTest::qWaitFor([&] { return page->interactionState() == LyricsPageController::InteractionState::previewHold; }, 5000))
                    return true;
            }
            return false;
        }
    };

private slots:
    // The lyrics of a CUE track: what is asked, the lines in step with
    // playback, a drag previewing a line and its seek.
    void lyricsFollowAndSeek_data() { QmlScreenStage::addWindowSizes(); }
    void lyricsFollowAndSeek() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.open(size, "Blue in Green", 21'000));
        s.player.fake.clearLog();  // the landscape player's own preview asked already
        click(s.window, s.item("player-lyrics-button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.lyrics->lyricRequests().size() == 1, 10'000);
        const RecordedRequest asked = s.player.lyrics->lyricRequests().first();
        QCOMPARE(asked.queryValue("duration_sec"), QString("181"));
        QCOMPARE(asked.queryValue("track_id"), QString("3"));
        QCOMPARE(asked.queryValue("cue_track_id"), QString("3"));
        QVERIFY2(asked.rawTarget.contains("Kind%20of%20Blue.cue%23track%3D3"), asked.rawTarget.constData());

        LyricsPageController* page = s.controller();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->hasLines(), 10'000);
        QCOMPARE(page->currentIndex(), 2);
        QTRY_VERIFY(s.item("lyrics-line-2") && s.item("lyrics-line-2")->property("focused").toBool());
        // The current line's top sits at the focus anchor.
        QQuickItem* viewport = s.item("lyrics-text-viewport");
        QTRY_COMPARE_WITH_TIMEOUT(qRound(s.item("lyrics-line-2")->mapToItem(viewport, QPointF(0, 0)).y()),
                                  qRound(viewport->height() * 153 / 541), 3000);
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_following_" + suffix, 500).isEmpty());

        // A drag up previews a later line; its play button seeks there.
        const QPoint released = s.pressAndPushListUp();
        QTRY_VERIFY(page->previewShown());
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_preview_drag_" + suffix, 450).isEmpty());
        QTest::mouseRelease(s.window, Qt::LeftButton, {}, released);
        QTRY_COMPARE(page->interactionState(), LyricsPageController::InteractionState::previewHold);
        const int previewed = page->previewIndex();
        QVERIFY(previewed > 2);
        QTRY_VERIFY(s.item("lyrics_preview_seek_button"));
        s.player.fake.clearLog();
        click(s.window, s.item("lyrics_preview_seek_button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.commandActions().contains("music_progress"), 5000);
        const RecordedRequest seek = s.player.fake.requests("/music/command").last();
        QCOMPARE(seek.queryValue("song_progress"),
                 QString::number(qRound(double(kLines[previewed].first) / 180'001 * 100)));
        QTRY_VERIFY_WITH_TIMEOUT(page->following(), 5000);
        QCOMPARE(page->currentIndex(), previewed);

        // A tap on the lyrics closes them.
        click(s.window, viewport);
        QTRY_VERIFY(!s.item("lyrics-page"));
    }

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
        click(s.window, s.overlayItem("lyrics-settings-hint-button"));
        QTRY_VERIFY(s.overlayItem("lyrics-settings-hint-text"));
        QCOMPARE(s.overlayItem("lyrics-settings-hint-text")->property("text").toString(),
                 QString("AI lyric timestamps may be imprecise.\nEnable this to stop auto-scroll,\nfor easier reading."));
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_settings_hint_" + suffix, 400).isEmpty());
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

    // The search button: the sheet pre-filled from the track, the player's
    // candidates as cards, and a chosen card bound on the player and shown.
    void manualSearch_data() { QmlScreenStage::addWindowSizes(); }
    void manualSearch() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.open(size, "Blue in Green", 21'000));
        s.player.lyrics->setSearchReplies(
            R"({"code":0,"title":"Blue in Green","artist":"Miles Davis","supportsSyncSongInfo":true})",
            R"json({"code":"0","candidates":[
                {"title":"Blue in Green","artist":"Miles Davis","candidateId":"c1","lyricType":"synced",
                 "lrcText":"[00:01.00]Candidate one\n[00:25.00]Candidate two"},
                {"title":"Blue in Green (take 2)","candidateId":"c2","sourceLabel":"静态","album":"Kind of Blue"}]})json",
            R"({"code":0,"applied":"1"})");
        LyricsPageController* page = s.openLyrics();
        QVERIFY(page);
        s.player.fake.clearLog();

        click(s.window, s.item("lyrics-song-info-search-button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("lyrics-search-button"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kSeedPath).size(), 1, 5000);
        QTRY_VERIFY(s.overlayItem("lyrics-search-sync"));
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_search_sheet_" + suffix, 400).isEmpty());
        click(s.window, s.overlayItem("lyrics-search-button"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kSearchPath).size(), 1, 5000);
        const RecordedRequest asked = s.player.fake.requests(FakeLyricRoutes::kSearchPath).first();
        QCOMPARE(asked.queryValue("title"), QString("Blue in Green"));
        QCOMPARE(asked.queryValue("artist"), QString("Miles Davis"));
        QCOMPARE(asked.queryValue("track_id"), QString("3"));

        QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("lyrics-search-result-1"), 5000);
        QCOMPARE(s.overlayItem("lyrics-search-result-hint")->property("text").toString(),
                 QString("2 results found, please choose a matching one"));
        QCOMPARE(s.overlayItem("lyrics-search-result-tag-0")->property("text").toString(), QString("Synced"));
        // The player's own "静态" label, in the page's language.
        QCOMPARE(s.overlayItem("lyrics-search-result-tag-1")->property("text").toString(), QString("Static"));
        QVERIFY(s.overlayItem("lyrics-search-result-tag-1")->property("grey").toBool());
        QCOMPARE(s.overlayItem("lyrics-search-result-description-1")->property("text").toString(), QString("Kind of Blue"));
        QCOMPARE(s.overlayItem("lyrics-search-result-description-0")->property("text").toString(),
                 QString("Candidate ID: c1"));
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_search_results_" + suffix, 400).isEmpty());

        click(s.window, s.overlayItem("lyrics-search-result-0"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kApplyPath).size(), 1, 5000);
        QVERIFY(s.player.fake.requests(FakeLyricRoutes::kApplyPath)[0].body.contains("c1"));
        QTRY_COMPARE_WITH_TIMEOUT(page->lines(), (QStringList{"Candidate one", "Candidate two"}), 5000);
        QTRY_VERIFY(!s.overlayItem("lyrics-search-result-0"));
    }

    // Nothing found while the player may generate lyrics: the no-result
    // sheet, whose back button opens the search again with what was typed.
    void manualSearchNothingFound_data() { QmlScreenStage::addWindowSizes(); }
    void manualSearchNothingFound() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.open(size, "Blue in Green", 21'000));
        s.player.lyrics->setSearchReplies(R"({"code":0})", R"({"code":1})", R"({"code":0})");
        s.player.lyrics->setSettingsReply(R"({"local_enabled":true})");
        LyricsPageController* page = s.openLyrics();
        QVERIFY(page);
        QVERIFY(s.searchAsSeeded());
        QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("lyrics-search-not-found-title"), 5000);
        QCOMPARE(s.overlayItem("lyrics-search-not-found-title")->property("text").toString(), QString("No Search Results"));
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_search_none_" + suffix, 400).isEmpty());
        click(s.window, s.overlayItem("lyrics-search-back-to-edit"));
        QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("lyrics-search-button"), 5000);
        QTRY_VERIFY(!s.overlayItem("lyrics-search-not-found-title"));
        QVERIFY(page->hasLines());
    }

    // Back from the lyrics is one step: the cover view, then the page closes.
    void escapeLeavesTheLyricsFirst() {
        Stage s;
        QVERIFY(s.open(QSize(420, 860), "Blue in Green", 21'000));
        QVERIFY(s.openLyrics());
        QVERIFY(s.music->property("showLyrics").toBool());
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.music->property("showLyrics").toBool());
        QTRY_VERIFY(s.item("player-lyrics-button"));
        QVERIFY(findVisible(s.window->contentItem(), "music-screen"));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!findVisible(s.window->contentItem(), "music-screen"), 10'000);
    }

    // A refused seek: the failure text, and the current line again 5 s later
    // (on the test's clock).
    void refusedSeekReturns() {
        Stage s;
        QVERIFY(s.open(QSize(420, 860), "Blue in Green", 21'000, false));
        s.player.refuseSeek = true;
        FakeClock fakeClock;
        AppClock clock(fakeClock);
        click(s.window, s.item("player-lyrics-button"));
        LyricsPageController* page = s.controller();
        QVERIFY(page);
        page->setClock(&clock);
        QTRY_VERIFY_WITH_TIMEOUT(page->hasLines(), 10'000);
        QVERIFY(s.dragToPreviewHold(page));
        QSignalSpy failed(page, &LyricsPageController::seekFailed);
        QTRY_VERIFY(s.item("lyrics_preview_seek_button"));
        click(s.window, s.item("lyrics_preview_seek_button"));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 5000);
        QVERIFY(s.player.commandActions().contains("music_progress"));
        QVERIFY(page->previewShown());
        // The refused line never became the playing one.
        QCOMPARE(page->currentIndex(), 2);
        QCOMPARE(s.screen->app().musicProvider().currentPositionMs(), 21'000);
        fakeClock.advance(5'000);
        QVERIFY(page->following());
        QCOMPARE(page->previewIndex(), -1);
        QCOMPARE(page->currentIndex(), 2);
        QCOMPARE(page->focusedIndex(), 2);
    }

    // A new current line takes the emphasis over a 320 ms transition, both
    // layers of the two lines drawn in between; with reduced motion the
    // transition has no length and the new line is in place at once.
    void focusTransitionAndReducedMotion_data() { QmlScreenStage::addWindowSizes(); }
    void focusTransitionAndReducedMotion() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        struct FullMotionAfter {
            ~FullMotionAfter() { MotionPreference::instance().setReducedMotion(false); }
        } restore;
        Stage s;
        QVERIFY(s.open(size, "Blue in Green", 21'000));
        LyricsPageController* page = s.openLyrics();
        QVERIFY(page);
        QObject* pageItem = s.item("lyrics-page");
        auto* transition = pageItem->findChild<LyricFocusTransition*>("lyrics-focus-transition");
        QObject* animation = pageItem->findChild<QObject*>("lyrics-focus-animation");
        QVERIFY(transition && animation);
        QQuickItem* viewport = s.item("lyrics-text-viewport");
        const int anchor = qRound(viewport->height() * 153 / 541);
        const auto lineTop = [&](int i) {
            QQuickItem* line = s.item(QString("lyrics-line-%1").arg(i));
            return line ? qRound(line->mapToItem(viewport, QPointF(0, 0)).y()) : -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(lineTop(2), anchor, 10'000);
        QCOMPARE(animation->property("duration").toInt(), 320);
        QSignalSpy restarts(transition, &LyricFocusTransition::restartRequested);

        // Full motion: the animation runs; held half way, both lines show
        // their two layers at half strength.
        MusicProvider& music = s.screen->app().musicProvider();
        music.updateRealTimeProgress(31'500, 180'001, true, {}, {}, {}, {});
        QTRY_COMPARE_WITH_TIMEOUT(page->currentIndex(), 3, 10'000);
        QCOMPARE(restarts.size(), 1);
        QVERIFY(QMetaObject::invokeMethod(animation, "stop"));
        transition->setProgress(0.5);
        QTRY_VERIFY(s.item("lyrics-line-3") && s.item("lyrics-line-2"));
        QCOMPARE(s.item("lyrics-line-3")->opacity(), 0.5);
        QCOMPARE(s.item("lyrics-line-2")->opacity(), 0.5);
        QVERIFY(s.item("lyrics-line-3")->scale() < 1);
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_focus_transition_" + suffix, 300).isEmpty());
        transition->setProgress(1);
        QTRY_COMPARE_WITH_TIMEOUT(lineTop(3), anchor, 10'000);
        QCOMPARE(s.item("lyrics-line-3")->property("focused").toBool(), true);
        QCOMPARE(s.item("lyrics-line-3")->scale(), 1.0);

        // Reduced motion: nothing to animate, the new line fully focused
        // and put in place after the frame.
        QCOMPARE(transition->motion(), &MotionPreference::instance());
        MotionPreference::instance().setReducedMotion(true);
        QCOMPARE(animation->property("duration").toInt(), 0);
        music.updateRealTimeProgress(45'500, 180'001, true, {}, {}, {}, {});
        QTRY_COMPARE_WITH_TIMEOUT(page->currentIndex(), 4, 10'000);
        QCOMPARE(restarts.size(), 1);
        QVERIFY(!transition->running());
        QCOMPARE(transition->weights(), (LyricEmphasisTween::Weights{{4, 1.0}}));
        QVERIFY(!animation->property("running").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(lineTop(4), anchor, 10'000);
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_focus_reduced_" + suffix, 300).isEmpty());
    }

    // The landscape player shows the lines around the current one beside
    // the cover, asked for once.
    void landscapePreview() {
        Stage s;
        QVERIFY(s.open(QSize(1180, 820), "Blue in Green", 21'000));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("player-landscape-lyrics-preview"), 10'000);
        QCOMPARE(s.item("landscape-lyric-previous")->property("text").toString(), QString("A quiet room at dawn"));
        QCOMPARE(s.item("landscape-lyric-current")->property("text").toString(), QString("The piano speaks softly"));
        QCOMPARE(s.item("landscape-lyric-next")->property("text").toString(), QString("Colours in the air"));
        QCOMPARE(s.player.lyrics->lyricRequests().size(), 1);
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_landscape_preview_1180x820", 500).isEmpty());
    }

    // Loading, then the player still looking: asked again after 1 s on the
    // test's clock; a song without lyrics says so.
    void loadingAndNoLyrics_data() { QmlScreenStage::addWindowSizes(); }
    void loadingAndNoLyrics() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.open(size, "So What", 30'000));
        s.player.lyrics->setStatus("So What", "loading");
        FakeClock fakeClock;
        AppClock clock(fakeClock);
        s.player.fake.clearLog();
        click(s.window, s.item("player-lyrics-button"));
        LyricsPageController* page = s.controller();
        QVERIFY(page);
        page->setClock(&clock);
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

    // A streaming song's karaoke: the button, the sheet, guide vocal with its
    // level, and a refused switch putting the former mode back.
    void karaokeGuideVocal_data() { QmlScreenStage::addWindowSizes(); }
    void karaokeGuideVocal() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.open(size, "Blue in Green", 21'000));
        s.player.lyrics->setLyrics("Song K1", FakeLyricRoutes::lrc(kLines));
        s.player.lyrics->setKaraokeState(QJsonObject{{"code", 0},
                                                     {"availability", "available"},
                                                     {"supported_modes", QJsonArray{"original", "guide_vocal", "instrumental"}},
                                                     {"effective_mode", "original"},
                                                     {"guide_vocal_volume_adjustable", true},
                                                     {"guide_vocal_volume", 0.75},
                                                     {"guide_vocal_volume_min", 0.1},
                                                     {"guide_vocal_volume_max", 0.8}});
        s.playStreaming("K1");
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

    // Nothing found: "Use" asks the player's AI, whose lyrics show as AI
    // lyrics with their notice.
    void aiLyricsFromNoResultSheet_data() { QmlScreenStage::addWindowSizes(); }
    void aiLyricsFromNoResultSheet() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.open(size, "Blue in Green", 21'000));
        s.player.lyrics->setSearchReplies(R"({"code":0})", R"({"code":1})", R"({"code":0})");
        s.player.lyrics->setSettingsReply(R"({"local_enabled":true})");
        s.player.lyrics->setAiReplies(
            R"({"code":0,"candidates":[],"lyrics":"[00:01.00]Written by the machine\n[00:20.00]In a quiet blue"})",
            R"({"code":1})");
        LyricsPageController* page = s.openLyrics();
        QVERIFY(page);
        QVERIFY(s.searchAsSeeded());
        QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("lyrics-search-ai-use"), 5000);
        s.player.fake.clearLog();
        click(s.window, s.overlayItem("lyrics-search-ai-use"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kAiSearchPath).size(), 1, 10'000);
        const QJsonObject body = QJsonDocument::fromJson(s.player.fake.requests(FakeLyricRoutes::kAiSearchPath)[0].body).object();
        QCOMPARE(body.value("title").toString(), QString("Blue in Green"));
        QCOMPARE(body.value("track_id").toInt(), 3);
        QCOMPARE(body.value("duration_sec").toInt(), 181);
        QTRY_COMPARE_WITH_TIMEOUT(page->lines(), (QStringList{"Written by the machine", "In a quiet blue"}), 10'000);
        QVERIFY(page->aiLyric());
        QTRY_VERIFY(!s.overlayItem("lyrics-search-ai-use"));
        if (size.width() < size.height()) {
            QTRY_VERIFY(s.item("lyrics-ai-notice-button"));
            QVERIFY(!ScreenCapture::save(s.window, "lyrics_ai_" + suffix, 400).isEmpty());
            click(s.window, s.item("lyrics-ai-notice-button"));
            QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("lyrics-ai-notice-confirm"), 5000);
            QVERIFY(!ScreenCapture::save(s.window, "lyrics_ai_notice_" + suffix, 400).isEmpty());
            click(s.window, s.overlayItem("lyrics-ai-notice-confirm"));
            QTRY_VERIFY(!s.overlayItem("lyrics-ai-notice-confirm"));
        } else {
            QVERIFY(!ScreenCapture::save(s.window, "lyrics_ai_" + suffix, 400).isEmpty());
        }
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

#ifdef VSN_BENCHMARKS
    // Cost of following lyrics, only when asked: real seconds are a benchmark, not a test.
    // VSN_BENCHMARK=<seconds>: the landscape now-playing page fed 100 ms progress ticks
    // for that long, first without lyrics, then following a 400-line lyric; then the
    // measuring of 2,000 lines against 20.
    void followBenchmark() {
        if (!qEnvironmentVariableIsSet("VSN_BENCHMARK")) QSKIP("set VSN_BENCHMARK=<seconds> to measure");
        const int seconds = std::max(1, qEnvironmentVariableIntValue("VSN_BENCHMARK"));
        QList<QPair<qint64, QString>> many;
        for (int i = 0; i < 400; ++i) many << qMakePair(qint64(i) * 900, QString("Line %1 of a long song that goes on").arg(i));
        Stage s;
        QVERIFY(s.open(QSize(1180, 820), "Long Song", 0));
        s.player.lyrics->setLyrics("Long Song", FakeLyricRoutes::lrc(many));
        MusicProvider& music = s.screen->app().musicProvider();
        struct Slice {
            double cpuMs;
            int frames;
        };
        qint64 position = 0;
        const auto run = [&] {
            // Frames are swapped on the render thread: counted there, into a count that outlives this slice.
            auto frames = std::make_shared<std::atomic<int>>(0);
            const auto connection = connect(
                s.window, &QQuickWindow::frameSwapped, this, [frames] { ++*frames; }, Qt::DirectConnection);
            QTimer tick;
            tick.setInterval(100);
            connect(&tick, &QTimer::timeout, this, [&] {
                position += 100;
                music.updateRealTimeProgress(position, 400'000, true, {}, {}, {}, {});
            });
            rusage before{}, after{};
            getrusage(RUSAGE_SELF, &before);
            tick.start();
            QTest::qWait(seconds * 1000);
            tick.stop();
            getrusage(RUSAGE_SELF, &after);
            disconnect(connection);
            const auto ms = [](const rusage& r) {
                return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
            };
            return Slice{ms(after) - ms(before), frames->load()};
        };
        const Slice plain = run();
        click(s.window, s.item("player-lyrics-button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.controller() && s.controller()->hasLines(), 15'000);
        const qsizetype asked = s.player.lyrics->lyricRequests().size();
        const Slice following = run();
        const qsizetype askedAgain = s.player.lyrics->lyricRequests().size() - asked;

        const auto layoutMs = [](int lines) {
            QStringList text;
            for (int i = 0; i < lines; ++i) text << QString("Line %1 of a long song that goes on and wraps once").arg(i);
            QElapsedTimer timer;
            timer.start();
            const LyricsTextLayout layout({}, text, QString(), 340, 541);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            return layout.lines().size() == lines ? ms : -1.0;
        };
        const double small = layoutMs(20), large = layoutMs(2000);
        const auto perFrame = [](const Slice& x) { return x.cpuMs / std::max(1, x.frames); };
        qInfo().noquote() << QStringLiteral(
                                 "[Benchmark] %1 s each. Page without lyrics: %2 ms CPU, %3 frames (%4 ms CPU per frame); "
                                 "following 400 lines: %5 ms CPU, %6 frames (%7 ms CPU per frame); ratio CPU %8x, per frame %9x; "
                                 "lyric requests after the first: %10")
                                 .arg(seconds)
                                 .arg(plain.cpuMs, 0, 'f', 0).arg(plain.frames).arg(perFrame(plain), 0, 'f', 2)
                                 .arg(following.cpuMs, 0, 'f', 0).arg(following.frames).arg(perFrame(following), 0, 'f', 2)
                                 .arg(following.cpuMs / std::max(1.0, plain.cpuMs), 0, 'f', 2)
                                 .arg(perFrame(following) / std::max(0.001, perFrame(plain)), 0, 'f', 2)
                                 .arg(askedAgain);
        qInfo().noquote() << QStringLiteral("[Benchmark] Layout: 20 lines %1 ms (%2 ms per line), 2,000 lines %3 ms (%4 ms per line)")
                                 .arg(small, 0, 'f', 2).arg(small / 20, 0, 'f', 4).arg(large, 0, 'f', 2).arg(large / 2000, 0, 'f', 4);
        QCOMPARE(askedAgain, 0);
    }
#endif
};

QTEST_MAIN(TestScreenLyricsPage)
#include "tst_screen_lyrics_page.moc"
