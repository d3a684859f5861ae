#pragma once
#include "data/models/streaming/third_party_music_info.h"
#include "data/services/session/device_session.h"
#include "fake_lyric_routes.h"
#include "fake_player.h"
#include "my_app.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/widgets/lyrics/lyrics_page_controller.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// The lyrics page in the real now-playing page over the real root, whose
// session is connected to a loopback fake player with scripted lyrics. The
// lyrics button is pressed as a user presses it; the lyric request and the
// seek are looked for in the player's log. The page's screen tests derive
// their classes from this one for its stage and lines.
class LyricsPageCases : public QObject {
protected:
    static QQuickItem* findVisible(QQuickItem* from, const QString& name) { return QmlItemSearch::find(from, name); }

    static inline const QList<QPair<qint64, QString>> kLines = {
        {0, "Blue in green"},         {12'000, "A quiet room at dawn"}, {20'000, "The piano speaks softly"},
        {31'000, "Colours in the air"}, {45'000, "Notes that drift away"}, {58'000, "Somewhere a trumpet answers"},
        {72'000, "Slowly the light returns"}, {90'000, "And the song goes on"},
    };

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
        QTest::mouseClick(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(item, 0.5));
        // The pointer leaves, so no tooltip covers the screenshots.
        QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 2));
    }

    // The page open on a playing CUE track, its lyrics asked for.
    struct Stage {
        Player player;
        std::unique_ptr<QmlScreenStage> screen;
        QQuickWindow* window = nullptr;
        QQuickItem* music = nullptr;

        // In `language`, the window mirrored as the app's is for a right-to-left one.
        bool open(QSize size, const QString& title, qint64 positionMs, bool playing = true, const QString& language = "en") {
            if (!player.start()) return false;
            screen = std::make_unique<QmlScreenStage>(QmlScreenStage::loopbackIsLan(),
                                                      LocaleProvider::Locale{language, language == u"en" ? "US" : ""});
            // Pages and sheets slide in and the lines glide, each frame the whole
            // window drawn in software; no check looks at a single frame.
            screen->setDisplayRate(20);
            MyApp& app = screen->app();
            window = screen->show(language == u"en" ? QmlScreenStage::kShellWindow : QmlScreenStage::mirroringShellWindow(0), size);
            if (!window) return false;
            if (QmlItemSearch::awaitTask(app.deviceSession().connectToDeviceByIp(player.fake.host())) != std::optional<bool>(true))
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
        // The lyrics searched for as seeded on a player that finds nothing and
        // may generate lyrics; their page, null when a step failed.
        LyricsPageController* searchFindingNothing() {
            player.lyrics->setSearchReplies(R"({"code":0})", R"({"code":1})", R"({"code":0})");
            player.lyrics->setSettingsReply(R"({"local_enabled":true})");
            LyricsPageController* page = openLyrics();
            return page && searchAsSeeded() ? page : nullptr;
        }
        // A streaming song (`info`, of the app its source names) plays in place of the library track.
        void playStreaming(const ThirdPartyMusicInfo& info) {
            screen->app().musicProvider().apply([&](PlaybackRules& r) {
                r.state().track.currentMusic.reset();
                r.state().app.thirdPartyMusicInfo = info;
                r.setActivePlaybackPackageName(info.metadataKeySource);
            });
        }
        QStringList toasts() const { return screen->app().toasts().messages(); }
        // Sheets and bubbles live in the window's overlay.
        QQuickItem* overlayItem(const QString& name) const { return findVisible(window->contentItem(), name); }
        // A finger pushes the lyric list up by 120 px and stays down.
        QPoint pressAndPushListUp() const {
            const QPoint from = QmlItemSearch::pointIn(item("lyrics-text-viewport"), 0.5, 0.7);
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            for (int i = 1; i <= 8; ++i) QTest::mouseMove(window, from - QPoint(0, i * 15));
            return from - QPoint(0, 120);
        }
        // Whether the current line stands at the focus anchor, where the list
        // scrolls it once the lines are in.
        bool currentLineInPlace(LyricsPageController* page) const {
            QQuickItem* viewport = item("lyrics-text-viewport");
            QQuickItem* line = item(QString("lyrics-line-%1").arg(page->currentIndex()));
            return viewport && line &&
                   qRound(line->mapToItem(viewport, QPointF(0, 0)).y()) == qRound(viewport->height() * 153 / 541);
        }
        // A drag let go over the list holds the previewed line. Each step
        // waits for what a user sees: the current line in place before the
        // finger goes down, the preview row under the dragged line before it
        // lifts, then the row's seek button.
        bool dragToPreviewHold(LyricsPageController* page) const {
            if (!QTest::qWaitFor([&] { return currentLineInPlace(page); }, 10'000)) return false;
            const QPoint released = pressAndPushListUp();
            const bool previewed = QTest::qWaitFor([&] { return item("lyrics-preview-overlay") != nullptr; }, 10'000);
            QTest::mouseRelease(window, Qt::LeftButton, {}, released);
            return previewed && QTest::qWaitFor([&] {
                return page->interactionState() == LyricsPageController::InteractionState::previewHold &&
                       item("lyrics_preview_seek_button");
            }, 10'000);
        }
    };
};
