#pragma once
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
// the login: the stage of the search lane's, the hub's and the player page's
// screen programs.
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
        screen.setDisplayRate(20);  // sheets and pages slide in every step; no check looks at a single frame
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
        return searchResults(keyword);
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
    // The hub's third liked song played and reported by the player, the hub
    // left open in the narrow window, as the hub's first cases leave it.
    bool playHubSong() {
        if (!resizeTo(QSize(1180, 820)) || !openHubTab() || !waitFor("favorites-song-qq_liked_songs-3")) return false;
        const int plays = player.requestCount("/qq/music/playlist");
        if (!pressAtRest("favorites-song-qq_liked_songs-3")) return false;
        if (!QTest::qWaitFor([&] { return player.requestCount("/qq/music/playlist") == plays + 1; }, 10'000)) return false;
        if (!QTest::qWaitFor([&] { return tileState("favorites-song-qq_liked_songs-3") == u"preparing"; }, 10'000)) return false;
        qq.startTakenSong();
        if (!QTest::qWaitFor([&] { return tileState("favorites-song-qq_liked_songs-3") == u"selected"; }, 15'000)) return false;
        return resizeTo(QSize(420, 860)) && waitFor("favorites-song-qq_liked_songs-0");
    }
    bool closeResults() {
        if (!item("searchResultsPage")) return true;
        QTest::keyClick(window, Qt::Key_Escape);
        return QTest::qWaitFor([&] { return !item("searchResultsPage"); }, 10'000);
    }
};
}  // namespace qq_screen_test
