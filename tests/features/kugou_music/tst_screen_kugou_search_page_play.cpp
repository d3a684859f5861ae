#include "kugou_search_page_stage.h"
#include "drawn_toast.h"
#include "fake_search_routes.h"
#include "live_clock.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include <QSignalSpy>
#include <QTest>

using namespace kugou_search_page_screen;

namespace {
// How long the player's receipt for a keep-queue play may take.
constexpr qint64 kReceiveLimitMs = 15'000;
}  // namespace

// Kugou's own search page over the real root, the fake player and the fake
// open platform: a play on a player that cannot keep its queue, a song's
// sheet to its singer and an album's favourite and queue from its sheet.
class TestScreenKugouSearchPagePlay : public QObject {
    Q_OBJECT

private slots:
    // An album's "收藏" signed out shows "请先登录". A song on a player that cannot keep its
    // queue: the songs tab's 40 rows go to the player with the third as the start, and the
    // row shows its preparing mark. Signed in, two fast presses of "收藏" send one change.
    void songPlayAndFavourite_data() { QmlScreenStage::addWindowSizes(); }
    void songPlayAndFavourite() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SearchPageStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        // Two pages of 20: the songs tab holds 40.
        s.platform.answerBy("/search/song", [](const QJsonObject& body) {
            const int page = body.value("page").toInt();
            return P::success(QJsonObject{{"songs", searchPageSongs((page - 1) * 20 + 1, page <= 2 ? 20 : 0)}, {"total", 40}});
        });
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSearch());
        QVERIFY(s.click("kugou-search-field"));
        QVERIFY(s.typeText("kugou-search-field", "abc"));
        QVERIFY(s.waitAtRest("kugou-search-submit") && s.click("kugou-search-submit"));
        QVERIFY(s.rowsShown("kugou-search-row-0"));
        KugouSearchPageController* page = s.controller();
        QVERIFY(page);
        // An album's sheet: "收藏" while signed out (a song's play takes the player's login over after).
        QVERIFY(s.waitAtRest("kugou-search-tab-2") && s.click("kugou-search-tab-2"));
        QVERIFY(s.rowsShown("kugou-search-row-more-0"));
        QVERIFY(s.click("kugou-search-row-more-0"));
        QVERIFY(s.sheetRow("favorite"));
        QVERIFY(s.item("kugou-song-sheet-row-queue"));
        QVERIFY(s.click("kugou-song-sheet-row-favorite"));
        QVERIFY(s.waitToast(SearchPageStage::en(QStringLiteral("请先登录"))));
        QCOMPARE(s.platform.count("/favorite/oper/album"), 0);
        QVERIFY(s.sheetGone());

        // The songs: two pages of 20.
        QVERIFY(s.waitAtRest("kugou-search-tab-1") && s.click("kugou-search-tab-1"));
        QTRY_COMPARE_WITH_TIMEOUT(page->model()->rowCount(), 20, 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            if (QQuickItem* list = s.item("kugou-search-results")) QMetaObject::invokeMethod(list, "positionViewAtEnd");
            return page->model()->rowCount() == 40 && !page->model()->loadingMore();
        }()), 20'000);
        QVERIFY(!page->hasMore());
        QVERIFY(s.item("kugou-search-results"));
        QMetaObject::invokeMethod(s.item("kugou-search-results"), "positionViewAtBeginning");
        QVERIFY(s.rowsShown("kugou-search-row-2"));
        QVERIFY(s.click("kugou-search-row-2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/kugou/music/single").size(), 1, 10'000);
        const QJsonObject played = QJsonDocument::fromJson(s.player.requests("/kugou/music/single").last().body).object();
        QCOMPARE(played.value("tracks").toArray().size(), 40);
        QCOMPARE(played.value("currentIndex").toInt(), 2);
        QCOMPARE(played.value("source").toObject().value("id").toString(), QStringLiteral("search_song_abc"));
        QTRY_VERIFY_WITH_TIMEOUT(page->model()->data(page->model()->index(2), StreamingRowModel::MarkRole) == u"preparing"_qs, 10'000);
        QQuickItem* mark = QmlItemSearch::find(s.item("kugou-search-row-2"), "kugou-search-row-preparing");
        QVERIFY(mark && mark->isVisible());
        QVERIFY(s.waitAtRest("kugou-search-row-2"));
        QVERIFY(!s.shot("kugou_search_preparing_" + suffix).isEmpty());
        // Once the player confirms the play and reports the song the row is no longer preparing
        // (and its spinner stops).
        s.kugou.pollsBeforePlaying = 0;
        s.playerReports(u"k3"_qs, u"Blue Song 3"_qs, u"Blue Singer"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->model()->data(page->model()->index(2), StreamingRowModel::MarkRole) != u"preparing"_qs, 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-search-row-preparing"), 10'000);

        // A song's "more": the song sheet, whose singer entry opens the song's singer.
        QVERIFY(s.waitAtRest("kugou-search-row-more-1") && s.click("kugou-search-row-more-1"));
        QVERIFY(s.sheetRow("singer"));
        QCOMPARE(s.service->songSheet().title(), QStringLiteral("Blue Song 2"));
        QVERIFY(s.click("kugou-song-sheet-row-singer"));
        QVERIFY(s.waitFor("kugou-singer-detail-page"));
        QCOMPARE(s.item("kugou-singer-detail-page")->property("singerId").toString(), QStringLiteral("s-Blue Singer"));
        QVERIFY(s.waitAtRest("kugou-singer-back"));
        QVERIFY(s.leave("kugou-singer-back", "kugou-singer-detail-page"));
        QVERIFY(s.sheetGone());

        // The albums again: their sheets' favourite, signed in now.
        QVERIFY(s.waitAtRest("kugou-search-tab-2") && s.click("kugou-search-tab-2"));

        // Signed in: the first press's change held by the platform, a second press sends none.
        QVERIFY(s.signIn());
        s.platform.queue("/favorite/oper/album", FakeReply::hang());
        for (int press = 0; press < 2; ++press) {
            QVERIFY(s.sheetGone());
            QVERIFY(s.rowsShown("kugou-search-row-more-0") && s.click("kugou-search-row-more-0"));
            QVERIFY(s.sheetRow("favorite"));
            QVERIFY(s.click("kugou-song-sheet-row-favorite"));
            QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/favorite/oper/album"), 1, 10'000);
        }
        QVERIFY(s.sheetGone());
        QCOMPARE(s.platform.tls.heldCount(), 1);
        QCOMPARE(s.platform.bodies("/favorite/oper/album").first().value("album_id").toString(), QStringLiteral("a1"));
        s.platform.tls.releaseHeld(FakeReply::json(R"({"error_code":0,"data":{}})"));
        // The change's usage event comes once it is done; a second change would have gone by then.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            for (const RecordedRequest& r : s.player.requests("/kugou/music/bi"))
                if (QJsonDocument::fromJson(r.body).object().value("eventId") == "Favor") return true;
            return false;
        }()), 10'000);
        QCOMPARE(s.platform.count("/favorite/oper/album"), 1);

        // "添加到当前播放列表": the album as one resource on the player's queue.
        QVERIFY(s.rowsShown("kugou-search-row-more-1") && s.click("kugou-search-row-more-1"));
        QVERIFY(s.sheetRow("queue"));
        const int queued = s.player.requests("/kugou/music/list/add").size();
        QVERIFY(s.click("kugou-song-sheet-row-queue"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requests("/kugou/music/list/add").size() > queued, 10'000);
        QCOMPARE(s.platform.faults, QStringList());
    }

    // A player that keeps its queue but never answers the play: the row prepares
    // from the tap until the request's receive limit runs out on the app's clock,
    // then the row lets go and the page says once, in the user's language, that the
    // song did not start; its late receipt adds nothing. A refused receipt says its
    // own words at once.
    void keepQueuePlayThePlayerNeverAnswers_data() { QmlScreenStage::addDesktopSizes(); }
    void keepQueuePlayThePlayerNeverAnswers() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SearchPageStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        FakeSearchRoutes routes;
        routes.install(s.player);
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSearch());
        QVERIFY(s.click("kugou-search-field"));
        QVERIFY(s.typeText("kugou-search-field", "abc"));
        QVERIFY(s.waitAtRest("kugou-search-submit") && s.click("kugou-search-submit"));
        QVERIFY(s.rowsShown("kugou-search-row-1"));
        KugouSearchPageController* page = s.controller();
        QVERIFY(page && page->feedback());
        // On the app's own clock the request's 15 s receive limit runs out before the page's
        // 30 s window: the player never answered, and the page says a play that timed out
        // in the kit's words for that, not the words of a refusal.
        LiveClock& clock = s.screen.clock();
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, u"en"_qs);
        const auto shown = [&](const QString& text) { return s.screen.app().toasts().messages().count(text); };
        const auto preparing = [&](int row) {
            return page->model()->data(page->model()->index(row), StreamingRowModel::MarkRole) == u"preparing"_qs;
        };
        QSignalSpy hints(page, &KugouSearchPageController::hint);

        s.player.setRoute("POST", "/music/search/play", FakeReply::hold());
        const qint64 tapped = clock.nowMs();
        QVERIFY(s.click("kugou-search-row-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QTRY_VERIFY(preparing(1));
        QQuickItem* mark = QmlItemSearch::find(s.item("kugou-search-row-1"), "kugou-search-row-preparing");
        QVERIFY(mark && mark->isVisible());
        QVERIFY(!s.shot("kugou_search_keep_queue_preparing_" + suffix).isEmpty());
        QCOMPARE(s.player.requests("/kugou/music/single").size(), 0);
        clock.advanceTo(tapped + kReceiveLimitMs - LiveClock::kShortOfEndMs);
        QCoreApplication::processEvents();
        QVERIFY(preparing(1));
        QCOMPARE(hints.size(), 0);
        clock.advance(LiveClock::kShortOfEndMs);
        QTRY_COMPARE_WITH_TIMEOUT(hints.size(), 1, LiveClock::kCatchUpMs);
        QCOMPARE(hints.first().first().toString(), notStarted);
        QTRY_COMPARE(shown(notStarted), 1);
        QTRY_VERIFY(!preparing(1));
        // Drawn for the user to read: on the window's overlay, inside the window, nothing over it.
        QString drawn;
        QTRY_VERIFY2((drawn = DrawnToast::notDrawn(s.window, notStarted)).isEmpty(), qPrintable(drawn));
        QVERIFY(!s.shot("kugou_search_keep_queue_timed_out_" + suffix).isEmpty());
        // Its late receipt, and the page's own window running out, add nothing.
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"status":"error","errorCode":"timeout","message":"超时"})"));
        QTRY_COMPARE(s.player.heldCount(), 0);
        clock.advanceTo(tapped + StreamingPlayFeedback::kPendingLimitMs + LiveClock::kShortOfEndMs);
        QCoreApplication::processEvents();
        QCOMPARE(hints.size(), 1);
        QCOMPARE(s.player.requests("/kugou/music/single").size(), 0);
        hints.clear();

        // Refused at once: its words, and the row lets go. (The late receipt above said nothing.)
        routes.playStatus = u"error"_qs;
        routes.playErrorCode = u"busy"_qs;
        routes.install(s.player);
        QVERIFY(s.rowsShown("kugou-search-row-2") && s.click("kugou-search-row-2"));
        QTRY_COMPARE(hints.size(), 1);
        QVERIFY(!hints.first().first().toString().isEmpty());
        QVERIFY(hints.first().first().toString() != notStarted);
        QTRY_VERIFY(!(page->model()->data(page->model()->index(2), StreamingRowModel::MarkRole) == u"preparing"_qs));
    }
};

QTEST_MAIN(TestScreenKugouSearchPagePlay)
#include "tst_screen_kugou_search_page_play.moc"
