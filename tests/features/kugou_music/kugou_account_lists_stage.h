/*
 * Prepares the Kugou shell for tests of the account's playlists, liked songs and song sheet. The
 * free functions build JSON rows, read recorded request bodies and open search results;
 * AccountListsStage registers the platform's answers and then starts the shell. start() or
 * startWithThreeLiked() has to succeed before the sheet and row helpers are used, since those look
 * up drawn items and the running service. Failures come back as false or -1, so the calling test
 * does the asserting.
 */
#pragma once
#include "kugou_shell_stage.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_favorites_routes.h"
#include "fake_kugou_platform.h"
#include "fake_player.h"
#include "fake_player_kugou.h"
#include "features/kugou_music/data/kugou_music_settings.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "domain/search/search_hit_rules.h"
#include "features/kugou_music/domain/kugou_search_rules.h"
#include "core/async/detached_task.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/device_settings_provider.h"
#include "qml_item_search.h"
#include "quick_items.h"
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QQuickItem>
#include <QTest>

namespace kugou_account_lists_screen {
// withId = false leaves song_id out and keeps song_extra_id, for a liked row without its main id.
// With i = 1 the ids are f1 and x1.
inline QJsonObject likedKugouSong(int i, bool withId = true) {
    QJsonObject o{{"song_name", QStringLiteral("Liked Song %1").arg(i)},
                  {"singers", QJsonArray{QJsonObject{{"singer_name", "Kugou Singer"}}}},
                  {"album_name", "Kugou Album"},
                  {"song_extra_id", QStringLiteral("x%1").arg(i)}};
    if (withId) o.insert("song_id", QStringLiteral("f%1").arg(i));
    return o;
}
// operate_time falls as i rises: play 1 gets 999 and play 2 gets 998, so a lower number is the
// more recent play.
inline QJsonObject recentKugouPlay(int i) {
    return {{"song_id", QStringLiteral("r%1").arg(i)}, {"song_name", QStringLiteral("Recent Song %1").arg(i)},
            {"singer_name", "Recent Singer"}, {"singer_id", "rs1"}, {"album_id", "ra1"}, {"album_name", "Recent Album"},
            {"operate_time", 1000 - i}};
}
// A body that is not a JSON object gives an empty object, so to the caller it looks the same as
// one without the wanted fields.
inline QJsonObject bodyOf(const RecordedRequest& r) { return QJsonDocument::fromJson(r.body).object(); }

// The account's own playlists and liked songs over the common Kugou stage,
// drawn at 20 Hz: the sheets and pages mostly settle and no check looks at a single frame.
struct AccountListsStage : KugouShellStage {
    AccountListsStage() { screen.setDisplayRate(20); }
    bool start() {
        // The platform has to be up first, and its answers are registered before startKugou(), so
        // that the shell's first requests already find them.
        if (!platform.start()) return false;
        platform.answerData("/favorite/self/list",
                            ownPlaylists({QJsonObject{{"playlist_id", "p7"}, {"name", "我 喜欢"}, {"song_count", 2}},
                                          QJsonObject{{"playlist_id", "u_2_0"}, {"name", "Hidden"}, {"song_count", 2}},
                                          QJsonObject{{"playlist_id", "p9"}, {"name", "Night Drive"}, {"song_count", 4}}}));
        // No total is given here; startWithThreeLiked() supplies an answer that has one.
        platform.answerData("/favorite/song", QJsonObject{{"songs", QJsonArray{likedKugouSong(1), likedKugouSong(2), likedKugouSong(3)}}});
        platform.answerData("/favorite/other/list", QJsonObject{{"list", QJsonArray{}}});
        platform.answerData("/favorite/album/list", QJsonObject{{"albums", QJsonArray{}}});
        platform.answerData("/favorite/singer/list", QJsonObject{{"singers", QJsonArray{}}});
        platform.serve("/favorite/oper/song");
        platform.serve("/favorite/add/list");
        return startKugou();
    }
    // Started at 1180×820 with three liked songs (of a total of three), Home shown.
    bool startWithThreeLiked() {
        if (!start() || !resizeTo({1180, 820})) return false;
        // start() registers its own answer for this path, so this one has to come after it.
        platform.answerData("/favorite/song",
                            QJsonObject{{"songs", QJsonArray{likedKugouSong(1), likedKugouSong(2), likedKugouSong(3)}}, {"total", 3}});
        return waitFor("home-feature-favorite");
    }
    KugouSongSheet& sheet() const { return service->songSheet(); }
    bool sheetShown() { return waitFor("kugou-song-sheet-row-album") && waitAtRest("kugou-song-sheet-row-album"); }
    // Presses `name` within the item `scope` once every sheet and picker has gone, until the sheet opens.
    bool openSheet(const QString& name, const QString& scope) {
        // Looks at the sheet's state and at the drawn items, because a popup that is already
        // closed in state can still be on screen and take the press.
        const auto gone = [&] {
            return !sheet().open() && !item("kugou-song-sheet") && !item("kugou-singer-picker")
                   && !item("kugou-playlist-picker");
        };
        if (!QTest::qWaitFor(gone, 10'000)) return false;
        // A press can be lost, so up to five are made, with 2 s for each to open the sheet. open()
        // is tested before each press, so an open sheet is not pressed again.
        for (int attempt = 0; attempt < 5 && !sheet().open(); ++attempt)
            if (clickIn(scope, name)) (void)QTest::qWaitFor([&] { return sheet().open(); }, 2000);
        return sheetShown();
    }
    // Counts requests made to the fake player, not to the platform that answers the lists.
    int authChecks() const { return player.requests("/kugou/music/auth/status").size(); }
    // The row's y, to read the rows' order as drawn.
    qreal yOf(const QString& name) const {
        // -1 stands for a row that is not there. Make sure that both rows exist before comparing,
        // since two missing rows give equal values.
        QQuickItem* it = item(name);
        return it ? it->mapToScene(QPointF(0, 0)).y() : -1;
    }
};

// Waits until the results page is at rest, so that a press made afterwards does not land on a
// moving row.
inline bool openSearchResults(AccountListsStage& s, const QString& keyword) {
    return s.searchResults(keyword) && s.waitAtRest("searchResultsPage");
}

}  // namespace kugou_account_lists_screen
