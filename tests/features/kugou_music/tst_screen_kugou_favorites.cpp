/*
 * Drives the Kugou tab of the favourites hub through sign-in, listing, playing and un-liking,
 * against a fake player and a fake platform. The Stage keeps one shared list of un-liked song ids:
 * the handler for the un-like request writes to it and the handler for the liked songs reads it,
 * so a later load reflects what the app did. Tests call start, then openHub, then press the tab,
 * and hub is of use only once the page exists. Results are checked on both sides, in the rows on
 * screen and in the request bodies that the fakes recorded.
 */
#include "data/services/session/device_session.h"
#include "kugou_shell_stage.h"
#include "quick_items.h"
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>
#include <memory>

namespace kugou_favorites_screen {
// Ids and titles count from 1 while the list's rows count from 0, so row 1 first holds song f2,
// "Liked Song 2".
QJsonObject likedSong(int i) {
    return {{"song_id", QStringLiteral("f%1").arg(i)}, {"song_name", QStringLiteral("Liked Song %1").arg(i)},
            {"singers", QJsonArray{QJsonObject{{"singer_name", "Kugou Singer"}}}}, {"album_name", "Kugou Album"}};
}
}  // namespace kugou_favorites_screen
using namespace kugou_favorites_screen;

// Kugou's tab of the favourites hub over the real root: signed out it asks to
// sign in; with the player's login it lists the liked songs from the
// platform, and a pressed song plays on the player.
class TestScreenKugouFavorites : public QObject {
    Q_OBJECT

    struct Stage : KugouShellStage {
        // The liked songs the platform dropped (by song id) when asked.
        std::shared_ptr<QStringList> unliked = std::make_shared<QStringList>();
        bool start() {
            if (!platform.start()) return false;
            platform.answerData("/favorite/self/list",
                                ownPlaylists({QJsonObject{{"playlist_id", "p9"}, {"name", "Night Drive"}, {"song_count", 0}}}));
            // The answer is built anew for each request: with f2 un-liked it holds f1 and f3. The
            // handler captures its own copy of the shared pointer, so it works on the same list as
            // the Stage and keeps that list alive.
            platform.answerBy("/favorite/song", [unliked = unliked](const QJsonObject&) {
                QJsonArray songs;
                for (int i = 1; i <= 3; ++i)
                    if (!unliked->contains(QStringLiteral("f%1").arg(i))) songs.append(likedSong(i));
                return FakeKugouPlatform::success(QJsonObject{{"songs", songs}});
            });
            platform.answerBy("/favorite/oper/song", [unliked = unliked](const QJsonObject& body) {
                // Only cmd 2 counts as an un-like here. Any other cmd is answered with success
                // too, but leaves the list as it was.
                if (body.value("cmd").toInt() == 2) unliked->append(body.value("song_id").toString());
                return FakeKugouPlatform::success(QJsonObject{});
            });
            platform.answerData("/favorite/other/list",
                                QJsonObject{{"list", QJsonArray{QJsonObject{{"playlist_id", "o1"}, {"name", "Kept List"}, {"song_count", 12}}}}});
            platform.answerData("/favorite/album/list",
                                QJsonObject{{"albums", QJsonArray{QJsonObject{{"album_id", "a1"}, {"album_name", "Kept Album"},
                                                                             {"singer_name", "Kugou Singer"}}}}});
            platform.answerData("/favorite/singer/list", QJsonObject{{"singers", QJsonArray{}}});
            return startKugou();
        }
        bool openHub() {
            // The page item can exist while it is still sliding in, so this also waits until its
            // left edge is within half a pixel of the window's. It returns false if that takes
            // more than ten seconds.
            return waitAndClick("home-feature-favorite") && QTest::qWaitFor([&] {
                       QQuickItem* page = item("favorites-screen");
                       return page && qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5;
                   }, 10'000);
        }
        // Null while the page does not exist. The test below uses the result without a check, so
        // it must come after a successful openHub.
        QObject* hub() const {
            QQuickItem* page = item("favorites-screen");
            return page ? page->property("controller").value<QObject*>() : nullptr;
        }
    };

private slots:
    // The tabs are pressed in the default window, where every tab is in view; each state is
    // pictured in the default and the narrow window.
    void likedSongsListAndPlay() {
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        const QSize wide(1180, 820), narrow(420, 860);
        QVERIFY(s.resizeTo(wide));
        // Changed after start but before the hub opens, so the tab meets a signed-out player when
        // it is first pressed.
        s.kugou.loggedIn = false;
        QVERIFY(s.openHub());
        QVERIFY(s.waitAndClick("favorites-tab-kugou"));
        QTRY_VERIFY_WITH_TIMEOUT(s.hub()->property("panel").toMap().value("signIn").toBool(), 10'000);
        QVERIFY(s.waitFor("favorites-panel-message"));
        QVERIFY(!s.shot("kugou_favorites_signed_out_1180x820").isEmpty());
        QVERIFY(s.resizeTo(narrow));
        QVERIFY(s.waitFor("favorites-panel-message"));
        // The narrow strip scrolls its selected tab into view.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            // The tab's rectangle is taken in the strip's own coordinates, so it counts as in view
            // when it fits between 0 and the strip's width, with half a pixel allowed for
            // rounding. A missing item only means another try.
            QQuickItem* strip = s.item("favorites-tabs");
            QQuickItem* tab = s.item("favorites-tab-kugou");
            if (!strip || !tab) return false;
            const QRectF inStrip = tab->mapRectToItem(strip, QRectF(0, 0, tab->width(), tab->height()));
            return inStrip.left() >= -0.5 && inStrip.right() <= strip->width() + 0.5;
        }()), 5000);
        QVERIFY(!s.shot("kugou_favorites_signed_out_420x860").isEmpty());
        // Signed out, the tab has to settle on its message without sending the platform a single
        // request.
        QCOMPARE(s.platform.tls.requests().size(), 0);

        // Signed in on the player: the sign-in button asks the player afresh, takes its login
        // over and lists the liked songs.
        s.kugou.loggedIn = true;
        // Counted before the press so that mid() leaves only the requests made after it: with 3
        // before and 5 now, the last two are looked at. One of them with forceRefresh set is
        // enough, since plain status requests may come in between.
        const int statusAsked = s.player.requests("/kugou/music/auth/status").size();
        QVERIFY(s.waitAndClick("favorites-panel-retry"));
        QVERIFY(s.waitFor("favorites-song-kugou_songs-2"));
        const QList<RecordedRequest> asked = s.player.requests("/kugou/music/auth/status").mid(statusAsked);
        QVERIFY(std::any_of(asked.begin(), asked.end(), [](const RecordedRequest& r) {
            return QJsonDocument::fromJson(r.body).object().value("forceRefresh").toBool();
        }));
        QCOMPARE(s.platform.faults, QStringList());
        QCOMPARE(s.platform.bodies("/favorite/song").first().value("userid").toString(), QStringLiteral("u-100"));
        QVERIFY(!s.shot("kugou_favorites_signed_in_420x860").isEmpty());
        QVERIFY(s.resizeTo(wide));
        QVERIFY(s.waitFor("favorites-song-kugou_songs-2"));
        QVERIFY(!s.shot("kugou_favorites_signed_in_1180x820").isEmpty());

        QVERIFY(s.waitClick("favorites-song-kugou_songs-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.kugou.playingSongId(), QStringLiteral("f2"), 10'000);
        const QJsonObject body = QJsonDocument::fromJson(s.player.requests("/kugou/music/single").last().body).object();
        // Pressing one song sends the whole list of three as the queue, not just the pressed song.
        QCOMPARE(body.value("tracks").toArray().size(), 3);
        QCOMPARE(body.value("source").toObject().value("name").toString(), QStringLiteral("收藏歌曲"));
    }

    // Un-liked in its sheet, a liked song leaves the tab's list, and a play's queue no longer holds it.
    void unlikedSongLeavesTheList() {
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.openHub());
        QVERIFY(s.waitAndClick("favorites-tab-kugou"));
        QVERIFY(s.waitFor("favorites-song-kugou_songs-2"));
        QVERIFY(s.waitAtRest("favorites-song-kugou_songs-1"));
        // The button's name is looked up inside this row, because the name alone does not say
        // which song it belongs to.
        QVERIFY(s.clickIn("favorites-song-kugou_songs-1", "favorites-song-more"));
        QVERIFY(s.waitFor("kugou-song-sheet-row-favorite"));
        QVERIFY(s.waitAtRest("kugou-song-sheet-row-favorite"));
        QVERIFY(s.click("kugou-song-sheet-row-favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/favorite/oper/song"), 1, 10'000);
        QCOMPARE(s.platform.bodies("/favorite/oper/song").last().value("cmd").toInt(), 2);
        QCOMPARE(*s.unliked, QStringList{"f2"});

        // Gives an empty string when no visible title is found, so the polled comparison below
        // goes on waiting while the list is rebuilt.
        const auto title = [&](int row) {
            QQuickItem* text = QuickItems::findVisible(s.item("favorites-song-kugou_songs-" + QString::number(row)),
                                                       "favorites-song-title");
            return text ? text->property("text").toString() : QString();
        };
        // With f2 gone, song 3 moves up from row 2 to row 1, and row 2 must no longer exist.
        QTRY_COMPARE_WITH_TIMEOUT(title(1), QStringLiteral("Liked Song 3"), 10'000);
        QVERIFY(!s.item("favorites-song-kugou_songs-2"));
        QVERIFY(!s.shot("kugou_favorites_unliked_1180x820").isEmpty());
        // The row has just moved up, so it must be at rest before it is clicked, or the press
        // could land beside it.
        QVERIFY(s.waitAtRest("favorites-song-kugou_songs-1"));
        QVERIFY(s.waitClick("favorites-song-kugou_songs-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.kugou.playingSongId(), QStringLiteral("f3"), 10'000);
        const QJsonArray tracks =
            QJsonDocument::fromJson(s.player.requests("/kugou/music/single").last().body).object().value("tracks").toArray();
        QCOMPARE(tracks.size(), 2);
        // The track's whole JSON text is searched, so the id is caught under any key. The quotes
        // are part of the search, so a longer id such as f20 would not match.
        for (const QJsonValue& t : tracks) QVERIFY(!QJsonDocument(t.toObject()).toJson().contains("\"f2\""));
    }
};

QTEST_MAIN(TestScreenKugouFavorites)
#include "tst_screen_kugou_favorites.moc"
