/*
 * Opens Kugou's singer, album and playlist pages from the recent list and from the favourites hub,
 * pressing the drawn rows and cards. Each opening follows the same path: bring the source into
 * view, press it, check with landsOn that the expected page and id came up, then use leaves to go
 * back before the next one. Where only a name is known, the recorded search request is checked as
 * well, since the id of the page comes from that search.
 */
#include "kugou_openers_stage.h"

using namespace kugou_openers_screen;

// Where other screens open Kugou's pages, pressed where they are drawn: a
// recent play's singer and album and the hub's cards. The Search tab's rows
// and the detail pages' rows are in tst_screen_kugou_openers_rows.
class TestScreenKugouOpeners : public QObject {
    Q_OBJECT

private slots:
    // The recent list's Kugou play: its sheet's singer and album rows find
    // them by name in the catalogue and land on their pages.
    void recentPlayOpensItsSingerAndAlbum() {
        OpenersStage s;
        // Added before start so the list has its entry when the shell comes up. The record is
        // given an album but no singer, while the search below expects "Recent Singer", so that
        // name has to reach the sheet from somewhere other than this record.
        s.favorites.recent.append({.recordId = 1, .name = QStringLiteral("Recent Kugou"), .sourcePlatform = QStringLiteral("kugou"),
                                   .album = QStringLiteral("Recent Album"), .sourceId = QStringLiteral("k5")});
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitFor("home-screen"));
        // The list is opened by calling the screen's method directly. The call's own result is not
        // checked; a failure shows up in the wait for the first row.
        QMetaObject::invokeMethod(s.item("home-screen"), "openRecentList");
        QVERIFY(s.waitFor("recent-row-0", 15'000));

        QVERIFY(s.clickIn("recent-row-0", "song-row-more"));
        QVERIFY(s.waitFor("kugou-song-sheet-row-singer"));
        QVERIFY(s.pressAtRest("kugou-song-sheet-row-singer"));
        QVERIFY(s.landsOn(kugouSingerLanding("rs9")));
        QCOMPARE(s.platform.bodies("/search/singer").first().value("keyword").toString(), QStringLiteral("Recent Singer"));
        QTRY_COMPARE_WITH_TIMEOUT(s.textOf("kugou-singer-name"), QStringLiteral("Singer rs9"), 10'000);
        QVERIFY(!s.shot("kugou_recent_opens_singer_420x860").isEmpty());
        // The singer's page must be gone before the second half starts, because that half presses
        // the same recent row again.
        QVERIFY(s.leaves(kugouSingerLanding("rs9")));

        QVERIFY(s.clickIn("recent-row-0", "song-row-more"));
        QVERIFY(s.waitFor("kugou-song-sheet-row-album"));
        QVERIFY(s.pressAtRest("kugou-song-sheet-row-album"));
        QVERIFY(s.landsOn(kugouAlbumLanding("ra9")));
        QCOMPARE(s.platform.bodies("/search/album").first().value("keyword").toString(), QStringLiteral("Recent Album"));
        QTRY_COMPARE_WITH_TIMEOUT(s.textOf("kugou-collection-title"), QStringLiteral("Album ra9"), 10'000);
        QCOMPARE(s.platform.faults, QStringList());
    }

    // The hub's Kugou cards: a singer's round avatar and the generated covers; the own
    // playlist, the kept album and the followed singer each open their page.
    void hubCardsOpenTheirPages() {
        OpenersStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitAndClick("home-feature-favorite"));
        QVERIFY(s.waitAndClick("favorites-tab-kugou"));
        QVERIFY(s.waitFor("favorites-card-kugou_self_playlists-0", 15'000));
        QQuickItem* playlistCover = s.item("favorites-card-cover-kugou_self_playlists-0");
        QVERIFY(playlistCover);
        // A playlist gets the generated cover and must not show the round avatar; the singer's
        // card further down is checked for the avatar instead.
        QTRY_VERIFY(QuickItems::findVisible(playlistCover, "kugou-hub-card-generated"));
        QVERIFY(!QuickItems::findVisible(playlistCover, "kugou-hub-card-avatar"));
        QVERIFY(s.settled("favorites-card-kugou_self_playlists-0"));
        QVERIFY(!s.shot("kugou_hub_cards_1180x820").isEmpty());
        QVERIFY(s.revealHubCard("favorites-card-kugou_artists-0"));
        QTRY_VERIFY(QuickItems::findVisible(s.item("favorites-card-cover-kugou_artists-0"), "kugou-hub-card-avatar"));
        QVERIFY(!s.shot("kugou_hub_cards_end_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.revealHubCard("favorites-card-kugou_self_playlists-0"));
        QVERIFY(!s.shot("kugou_hub_cards_420x860").isEmpty());
        QVERIFY(s.revealHubCard("favorites-card-kugou_artists-0"));
        QVERIFY(!s.shot("kugou_hub_cards_end_420x860").isEmpty());
        // Back to the wide window, so the cards are pressed in the wide layout and the narrow one
        // serves only for the pictures.
        QVERIFY(s.resizeTo({1180, 820}));

        // Pairs each card with the page it must open, so one loop covers all three kinds. The id
        // in the landing also picks the extra checks for the playlist.
        const struct {
            const char* card;
            KugouOpenerLanding landing;
        } opens[] = {
            {"favorites-card-kugou_self_playlists-0", kugouPlaylistLanding("p9")},
            {"favorites-card-kugou_albums-0", kugouAlbumLanding("a20")},
            {"favorites-card-kugou_artists-0", kugouSingerLanding("s5")},
        };
        for (const auto& open : opens) {
            // The message passed to each check names the card or page, which tells the three
            // rounds apart when one fails.
            QVERIFY2(s.revealHubCard(open.card), open.card);
            QVERIFY2(s.waitClick(open.card), open.card);
            QVERIFY2(s.landsOn(open.landing), open.landing.page);
            // Only the playlist's content is checked as well: its title and its first song show
            // that the list itself was loaded, not just that a page opened.
            if (open.landing.id == u"p9") {
                QTRY_COMPARE_WITH_TIMEOUT(s.textOf("kugou-collection-title"), QStringLiteral("Night Drive"), 10'000);
                QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-collection-row-0"), 10'000);
                QCOMPARE(QuickItems::findVisible(s.item("kugou-collection-row-0"), "kugou-collection-row-title")->property("text").toString(),
                         QStringLiteral("List Song 1"));
            }
            QVERIFY2(s.leaves(open.landing), open.landing.page);
            // The hub must be back before the next round looks for its card.
            QVERIFY(s.waitFor("favorites-sections", 15'000));
        }

        // A liked song's sheet: its singer row finds the singer by name and opens the page.
        QVERIFY(s.revealHubCard("favorites-song-kugou_songs-0"));
        // A press may not open the sheet, so it is tried up to five times, with at most two
        // seconds of waiting after each click that succeeds. The loop itself never fails the test;
        // if the sheet stays closed, the wait for its singer row does.
        for (int attempt = 0; attempt < 5 && !s.service->songSheet().open(); ++attempt)
            if (s.clickIn("favorites-song-kugou_songs-0", "favorites-song-more"))
                (void)QTest::qWaitFor([&] { return s.service->songSheet().open(); }, 2000);
        QVERIFY(s.waitFor("kugou-song-sheet-row-singer"));
        QVERIFY(s.pressAtRest("kugou-song-sheet-row-singer"));
        QVERIFY(s.landsOn(kugouSingerLanding("ts4")));
        // The latest search is read here, so an earlier one in the same run would not be mistaken
        // for this press.
        QCOMPARE(s.platform.bodies("/search/singer").last().value("keyword").toString(), QStringLiteral("List Singer"));
        QCOMPARE(s.platform.faults, QStringList());
    }
};

QTEST_MAIN(TestScreenKugouOpeners)
#include "tst_screen_kugou_openers.moc"
