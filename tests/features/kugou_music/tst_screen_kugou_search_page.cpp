#include "kugou_search_page_stage.h"
#include "fake_cover_reply.h"
#include "quick_items.h"
#include "page_route.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include <QTest>

using namespace kugou_search_page_screen;

// Kugou's own search page over the real root, the fake player and the fake
// open platform: the history, suggestions, the composite result, tabs and
// paging and an album row landing on its page. A play on a player that cannot
// keep its queue and a favourite from a row's sheet are in
// tst_screen_kugou_search_page_play.
class TestScreenKugouSearchPage : public QObject {
    Q_OBJECT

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
        QTRY_COMPARE_WITH_TIMEOUT(page->model()->rowCount(), 20, 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            if (QQuickItem* list = s.item("kugou-search-results")) QMetaObject::invokeMethod(list, "positionViewAtEnd");
            return page->model()->rowCount() == 45;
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

    // Every result row draws its cover, the composite tab's rows past the third and each row of
    // the songs tab alike: its picture once it came, else the cover drawn from its name, never an
    // empty square while a web picture stays away; a songs-tab row names its singer alone.
    void everyRowDrawsItsCover_data() { QmlScreenStage::addDesktopSizes(); }
    void everyRowDrawsItsCover() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SearchPageStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        // Odd songs name a picture the app bundles; even ones a web picture that never answers.
        s.platform.tls.setRoute("GET", "/cover.jpg", FakeReply::hang());
        const auto withCovers = [&](QJsonArray songs) {
            for (qsizetype i = 0; i < songs.size(); ++i) {
                QJsonObject song = songs.at(i).toObject();
                song.insert("album_img", i % 2 ? QStringLiteral("assets/images/svg/icon_player_source_kugou_hifi.svg")
                                               : QStringLiteral("https://%1/cover.jpg").arg(s.platform.host()));
                songs[i] = song;
            }
            return songs;
        };
        s.platform.answerData("/search/composite", QJsonObject{{"songs", withCovers(searchPageSongs(1, 7))}});
        s.platform.answerData("/search/singer", QJsonObject{{"singers", QJsonArray{}}});
        s.platform.answerBy("/search/song", [&](const QJsonObject&) {
            return P::success(QJsonObject{{"songs", withCovers(searchPageSongs(1, 8))}, {"total", 8}});
        });
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSearch());
        QVERIFY(s.click("kugou-search-field"));
        QVERIFY(s.typeText("kugou-search-field", "blue"));
        QVERIFY(s.click("kugou-search-submit"));
        QVERIFY(s.rowsShown("kugou-search-row-4"));
        // Each song row shown draws a cover: a bundled picture ready, a web one drawn or the name's art.
        const auto coverFault = [&](int rows) {
            QStringList faults;
            for (int i = 0; i < rows; ++i) {
                QQuickItem* row = s.item(QStringLiteral("kugou-search-row-%1").arg(i));
                QQuickItem* picture = row ? QuickItems::findAny(row, u"kugou-cover-picture"_qs) : nullptr;
                if (!picture) {
                    faults << QStringLiteral("row %1: no cover").arg(i);
                    continue;
                }
                const bool ready = picture->isVisible() && picture->property("status").toInt() == 1;  // Image.Ready
                if (i % 2) {
                    if (picture->property("source").toString().isEmpty() || !ready)
                        faults << QStringLiteral("row %1: its picture not drawn (%2)").arg(i).arg(picture->property("status").toInt());
                } else if (!ready && !QuickItems::findVisible(row, u"kugou-generated-label"_qs)) {
                    faults << QStringLiteral("row %1: an empty square").arg(i);
                }
            }
            return faults.join(u"; ");
        };
        QTRY_VERIFY2_WITH_TIMEOUT(coverFault(5).isEmpty(), qPrintable(coverFault(5)), 20'000);
        QVERIFY(!s.shot("kugou_search_composite_covers_" + suffix).isEmpty());

        QVERIFY(s.waitAtRest("kugou-search-tab-1") && s.click("kugou-search-tab-1"));
        KugouSearchPageController* page = s.controller();
        QTRY_COMPARE_WITH_TIMEOUT(page->model()->rowCount(), 8, 15'000);
        QVERIFY(s.rowsShown("kugou-search-row-5"));
        QTRY_VERIFY2_WITH_TIMEOUT(coverFault(6).isEmpty(), qPrintable(coverFault(6)), 20'000);
        QCOMPARE(s.item("kugou-search-row-0-subtitle")->property("text").toString(), QStringLiteral("Blue Singer"));
        QVERIFY(!s.shot("kugou_search_songs_covers_" + suffix).isEmpty());
    }

    // The field has the keys from the moment the page is current, while it still slides in:
    // the first keystrokes are the keyword and Enter searches it.
    void theFieldTakesTheFirstKeystrokes() {
        SearchPageStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.push("KugouSearchPage"));
        QTRY_VERIFY_WITH_TIMEOUT(PageRoute::isCurrent(s.item("kugou-search-page")), 10'000);
        for (const char key : {'b', 'l', 'u', 'e'}) QTest::keyClick(s.window, key);
        QTest::keyClick(s.window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!s.platform.bodies("/search/composite").isEmpty(), 15'000);
        QCOMPARE(s.platform.bodies("/search/composite").last().value("keyword").toString(), QStringLiteral("blue"));
        QCOMPARE(s.item("kugou-search-field")->property("text").toString(), QStringLiteral("blue"));
    }

    // A search over a cut connection shows one state, its failure with Retry: never the
    // no-results text or a banner beside it. Retry, pressed, searches again and the rows show.
    void cutConnectionOffersRetry_data() { QmlScreenStage::addDesktopSizes(); }
    void cutConnectionOffersRetry() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SearchPageStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSearch());
        s.platform.queue("/search/composite", FakeReply::drop());
        QVERIFY(s.click("kugou-search-field"));
        QVERIFY(s.typeText("kugou-search-field", "blue"));
        QVERIFY(s.click("kugou-search-submit"));
        QVERIFY(s.waitFor("kugou-search-retry", 20'000) && s.waitAtRest("kugou-search-retry"));
        KugouSearchPageController* page = s.controller();
        QVERIFY(page);
        QCOMPARE(page->model()->state()->failure().kind, OutcomeKind::Connection);
        QCOMPARE(s.item("kugou-search-failed-text")->property("text").toString(),
                 StreamingFailureText::message(Failure{OutcomeKind::Connection}, page->localeName()));
        QVERIFY(!s.item("kugou-search-empty-text"));
        QVERIFY(!s.item("kugou-search-error"));
        QVERIFY(!s.item("kugou-search-loading"));
        QVERIFY(!s.shot("kugou_search_failed_" + suffix).isEmpty());

        const int asked = s.platform.count("/search/composite");
        QVERIFY(s.click("kugou-search-retry"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/search/composite"), asked + 1, 10'000);
        QCOMPARE(s.platform.bodies("/search/composite").last().value("keyword").toString(), QStringLiteral("blue"));
        QVERIFY(s.rowsShown("kugou-search-row-0"));
        QVERIFY(page->model()->state()->loaded());
        QVERIFY(!s.item("kugou-search-retry"));
        QVERIFY(!s.item("kugou-search-failed-text"));
        QVERIFY(s.waitFor("kugou-search-more-entry-5"));
        QVERIFY(!s.shot("kugou_search_loaded_" + suffix).isEmpty());
    }

    // Each tab is a list of its own: Retry on a failed tab searches that tab alone, a failed
    // tab shown again searches once more, and a tab that loaded shows its rows without asking.
    void eachTabKeepsItsOwnLoad() {
        SearchPageStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1440, 900}));
        QVERIFY(s.openSearch());
        s.platform.queue("/search/song", FakeReply::withStatus(503));
        s.platform.queue("/search/album", FakeReply::withStatus(503));
        QVERIFY(s.click("kugou-search-field"));
        QVERIFY(s.typeText("kugou-search-field", "blue"));
        QVERIFY(s.click("kugou-search-submit"));
        QVERIFY(s.rowsShown("kugou-search-row-0"));
        KugouSearchPageController* page = s.controller();
        QVERIFY(page);
        const auto asked = [&] {
            return QList<int>{s.platform.count("/search/composite"), s.platform.count("/search/song"),
                              s.platform.count("/search/album")};
        };
        const auto failedOn = [&](int tab) {
            return QTest::qWaitFor([&] { return page->tab() == tab && page->model()->state()->failed(); }, 20'000)
                   && s.waitFor("kugou-search-retry") && s.waitAtRest("kugou-search-retry");
        };
        QCOMPARE(asked(), (QList<int>{1, 0, 0}));

        QVERIFY(s.click("kugou-search-tab-1"));
        QVERIFY(failedOn(KugouSearchPageRules::Songs));
        QVERIFY(s.waitAtRest("kugou-search-tab-2") && s.click("kugou-search-tab-2"));
        QVERIFY(failedOn(KugouSearchPageRules::Albums));
        QCOMPARE(asked(), (QList<int>{1, 1, 1}));

        // Retry on the albums: the albums alone.
        QVERIFY(s.click("kugou-search-retry"));
        QVERIFY(s.rowsShown("kugou-search-row-2"));
        QVERIFY(page->model()->state()->loaded());
        QCOMPARE(asked(), (QList<int>{1, 1, 2}));

        // The composite loaded: its rows again, nothing asked.
        QVERIFY(s.waitAtRest("kugou-search-tab-0") && s.click("kugou-search-tab-0"));
        QVERIFY(s.rowsShown("kugou-search-more-entry-5"));
        QVERIFY(page->model()->state()->loaded());
        QCOMPARE(asked(), (QList<int>{1, 1, 2}));

        // The songs failed: shown again, they search once more and show their rows.
        QVERIFY(s.waitAtRest("kugou-search-tab-1") && s.click("kugou-search-tab-1"));
        QTRY_COMPARE_WITH_TIMEOUT(page->model()->rowCount(), 20, 20'000);
        QVERIFY(!s.item("kugou-search-retry"));
        QCOMPARE(asked(), (QList<int>{1, 2, 2}));

        // The albums keep what their Retry loaded.
        QVERIFY(s.waitAtRest("kugou-search-tab-2") && s.click("kugou-search-tab-2"));
        QVERIFY(s.rowsShown("kugou-search-row-2"));
        QCOMPARE(asked(), (QList<int>{1, 2, 2}));
    }
};

QTEST_MAIN(TestScreenKugouSearchPage)
#include "tst_screen_kugou_search_page.moc"
