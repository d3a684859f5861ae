#pragma once
#include "data/services/session/device_session.h"
#include "fake_player.h"
#include "fake_sound_processing_device.h"
#include "my_app.h"
#include "playing_player_routes.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/player_navigator.h"
#include "providers/locale_provider.h"
#include "providers/music_provider.h"
#include "qml_screen_stage.h"
#include "screen_probe.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The real app connected to a fake player that plays a track, with the
// now-playing page open: where the sound screens are reached from.
struct SoundScreenStage {
    FakePlayer player;
    FakeSoundProcessingDevice sound;
    std::unique_ptr<QmlScreenStage> screen;
    QQuickWindow* window = nullptr;
    // The display the window draws to (QmlScreenStage::setDisplayRate).
    int displayHz = 60;
    // The app's language; a right-to-left one mirrors the window as the app's does.
    QString language = QStringLiteral("en");
    // Without it the window stays on Home.
    bool opensNowPlaying = true;

    bool start(QSize size) {
        using namespace ScreenProbe;
        if (!player.start()) return false;
        sound.install(player);
        installPlayingPlayerRoutes(player, QStringLiteral("/music/a.flac"));
        player.setRoute("GET", "/music/play_mode", FakeReply::hang());
        player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
        screen = std::make_unique<QmlScreenStage>(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        screen->setDisplayRate(displayHz);
        app().localeProvider().setLanguageTag(language);
        window = screen->show(app().localeProvider().isRightToLeft() ? QmlScreenStage::mirroringShellWindow(0)
                                                                      : QmlScreenStage::kShellWindow,
                              size);
        if (!window) return false;
        if (awaitTask(app().deviceSession().connectToDeviceByIp(player.host())) != std::optional<bool>(true)) return false;
        MusicModel track;
        track.title = QStringLiteral("Blue in Green");
        track.path = QStringLiteral("/music/a.flac");
        app().musicProvider().setCurrentPlayingMusic(track);
        if (opensNowPlaying) app().playerNavigator().openNowPlaying(findVisible(content(), "shell"));
        return true;
    }
    MyApp& app() { return screen->app(); }
    QQuickItem* content() const { return window->contentItem(); }
    void click(QQuickItem* item) { QTest::mouseClick(window, Qt::LeftButton, {}, ScreenProbe::pointIn(item)); }
    // The navigator holding `page` takes pushes again once its transition ends.
    bool settled(QQuickItem* page) { return !app().appNavigator().isTransitionLocked(AppNavigator::nearestNavigator(page)); }
    // Presses the now-playing sound button once the page has settled.
    bool pressSoundButton() {
        using namespace ScreenProbe;
        QQuickItem* button = nullptr;
        if (!QTest::qWaitFor([&] { return (button = findVisible(content(), "player-sound-optimization-icon")); }, 15'000))
            return false;
        QQuickItem* page = findVisible(content(), "music-screen");
        // The navigator refuses pushes until the page's own transition has ended.
        if (!QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).y()) < 0.5 && settled(page); }, 15'000))
            return false;
        player.clearLog();
        click(button);
        return true;
    }
};
