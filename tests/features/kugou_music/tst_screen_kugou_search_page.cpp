#include "kugou_shell_stage.h"
#include "features/kugou_music/presentation/kugou_search_page_controller.h"
#include "features/kugou_music/presentation/kugou_search_page_rules.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/navigation/app_navigator.h"
#include "providers/toast_utils.h"
#include "qml_item_search.h"
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

namespace kugou_search_page_screen {
using P = FakeKugouPlatform;
QJsonArray searchPageSongs(int first, int count) {
    QJsonArray out;
    for (int i = first; i < first + count; ++i) {
        QJsonObject s = P::songRecord(QStringLiteral("k%1").arg(i), QStringLiteral("Blue Song %1").arg(i), "Blue Singer");
        s.insert("quality_label", i % 3 == 0 ? "hires" : "flac");
        out.append(s);
    }
    return out;
}
QJsonArray searchPageAlbums(int count) {
    QJsonArray out;
    for (int i = 1; i <= count; ++i) {
        QJsonObject a = P::albumRecord(QStringLiteral("a%1").arg(i), QStringLiteral("Blue Album %1").arg(i), "Blue Singer");
        a.insert("song_cnt", 10 + i);
        a.insert("quality_label", "TAPE_192KHZ");
        out.append(a);
    }
    return out;
}
QJsonArray searchPagePlaylists(int count) {
    QJsonArray out;
    for (int i = 1; i <= count; ++i) out.append(P::playlistRecord(QStringLiteral("p%1").arg(i), QStringLiteral("Blue List %1").arg(i)));
    return out;
}
}  // namespace kugou_search_page_screen
using namespace kugou_search_page_screen;

// Kugou's own search page over the real root, the fake player and the fake
// open platform: the history, suggestions, the composite result, tabs and
// paging, a play on a player that cannot keep its queue, a favourite from a
// row's sheet and an album row landing on its page.
class TestScreenKugouSearchPage : public QObject {
    Q_OBJECT

    struct SearchPageStage : KugouShellStage {
        bool start() {
            if (!platform.start()) return false;
            platform.answerData("/search/tips", QJsonObject{{"tips", QJsonArray{"blue sky", "Blue Train", "true blue"}}});
            platform.answerData("/search/composite", QJsonObject{{"songs", searchPageSongs(1, 7)},
                                                                 {"albums", searchPageAlbums(2)},
                                                                 {"playlists", searchPagePlaylists(5)}});
            platform.answerData("/search/singer",
                                QJsonObject{{"singers", QJsonArray{QJsonObject{{"singer_id", "g1"}, {"singer_name", "Blue Singer"},
                                                                               {"short_intro", "Band"}}}}});
            // 40 songs of 45: pages of 20, then 5.
            platform.answerBy("/search/song", [](const QJsonObject& body) {
                const int page = body.value("page").toInt();
                return P::success(QJsonObject{{"songs", searchPageSongs((page - 1) * 20 + 1, page < 3 ? 20 : 5)}, {"total", 45}});
            });
            platform.answerData("/search/album", QJsonObject{{"albums", searchPageAlbums(3)}, {"total", 3}});
            platform.answerData("/album/songs", QJsonObject{{"album_name", "Blue Album 1"}, {"songs", FakeKugouPlatform::songRecords(3)}});
            platform.answerData("/favorite/self/list", ownPlaylists({}));
            platform.answerData("/favorite/other/list", QJsonObject{{"list", QJsonArray{}}});
            platform.answerData("/favorite/album/list", QJsonObject{{"albums", QJsonArray{}}});
            platform.answerData("/favorite/singer/list", QJsonObject{{"singers", QJsonArray{}}});
            platform.serve("/favorite/oper/album");
            // Plays stay pending: the row shows its preparing mark.
            kugou.pollsBeforePlaying = 1000;
            const bool started = startKugou();
            kugou.playMode = FakePlayerKugou::PlayMode::PendingThenPlaying;
            // A player that cannot keep its queue: a song goes to the service's own list play.
            player.setRoute("GET", "/music/search/capabilities", FakeReply::withStatus(404));
            return started;
        }
        QQuickItem* push(const QString& route, const QVariantMap& properties = {}) {
            QQuickItem* pushed = nullptr;
            const bool done = QTest::qWaitFor([&] {
                // From the top page: the search page once it shows, else Home.
                QQuickItem* anchor = item("kugou-search-page");
                if (!anchor) anchor = item("home-feature-favorite");
                if (anchor)
                    pushed = qobject_cast<QQuickItem*>(screen.app().appNavigator().push(anchor, route, {{"properties", properties}}));
                return pushed != nullptr;
            }, 10'000);
            return done ? pushed : nullptr;
        }
        bool openSearch() { return push("KugouSearchPage") && waitFor("kugou-search-field") && waitAtRest("kugou-search-field"); }
        KugouSearchPageController* controller() const {
            QQuickItem* page = item("kugou-search-page");
            return page ? page->property("controller").value<KugouSearchPageController*>() : nullptr;
        }
        static QString en(const QString& text) { return localizeHardcodedUiText(UiTextContext::forLocale(QLocale("en_US")), text); }
        bool waitToast(const QString& message) {
            if (QTest::qWaitFor([&] { return screen.app().toasts().messages().contains(message); }, 10'000)) return true;
            qWarning().noquote() << "toasts so far:" << screen.app().toasts().messages();
            return false;
        }
        bool rowsShown(const QString& first) { return waitFor(first, 20'000) && waitAtRest(first); }
        // The account's followed singers opened and left: the player's login taken over, as a user's visit does.
        bool signIn() {
            return push("KugouMineFavoriteSingersPage") && waitFor("kugou-mine-list-status", 20'000)
                   && leave("kugou-mine-back", "kugou-mine-favorite-singers-page");
        }
        bool sheetRow(const QString& key) {
            return waitFor("kugou-song-sheet-row-" + key) && waitAtRest("kugou-song-sheet-row-" + key);
        }
        bool sheetGone() {
            return QTest::qWaitFor([&] { return !service->songSheet().open() && !item("kugou-song-sheet"); }, 10'000);
        }
    };

private slots:
    // The history before a search, suggestions while typing, a suggestion's composite
    // result, its "more" entry to the songs tab and paging, a tab switch, and an album
    // row landing on its page; the history's chips search and clear.
    void historySuggestionsAndResults_data() { QmlScreenStage::addWindowSizes(); }
    void historySuggestionsAndResults() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SearchPageStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        s.screen.app().preferenceStore().setValue(KugouSearchPageRules::kHistoryKey,
                                                  QString("Rain") + KugouSearchPageRules::kHistorySeparator + "Old Song");
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSearch());
        QVERIFY(s.waitFor("kugou-search-history-1"));
        QVERIFY(!s.shot("kugou_search_history_" + suffix).isEmpty());

        QVERIFY(s.click("kugou-search-field"));
        QVERIFY(s.typeText("kugou-search-field", "blue"));
        QVERIFY(s.waitFor("kugou-search-hint-2", 10'000));
        QCOMPARE(s.platform.bodies("/search/tips").last().value("keyword").toString(), QStringLiteral("blue"));
        QVERIFY(s.waitAtRest("kugou-search-hint-2"));
        QVERIFY(!s.shot("kugou_search_suggestions_" + suffix).isEmpty());

        QVERIFY(s.click("kugou-search-hint-1"));
        QVERIFY(s.rowsShown("kugou-search-row-0"));
        KugouSearchPageController* page = s.controller();
        QVERIFY(page);
        QCOMPARE(page->keyword(), QStringLiteral("Blue Train"));
        QCOMPARE(s.item("kugou-search-field")->property("text").toString(), QStringLiteral("Blue Train"));
        QCOMPARE(s.platform.bodies("/search/composite").last().value("keyword").toString(), QStringLiteral("Blue Train"));
        QCOMPARE(page->history().first(), QStringLiteral("Blue Train"));
        QVERIFY(s.waitFor("kugou-search-more-entry-5"));
        QVERIFY(!s.shot("kugou_search_composite_" + suffix).isEmpty());

        // "查看更多歌曲": the songs tab, 20 at a time as the list nears its end.
        QVERIFY(s.waitAtRest("kugou-search-more-entry-5") && s.click("kugou-search-more-entry-5"));
        QTRY_COMPARE_WITH_TIMEOUT(page->tab(), int(KugouSearchPageRules::Songs), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(page->items().size(), 20, 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            if (QQuickItem* list = s.item("kugou-search-results")) QMetaObject::invokeMethod(list, "positionViewAtEnd");
            return page->items().size() == 45;
        }()), 20'000);
        QCOMPARE(s.platform.bodies("/search/song").last().value("page").toInt(), 3);
        QCOMPARE(s.platform.bodies("/search/song").last().value("requestid").toString(), page->searchRequestId());

        // The albums tab, then an album row: its page opens with the album's id.
        QVERIFY(s.waitAtRest("kugou-search-tab-2") && s.click("kugou-search-tab-2"));
        QTRY_COMPARE_WITH_TIMEOUT(page->tab(), int(KugouSearchPageRules::Albums), 5000);
        QVERIFY(s.rowsShown("kugou-search-row-2"));
        QVERIFY(s.open("kugou-search-row-0", "kugou-album-detail-page"));
        QCOMPARE(s.item("kugou-album-detail-page")->property("albumId").toString(), QStringLiteral("a1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/album/songs") >= 1, 10'000);
        QVERIFY(s.leave("kugou-collection-back", "kugou-album-detail-page"));

        // Clearing the field returns to the history; a chip searches its keyword; "清空" empties it.
        QVERIFY(s.waitAtRest("kugou-search-clear") && s.click("kugou-search-clear"));
        QVERIFY(s.waitFor("kugou-search-history-2"));
        QVERIFY(!page->hasSearched());
        QVERIFY(s.waitAtRest("kugou-search-history-2") && s.click("kugou-search-history-2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.bodies("/search/composite").last().value("keyword").toString(), QStringLiteral("Old Song"), 10'000);
        QVERIFY(s.rowsShown("kugou-search-row-0"));
        QVERIFY(s.click("kugou-search-clear"));
        QVERIFY(s.waitFor("kugou-search-history-clear") && s.waitAtRest("kugou-search-history-clear"));
        QVERIFY(s.click("kugou-search-history-clear"));
        QVERIFY(s.waitFor("kugou-search-history-empty"));
        QVERIFY(!s.screen.app().preferenceStore().contains(KugouSearchPageRules::kHistoryKey));
        QCOMPARE(s.platform.faults, QStringList());
    }

    // A song on a player that cannot keep its queue: the songs tab's 40 rows go to the
    // player with the third as the start, and the row shows its preparing mark. An
    // album's "收藏" signed out shows "请先登录"; signed in, two fast presses send one change.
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
        QVERIFY(s.waitAtRest("kugou-search-tab-1") && s.click("kugou-search-tab-1"));
        QTRY_COMPARE_WITH_TIMEOUT(page->items().size(), 20, 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            if (QQuickItem* list = s.item("kugou-search-results")) QMetaObject::invokeMethod(list, "positionViewAtEnd");
            return page->items().size() == 40 && !page->loadingMore();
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
        QTRY_VERIFY_WITH_TIMEOUT(page->model()->rowAt(2).value("preparing").toBool(), 10'000);
        QQuickItem* mark = QmlItemSearch::find(s.item("kugou-search-row-2"), "kugou-search-row-preparing");
        QVERIFY(mark && mark->isVisible());
        QVERIFY(s.waitAtRest("kugou-search-row-2"));
        QVERIFY(!s.shot("kugou_search_preparing_" + suffix).isEmpty());
        // Once the player confirms the play the row is no longer preparing (and its spinner stops).
        s.kugou.pollsBeforePlaying = 0;
        QTRY_VERIFY_WITH_TIMEOUT(!page->model()->rowAt(2).value("preparing").toBool(), 20'000);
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

        // An album's sheet: "收藏" while signed out.
        QVERIFY(s.waitAtRest("kugou-search-tab-2") && s.click("kugou-search-tab-2"));
        QVERIFY(s.rowsShown("kugou-search-row-more-0"));
        QVERIFY(s.click("kugou-search-row-more-0"));
        QVERIFY(s.sheetRow("favorite"));
        QVERIFY(s.item("kugou-song-sheet-row-queue"));
        QVERIFY(s.click("kugou-song-sheet-row-favorite"));
        QVERIFY(s.waitToast(SearchPageStage::en(QStringLiteral("请先登录"))));
        QCOMPARE(s.platform.count("/favorite/oper/album"), 0);
        QVERIFY(s.sheetGone());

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
};

QTEST_MAIN(TestScreenKugouSearchPage)
#include "tst_screen_kugou_search_page.moc"
