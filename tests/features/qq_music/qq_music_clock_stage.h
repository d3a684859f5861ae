#pragma once
#include "connected_shell_stage.h"
#include "data/services/device_api/api_service.h"
#include "data/services/session/device_session.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_player_qq_music.h"
#include "features/qq_music/qq_music_service.h"
#include "my_app.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "providers/locale_provider.h"
#include <QQuickItem>
#include <QTest>

// The real root over a loopback player whose QQ Music app answers, its QQ Music
// service's device requests, waits and marks on the app's clock: a test pushes it
// past a silent player's limit and a pending play's window without waiting.
namespace qq_clock_stage {
struct Stage {
    FakePlayerQqMusic qq;
    ConnectedShellStage shell;
    LiveClock& clock = shell.screen.clock();
    ApiService* api = nullptr;  // the root's, which the QQ Music service sends through
    std::unique_ptr<StreamingService> original;
    ~Stage() { shell.player.stop(); }

    // Arabic: the shell mirrors its layout, as the app does for a right-to-left language.
    void inArabic() {
        shell.shellQml = QmlScreenStage::mirroringShellWindow(1);
        shell.screen.app().localeProvider().setLanguageTag(QStringLiteral("ar"));
    }
    bool start() {
        if (!shell.serveHandshake("SN-QQF", R"({"httpNowPlayingV2":true})")) return false;
        qq.install(shell.player);
        MyApp& app = shell.screen.app();
        api = &app.api();
        auto service = std::make_unique<QqMusicService>(*api, clock, app.deviceSession());
        service->useNowPlaying(app.musicProvider());
        service->useToasts(app.toasts());
        service->playFeedback()->sayIn(app.toasts(), app.localeProvider());
        original = app.streamingServices().replace(std::move(service));
        return original && shell.showAndConnect();
    }
    bool openSection() {
        if (!showDiscover()) return false;
        if (!shell.screen.app().appNavigator().push(shell.item("discoverScreen"), QStringLiteral("QqMusicPage")))
            return false;
        return shell.waitFor("qq-tile-rec:treasures-0", 15'000);
    }
    // The Discover tab, standing still: the pages open over it.
    bool showDiscover() {
        qvariant_cast<MainTabController*>(shell.item("shell")->property("controller"))->tabTap(1);
        return shell.waitFor("discoverScreen") && QTest::qWaitFor([&] { return shell.settled("discoverScreen"); }, 10'000);
    }
    QString retryText() const {
        QQuickItem* retry = shell.item("qq-detail-retry");
        return retry && retry->isVisible() ? retry->property("text").toString() : QString();
    }
    bool spinnerShown() const {
        QQuickItem* spinner = shell.item("qq-detail-loading");
        return spinner && spinner->isVisible();
    }
};
}  // namespace qq_clock_stage
