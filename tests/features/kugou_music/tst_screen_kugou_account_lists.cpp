#include "kugou_account_lists_stage.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_row_record.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/toast_utils.h"
#include "quick_items.h"

using namespace kugou_account_lists_screen;

// The account's list pages over the real root, the fake player and the fake
// open platform: every control pressed in QML, every request found in a log.
// The song sheet and its dialogs are in tst_screen_kugou_account_lists_sheet.
class TestScreenKugouAccountLists : public QObject {
    Q_OBJECT

private slots:
    // The account's lists: liked songs (30 of 30 ends paging, a tap plays
    // the kept tracks from the tapped one, an unfavourite leaves the list),
    // recent plays (kept five minutes), followed singers and favourite albums.
    void minePages() {
        // One stage serves the whole walk through the pages, so its request logs keep growing.
        // Later steps therefore compare with a count taken just before the action, or with a
        // running total, such as the second play request being the one sent from recent plays.
        AccountListsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        QJsonArray liked;
        // Song i lands in row i - 1, so song 5 is row 4. Song 2 is built without an id; it still
        // takes up row 1 but cannot be played, which is what sets the row index and the track
        // index apart below.
        for (int i = 1; i <= 30; ++i) {
            QJsonObject song = likedKugouSong(i, i != 2);
            if (i == 1) song.insert("quality_label", QStringLiteral("母带"));
            if (i == 3) song.insert("quality_label", QStringLiteral("无损"));
            liked.append(song);
        }
        // The total equals the number of songs sent, and that is what tells the list it has
        // reached its end. A larger total would leave hasMore true and break the paging checks.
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
        // The home screen has to be up before the first page is pushed on top of it.
        QVERIFY(s.waitFor("home-feature-favorite"));

        // Liked songs: one page of 30 with a total of 30 asks for no more.
        QVERIFY(s.push("KugouMineFavoriteSongsPage"));
        QVERIFY(s.waitFor("kugou-mine-favorite-songs-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-4"), 20'000);
        // The page exposes its controller as a property. Reading the model through it lets the
        // test check rows that are scrolled out of view and have no visible item.
        auto* songs = s.item("kugou-mine-favorite-songs-page")->property("controller").value<StreamingListController*>();
        QVERIFY(songs);
        // hasMore is read only after the list reports itself loaded, since the first answer is
        // what settles it: 30 rows against a total of 30 leaves nothing to ask for.
        QTRY_VERIFY(songs->list()->rows()->state()->loaded());
        QVERIFY(!songs->list()->rows()->hasMore());
        // The platform's quality words read in the window's language.
        const auto tagOf = [&](const char* row) {
            // The search starts from the given row, as several rows carry a label with this same
            // name. A row without a visible label gives an empty string, so the comparison fails
            // with readable text instead of a null access.
            QQuickItem* tag = QuickItems::findVisible(s.item(row), QStringLiteral("kugou-mine-row-quality"));
            return tag ? tag->property("text").toString() : QString();
        };
        QCOMPARE(tagOf("kugou-mine-row-0"), QStringLiteral("Master"));
        QCOMPARE(tagOf("kugou-mine-row-2"), QStringLiteral("Lossless"));
        // The count is taken first so that loadMore can be shown to add nothing to it, however
        // many requests opening the page took.
        const int songPages = s.platform.count("/favorite/song");
        songs->list()->loadMore();
        QCOMPARE(s.platform.count("/favorite/song"), songPages);
        // The fifth row, with the second one lacking an id, starts the player at the fourth kept track.
        QVERIFY(s.waitAtRest("kugou-mine-row-4"));
        QVERIFY(s.click("kugou-mine-row-4"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/kugou/music/single").size(), 1, 10'000);
        const QJsonObject played = bodyOf(s.player.requests("/kugou/music/single").first());
        // Songs 1, 3, 4 and 5 are the first playable ones, so song 5 has index 3 in the sent
        // tracks although it was tapped in row 4. The 30 rows less the one without an id give 29
        // tracks.
        QCOMPARE(played.value("currentIndex").toInt(), 3);
        QCOMPARE(played.value("tracks").toArray().size(), 29);
        QCOMPARE(played.value("source").toObject().value("type").toString(), QStringLiteral("favorite_song"));
        // The player side has now accepted f5, yet the row is still expected to show as preparing.
        // Only the report sent below moves it to playing, so the two marks have to be checked in
        // this order.
        QTRY_COMPARE_WITH_TIMEOUT(s.kugou.playingSongId(), QStringLiteral("f5"), 10'000);
        // The row prepares until the player itself reports the song.
        QTRY_VERIFY(s.item("kugou-mine-row-preparing"));
        s.playerReports(u"f5"_qs, u"Liked Song 5"_qs, u"Kugou Singer"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-playing"), 20'000);
        QVERIFY(!s.item("kugou-mine-row-preparing"));
        QVERIFY(!s.shot("kugou_mine_favorite_songs_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitAtRest("kugou-mine-row-0"));
        QVERIFY(!s.shot("kugou_mine_favorite_songs_420x860").isEmpty());
        // Unfavourited on the now-playing screen: the playing song leaves the list without a reload.
        const int likedAsked = s.platform.count("/favorite/song");
        // The now-playing screen opens over the list page, which stays alive beneath it. That is
        // why the songs controller fetched earlier can still be read after the favourite button is
        // pressed.
        s.screen.app().playerNavigator().openNowPlaying(s.item("shell"));
        QVERIFY(s.waitFor("music-screen"));
        QVERIFY(s.waitAtRest("player-favorite-button"));
        // The button is visible before it can be used, so the test also waits for it to be
        // enabled; a press on a disabled button would do nothing.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("player-favorite-button")->isEnabled(), 10'000);
        QVERIFY(s.click("player-favorite-button"));
        // Going from 30 rows to 29 while the request count stays the same shows that the row was
        // removed from the loaded list, not dropped by a fresh read.
        QTRY_COMPARE_WITH_TIMEOUT(songs->list()->rows()->rowCount(), 29, 10'000);
        QCOMPARE(songs->list()->rows()->indexOfId("f5"), -1);
        QCOMPARE(s.platform.count("/favorite/song"), likedAsked);
        QVERIFY(s.leave("player-drag-handle-control", "music-screen"));
        // Unfavourite from the row's sheet: the platform's request, then the row is gone.
        QVERIFY(s.openSheet("kugou-mine-row-more", "kugou-mine-row-0"));
        // The baseline is taken after the sheet is open and before the press, so that earlier
        // requests to this path cannot satisfy the wait.
        const int operations = s.platform.count("/favorite/oper/song");
        QVERIFY(s.click("kugou-song-sheet-row-favorite"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/favorite/oper/song") > operations, 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(songs->list()->rows()->rowCount(), 28, 10'000);
        // Songs 1 and 5 are now gone, which leaves 28 rows. Song 2 moves up to row 0, showing that
        // the row without an id is still listed.
        QCOMPARE(songs->list()->rows()->rowAt(0)->title, QStringLiteral("Liked Song 2"));
        QVERIFY(s.leave("kugou-mine-back", "kugou-mine-favorite-songs-page"));

        // Recent plays: opened again within five minutes, no new request.
        QVERIFY(s.push("KugouRecentPlaybackPage", {{"initialTotal", 120}}));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-2"), 20'000);
        // The count is taken once the rows are showing, so it includes the request that filled
        // them. The second opening is measured against it.
        const int recentAsked = s.platform.count("/playhistory/get_recent");
        QVERIFY(recentAsked >= 1);
        QTRY_COMPARE(s.item("kugou-mine-title")->property("text").toString(), QStringLiteral("Recently Played (3)"));
        QVERIFY(s.waitAtRest("kugou-mine-row-0"));
        QVERIFY(s.click("kugou-mine-row-0"));
        // The request for the liked song is still in the log, so this tap brings the total to two
        // and its body is the last one.
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/kugou/music/single").size(), 2, 10'000);
        QCOMPARE(bodyOf(s.player.requests("/kugou/music/single").last()).value("source").toObject().value("type").toString(),
                 QStringLiteral("recent_play"));
        QTRY_VERIFY(s.item("kugou-mine-row-preparing"));
        s.playerReports(u"r1"_qs, u"Recent Song 1"_qs, u"Recent Singer"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-playing"), 20'000);
        QVERIFY(!s.shot("kugou_recent_playback_420x860").isEmpty());
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitAtRest("kugou-mine-row-0"));
        QVERIFY(!s.shot("kugou_recent_playback_1180x820").isEmpty());
        QVERIFY(s.leave("kugou-mine-back", "kugou-recent-playback-page"));
        QVERIFY(s.push("KugouRecentPlaybackPage", {{"initialTotal", 3}}));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-2"), 20'000);
        // The page was closed and pushed anew, so its three rows must come from kept data: the
        // request count is still the one from the first opening.
        QCOMPARE(s.platform.count("/playhistory/get_recent"), recentAsked);
        QVERIFY(s.leave("kugou-mine-back", "kugou-recent-playback-page"));

        // Followed singers: "-" shows "歌手"; the colour is the singer's own.
        QVERIFY(s.push("KugouMineFavoriteSingersPage", {{"initialTotal", 9}}));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-1"), 20'000);
        auto* singers = s.item("kugou-mine-favorite-singers-page")->property("controller").value<StreamingListController*>();
        QCOMPARE(KugouRowRecord::of(singers->list()->rows()->recordAt(0)).avatarText, QStringLiteral("歌手"));
        // The avatar takes the last two characters of the name, so the four-character name here
        // gives its third and fourth. A name of just "-" counts as no name and gets the general
        // word for a singer.
        QCOMPARE(KugouRowRecord::of(singers->list()->rows()->recordAt(1)).avatarText, QStringLiteral("伦呀"));
        // The expected colour is worked out from the singer's id, s1, not from the shown name.
        // HexArgb keeps the alpha part in the string, so both sides must use that form to match.
        QCOMPARE(KugouRowRecord::of(singers->list()->rows()->recordAt(0)).avatarColor,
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
        auto* albums = s.item("kugou-mine-favorite-albums-page")->property("controller").value<StreamingListController*>();
        QCOMPARE(albums->list()->rows()->rowAt(0)->subtitle, QStringLiteral("Kugou Singer · 12首"));
        QVERIFY(s.waitAtRest("kugou-mine-row-0"));
        QVERIFY(!s.shot("kugou_mine_favorite_albums_420x860").isEmpty());
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitAtRest("kugou-mine-row-0"));
        QVERIFY(!s.shot("kugou_mine_favorite_albums_1180x820").isEmpty());
        QVERIFY(s.leave("kugou-mine-back", "kugou-mine-favorite-albums-page"));

        // Own and saved playlists: the saved tab loads only when first shown; "+" creates one.
        QJsonArray ownLists;
        // Twenty lists with a total of 20 fill the own tab in one answer and make it long enough
        // to be scrolled later on.
        for (int i = 1; i <= 20; ++i)
            ownLists.append(QJsonObject{{"playlist_id", QStringLiteral("p%1").arg(i)}, {"name", QStringLiteral("Own List %1").arg(i)},
                                        {"song_count", i}});
        s.platform.answerData("/favorite/self/list", QJsonObject{{"list", ownLists}, {"total", 20}});
        QVERIFY(s.push("KugouMinePlaylistsPage", {{"selfTotal", 5}, {"favoriteTotal", 7}}));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-0"), 20'000);
        // The own rows are already showing at this point, so a request for the saved lists made on
        // opening would have been counted here.
        QCOMPARE(s.platform.count("/favorite/other/list"), 0);
        QVERIFY(s.waitAtRest("kugou-mine-row-0"));
        QVERIFY(!s.shot("kugou_mine_playlists_1180x820").isEmpty());
        QVERIFY(s.click("kugou-mine-playlists-create"));
        QVERIFY(s.waitFor("name-input-field"));
        QVERIFY(s.waitAtRest("name-input-confirm"));
        // The spaces around the name are typed on purpose: the request body must carry "Weekend"
        // without them.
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
        // The top is read from the list instead of being assumed to be zero, since a scrolling
        // view can rest at another offset. The same list item is used across both tab switches, so
        // the test also relies on the page keeping it.
        const qreal top = lists->property("contentY").toReal();
        lists->setProperty("contentY", top + 300);  // where a user's scroll leaves it
        QVERIFY(s.click("kugou-mine-playlists-tab-favorite"));
        QVERIFY(s.waitFor("kugou-mine-list-status"));
        QVERIFY(s.click("kugou-mine-playlists-tab-self"));
        QTRY_COMPARE_WITH_TIMEOUT(lists->property("contentY").toReal(), top, 5000);
        QCOMPARE(s.platform.count("/favorite/self/list"), ownAsked);
        // Checked last, so that it covers every request made during the walk; an entry recorded at
        // any step fails the test here.
        QCOMPARE(s.platform.faults, QStringList());
    }

    // A tap on a liked song while another song plays: once the player confirms it, every row
    // is still listed and the tapped one alone is marked, however the player words the song
    // (its report without a favourite flag, with a stale one, its now-playing answer with its
    // own default flag, or the song before reported unliked while the tap waits).
    void aTappedLikedSongStaysListedAndMarked_data() {
        // The text in this column selects the branches in the test below, so a renamed value must
        // be changed there as well. An unknown value would quietly run the plain "frame" course.
        QTest::addColumn<QString>("report");
        QTest::newRow("a frame without a flag") << "frame";
        QTest::newRow("a frame whose flag is stale") << "stale frame";
        QTest::newRow("a liked song playing before, confirmed by polls") << "liked before";
        QTest::newRow("a now-playing answer flagging it not a favourite") << "answer";
        QTest::newRow("the liked song before, reported unliked while the tap waits") << "before, unliked";
    }
    void aTappedLikedSongStaysListedAndMarked() {
        QFETCH(QString, report);
        AccountListsStage s;
        QVERIFY2(s.startWithThreeLiked(), qPrintable(s.screen.errorString()));
        // An empty collect stands for a report that says nothing about the favourite state, which
        // differs from false, a report that says the song is not a favourite. The cases depend on
        // keeping these two apart.
        const auto frame = [&](const QString& id, const QString& title, std::optional<bool> collect) {
            s.playerReports(id, title, u"Kugou Singer"_qs, collect);
        };
        // A Kugou song outside the liked ones plays already, not a favourite (or a liked one, unflagged).
        if (report == u"before, unliked") frame(u"f1"_qs, u"Liked Song 1"_qs, std::nullopt);
        else if (report != u"liked before") frame(u"z9"_qs, u"Other Song"_qs, false);
        QVERIFY(s.push("KugouMineFavoriteSongsPage"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-2"), 20'000);
        auto* songs = s.item("kugou-mine-favorite-songs-page")->property("controller").value<StreamingListController*>();
        QVERIFY(songs);
        QTRY_VERIFY(songs->list()->rows()->state()->loaded());
        // Here the song that plays first is started by a tap on the page, not by a report alone.
        // The slower play mode is set only after f1 is confirmed, so it applies to the tap on f2
        // and not to this one.
        if (report == u"liked before") {
            QVERIFY(s.waitAtRest("kugou-mine-row-0") && s.click("kugou-mine-row-0"));
            QTRY_COMPARE_WITH_TIMEOUT(s.kugou.playingSongId(), QStringLiteral("f1"), 10'000);
            frame(u"f1"_qs, u"Liked Song 1"_qs, std::nullopt);
            QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-playing"), 20'000);
            s.kugou.playMode = FakePlayerKugou::PlayMode::PendingThenPlaying;
        }
        // Three polls before the player turns to playing keep the tap on f2 pending long enough
        // for the report about f1 to arrive in between.
        if (report == u"before, unliked") {
            s.kugou.playMode = FakePlayerKugou::PlayMode::PendingThenPlaying;
            s.kugou.pollsBeforePlaying = 3;
        }
        QVERIFY(s.waitAtRest("kugou-mine-row-1") && s.click("kugou-mine-row-1"));
        if (report == u"before, unliked") {
            // The preparing mark proves that the tap is pending. Sent any earlier, the unliked
            // report for f1 would not test the overlap this case is about.
            QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-preparing"), 10'000);
            frame(u"f1"_qs, u"Liked Song 1"_qs, false);
        }
        QTRY_COMPARE_WITH_TIMEOUT(s.kugou.playingSongId(), QStringLiteral("f2"), 10'000);
        // False is sent only in the stale case. The other cases leave the flag out, so nothing in
        // this report speaks against the song being liked.
        frame(u"f2"_qs, u"Liked Song 2"_qs, report == u"stale frame" ? std::optional<bool>(false) : std::nullopt);
        if (report == u"answer") {
            // The player's own answer, read twice over, says its default for the song it just started.
            const QString path = u"external_com.vessany.kugouhifi:f2"_qs;
            const QJsonObject playing{{"title", "Liked Song 2"}, {"artist", "Kugou Singer"}, {"path", path}, {"musicPath", path},
                                      {"sourcePlatform", "com.vessany.kugouhifi"}, {"isFavorite", 0},
                                      {"isCurrentPlaying", true}, {"playOrder", 0}};
            s.player.setRoute("GET", "/music/current_playlist/current_playing",
                              FakeReply::json(QJsonDocument(QJsonObject{{"code", 200}, {"total", 1}, {"currentIndex", 0},
                                                                        {"data", QJsonArray{playing}}})
                                                  .toJson(QJsonDocument::Compact)));
            // The count is taken after the new answer is in place, so the two further asks both
            // receive it. With 4 requests logged, for example, the wait ends at 6.
            const qsizetype asked = s.player.requests("/music/current_playlist/current_playing").size();
            QTRY_VERIFY_WITH_TIMEOUT(s.player.requests("/music/current_playlist/current_playing").size() >= asked + 2, 20'000);
        }
        // The mark is read from the model by row number, so it tells which row is marked; the
        // visible playing item alone would not.
        const auto markOf = [&](int row) { return songs->list()->rows()->data(songs->list()->rows()->index(row), StreamingRowModel::MarkRole).toString(); };
        // The wait also ends when the number of rows changes. A lost row then fails at once in the
        // count comparison below, instead of running out the 20 seconds with a less telling
        // message.
        QTRY_VERIFY_WITH_TIMEOUT(songs->list()->rows()->rowCount() != 3 || markOf(1) == u"playing"_qs, 20'000);
        QCOMPARE(songs->list()->rows()->rowCount(), 3);
        QCOMPARE(markOf(1), u"playing"_qs);
        QVERIFY(s.item("kugou-mine-row-playing"));
        // Nothing later takes the row away.
        QVERIFY(QuickItems::waitAtRest(s.window));
        QCOMPARE(songs->list()->rows()->rowCount(), 3);
        QStringList ids;
        for (int row = 0; row < 3; ++row) ids << songs->list()->rows()->rowAt(row)->id;
        // Comparing the ids in order shows that no row was replaced or moved, which a count of
        // three would miss.
        QCOMPARE(ids, (QStringList{"f1", "f2", "f3"}));
        QCOMPARE(markOf(1), u"playing"_qs);
        // The rows on either side must not be marked, so f1 has to lose its mark in the cases
        // where it played before.
        QVERIFY(markOf(0) != u"playing"_qs && markOf(2) != u"playing"_qs);
    }

    // A liked song the player never answers: the row prepares through the 30 s on the app's
    // clock, then the failure shows once and the mark goes; the late answer adds nothing.
    void aSilentPlayerEndsThePendingPlayOnce() {
        AccountListsStage s;
        QVERIFY2(s.startWithThreeLiked(), qPrintable(s.screen.errorString()));
        QVERIFY(s.push("KugouMineFavoriteSongsPage"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-2"), 20'000);
        auto* songs = s.item("kugou-mine-favorite-songs-page")->property("controller").value<StreamingListController*>();
        QVERIFY(songs);
        LiveClock& clock = s.screen.clock();
        // The search is limited to one row, since the mark has the same name in every row and a
        // search of the whole window could not tell whose it is.
        const auto preparing = [&](int row) {
            return QuickItems::findVisible(s.item(QStringLiteral("kugou-mine-row-%1").arg(row)), u"kugou-mine-row-preparing"_qs) != nullptr;
        };
        const auto toasts = [&] { return s.screen.app().toasts().messages(); };
        // The request is taken in but left without an answer. This has to be set before the tap,
        // or the player would reply in its usual way.
        s.player.setRoute("POST", "/kugou/music/single", FakeReply::hold());
        // The time is read before the press, so the pending play cannot have begun earlier. A
        // moment just short of the limit counted from here is then surely still within it.
        const qint64 tapped = clock.nowMs();
        QVERIFY(s.waitAtRest("kugou-mine-row-1") && s.click("kugou-mine-row-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QTRY_VERIFY(preparing(1));
        QVERIFY(!preparing(0) && !preparing(2));
        QVERIFY(!s.item("kugou-mine-row-playing"));
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, songs->localeName());
        // The first step stops just short of the limit, where the row must still be preparing and
        // no failure shown. The second step covers the rest. Together they pin the limit from both
        // sides without waiting 30 real seconds.
        clock.advanceTo(tapped + StreamingPlayFeedback::kPendingLimitMs - LiveClock::kShortOfEndMs);
        QVERIFY(preparing(1));
        QVERIFY(!toasts().contains(notStarted));
        clock.advance(LiveClock::kShortOfEndMs);
        QTRY_VERIFY_WITH_TIMEOUT(toasts().contains(notStarted), LiveClock::kCatchUpMs);
        QTRY_VERIFY(!preparing(1));
        // The number of messages is noted after the failure has appeared and before the held
        // request is answered, so anything the late answer adds would show as a difference.
        const int shown = int(toasts().size());
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"超时"})"));
        // The messages are compared once the device service has no playback pending. Comparing
        // straight after the release could pass before the late answer had been dealt with.
        QTRY_VERIFY_WITH_TIMEOUT(!qobject_cast<KugouMineServices*>(songs->services())->links().device->hasPendingPlayback(), 10'000);
        QCOMPARE(int(toasts().size()), shown);
        QCOMPARE(toasts().count(notStarted), 1);
    }

    // An account list that fails says the kit's words for the fault's kind (never a list's own
    // "加载失败", nor an unavailable service as a refusal), with Retry, which reads the list again
    // and shows its rows.
    void aFailedListSaysItsKind_data() {
        // A row names the page to push, the platform path it reads, the good answer for the retry,
        // the fault to give first and the kind of failure expected from it.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("held");
        QTest::addColumn<int>("status");  // 0: the connection cut
        QTest::addColumn<OutcomeKind>("kind");
        // The good answers hold a single entry, so the first row appearing is enough to show that
        // a retry worked, whichever page is being tested.
        const QJsonObject liked{{"songs", QJsonArray{likedKugouSong(1, true)}}, {"total", 1}};
        const QJsonObject singers{{"singers", QJsonArray{QJsonObject{{"singer_id", "s1"}, {"singer_name", "One"}}}}};
        const QJsonObject albums{{"albums", QJsonArray{QJsonObject{{"album_id", "a1"}, {"album_name", "Kept"}}}}};
        const QJsonObject own{{"list", QJsonArray{QJsonObject{{"playlist_id", "p1"}, {"name", "Own"}}}}, {"total", 1}};
        QTest::newRow("liked songs, cut") << "KugouMineFavoriteSongsPage" << "/favorite/song" << liked << 0 << OutcomeKind::Connection;
        QTest::newRow("liked songs, 503") << "KugouMineFavoriteSongsPage" << "/favorite/song" << liked << 503 << OutcomeKind::ServerError;
        QTest::newRow("followed singers, cut") << "KugouMineFavoriteSingersPage" << "/favorite/singer/list" << singers << 0
                                               << OutcomeKind::Connection;
        QTest::newRow("followed singers, 503") << "KugouMineFavoriteSingersPage" << "/favorite/singer/list" << singers << 503
                                               << OutcomeKind::ServerError;
        QTest::newRow("favourite albums, 500") << "KugouMineFavoriteAlbumsPage" << "/favorite/album/list" << albums << 500
                                               << OutcomeKind::ServerError;
        QTest::newRow("own playlists, cut") << "KugouMinePlaylistsPage" << "/favorite/self/list" << own << 0 << OutcomeKind::Connection;
        QTest::newRow("own playlists, 503") << "KugouMinePlaylistsPage" << "/favorite/self/list" << own << 503 << OutcomeKind::ServerError;
    }
    void aFailedListSaysItsKind() {
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(QJsonObject, held);
        QFETCH(int, status);
        QFETCH(OutcomeKind, kind);
        AccountListsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        // The fault is put in place before the page is pushed, so the list's first read meets it.
        // Status 0 cuts the connection, while any other value is sent as an HTTP status.
        s.platform.answer(path, status == 0 ? FakeReply::drop() : FakeReply::withStatus(status));
        QVERIFY(s.waitFor("home-feature-favorite"));
        QVERIFY(s.push(route));
        QVERIFY(s.waitFor("kugou-mine-list-retry", 20'000) && s.waitAtRest("kugou-mine-list-retry"));
        // The expected words are built from the failure kind alone, in English, so a page that put
        // its own text in place of the shared message would fail here.
        QCOMPARE(s.item("kugou-mine-list-status")->property("text").toString(),
                 StreamingFailureText::message(Failure{kind}, QStringLiteral("en")));
        // The page may have asked more than once before giving up, so the retry is measured from
        // the count at this point. The good answer must be set before the press, or the retry
        // would meet the same fault.
        const int asked = s.platform.count(path);
        s.platform.answerData(path, held);
        QVERIFY(s.click("kugou-mine-list-retry"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-mine-row-0"), 20'000);
        // Exactly one more request is allowed: the button must start a read, and must not start
        // two.
        QCOMPARE(s.platform.count(path), asked + 1);
        QVERIFY(!s.item("kugou-mine-list-retry"));
    }
};

// QTEST_MAIN supplies the main function that runs the private slots, pairing a test with the _data
// slot of the same name. The class is declared in a .cpp file, so its moc file has to be included
// here, after the class.
QTEST_MAIN(TestScreenKugouAccountLists)
#include "tst_screen_kugou_account_lists.moc"
