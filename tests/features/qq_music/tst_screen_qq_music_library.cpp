/*
 * Walks the section's library pages with real presses and checks three sides of the result: the
 * items drawn, the controllers' properties and the requests logged by the fake player. The stage
 * adds look-ups and waits to the shared one; the test class keeps a single stage across its cases
 * and rebuilds it only after a failure. A case therefore starts on the mine tab and has to end
 * there with its pages and dialogs closed. Changes made to the fake's data stay for the cases that
 * follow. Request counts are exact, so a case clears the log before the presses it counts.
 */
#include "generated/l10n/message_catalogue.h"
#include "my_app.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/toast_utils.h"
#include "qq_music_shell_stage.h"
#include "quick_items.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The QQ Music pages of the mine tab and the singer page over the real root
// and a loopback player: own playlists made and deleted, liked songs
// unliked, the purchased and collected tabs, an audiobook listing, new
// releases and a singer followed and played; every press in the player's log.
namespace qq_library_screen_test {
// Expected words are computed in the section's own language instead of being written out, so the
// cases hold whichever language the stage runs in.
struct LibraryStage : QqMusicShellStage {
    bool start() { return startQq("SN-QQL"); }
    // Gives null when the page is not there. Most callers use the result at once, so the page has
    // to be on screen before they ask.
    QObject* controllerOf(const QString& page) const {
        QQuickItem* p = item(page);
        return p ? p->property("controller").value<QObject*>() : nullptr;
    }
    // The section's language, read once it shows (a pushed page hides it).
    QString locale;
    // Empty until openSection has run. ui() and message() build their QLocale from it, so neither
    // gives the section's words before then.
    QString localeName() const { return locale; }
    // Two ways to an expected text: this one is keyed by the Chinese source string, message() by a
    // catalogue key.
    QString ui(const QString& text) const { return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(localeName())), text); }
    QString message(const QString& key, const QVariantList& args = {}) const {
        return MessageCatalogue::lookup(QLocale(localeName())).message(key, args);
    }
    // Matches a whole message, not a part of one. It looks once, so callers poll it when the toast
    // follows a reply from the player.
    bool toasted(const QString& text) { return screen.app().toasts().messages().contains(text); }
    // The section counts as open once its tab 5 is there; only then is the controller asked for
    // the language, which later checks depend on.
    bool openSection() {
        if (!pushSection()) return false;
        if (!waitFor("qq-tab-5", 15'000)) return false;
        locale = controllerOf("qq-music-page")->property("localeName").toString();
        return true;
    }
    // True once the controller reports the tab as selected, which says nothing about its content.
    // Callers wait for an item of the tab before they read or press there.
    bool pickTab(int index) {
        return pressAtRest(QStringLiteral("qq-tab-%1").arg(index)) &&
               QTest::qWaitFor([&] { return controllerOf("qq-music-page")->property("selectedTab").toInt() == index; }, 5000);
    }
    // Scrolls like the shared stage, then waits for the list to stand still.
    bool scrollTo(const QString& list, const QString& target) {
        // This hides the shared stage's function of the same name, so the call must stay qualified
        // or it would call itself without end.
        return QqMusicShellStage::scrollTo(list, target) && QuickItems::waitAtRest(window);
    }
    // Back to the section's mine tab from a pushed page.
    bool backFrom(const QString& page, const QString& back = QStringLiteral("qq-listing-back")) {
        // Only for pages that lie directly over the mine tab, because it waits for that tab to
        // show. A page opened from another tab or from another page is closed with leave().
        return leave(back, page) && waitFor("qq-mine-tab");
    }
};
}  // namespace qq_library_screen_test

using qq_library_screen_test::LibraryStage;

// Qt Test runs the slots in the order they are declared, with init before and cleanup after each
// case, so moving a case changes the data it meets.
class TestScreenQqMusicLibrary : public QObject {
    Q_OBJECT
    std::unique_ptr<LibraryStage> m_stage;

private slots:
    // One stage for the program; a case that failed leaves it for the next
    // case to build again, not half-way through a dialog.
    void init() {
        // After a case that passed, the same app goes on, still on the mine tab with the section
        // open.
        if (m_stage) return;
        m_stage = std::make_unique<LibraryStage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
        // The newest singles start with one the player cannot play.
        QJsonArray latest = m_stage->qq.home.value("latestSongs").toArray();
        // toArray() and at() hand out copies, so the changed song goes back into the array and the
        // array back into home. This happens before the section opens, so that its home shows the
        // blocked song; audiobookListingAndNewSongs relies on it.
        QJsonObject blocked = latest.at(0).toObject();
        blocked.insert("playable", false);
        latest.replace(0, blocked);
        m_stage->qq.home.insert("latestSongs", latest);
        QVERIFY(m_stage->resizeTo(QSize(1180, 820)));
        QVERIFY(m_stage->openSection());
        QVERIFY(m_stage->pickTab(5));
        QVERIFY(m_stage->waitFor("qq-mine-playlists", 10'000));
    }
    void cleanup() {
        // Dropping the stage is what makes init build a new one: a null pointer is its only sign
        // that the last case failed.
        if (QTest::currentTestFailed()) m_stage.reset();
    }
    void cleanupTestCase() { m_stage.reset(); }

    // A new playlist of 30 characters, then a delete that asks, spins its row and reloads page 0.
    void ownPlaylists() {
        LibraryStage& s = *m_stage;
        QVERIFY(s.open("qq-mine-playlists", "qq-library-page-playlists"));
        QVERIFY(s.waitFor("qq-own-playlist-1", 10'000));
        QCOMPARE(s.text("qq-listing-title"), s.ui(u"自建歌单"_qs));
        // The counts of create and delete requests below are totals since this point.
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-library-add"));
        QVERIFY(s.waitFor("name-input-field") && s.waitAtRest("name-input-field"));
        // Exactly as long as the field allows, so the name must arrive whole: 30 characters typed,
        // 30 in folderName.
        const QString name(30, u'x');
        QVERIFY(s.typeText("name-input-field", name));
        QCOMPARE(s.item("name-input-field")->property("maximumLength").toInt(), 30);
        QVERIFY(s.pressAtRest("name-input-confirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/mine/playlists/create"), 1, 10'000);
        const QJsonObject created = s.body("/qq/music/mine/playlists/create");
        // QJsonObject gives its keys sorted, so the list is written in that order. Comparing all
        // the keys also fails on an extra field.
        QCOMPARE(created.keys(), (QStringList{"folderName", "requestId"}));
        QCOMPARE(created.value("folderName").toString(), name);
        // Rows count from 0 and two playlists were there before, so the new one makes a third row,
        // index 2.
        QVERIFY(s.waitFor("qq-own-playlist-2", 10'000));
        QTRY_VERIFY_WITH_TIMEOUT(s.toasted(s.message("unifiedFavoritesPlaylistCreated")), 10'000);

        // The player keeps back its answer to the delete, which leaves time to see the row's
        // spinner. Answered at once, the spinner could be gone before the check.
        s.qq.holdDeletes = true;
        // The name dialog must be gone and the scene still before the row's menu is pressed, or
        // the press could meet the closing dialog.
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("name-input-field"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.pressAtRest("qq-own-playlist-menu-0"));
        QVERIFY(s.waitFor("qq-playlist-delete-confirm") && s.waitAtRest("qq-playlist-delete-confirm"));
        QVERIFY(s.both("qq_library_delete_dialog", "qq-playlist-delete-confirm"));
        QVERIFY(s.pressAtRest("qq-playlist-delete-cancel"));
        QTRY_VERIFY(!s.item("qq-playlist-delete-confirm"));
        // Cancelling asks the player for nothing; the single delete comes from the second round
        // through the dialog.
        QCOMPARE(s.player.requestCount("/qq/music/mine/playlists/delete"), 0);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.pressAtRest("qq-own-playlist-menu-0"));
        QVERIFY(s.waitFor("qq-playlist-delete-confirm"));
        QVERIFY(s.pressAtRest("qq-playlist-delete-confirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QVERIFY(s.waitFor("qq-own-playlist-deleting-0"));
        QCOMPARE(s.body("/qq/music/mine/playlists/delete").value("folderId").toInteger(), 7000);
        // Counted while the delete is still held, so the one listing request more can only follow
        // its answer.
        const int listed = s.player.requestCount("/qq/music/mine/playlists");
        s.player.releaseHeld(FakeReply::json(R"({"code":200,"data":{"deleted":true}})"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/mine/playlists"), listed + 1, 10'000);
        QCOMPARE(s.player.requests("/qq/music/mine/playlists").last().queryValue("page"), QString("0"));
        // Three rows become two, so index 2 goes and index 1 stays.
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("qq-own-playlist-2"), 10'000);
        QVERIFY(!s.item("qq-own-playlist-deleting-0"));
        QVERIFY(s.both("qq_library_own_playlists", "qq-own-playlist-1"));
        QVERIFY(s.backFrom("qq-library-page-playlists"));
    }

    // Unliking from a row's sheet takes the row away and lowers the count.
    void likedSongs() {
        LibraryStage& s = *m_stage;
        // Titled as the mine tab's shortcut that opens it says it, in the user's language.
        const QString shortcut = s.text("qq-mine-liked-label");
        QCOMPARE(shortcut, s.message(u"qqMusicMineLiked"_qs));
        QVERIFY(s.open("qq-mine-liked", "qq-library-page-liked"));
        QVERIFY(s.waitFor("qq-library-song-5", 10'000));
        // Chinese puts the bracket straight after the words, other languages put a space before
        // it: for 6 songs "(6)" or " (6)" follows the shortcut's label.
        const auto title = [&](int n) {
            return shortcut + (s.localeName().startsWith(u"zh") ? u"("_qs : u" ("_qs) + QString::number(n) + u')';
        };
        QCOMPARE(s.text("qq-listing-title"), title(6));
        QVERIFY(s.both("qq_library_liked", "qq-library-song-5"));
        s.player.clearLog();
        QVERIFY(s.clickIn("qq-library-song-1", "qq-row-more"));
        QVERIFY(s.waitFor("qq-song-sheet-option-favorite") && s.waitAtRest("qq-song-sheet-option-favorite"));
        QVERIFY(s.pressAtRest("qq-song-sheet-option-favorite"));
        // Waiting for the lowered count first means the request has been sent by the time its body
        // is read below.
        QTRY_COMPARE_WITH_TIMEOUT(s.text("qq-listing-title"), title(5), 10'000);
        QCOMPARE(s.body("/qq/music/favorite/set").value("targetFavorite").toBool(), false);
        QCOMPARE(s.player.requestCount("/qq/music/favorite/query"), 0);  // the page knew it was liked
        // Six songs had indexes 0 to 5; five have 0 to 4, so the last index disappears whichever
        // row was unliked.
        QVERIFY(!s.item("qq-library-song-5"));
        // A row plays the list from itself.
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("qq-song-sheet"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.pressAtRest("qq-library-song-2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        // The index is the pressed row's place in the shortened list: row 2 of the 5 songs left,
        // with the unliked one not sent along.
        QCOMPARE(s.body("/qq/music/playlist").value("currentIndex").toInt(), 2);
        QCOMPARE(s.body("/qq/music/playlist").value("tracks").toArray().size(), 5);
        QVERIFY(s.backFrom("qq-library-page-liked"));
    }

    // The recent page is titled with its shortcut's words too, and the songs it holds.
    void recentSongsTitle() {
        LibraryStage& s = *m_stage;
        const QString shortcut = s.text("qq-mine-recent-label");
        QCOMPARE(shortcut, s.ui(u"最近播放"_qs));
        QVERIFY(s.open("qq-mine-recent", "qq-library-page-recent"));
        // The second song is waited for because the title, with its count of 2, is compared once
        // without polling.
        QVERIFY(s.waitFor("qq-library-song-1", 10'000));
        const QString opening = s.localeName().startsWith(u"zh") ? u"("_qs : u" ("_qs;
        QCOMPARE(s.text("qq-listing-title"), shortcut + opening + u"2)"_qs);
        QVERIFY(s.backFrom("qq-library-page-recent"));
    }

    void purchasedAndCollected() {
        LibraryStage& s = *m_stage;
        s.player.clearLog();
        QVERIFY(s.open("qq-mine-purchased", "qq-library-page-purchased"));
        QVERIFY(s.waitFor("qq-library-song-2", 10'000));
        QVERIFY(s.both("qq_library_purchased", "qq-library-song-2"));
        QVERIFY(s.pressAtRest("qq-library-tab-1"));
        QVERIFY(s.waitFor("qq-library-card-0", 10'000));
        QVERIFY(s.pressAtRest("qq-library-tab-0"));
        QVERIFY(s.waitFor("qq-library-song-2"));
        // Songs and albums are asked for once each though the songs tab is shown twice: coming
        // back to it uses the rows already loaded.
        QCOMPARE(s.player.requestCount("/qq/music/mine/purchased/songs"), 1);
        QCOMPARE(s.player.requestCount("/qq/music/mine/purchased/albums"), 1);
        QVERIFY(s.backFrom("qq-library-page-purchased"));

        QVERIFY(s.open("qq-mine-collected", "qq-library-page-collected"));
        QVERIFY(s.waitFor("qq-library-card-1", 10'000));
        QVERIFY(s.both("qq_library_collected", "qq-library-card-1"));
        QVERIFY(s.pressAtRest("qq-library-tab-2"));
        QVERIFY(s.waitFor("qq-library-card-2", 10'000));
        QVERIFY(s.both("qq_library_collected_audiobooks", "qq-library-card-2"));
        QVERIFY(s.backFrom("qq-library-page-collected"));
    }

    // A singer known by its mid alone: follow says so and sends nothing; play all plays the singer by its mid.
    void singerPage() {
        LibraryStage& s = *m_stage;
        // The list gives this singer no number and the header's two ids are emptied as well, so
        // the mid from the list entry is all the page has to go by. It must survive the header's
        // empty singerMid.
        s.qq.singers.first() = QJsonObject{{"mid", "singermid0"}, {"name", "Mid Only"}};
        s.qq.artistHeader.insert("singerId", "");
        s.qq.artistHeader.insert("singerMid", "");
        s.qq.artistSongCount = 45;
        QVERIFY(s.open("qq-mine-followed", "qq-library-page-followed"));
        QVERIFY(s.waitFor("qq-library-artist-1", 10'000));
        QVERIFY(s.both("qq_library_followed", "qq-library-artist-1"));
        QVERIFY(s.open("qq-library-artist-0", "qq-artist-detail-page"));
        QVERIFY(s.waitFor("qq-artist-song-3", 10'000));
        QCOMPARE(s.text("qq-artist-name"), QString("Singer Detail"));
        QVERIFY(s.both("qq_library_singer", "qq-artist-song-3"));
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-detail-second"));
        // The toast shows that the press has been dealt with, so the zero count after it means
        // nothing was sent, not that it was read too early.
        QTRY_VERIFY_WITH_TIMEOUT(s.toasted(s.ui(u"艺人信息不完整，暂时无法收藏"_qs)), 10'000);
        QCOMPARE(s.player.requestCount("/qq/music/artist/favorite/set"), 0);
        QVERIFY(s.pressAtRest("qq-detail-play-all"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        const QJsonObject played = s.body("/qq/music/playlist");
        QCOMPARE(played.value("sourceType").toString(), QString("artist"));
        QCOMPARE(played.value("singerMid").toString(), QString("singermid0"));
        // An unknown number is left out of the request altogether, not sent as an empty string.
        QVERIFY(!played.contains("singerId"));
        QVERIFY(s.pressAtRest("qq-artist-tab-1"));
        QVERIFY(s.waitFor("qq-artist-album-1", 10'000));
        QVERIFY(s.both("qq_library_singer_albums", "qq-artist-album-1"));
        // A desktop window holds more albums to a row, not larger ones.
        QVERIFY(s.resizeTo(QSize(1440, 900)));
        // With the next line this keeps a card between 179.5 and 264.5 wide, the 0.5 allowing for
        // rounding. Equal y values then show the first two albums in one row.
        QTRY_VERIFY(s.item("qq-artist-album-0") && s.item("qq-artist-album-0")->width() <= 220 * 1.2 + 0.5);
        QVERIFY(s.item("qq-artist-album-0")->width() >= 150 * 1.2 - 0.5);
        QCOMPARE(s.item("qq-artist-album-1")->mapToScene({0, 0}).y(), s.item("qq-artist-album-0")->mapToScene({0, 0}).y());
        QVERIFY(!s.shot("qq_library_singer_albums_1440x900").isEmpty());
        QVERIFY(s.leave("qq-detail-back", "qq-artist-detail-page"));
        QVERIFY(s.backFrom("qq-library-page-followed"));

        // A singer with a number follows with the state the player confirmed.
        s.qq.artistHeader.insert("singerId", "500");
        // Opened from tab 3 this time, so the way back is leave() and then pickTab(5), not
        // backFrom().
        QVERIFY(s.pickTab(3));
        QVERIFY(s.waitFor("qq-artist-card-0", 10'000));
        QVERIFY(s.open("qq-artist-card-0", "qq-artist-detail-page"));
        QVERIFY(s.waitFor("qq-artist-song-0", 10'000));
        QVERIFY(s.pressAtRest("qq-detail-second"));
        // The log was last cleared before the refused follow, which sent nothing, so this 1 is the
        // present press alone.
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/artist/favorite/set"), 1, 10'000);
        QCOMPARE(s.body("/qq/music/artist/favorite/set").value("isFavorite").toBool(), true);
        QTRY_VERIFY(s.controllerOf("qq-artist-detail-page")->property("followed").toBool());
        QVERIFY(s.leave("qq-detail-back", "qq-artist-detail-page"));
        QVERIFY(s.pickTab(5));
    }

    void audiobookListingAndNewSongs() {
        LibraryStage& s = *m_stage;
        QVERIFY(s.pickTab(4));
        QVERIFY(s.waitFor("qq-category-0", 10'000));
        QVERIFY(s.open("qq-category-0", "qq-library-page-audiobooks"));
        QVERIFY(s.waitFor("qq-library-card-5", 10'000));
        QCOMPARE(s.text("qq-listing-title"), QString("Novels"));
        QVERIFY(s.both("qq_library_audiobook_listing", "qq-library-card-5"));
        QVERIFY(s.leave("qq-listing-back", "qq-library-page-audiobooks"));

        QVERIFY(s.pickTab(0));
        QVERIFY(s.waitFor("qq-section-heading-rec:latest", 10'000));
        // A song that cannot play is drawn in grey at 60 %, its cover greyed once by the provider.
        QVERIFY(s.waitFor("qq-tile-rec:latest-0"));
        // Tile 0 is the song init marked as not playable; tile 1 is the playable one it is
        // compared with.
        QCOMPARE(s.item("qq-tile-rec:latest-0")->opacity(), 0.6);
        QCOMPARE(s.item("qq-tile-rec:latest-1")->opacity(), 1.0);
        QVERIFY(s.item("qq-tile-cover-rec:latest-0")->property("greyed").toBool());
        QVERIFY(!s.item("qq-tile-cover-rec:latest-1")->property("greyed").toBool());
        QVERIFY(s.scrollTo("qq-recommend-list", "qq-section-heading-rec:latest"));
        QVERIFY(s.open("qq-section-heading-rec:latest", "qq-new-content-page"));
        QVERIFY(s.waitFor("qq-new-song-1", 10'000));
        QVERIFY(s.waitFor("qq-filter-tab-1"));
        // Sets up answers in the wrong order: filter 2 is asked first and held, filter 3 is chosen
        // and loads, and only then does 2 answer. The late answer must not take the page back to
        // filter 2.
        s.qq.heldNewContentFilters = {"2"};
        QVERIFY(s.pressAtRest("qq-filter-tab-2"));
        // Filter 3 may be pressed only once the request for 2 has reached the player; otherwise
        // there might be no late answer to release.
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QVERIFY(s.pressAtRest("qq-filter-tab-3"));
        const auto* shown = s.controllerOf("qq-new-content-page")->property("list").value<StreamingListPage*>()->rows();
        // Filter 3's rows have to be in place before the old answer is let go, or it would not be
        // late.
        QTRY_VERIFY_WITH_TIMEOUT(shown->state()->loaded() && shown->rowCount() > 0, 10'000);
        s.player.releaseHeld(FakeReply::json(
            R"({"code":200,"data":{"selectedFilterId":"2","items":[{"songId":"1006","songMid":"qqmid6","title":"QQ Song 6","playable":true}]}})"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 0, 10'000);
        // Gives the page a frame to act on the late answer, so a wrong switch would show in the
        // check below.
        QVERIFY(QuickItems::waitForFrame(s.window));
        QCOMPARE(s.controllerOf("qq-new-content-page")->property("aside").value<QObject*>()->property("selectedFilterId").toString(), QString("3"));
        QVERIFY(s.both("qq_library_new_songs", "qq-new-song-1"));
        QVERIFY(s.leave("qq-listing-back", "qq-new-content-page"));
        QVERIFY(s.pickTab(5));
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here after it; without that the meta-object would be undefined at link time.
QTEST_MAIN(TestScreenQqMusicLibrary)
#include "tst_screen_qq_music_library.moc"
