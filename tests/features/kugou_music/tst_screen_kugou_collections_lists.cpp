#include "kugou_collections_stage.h"
#include "features/kugou_music/presentation/kugou_singer_page_controller.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QSignalSpy>

using namespace kugou_collections_screen;

// The own playlist's and the singer's pages over the real root, the fake
// player and the fake open platform: paging, plays, the playlist's edits with
// their guard, and the rows that open the pages.
class TestScreenKugouCollectionsLists : public QObject {
    Q_OBJECT

    // The app at `size` on Home, signed in to Kugou.
    static bool signedInAt(CollectionsStage& s, QSize size) {
        return s.start() && s.resizeTo(size) && s.waitFor("home-feature-favorite") && s.signIn();
    }

private slots:
    // The own playlist opened from the account's playlists: 40 + 5 of 45;
    // the same name with spaces changes nothing; back while a rename runs
    // stays; a delete closes the page and hands "deleted" to the opener.
    void ownPlaylistEdits() {
        CollectionsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitFor("home-feature-favorite"));
        QVERIFY(s.push("KugouMinePlaylistsPage", {{"selfTotal", 1}, {"favoriteTotal", 0}}));
        QVERIFY(s.waitFor("kugou-mine-row-0", 20'000));
        QVERIFY(s.open("kugou-mine-row-0", "kugou-playlist-detail-page"));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        KugouCollectionPageController* list = s.controllerOf("kugou-playlist-detail-page");
        QVERIFY(list);
        QTRY_COMPARE(list->model()->rowCount(), 40);
        QVERIFY(list->model()->hasMore());
        QTRY_VERIFY_WITH_TIMEOUT(([&] { s.scrollToEnd(); return list->model()->rowCount() == 45; }()), 20'000);
        QTRY_VERIFY(!list->model()->loadingMore());
        QVERIFY(!list->model()->hasMore());
        const QList<QJsonObject> pages = s.platform.bodies("/favorite/song");
        QCOMPARE(pages.last().value("page").toInt(), 2);
        QCOMPARE(pages.last().value("type").toString(), QStringLiteral("self"));
        s.scrollToEnd();
        QCOMPARE(s.platform.count("/favorite/song"), pages.size());
        QVERIFY(!s.item("kugou-collection-favorite"));  // no favourite of one's own playlist

        // A row plays its song within the playlist.
        QVERIFY(s.waitAtRest("kugou-collection-row-44"));
        QVERIFY(s.click("kugou-collection-row-44"));
        QTRY_COMPARE_WITH_TIMEOUT(s.playerPlays(), 1, 10'000);
        const QJsonObject played = kugouPlayerBody(s.player.requests("/kugou/music/single").last());
        QCOMPARE(played.value("card").toObject().value("extPlaylistId").toString(), QStringLiteral("p9"));
        QCOMPARE(played.value("tracks").toArray().first().toObject().value("id").toString(), QStringLiteral("p9s45"));
        // The row prepares until the player reports its song, then plays.
        QTRY_COMPARE(CollectionsStage::markOf(list->model(), 44), u"preparing"_qs);
        s.playerReports(*list->model()->rowAt(44));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-collection-row-playing-cover") && s.item("kugou-collection-row-playing-cover")->isVisible(), 20'000);
        // Opened again while it plays: the playing song's row is marked as its page lands, the rows
        // before it are not (a page marks its own rows; the track has not changed meanwhile).
        QVERIFY(s.leaveCollection("kugou-playlist-detail-page"));
        QVERIFY(s.open("kugou-mine-row-0", "kugou-playlist-detail-page"));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        list = s.controllerOf("kugou-playlist-detail-page");
        QVERIFY(list);
        QTRY_COMPARE(list->model()->rowCount(), 40);
        QCOMPARE(CollectionsStage::markOf(list->model(), 0), u"idle"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(([&] { s.scrollToEnd(); return list->model()->rowCount() == 45; }()), 20'000);
        QCOMPARE(CollectionsStage::markOf(list->model(), 44), u"playing"_qs);
        QCOMPARE(CollectionsStage::markOf(list->model(), 43), u"idle"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-collection-row-playing-cover") && s.item("kugou-collection-row-playing-cover")->isVisible(), 20'000);
        QVERIFY(!s.shot("kugou_own_playlist_420x860").isEmpty());
        QQuickItem* rows = s.item("kugou-collection-list");
        rows->setProperty("contentY", rows->property("originY"));
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitAtRest("kugou-collection-play-all"));
        QVERIFY(!s.shot("kugou_own_playlist_1180x820").isEmpty());

        // " Name ": unchanged, nothing sent.
        QSignalSpy keys(list, &KugouCollectionPageController::toastKey);
        QVERIFY(s.openMoreFor("rename"));
        QVERIFY(s.item("kugou-song-sheet-row-delete"));
        QVERIFY(!s.item("kugou-song-sheet-row-favorite"));
        QVERIFY(!s.shot("kugou_own_playlist_more_1180x820").isEmpty());
        QVERIFY(s.click("kugou-song-sheet-row-rename"));
        QVERIFY(s.waitFor("name-input-field"));
        QVERIFY(s.waitAtRest("name-input-confirm"));
        QCOMPARE(s.item("name-input-field")->property("text").toString(), QStringLiteral("Name"));
        // Asked for while the sheet still slid out: once the sheet has gone the
        // dialog keeps the keys, with no press into its field.
        QTRY_VERIFY_WITH_TIMEOUT(!s.service->songSheet().open() && !s.item("kugou-song-sheet"), 10'000);
        QVERIFY(s.item("name-input-field")->hasActiveFocus());
        QTest::keyClick(s.window, 's');
        QCOMPARE(s.item("name-input-field")->property("text").toString(), QStringLiteral("Names"));
        s.item("name-input-field")->setProperty("text", QString());
        QVERIFY(s.typeText("name-input-field", " Name "));
        QVERIFY(s.click("name-input-confirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!keys.isEmpty(), 10'000);
        QCOMPARE(keys.takeFirst().first().toString(), QStringLiteral("kugouPlaylistNameUnchanged"));
        QCOMPARE(s.platform.count("/favorite/modify/list"), 0);

        // A rename held by the platform: back refuses to leave.
        s.platform.queue("/favorite/modify/list", FakeReply::hang());
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("name-input-field"), 10'000);
        QVERIFY(s.openMoreFor("rename"));
        QVERIFY(s.click("kugou-song-sheet-row-rename"));
        QVERIFY(s.waitFor("name-input-field"));
        QVERIFY(s.waitAtRest("name-input-confirm"));
        s.item("name-input-field")->setProperty("text", QString());
        QVERIFY(s.typeText("name-input-field", "Road Trip"));
        QVERIFY(s.click("name-input-confirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.tls.heldCount(), 1, 10'000);
        QVERIFY(list->editing());
        QVERIFY(s.waitFor("kugou-playlist-editing"));
        QVERIFY(!s.shot("kugou_own_playlist_editing_1180x820").isEmpty());
        // The window's back key reaches the page as the stack hands it on (the layer covers the page's own buttons).
        QMetaObject::invokeMethod(s.item("kugou-playlist-detail-page"), "handleBack");
        QTRY_VERIFY_WITH_TIMEOUT(!keys.isEmpty(), 10'000);
        QCOMPARE(keys.takeFirst().first().toString(), QStringLiteral("kugouPlaylistMutationInProgress"));
        QVERIFY(s.item("kugou-playlist-detail-page"));
        QCOMPARE(s.platform.bodies("/favorite/modify/list").last().value("name").toString(), QStringLiteral("Road Trip"));
        s.platform.tls.releaseHeld(FakeKugouPlatform::success(QJsonObject{}));
        QTRY_VERIFY_WITH_TIMEOUT(!list->editing(), 10'000);
        QCOMPARE(keys.takeFirst().first().toString(), QStringLiteral("kugouPlaylistRenameSuccess"));
        QTRY_COMPARE(s.item("kugou-collection-title")->property("text").toString(), QStringLiteral("Road Trip"));

        // A row's "remove": the platform drops the song by its link id; the row goes and the
        // list reloads without it, the next page still reaching the playlist's last song.
        QVERIFY(s.waitAtRest("kugou-collection-row-0"));
        QVERIFY(s.clickIn("kugou-collection-row-0", "kugou-collection-row-more"));
        QVERIFY(s.sheetRowShown("remove"));
        QVERIFY(!s.shot("kugou_own_playlist_song_more_1180x820").isEmpty());
        QVERIFY(s.click("kugou-song-sheet-row-remove"));
        const int songPages = s.platform.count("/favorite/song");
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/favorite/oper/song"), 1, 10'000);
        const QJsonObject removal = s.platform.bodies("/favorite/oper/song").last();
        QCOMPARE(removal.value("cmd").toInt(), 2);
        QCOMPARE(removal.value("playlist_id").toString(), QStringLiteral("p9"));
        QCOMPARE(removal.value("song_id").toString(), QStringLiteral("p9s1"));
        QCOMPARE(removal.value("song_extra_id").toString(), QStringLiteral("x1"));
        QTRY_VERIFY_WITH_TIMEOUT(!keys.isEmpty(), 10'000);
        QCOMPARE(keys.takeFirst().first().toString(), QStringLiteral("kugouRemoveSongFromPlaylistSuccess"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/favorite/song") > songPages && list->model()->state()->loaded(), 10'000);
        QCOMPARE(s.platform.bodies("/favorite/song").at(songPages).value("page").toInt(), 1);  // the list reloads
        QCOMPARE(list->model()->rowAt(0)->id, QStringLiteral("p9s2"));
        for (int row = 0; row < list->model()->rowCount(); ++row) QVERIFY(CollectionsStage::extraIdOf(list->model(), row) != u"x1");
        QTRY_VERIFY_WITH_TIMEOUT(([&] { s.scrollToEnd(); return list->model()->rowCount() == 44; }()), 20'000);
        QTRY_VERIFY(!list->model()->loadingMore());
        QCOMPARE(list->model()->rowAt(43)->id, QStringLiteral("p9s45"));
        rows->setProperty("contentY", rows->property("originY"));

        // A song of two singers: the picker's second singer, found by its name, opens its page.
        QCOMPARE(list->model()->rowAt(1)->id, QStringLiteral("p9s3"));
        // The removal's sheet gone first: a press while it still closes lands on its shade.
        QVERIFY(QTest::qWaitFor([&] { return !s.service->songSheet().open() && !s.item("kugou-song-sheet"); }, 10'000));
        QVERIFY(s.waitAtRest("kugou-collection-row-1"));
        QVERIFY(s.clickIn("kugou-collection-row-1", "kugou-collection-row-more"));
        QVERIFY(s.sheetRowShown("singer"));
        QVERIFY(s.click("kugou-song-sheet-row-singer"));
        QVERIFY(s.waitFor("kugou-singer-picker-row-1"));
        QVERIFY(s.waitAtRest("kugou-singer-picker-row-1"));
        QVERIFY(!s.shot("kugou_own_playlist_singer_picker_1180x820").isEmpty());
        QVERIFY(s.open("kugou-singer-picker-row-1", "kugou-singer-detail-page"));
        QCOMPARE(s.platform.bodies("/search/singer").last().value("keyword").toString(), QStringLiteral("Guest Singer"));
        auto* guest = s.item("kugou-singer-detail-page")->property("controller").value<KugouSingerPageController*>();
        QVERIFY(guest);
        QCOMPARE(guest->property("singerId").toString(), QStringLiteral("g7"));
        QVERIFY(s.leave("kugou-singer-back", "kugou-singer-detail-page"));
        QVERIFY(s.waitFor("kugou-playlist-detail-page"));

        // Delete, confirmed: the page closes and its opener hears "deleted".
        QQuickItem* route = s.item("kugou-playlist-detail-page");
        while (route && route->property("isAppPageRoute").toBool() != true) route = route->parentItem();
        QVERIFY(route);
        QSignalSpy finished(route, SIGNAL(finished(QVariant)));
        const int ownLists = s.platform.count("/favorite/self/list");
        QVERIFY(s.openMoreFor("delete"));
        QVERIFY(s.click("kugou-song-sheet-row-delete"));
        QVERIFY(s.waitAtRest("kugou-playlist-delete-confirm"));
        QVERIFY(!s.shot("kugou_own_playlist_delete_1180x820").isEmpty());
        QVERIFY(s.click("kugou-playlist-delete-confirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/favorite/delete/list"), 1, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10'000);
        QCOMPARE(finished.first().first().toString(), QStringLiteral("deleted"));
        QCOMPARE(keys.takeFirst().first().toString(), QStringLiteral("deleteSuccess"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-playlist-detail-page"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/favorite/self/list") > ownLists, 10'000);  // the opener reloads
        QCOMPARE(s.platform.faults, QStringList());
    }

    // A row's page that can change the account's list (a favourite album's, a followed singer's, an
    // own playlist's) has the list read again as it closes; closing a saved playlist's page asks the
    // platform nothing. The saved playlists opened on their own tab never read the own ones.
    void aRowsPageReadsTheListAgainAsItCloses_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariantMap>("given");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("back");
        QTest::addColumn<int>("again");
        QTest::newRow("favourite album") << "KugouMineFavoriteAlbumsPage" << QVariantMap{{"initialTotal", 1}} << "/favorite/album/list"
                                         << "kugou-album-detail-page" << "kugou-collection-back" << 1;
        QTest::newRow("followed singer") << "KugouMineFavoriteSingersPage" << QVariantMap{{"initialTotal", 1}} << "/favorite/singer/list"
                                         << "kugou-singer-detail-page" << "kugou-singer-back" << 1;
        QTest::newRow("own playlist") << "KugouMinePlaylistsPage" << QVariantMap{{"selfTotal", 1}, {"favoriteTotal", 1}}
                                      << "/favorite/self/list" << "kugou-playlist-detail-page" << "kugou-collection-back" << 1;
        QTest::newRow("saved playlist") << "KugouMinePlaylistsPage"
                                        << QVariantMap{{"selfTotal", 1}, {"favoriteTotal", 1}, {"initialMode", "favorite"}}
                                        << "/favorite/other/list" << "kugou-playlist-detail-page" << "kugou-collection-back" << 0;
    }
    void aRowsPageReadsTheListAgainAsItCloses() {
        QFETCH(QString, route);
        QFETCH(QVariantMap, given);
        QFETCH(QString, path);
        QFETCH(QString, page);
        QFETCH(QString, back);
        QFETCH(int, again);
        CollectionsStage s;
        QVERIFY2(signedInAt(s, {1180, 820}), qPrintable(s.screen.errorString()));
        s.platform.answerData("/favorite/singer/list",
                              QJsonObject{{"singers", QJsonArray{QJsonObject{{"singer_id", "s57"}, {"singer_name", "Fifty Seven"}}}}});
        s.platform.answerData("/favorite/other/list",
                              QJsonObject{{"list", QJsonArray{QJsonObject{{"playlist_id", "p8"}, {"name", "Kept List"},
                                                                          {"playlist_extra_id", "e8"}, {"song_count", 3}}}}});
        const int ownAsked = s.platform.count("/favorite/self/list");
        QVERIFY(s.push(route, given));
        QVERIFY(s.waitFor("kugou-mine-row-0", 20'000));
        QVERIFY(s.platform.count(path) >= 1);
        QVERIFY(s.open("kugou-mine-row-0", page));
        // The row's page may read the same list for itself (whether a playlist is saved): counted from here.
        QVERIFY(s.waitAtRest(back) && QuickItems::waitAtRest(s.window));
        const int asked = s.platform.count(path);
        QVERIFY(s.leave(back, page));
        QVERIFY(s.waitFor("kugou-mine-row-0"));
        if (again) QTRY_COMPARE_WITH_TIMEOUT(s.platform.count(path), asked + 1, 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QCOMPARE(s.platform.count(path), asked + again);
        if (given.contains("initialMode")) QCOMPARE(s.platform.count("/favorite/self/list"), ownAsked);
    }

    // Nothing of the singer comes (its profile, hot songs and albums all fail): the detail says the
    // kit's words for the fault with Retry, which reads the singer again and shows it.
    void singerDetailFailureHasRetry() {
        CollectionsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitFor("home-feature-favorite"));
        for (const char* path : {"/singer/infos", "/singer/songs", "/singer/albums"})
            s.platform.queue(QString::fromLatin1(path), FakeReply::withStatus(503));
        QVERIFY(s.push("KugouSingerDetailPage", {{"singerId", "s57"}, {"singerName", ""}, {"imageUrl", ""}}));
        QVERIFY(s.waitFor("kugou-singer-retry", 20'000) && s.waitAtRest("kugou-singer-retry"));
        QCOMPARE(s.item("kugou-singer-status")->property("text").toString(),
                 StreamingFailureText::message(Failure{OutcomeKind::ServerError}, u"en"_qs));
        QVERIFY(!s.item("kugou-singer-hot-0"));
        QVERIFY(s.click("kugou-singer-retry"));
        QVERIFY(s.waitFor("kugou-singer-hot-4", 20'000));
        QTRY_VERIFY(!s.item("kugou-singer-retry"));
    }

    // The singer's name, its song count and a hot song's title start at the side the page reads
    // from; in Arabic a Latin name would otherwise stand at the left of its room, the count at the column's left.
    void singerTextsStartAtTheReadingSide_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << u"en"_qs;
        QTest::newRow("ar") << u"ar"_qs;
    }
    void singerTextsStartAtTheReadingSide() {
        QFETCH(QString, language);
        CollectionsStage s;
        s.useLanguage(language);
        QVERIFY2(signedInAt(s, {720, 900}), qPrintable(s.screen.errorString()));
        QVERIFY(s.push("KugouSingerDetailPage", {{"singerId", "s57"}, {"singerName", ""}, {"imageUrl", ""}}));
        QVERIFY(s.waitFor("kugou-singer-hot-4", 20'000) && s.waitAtRest("kugou-singer-hot-4"));
        QTRY_COMPARE(s.item("kugou-singer-name")->property("text").toString(), u"Fifty Seven"_qs);
        QVERIFY(QuickItems::waitAtRest(s.window));
        const bool rightToLeft = language == u"ar";
        QQuickItem* hotTitle = QuickItems::findVisible(s.item("kugou-singer-hot-0"), u"kugou-singer-hot-title"_qs);
        QVERIFY(hotTitle);
        QTRY_VERIFY(!s.item("kugou-singer-total")->property("text").toString().isEmpty());
        for (QQuickItem* text : {s.item("kugou-singer-name"), s.item("kugou-singer-total"), hotTitle}) {
            const QRectF room = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
            const QRectF drawn = QuickItems::drawnTextBox(text);
            const QString where = QStringLiteral("%1: room %2..%3, letters %4..%5")
                                      .arg(text->property("text").toString()).arg(room.left()).arg(room.right())
                                      .arg(drawn.left()).arg(drawn.right());
            // Room to spare, so where the letters start shows.
            QVERIFY2(drawn.width() > 0 && drawn.width() < room.width() - 8, qPrintable(where));
            QVERIFY2(rightToLeft ? room.right() - drawn.right() <= 2 : drawn.left() - room.left() <= 2, qPrintable(where));
        }
        QVERIFY(!s.shot("kugou_singer_reading_side_" + language).isEmpty());
    }

    // A singer of 57 songs whose songs answer no total shows "57首歌曲";
    // five hot songs stand in two columns; play-all, a hot song and the
    // follow reach the player and the platform; the full songs list pages
    // by the total and drops a repeat; "最新" reloads with its order; the
    // albums list opens an album.
    void singerPages() {
        CollectionsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitFor("home-feature-favorite"));
        QVERIFY(s.signIn());
        QVERIFY(s.push("KugouSingerDetailPage", {{"singerId", "s57"}, {"singerName", ""}, {"imageUrl", ""}}));
        QVERIFY(s.waitFor("kugou-singer-detail-page"));
        QVERIFY(s.waitFor("kugou-singer-hot-4", 20'000));
        auto* singer = s.item("kugou-singer-detail-page")->property("controller").value<KugouSingerPageController*>();
        QVERIFY(singer);
        QTRY_COMPARE(singer->songTotalText(), QStringLiteral("57首歌曲"));
        QVERIFY(!s.item("kugou-singer-total")->property("text").toString().isEmpty());
        QCOMPARE(s.item("kugou-singer-name")->property("text").toString(), QStringLiteral("Fifty Seven"));
        QCOMPARE(s.item("kugou-singer-song-columns")->property("count").toInt(), 2);
        // Each hot song by its own title and cover beside the singer's name.
        QQuickItem* hotTitle = QuickItems::findVisible(s.item("kugou-singer-hot-0"), u"kugou-singer-hot-title"_qs);
        QVERIFY(hotTitle);
        QCOMPARE(hotTitle->property("text").toString(), singer->hotSongs()->rowAt(0)->title);
        QVERIFY(!singer->hotSongs()->rowAt(0)->title.isEmpty());
        QVERIFY(s.waitAtRest("kugou-singer-album-2"));
        QVERIFY(!s.shot("kugou_singer_detail_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitAtRest("kugou-singer-play-all"));
        QVERIFY(!s.shot("kugou_singer_detail_420x860").isEmpty());

        QVERIFY(s.click("kugou-singer-play-all"));
        QTRY_COMPARE_WITH_TIMEOUT(s.playerPlays(), 1, 10'000);
        QJsonObject played = kugouPlayerBody(s.player.requests("/kugou/music/single").last());
        QCOMPARE(played.value("tracks").toArray().first().toObject().value("resourceType").toString(), QStringLiteral("singer"));
        QCOMPARE(played.value("card").toObject().value("extSingerId").toString(), QStringLiteral("s57"));
        QVERIFY(s.click("kugou-singer-hot-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.playerPlays(), 2, 10'000);
        played = kugouPlayerBody(s.player.requests("/kugou/music/single").last());
        QCOMPARE(played.value("tracks").toArray().first().toObject().value("id").toString(), QStringLiteral("ss1-1-2"));
        QCOMPARE(played.value("source").toObject().value("type").toString(), QStringLiteral("singer"));
        const int follows = s.platform.count("/favorite/oper/singer");
        QVERIFY(s.click("kugou-singer-follow"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/favorite/oper/singer") > follows, 10'000);

        // The songs list: 20 + 20 (a repeat dropped) + 5 of 45, then no more.
        QVERIFY(s.open("kugou-singer-songs-header", "kugou-singer-songs-page"));
        QVERIFY(s.waitFor("kugou-singer-row-0", 20'000));
        auto* songsPage = s.item("kugou-singer-songs-page")->property("controller").value<StreamingListController*>();
        QVERIFY(songsPage && songsPage->list());
        StreamingListPage* songs = songsPage->list();
        QCOMPARE(songsPage->title(), QStringLiteral("Fifty Seven的歌曲"));
        const auto toEnd = [&] { s.scrollToEnd("kugou-singer-list"); };
        QTRY_VERIFY_WITH_TIMEOUT(([&] { toEnd(); return songs->rows()->rowCount() == 45; }()), 20'000);
        QTRY_VERIFY(!songs->rows()->loadingMore());
        QVERIFY(!songs->rows()->hasMore());
        const int songPages = s.platform.count("/singer/songs");
        toEnd();
        QCOMPARE(s.platform.count("/singer/songs"), songPages);
        QVERIFY(!s.shot("kugou_singer_songs_420x860").isEmpty());
        // "最新": the list again from page one with its order.
        QVERIFY(s.click("kugou-singer-list-sort"));
        QVERIFY(s.waitAtRest("kugou-sort-option-1"));
        QVERIFY(!s.shot("kugou_sort_sheet_420x860").isEmpty());
        QVERIFY(s.click("kugou-sort-option-1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.bodies("/singer/songs").last().value("sort").toInt() == 2, 10'000);
        QCOMPARE(s.platform.bodies("/singer/songs").last().value("page").toInt(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(songs->rows()->rowCount() > 0 ? songs->rows()->rowAt(0)->id : QString(), QStringLiteral("ss2-1-1"), 10'000);
        QVERIFY(s.leave("kugou-singer-list-back", "kugou-singer-songs-page"));

        // The albums list: a row's sheet queues the album as one of the singer's; a row opens its album's page.
        QVERIFY(s.resizeTo({1180, 820}));
        s.item("kugou-singer-detail-scroll")->setProperty("contentY", 400);  // where a user's scroll leaves it
        QVERIFY(s.waitAtRest("kugou-singer-albums-header"));
        QVERIFY(!s.shot("kugou_singer_detail_albums_1180x820").isEmpty());
        QVERIFY(s.open("kugou-singer-albums-header", "kugou-singer-albums-page"));
        QVERIFY(s.waitFor("kugou-singer-row-3", 20'000));
        QVERIFY(s.waitAtRest("kugou-singer-row-3"));
        QVERIFY(!s.shot("kugou_singer_albums_1180x820").isEmpty());
        const int queuedBefore = s.player.requests("/kugou/music/list/add").size();
        QVERIFY(s.clickIn("kugou-singer-row-2", "kugou-singer-row-more"));
        QVERIFY(s.sheetRowShown("queue"));
        QVERIFY(s.click("kugou-song-sheet-row-queue"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/kugou/music/list/add").size(), queuedBefore + 1, 10'000);
        const QJsonObject queued = kugouPlayerBody(s.player.requests("/kugou/music/list/add").last());
        QCOMPARE(queued.value("card").toObject().value("extAlbumId").toString(), QStringLiteral("sa3"));
        QCOMPARE(queued.value("source").toObject().value("type").toString(), QStringLiteral("singer_album"));
        QCOMPARE(queued.value("source").toObject().value("id").toString(), QStringLiteral("s57"));
        QCOMPARE(queued.value("source").toObject().value("name").toString(), QStringLiteral("Fifty Seven的专辑"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.service->songSheet().open() && !s.item("kugou-song-sheet-row-queue"), 10'000);
        QVERIFY(s.open("kugou-singer-row-1", "kugou-album-detail-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.bodies("/album/songs").size() > 0, 10'000);
        QCOMPARE(s.platform.bodies("/album/songs").last().value("album_id").toString(), QStringLiteral("sa2"));
        QCOMPARE(s.platform.faults, QStringList());
    }

    // The singer page hides the mini player, so a hot song's row shows its own play:
    // a refusal says so; a silent player keeps the row preparing for the pending
    // window of 30 s on the page's clock, then the failure shows once and a late
    // answer adds nothing; a newer tap takes the mark over.
    void singerSongShowsItsPlay_data() { QmlScreenStage::addDesktopSizes(); }
    void singerSongShowsItsPlay() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        CollectionsStage s;
        QVERIFY2(signedInAt(s, size), qPrintable(s.screen.errorString()));
        QVERIFY(s.push("KugouSingerDetailPage", {{"singerId", "s57"}, {"singerName", ""}, {"imageUrl", ""}}));
        QVERIFY(s.waitFor("kugou-singer-hot-2", 20'000));
        auto* singer = s.item("kugou-singer-detail-page")->property("controller").value<KugouSingerPageController*>();
        QVERIFY(singer && singer->feedback());
        LiveClock& clock = s.screen.clock();
        const auto shows = [&](const QString& text) { return s.screen.app().toasts().messages().contains(text); };
        const auto visible = [&](const char* name) {
            QQuickItem* it = s.item(name);
            return it && it->isVisible();
        };

        // Refused at once: the player's own words, and no mark left.
        s.kugou.playRefusal = QJsonObject{{"code", 500}, {"message", "设备繁忙"}};
        const QString busy = StreamingFailureText::message(Failure{OutcomeKind::Refused, QStringLiteral("设备繁忙")}, u"en"_qs);
        QVERIFY(s.waitAtRest("kugou-singer-hot-1") && s.click("kugou-singer-hot-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.kugou.playRequests(), 1, 10'000);
        const auto refusalShown = [&] {
            const QStringList messages = s.screen.app().toasts().messages();
            return std::any_of(messages.cbegin(), messages.cend(), [&](const QString& m) { return m == busy || m.contains(u"设备繁忙"_qs); });
        };
        QTRY_VERIFY(refusalShown());
        QVERIFY(!visible("kugou-singer-hot-preparing-1"));
        s.kugou.playRefusal.reset();

        // Accepted: the row prepares until the player reports the song (the mini player is hidden here).
        QVERIFY(s.click("kugou-singer-hot-0"));
        QTRY_COMPARE_WITH_TIMEOUT(s.kugou.playRequests(), 2, 10'000);
        const QString firstId = singer->hotSongs()->rowAt(0)->id;
        QTRY_VERIFY(visible("kugou-singer-hot-preparing-0"));
        QCOMPARE(singer->feedback()->pendingId(), firstId);
        // The player reports it, the clock standing still: that row plays, no other.
        const auto hotPlays = [&](int row) {
            return QuickItems::findVisible(s.item(QStringLiteral("kugou-singer-hot-%1").arg(row)), u"kugou-singer-hot-playing"_qs) != nullptr;
        };
        const StreamingRow first = *singer->hotSongs()->rowAt(0);
        s.playerReports(first);
        QTRY_VERIFY_WITH_TIMEOUT(hotPlays(0), 20'000);
        QVERIFY(!visible("kugou-singer-hot-preparing-0"));
        QVERIFY(singer->feedback()->pendingId().isEmpty());
        QVERIFY(!hotPlays(1) && !hotPlays(2));

        // The player never answers: the row prepares, the window runs out, the failure shows once.
        s.player.setRoute("POST", "/kugou/music/single", FakeReply::hold());
        const qint64 tapped = clock.nowMs();
        QVERIFY(s.click("kugou-singer-hot-2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QTRY_VERIFY(visible("kugou-singer-hot-preparing-2"));
        QVERIFY(!visible("kugou-singer-hot-preparing-0"));
        QVERIFY(!s.shot("kugou_singer_song_preparing_" + suffix).isEmpty());
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, u"en"_qs);
        clock.advanceTo(tapped + StreamingPlayFeedback::kPendingLimitMs - LiveClock::kShortOfEndMs);
        QVERIFY(visible("kugou-singer-hot-preparing-2"));
        QVERIFY(!shows(notStarted));
        clock.advance(LiveClock::kShortOfEndMs);
        QTRY_VERIFY_WITH_TIMEOUT(shows(notStarted), LiveClock::kCatchUpMs);
        QVERIFY(!visible("kugou-singer-hot-preparing-2"));
        QVERIFY(!s.shot("kugou_singer_song_failed_" + suffix).isEmpty());
        QCOMPARE(s.screen.app().toasts().messages().count(notStarted), 1);
        // Its answer at last, refused: the page has said all it will.
        QSignalSpy said(singer->feedback(), &StreamingPlayFeedback::failed);
        QSignalSpy hinted(singer, &KugouSingerPageController::hint);
        QSignalSpy settled(singer->services()->links().device, &KugouMusicDeviceControlService::pendingPlaybackChanged);
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"超时"})"));
        QTRY_VERIFY_WITH_TIMEOUT(!settled.isEmpty(), 10'000);  // the device control has the answer
        QTRY_VERIFY(!singer->services()->links().device->hasPendingPlayback());
        QCOMPARE(said.size(), 0);
        QCOMPARE(hinted.size(), 0);
    }

    // The full songs list marks a tapped song as the hot songs do: preparing
    // while the player holds its answer and until it reports the song, then
    // playing on that row alone; a newer tap takes the mark over.
    void singerSongsListShowsItsPlay_data() { QmlScreenStage::addDesktopSizes(); }
    void singerSongsListShowsItsPlay() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        CollectionsStage s;
        QVERIFY2(signedInAt(s, size), qPrintable(s.screen.errorString()));
        QVERIFY(s.push("KugouSingerSongsPage", {{"singerId", "s57"}, {"singerName", "Fifty Seven"}}));
        QVERIFY(s.waitFor("kugou-singer-row-2", 20'000));
        auto* songsPage = s.item("kugou-singer-songs-page")->property("controller").value<StreamingListController*>();
        QVERIFY(songsPage && songsPage->list() && songsPage->list()->feedback());
        StreamingListPage* songs = songsPage->list();
        auto* services = qobject_cast<KugouMineServices*>(songsPage->services());
        QVERIFY(services);
        LiveClock& clock = s.screen.clock();
        const auto markShown = [&](int row, const char* mark) {
            return QuickItems::findVisible(s.item(QStringLiteral("kugou-singer-row-%1").arg(row)), QString::fromLatin1(mark)) != nullptr;
        };
        // The player holds its answer: the row prepares meanwhile.
        s.player.setRoute("POST", "/kugou/music/single", FakeReply::hold());
        QVERIFY(s.waitAtRest("kugou-singer-row-2") && s.click("kugou-singer-row-2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        const StreamingRow tapped = *songs->rows()->rowAt(2);
        const QJsonObject played = kugouPlayerBody(s.player.requests("/kugou/music/single").last());
        QCOMPARE(played.value("tracks").toArray().first().toObject().value("id").toString(), tapped.id);
        QTRY_VERIFY_WITH_TIMEOUT(markShown(2, "kugou-singer-row-preparing"), 10'000);
        QVERIFY(!markShown(2, "kugou-singer-row-playing"));
        QVERIFY(!markShown(1, "kugou-singer-row-preparing"));
        QVERIFY(!s.shot("kugou_singer_songs_preparing_" + suffix).isEmpty());

        // Its answer: the play was taken; the tap's mark stays until the player reports the song.
        s.player.releaseHeld(FakeReply::json(R"({"code":200,"message":"success","data":{"playbackState":"playing"}})"));
        QTRY_VERIFY_WITH_TIMEOUT(!services->links().device->hasPendingPlayback(), 10'000);
        QVERIFY(markShown(2, "kugou-singer-row-preparing"));

        // The player reports it, the clock standing still: that row plays, no other.
        s.playerReports(tapped);
        QTRY_VERIFY_WITH_TIMEOUT(markShown(2, "kugou-singer-row-playing"), 20'000);
        QVERIFY(!markShown(2, "kugou-singer-row-preparing"));
        QVERIFY(songs->feedback()->pendingId().isEmpty());
        for (int row : {0, 1, 3, 4}) QVERIFY2(!markShown(row, "kugou-singer-row-playing"), qPrintable(QString::number(row)));
        QVERIFY(!s.shot("kugou_singer_songs_playing_" + suffix).isEmpty());

        // Another row: it prepares, and the song the player still plays keeps its bars until the player moves on.
        QVERIFY(s.waitAtRest("kugou-singer-row-4") && s.click("kugou-singer-row-4"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(markShown(4, "kugou-singer-row-preparing"), 10'000);
        QVERIFY(!markShown(2, "kugou-singer-row-preparing"));
        QVERIFY(markShown(2, "kugou-singer-row-playing"));
        s.playerReports(*songs->rows()->rowAt(4));
        QTRY_VERIFY_WITH_TIMEOUT(markShown(4, "kugou-singer-row-playing"), 20'000);
        QVERIFY(!markShown(2, "kugou-singer-row-playing"));
    }
};

QTEST_MAIN(TestScreenKugouCollectionsLists)
#include "tst_screen_kugou_collections_lists.moc"
