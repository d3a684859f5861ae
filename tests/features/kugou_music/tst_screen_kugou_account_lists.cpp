#include "kugou_shell_stage.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_favorites_routes.h"
#include "fake_kugou_platform.h"
#include "fake_player.h"
#include "fake_player_kugou.h"
#include "features/kugou_music/data/kugou_music_settings.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/kugou_music/presentation/kugou_mine_list_controller.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "domain/search/search_hit_rules.h"
#include "features/kugou_music/domain/kugou_search_rules.h"
#include "core/async/detached_task.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/player_navigator.h"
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
QJsonObject likedKugouSong(int i, bool withId = true) {
    QJsonObject o{{"song_name", QStringLiteral("Liked Song %1").arg(i)},
                  {"singers", QJsonArray{QJsonObject{{"singer_name", "Kugou Singer"}}}},
                  {"album_name", "Kugou Album"},
                  {"song_extra_id", QStringLiteral("x%1").arg(i)}};
    if (withId) o.insert("song_id", QStringLiteral("f%1").arg(i));
    return o;
}
QJsonObject recentKugouPlay(int i) {
    return {{"song_id", QStringLiteral("r%1").arg(i)}, {"song_name", QStringLiteral("Recent Song %1").arg(i)},
            {"singer_name", "Recent Singer"}, {"singer_id", "rs1"}, {"album_id", "ra1"}, {"album_name", "Recent Album"},
            {"operate_time", 1000 - i}};
}
QJsonObject bodyOf(const RecordedRequest& r) { return QJsonDocument::fromJson(r.body).object(); }
}  // namespace kugou_account_lists_screen
using namespace kugou_account_lists_screen;

// The Kugou song sheet, its pickers and the playlist dialogs, and the
// account's list pages, over the real root, the fake player and the fake
// open platform: every control pressed in QML, every request found in a log.
class TestScreenKugouAccountLists : public QObject {
    Q_OBJECT

    struct Stage : KugouShellStage {
        bool start() {
            if (!platform.start()) return false;
            platform.answerData("/favorite/self/list",
                                ownPlaylists({QJsonObject{{"playlist_id", "p7"}, {"name", "我 喜欢"}, {"song_count", 2}},
                                              QJsonObject{{"playlist_id", "u_2_0"}, {"name", "Hidden"}, {"song_count", 2}},
                                              QJsonObject{{"playlist_id", "p9"}, {"name", "Night Drive"}, {"song_count", 4}}}));
            platform.answerData("/favorite/song", QJsonObject{{"songs", QJsonArray{likedKugouSong(1), likedKugouSong(2), likedKugouSong(3)}}});
            platform.answerData("/favorite/other/list", QJsonObject{{"list", QJsonArray{}}});
            platform.answerData("/favorite/album/list", QJsonObject{{"albums", QJsonArray{}}});
            platform.answerData("/favorite/singer/list", QJsonObject{{"singers", QJsonArray{}}});
            platform.serve("/favorite/oper/song");
            platform.serve("/favorite/add/list");
            return startKugou();
        }
        KugouSongSheet& sheet() const { return service->songSheet(); }
        bool sheetShown() { return waitFor("kugou-song-sheet-row-album") && waitAtRest("kugou-song-sheet-row-album"); }
        // Presses `name` within the item `scope` once every sheet and picker has gone, until the sheet opens.
        bool openSheet(const QString& name, const QString& scope) {
            const auto gone = [&] {
                return !sheet().open() && !item("kugou-song-sheet") && !item("kugou-singer-picker")
                       && !item("kugou-playlist-picker");
            };
            if (!QTest::qWaitFor(gone, 10'000)) return false;
            for (int attempt = 0; attempt < 5 && !sheet().open(); ++attempt)
                if (clickIn(scope, name)) QTest::qWaitFor([&] { return sheet().open(); }, 2000);
            return sheetShown();
        }
        int authChecks() const { return player.requests("/kugou/music/auth/status").size(); }
        // The row's y, to read the rows' order as drawn.
        qreal yOf(const QString& name) const {
            QQuickItem* it = item(name);
            return it ? it->mapToScene(QPointF(0, 0)).y() : -1;
        }
    };

    static bool openSearchResults(Stage& s, const QString& keyword) {
        auto* tabs = qvariant_cast<MainTabController*>(s.item("shell")->property("controller"));
        tabs->tabTap(3);
        if (!s.waitFor("searchScreen")) return false;
        QMetaObject::invokeMethod(s.item("searchScreen"), "openResults", Q_ARG(QVariant, QVariant(keyword)));
        return s.waitFor("searchResultsPage") && s.waitAtRest("searchResultsPage");
    }

private slots:
    // From a search hit, a recent play and a hub favourite: the rows in
    // their order, the singers' picker, the queue, the favourite behind one
    // login check, the own-playlist picker without the favourites' lists,
    // and the name dialog that refuses blanks and a 31st character.
    void songSheetAndDialogs() {
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        QJsonObject hit = FakeKugouPlatform::songRecord("k1", "Three Voices", "Amy / Bo、Cy");
        s.platform.answerData("/search/song", QJsonObject{{"list", QJsonArray{hit}}});
        QVERIFY(openSearchResults(s, "voices"));
        const StreamingSearchTrack track{.id = "k1", .title = "Three Voices", .artist = "Amy / Bo、Cy", .album = "Album"};
        const QString rowName = "searchSongRow_" + SearchHitRules::itemKey(QStringLiteral("kugou"), KugouSearchRules::song(track));
        QVERIFY(s.waitFor(rowName, 20'000));
        QVERIFY(s.waitAtRest(rowName));
        QVERIFY(s.openSheet("song-row-more", rowName));
        // Default rows in their order; a search hit has no favourite row.
        const QStringList keys{"queue", "playlist", "singer", "album"};
        for (int i = 1; i < keys.size(); ++i)
            QVERIFY(s.yOf("kugou-song-sheet-row-" + keys.at(i - 1)) < s.yOf("kugou-song-sheet-row-" + keys.at(i)));
        QVERIFY(!s.item("kugou-song-sheet-row-favorite"));
        QVERIFY(!s.shot("kugou_song_sheet_1180x820").isEmpty());

        // Three singers split off "Amy / Bo、Cy": the singer row opens the picker, 312 high.
        QVERIFY(s.click("kugou-song-sheet-row-singer"));
        QVERIFY(s.waitFor("kugou-singer-picker-row-2"));
        QVERIFY(s.waitAtRest("kugou-singer-picker-row-2"));
        QCOMPARE(s.item("kugou-singer-picker")->height(), 312.0);
        QCOMPARE(s.item("kugou-singer-picker")->width(), 440.0);
        QVERIFY(!s.shot("kugou_song_singer_picker_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QTRY_COMPARE(s.item("kugou-singer-picker")->width(), 388.0);
        QVERIFY(!s.shot("kugou_song_singer_picker_420x860").isEmpty());
        QVERIFY(s.click("kugou-singer-picker-close"));
        QTRY_VERIFY(!s.sheet().open());

        // The queue: the player's list route with the song; its "success" shows our own words.
        QVERIFY(s.openSheet("song-row-more", rowName));
        QVERIFY(!s.shot("kugou_song_sheet_420x860").isEmpty());
        QSignalSpy toasts(&s.sheet(), &KugouSongSheet::toast);
        QVERIFY(s.click("kugou-song-sheet-row-queue"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/kugou/music/list/add").size(), 1, 10'000);
        const QJsonObject queued = bodyOf(s.player.requests("/kugou/music/list/add").first());
        QCOMPARE(queued.value("action").toString(), QStringLiteral("add_song_to_current_playlist"));
        QCOMPARE(queued.value("tracks").toArray().first().toObject().value("id").toString(), QStringLiteral("k1"));
        QTRY_VERIFY_WITH_TIMEOUT(!toasts.isEmpty(), 10'000);
        QCOMPARE(toasts.takeFirst().first().toString(), QStringLiteral("已添加到当前播放"));

        // Own playlists: the favourites' containers never listed; "+" names a new one.
        QVERIFY(s.openSheet("song-row-more", rowName));
        const int checksBefore = s.authChecks();
        QVERIFY(s.click("kugou-song-sheet-row-playlist"));
        QVERIFY2(s.waitFor("kugou-playlist-picker-row-0"),
                 qPrintable(toasts.isEmpty() ? QStringLiteral("no message") : toasts.last().first().toString()));
        QVERIFY(s.authChecks() > checksBefore);  // the login checked once, with the player
        QVERIFY(!s.item("kugou-playlist-picker-row-1"));
        QVERIFY(s.waitAtRest("kugou-playlist-picker-row-0"));
        QVERIFY(!s.shot("kugou_song_playlist_picker_420x860").isEmpty());
        QVERIFY(s.resizeTo({1180, 820}));
        QTRY_COMPARE(s.item("kugou-playlist-picker")->width(), 440.0);
        QVERIFY(!s.shot("kugou_song_playlist_picker_1180x820").isEmpty());
        QVERIFY(s.click("kugou-playlist-picker-add"));
        QVERIFY(s.waitFor("name-input-field"));
        QVERIFY(s.waitAtRest("name-input-confirm"));
        QVERIFY(s.typeText("name-input-field", "   "));
        QVERIFY(s.click("name-input-confirm"));
        QVERIFY(s.item("name-input-field"));  // a blank name is refused, the dialog stays
        QQuickItem* field = s.item("name-input-field");
        field->setProperty("text", QString());
        const QString typed = QString(31, QChar('n'));
        s.typeText("name-input-field", typed);
        QCOMPARE(field->property("text").toString().size(), 30);  // no 31st character
        QVERIFY(!s.shot("kugou_playlist_name_dialog_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitAtRest("name-input-confirm"));
        QVERIFY(!s.shot("kugou_playlist_name_dialog_420x860").isEmpty());
        field->setProperty("text", QString());
        QVERIFY(s.typeText("name-input-field", "  Road Trip  "));
        QVERIFY(s.click("name-input-confirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/favorite/add/list"), 1, 10'000);
        QCOMPARE(s.platform.bodies("/favorite/add/list").first().value("name").toString(), QStringLiteral("Road Trip"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.sheet().creating(), 10'000);
        QVERIFY(s.waitAtRest("kugou-playlist-picker-row-0"));
        const int operations = s.platform.count("/favorite/oper/song");
        // Pressed again while the closing dialog or the refreshed list still takes the press.
        QVERIFY(QTest::qWaitFor([&] {
            if (s.platform.count("/favorite/oper/song") > operations) return true;
            if (s.waitAtRest("kugou-playlist-picker-row-0")) s.click("kugou-playlist-picker-row-0");
            return QTest::qWaitFor([&] { return s.platform.count("/favorite/oper/song") > operations; }, 2000);
        }, 15'000));
        QCOMPARE(s.platform.count("/favorite/oper/song"), operations + 1);
        QCOMPARE(s.platform.bodies("/favorite/oper/song").last().value("playlist_id").toVariant().toString(), QStringLiteral("p9"));
        QCOMPARE(s.platform.faults, QStringList());

        // A recent play of the app's list: the service's sheet with the list's Remove.
        MusicModel record;
        record.title = QStringLiteral("Recent Kugou");
        record.artist = QStringLiteral("Kugou Singer");
        record.album = QStringLiteral("Kugou Album");
        QPointer<QObject> page(s.item("searchResultsPage"));
        auto step = std::make_shared<std::optional<Outcome<StreamingSongActionStep>>>();
        Async::startDetached([](StreamingSongActions* actions, QPointer<QObject> p, MusicModel m,
                                std::shared_ptr<std::optional<Outcome<StreamingSongActionStep>>> out) -> QCoro::Task<> {
            *out = co_await actions->openRecentSong(p, {m, QStringLiteral("k5"), true, true});
        }(s.service->songActions(), page, record, step), "recent sheet test");
        QVERIFY(s.sheetShown());
        QVERIFY(s.item("kugou-song-sheet-row-remove"));
        QVERIFY(s.yOf("kugou-song-sheet-row-album") < s.yOf("kugou-song-sheet-row-remove"));
        // The favourite row favourites by itself; the login was checked within 300 s, not again.
        toasts.clear();
        const int checks = s.authChecks();
        QVERIFY(s.click("kugou-song-sheet-row-favorite"));
        QTRY_VERIFY_WITH_TIMEOUT(step->has_value(), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!toasts.isEmpty(), 10'000);
        QCOMPARE(s.authChecks(), checks);
        QVERIFY(s.platform.count("/favorite/oper/song") > operations + 1);

        // A caller's own rows in place of the song's: only the header and those rows; the chosen key comes back.
        QTRY_VERIFY_WITH_TIMEOUT(!s.sheet().open() && !s.item("kugou-song-sheet"), 10'000);
        auto chosen = std::make_shared<std::optional<Outcome<QString>>>();
        Async::startDetached([](KugouSongSheet* sheet, std::shared_ptr<std::optional<Outcome<QString>>> out) -> QCoro::Task<> {
            *out = co_await sheet->showSongActionSheet(
                {.title = QStringLiteral("Kugou Album"), .artist = QStringLiteral("Kugou Singer"), .options = QList<StreamingSongSheetOption>{},
                 .additionalOptions = {{QStringLiteral("pin"), QStringLiteral("置顶"), QStringLiteral("assets/images/svg/icon_kugou_album.svg")}}});
        }(&s.sheet(), chosen), "caller rows sheet test");
        QVERIFY(s.waitFor("kugou-song-sheet-row-pin"));
        QVERIFY(s.waitAtRest("kugou-song-sheet-row-pin"));
        QCOMPARE(s.sheet().rows().size(), 1);
        QVERIFY(!s.item("kugou-song-sheet-row-queue"));
        QVERIFY(s.click("kugou-song-sheet-row-pin"));
        QTRY_VERIFY_WITH_TIMEOUT(chosen->has_value(), 10'000);
        QVERIFY(chosen->value().ok());
        QCOMPARE(chosen->value().value(), QStringLiteral("pin"));

        // A hub favourite: "取消收藏"; the second favourite change within 300 s checks no login again.
        QVERIFY(s.resizeTo({1180, 820}));
        qvariant_cast<MainTabController*>(s.item("shell")->property("controller"))->tabTap(0);
        QVERIFY(s.waitFor("home-feature-favorite"));
        QVERIFY(s.open("home-feature-favorite", "favorites-tab-kugou"));
        QVERIFY(s.waitAtRest("favorites-tab-kugou"));
        QVERIFY(s.click("favorites-tab-kugou"));
        QVERIFY(s.waitFor("favorites-song-kugou_songs-1"));
        QVERIFY(s.waitAtRest("favorites-song-kugou_songs-1"));
        QVERIFY(s.openSheet("favorites-song-more", "favorites-song-kugou_songs-1"));
        QVERIFY(!s.item("kugou-song-sheet-row-remove"));
        QVERIFY(s.item("kugou-song-sheet-row-favorite"));
        toasts.clear();
        const int checked = s.authChecks();
        QVERIFY(s.click("kugou-song-sheet-row-favorite"));
        QTRY_VERIFY_WITH_TIMEOUT(!toasts.isEmpty(), 10'000);
        QCOMPARE(s.authChecks(), checked);
        QVERIFY(toasts.first().first().toString().contains(QStringLiteral("取消收藏")));

        // The delete dialog: a blank name reads as "My Playlist"; delete answers true, cancel false.
        QQmlComponent component(qmlEngine(s.window->contentItem()),
                                QUrl(QStringLiteral("qrc:/Vessany/features/kugou_music/presentation/KugouPlaylistDeleteDialog.qml")));
        std::unique_ptr<QObject> dialog(component.createWithInitialProperties(
            {{"playlistName", "  "}, {"parent", QVariant::fromValue<QObject*>(s.window->contentItem())}}));
        QVERIFY2(dialog, qPrintable(component.errorString()));
        dialog->setParent(s.window->contentItem());
        QSignalSpy answered(dialog.get(), SIGNAL(answered(bool)));
        for (const bool remove : {false, true}) {
            QMetaObject::invokeMethod(dialog.get(), "open");
            QVERIFY(s.waitAtRest("kugou-playlist-delete-confirm"));
            QCOMPARE(s.item("kugou-playlist-delete-question")->property("text").toString(),
                     QStringLiteral("Delete playlist \"My Playlist\"?"));
            if (remove) QVERIFY(!s.shot("kugou_playlist_delete_dialog_420x860").isEmpty());
            QVERIFY(s.click(remove ? "kugou-playlist-delete-confirm" : "kugou-playlist-delete-cancel"));
            QTRY_COMPARE(answered.size(), remove ? 2 : 1);
            QCOMPARE(answered.last().first().toBool(), remove);
            QTRY_VERIFY(!s.item("kugou-playlist-delete-confirm"));
        }
        QVERIFY(s.resizeTo({1180, 820}));
        QMetaObject::invokeMethod(dialog.get(), "open");
        QVERIFY(s.waitAtRest("kugou-playlist-delete-confirm"));
        QVERIFY(!s.shot("kugou_playlist_delete_dialog_1180x820").isEmpty());
    }

    // The account's lists: liked songs (30 of 30 ends paging, a tap plays
    // the kept tracks from the tapped one, an unfavourite leaves the list),
    // recent plays (kept five minutes), followed singers and favourite albums.
    void minePages() {
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        QJsonArray liked;
        for (int i = 1; i <= 30; ++i) liked.append(likedKugouSong(i, i != 2));
        s.platform.answerData("/favorite/song", QJsonObject{{"songs", liked}, {"total", 30}});
        s.platform.answerData("/playhistory/get_recent",
                              QJsonObject{{"records", QJsonArray{recentKugouPlay(1), recentKugouPlay(2), recentKugouPlay(3)}},
                                          {"has_more", false}});
        s.platform.answerData("/favorite/singer/list",
                              QJsonObject{{"singers", QJsonArray{QJsonObject{{"singer_id", "s1"}, {"singer_name", "-"}},
                                                                 QJsonObject{{"singer_id", "s2"}, {"singer_name", "周杰伦呀"}}}}});
        s.platform.answerData("/favorite/album/list",
                              QJsonObject{{"albums", QJsonArray{QJsonObject{{"album_id", "a1"}, {"album_name", "Kept Album"},
                                                                            {"singer_name", "Kugou Singer"}, {"song_count", 12}}}}});
        QVERIFY(s.waitFor("home-feature-favorite"));

        // Liked songs: one page of 30 with a total of 30 asks for no more.
        QVERIFY(s.push("KugouMineFavoriteSongsPage"));
        QVERIFY(s.waitFor("kugou-mine-favorite-songs-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-4"), 20'000);
        auto* songs = s.item("kugou-mine-favorite-songs-page")->property("controller").value<KugouMineListController*>();
        QVERIFY(songs);
        QTRY_VERIFY(!songs->model()->loading());
        QVERIFY(!songs->model()->hasMore());
        const int songPages = s.platform.count("/favorite/song");
        songs->loadMore();
        QCOMPARE(s.platform.count("/favorite/song"), songPages);
        // The fifth row, with the second one lacking an id, starts the player at the fourth kept track.
        QVERIFY(s.waitAtRest("kugou-mine-row-4"));
        QVERIFY(s.click("kugou-mine-row-4"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/kugou/music/single").size(), 1, 10'000);
        const QJsonObject played = bodyOf(s.player.requests("/kugou/music/single").first());
        QCOMPARE(played.value("currentIndex").toInt(), 3);
        QCOMPARE(played.value("tracks").toArray().size(), 29);
        QCOMPARE(played.value("source").toObject().value("type").toString(), QStringLiteral("favorite_song"));
        QTRY_COMPARE_WITH_TIMEOUT(s.kugou.playingSongId(), QStringLiteral("f5"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-playing"), 20'000);
        QVERIFY(!s.shot("kugou_mine_favorite_songs_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitAtRest("kugou-mine-row-0"));
        QVERIFY(!s.shot("kugou_mine_favorite_songs_420x860").isEmpty());
        // Unfavourited on the now-playing screen: the playing song leaves the list without a reload.
        const int likedAsked = s.platform.count("/favorite/song");
        s.screen.app().playerNavigator().openNowPlaying(s.item("shell"));
        QVERIFY(s.waitFor("music-screen"));
        QVERIFY(s.waitAtRest("player-favorite-button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("player-favorite-button")->isEnabled(), 10'000);
        QVERIFY(s.click("player-favorite-button"));
        QTRY_COMPARE_WITH_TIMEOUT(songs->model()->rowCount(), 29, 10'000);
        QCOMPARE(songs->model()->indexOfField("id", "f5"), -1);
        QCOMPARE(s.platform.count("/favorite/song"), likedAsked);
        QVERIFY(s.leave("player-drag-handle-control", "music-screen"));
        // Unfavourite from the row's sheet: the platform's request, then the row is gone.
        QVERIFY(s.openSheet("kugou-mine-row-more", "kugou-mine-row-0"));
        const int operations = s.platform.count("/favorite/oper/song");
        QVERIFY(s.click("kugou-song-sheet-row-favorite"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/favorite/oper/song") > operations, 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(songs->model()->rowCount(), 28, 10'000);
        QCOMPARE(songs->model()->rowAt(0).value("title").toString(), QStringLiteral("Liked Song 2"));
        QVERIFY(s.leave("kugou-mine-back", "kugou-mine-favorite-songs-page"));

        // Recent plays: opened again within five minutes, no new request.
        QVERIFY(s.push("KugouRecentPlaybackPage", {{"initialTotal", 120}}));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-2"), 20'000);
        const int recentAsked = s.platform.count("/playhistory/get_recent");
        QVERIFY(recentAsked >= 1);
        QTRY_COMPARE(s.item("kugou-mine-title")->property("text").toString(), QStringLiteral("Recently Played (3)"));
        QVERIFY(s.waitAtRest("kugou-mine-row-0"));
        QVERIFY(s.click("kugou-mine-row-0"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/kugou/music/single").size(), 2, 10'000);
        QCOMPARE(bodyOf(s.player.requests("/kugou/music/single").last()).value("source").toObject().value("type").toString(),
                 QStringLiteral("recent_play"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-playing"), 20'000);
        QVERIFY(!s.shot("kugou_recent_playback_420x860").isEmpty());
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitAtRest("kugou-mine-row-0"));
        QVERIFY(!s.shot("kugou_recent_playback_1180x820").isEmpty());
        QVERIFY(s.leave("kugou-mine-back", "kugou-recent-playback-page"));
        QVERIFY(s.push("KugouRecentPlaybackPage", {{"initialTotal", 3}}));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-2"), 20'000);
        QCOMPARE(s.platform.count("/playhistory/get_recent"), recentAsked);
        QVERIFY(s.leave("kugou-mine-back", "kugou-recent-playback-page"));

        // Followed singers: "-" shows "歌手"; the colour is the singer's own.
        QVERIFY(s.push("KugouMineFavoriteSingersPage", {{"initialTotal", 9}}));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-1"), 20'000);
        auto* singers = s.item("kugou-mine-favorite-singers-page")->property("controller").value<KugouMineListController*>();
        QCOMPARE(singers->model()->rowAt(0).value("avatarText").toString(), QStringLiteral("歌手"));
        QCOMPARE(singers->model()->rowAt(1).value("avatarText").toString(), QStringLiteral("伦呀"));
        QCOMPARE(singers->model()->rowAt(0).value("avatarColor").toString(),
                 KugouScreenRules::avatarColor("s1").name(QColor::HexArgb));
        QVERIFY(s.waitAtRest("kugou-mine-row-1"));
        QVERIFY(!s.shot("kugou_mine_favorite_singers_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitAtRest("kugou-mine-row-1"));
        QVERIFY(!s.shot("kugou_mine_favorite_singers_420x860").isEmpty());
        QVERIFY(s.leave("kugou-mine-back", "kugou-mine-favorite-singers-page"));

        // Favourite albums: "<singers> · 12首"; a tap opens the album's page.
        QVERIFY(s.push("KugouMineFavoriteAlbumsPage", {{"initialTotal", 1}}));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-0"), 20'000);
        auto* albums = s.item("kugou-mine-favorite-albums-page")->property("controller").value<KugouMineListController*>();
        QCOMPARE(albums->model()->rowAt(0).value("subtitle").toString(), QStringLiteral("Kugou Singer · 12首"));
        QVERIFY(s.waitAtRest("kugou-mine-row-0"));
        QVERIFY(!s.shot("kugou_mine_favorite_albums_420x860").isEmpty());
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitAtRest("kugou-mine-row-0"));
        QVERIFY(!s.shot("kugou_mine_favorite_albums_1180x820").isEmpty());
        QVERIFY(s.leave("kugou-mine-back", "kugou-mine-favorite-albums-page"));

        // Own and saved playlists: the saved tab loads only when first shown; "+" creates one.
        QJsonArray ownLists;
        for (int i = 1; i <= 20; ++i)
            ownLists.append(QJsonObject{{"playlist_id", QStringLiteral("p%1").arg(i)}, {"name", QStringLiteral("Own List %1").arg(i)},
                                        {"song_count", i}});
        s.platform.answerData("/favorite/self/list", QJsonObject{{"list", ownLists}, {"total", 20}});
        QVERIFY(s.push("KugouMinePlaylistsPage", {{"selfTotal", 5}, {"favoriteTotal", 7}}));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-0"), 20'000);
        QCOMPARE(s.platform.count("/favorite/other/list"), 0);
        QVERIFY(s.waitAtRest("kugou-mine-row-0"));
        QVERIFY(!s.shot("kugou_mine_playlists_1180x820").isEmpty());
        QVERIFY(s.click("kugou-mine-playlists-create"));
        QVERIFY(s.waitFor("name-input-field"));
        QVERIFY(s.waitAtRest("name-input-confirm"));
        QVERIFY(s.typeText("name-input-field", " Weekend "));
        const int created = s.platform.count("/favorite/add/list");
        QVERIFY(s.click("name-input-confirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/favorite/add/list"), created + 1, 10'000);
        QCOMPARE(s.platform.bodies("/favorite/add/list").last().value("name").toString(), QStringLiteral("Weekend"));
        // Pressed again while the closing dialog still takes the press.
        QVERIFY(QTest::qWaitFor([&] {
            if (s.platform.count("/favorite/other/list") > 0) return true;
            if (s.waitAtRest("kugou-mine-playlists-tab-favorite")) s.click("kugou-mine-playlists-tab-favorite");
            return QTest::qWaitFor([&] { return s.platform.count("/favorite/other/list") > 0; }, 2000);
        }, 15'000));
        QCOMPARE(s.platform.count("/favorite/other/list"), 1);
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitFor("kugou-mine-list-status"));
        QVERIFY(!s.shot("kugou_mine_playlists_420x860").isEmpty());
        // Back on the own tab, from its bucket: no request, and a tab switch starts the list at its top.
        const int ownAsked = s.platform.count("/favorite/self/list");
        QVERIFY(s.click("kugou-mine-playlists-tab-self"));
        QVERIFY(s.waitFor("kugou-mine-row-0"));
        QQuickItem* lists = s.item("kugou-mine-list");
        const qreal top = lists->property("contentY").toReal();
        lists->setProperty("contentY", top + 300);  // where a user's scroll leaves it
        QVERIFY(s.click("kugou-mine-playlists-tab-favorite"));
        QVERIFY(s.waitFor("kugou-mine-list-status"));
        QVERIFY(s.click("kugou-mine-playlists-tab-self"));
        QTRY_COMPARE_WITH_TIMEOUT(lists->property("contentY").toReal(), top, 5000);
        QCOMPARE(s.platform.count("/favorite/self/list"), ownAsked);
        QCOMPARE(s.platform.faults, QStringList());
    }
};

QTEST_MAIN(TestScreenKugouAccountLists)
#include "tst_screen_kugou_account_lists.moc"
