#include "drawn_pixels.h"
#include "kugou_section_stage.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "quick_items.h"
#include "streaming_more_footer_check.h"
#include <QTest>

using namespace kugou_section_screen;

// The curated tab's grid over the kit's list page, at both desktop sizes in English and
// Arabic: a failed first page in the kit's words with Retry under the home's row, Retry's
// one request, a failed next page's footer retry that asks that page alone, a filter
// change that loads that filter's first page, and a pull or a filter change that fails
// over the cards, which keeps them without a failure over them.
class TestScreenKugouCuratedGrid : public QObject {
    Q_OBJECT

    static FakeReply page(int number, int count, int total) {
        QJsonArray list;
        for (int i = 1; i <= count; ++i)
            list.append(QJsonObject{{"album_id", QStringLiteral("p%1-%2").arg(number).arg(i)},
                                    {"album_name", QStringLiteral("Page %1 album %2").arg(number).arg(i)}, {"singer_name", "Cy"}});
        return FakeKugouPlatform::success(QJsonObject{{"list", list}, {"total", total}});
    }

private slots:
    void gridRoads_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("locale");
        for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
            for (const char* locale : {"en", "ar"})
                QTest::addRow("%dx%d %s", size.width(), size.height(), locale) << size << QString::fromLatin1(locale);
    }
    void gridRoads() {
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        const QString suffix = QStringLiteral("%1x%2_%3").arg(size.width()).arg(size.height()).arg(locale);
        const char* path = "/perfection_album/search";
        KugouSectionStage s;
        if (locale != u"en") {
            s.screen.app().localeProvider().setLanguageTag(locale);
            s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        }
        QVERIFY2(s.boot(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));

        // The first page fails: under the home's row, the kit's words and Retry, no cards.
        s.platform.queue(path, FakeReply::withStatus(503));
        QVERIFY(s.openSectionHoldingBanners());
        QVERIFY(s.waitAndClick("kugou-tab-curated"));
        QVERIFY(s.waitFor("kugou-curated-grid-retry", 20'000));
        QObject* controller = s.item("kugouCuratedTab")->property("controller").value<QObject*>();
        auto* grid = controller ? controller->property("grid").value<StreamingListPage*>() : nullptr;
        QVERIFY(grid);
        const QString unavailable = StreamingFailureText::message(Failure{OutcomeKind::ServerError, {}}, locale);
        QTRY_COMPARE(s.item("kugou-curated-grid-message")->property("text").toString(), unavailable);
        QCOMPARE(grid->rows()->rowCount(), 0);
        QVERIFY(s.waitFor("kugou-curated-row-0"));
        QVERIFY(s.waitAtRest("kugou-curated-grid-retry"));
        QVERIFY(!s.shot("kugou_curated_failed_" + suffix).isEmpty());

        // Retry asks the first page once more and shows it.
        int asked = s.platform.count(path);
        s.platform.queue(path, page(1, 20, 22));
        QVERIFY(s.click("kugou-curated-grid-retry"));
        QVERIFY(s.waitFor("kugou-curated-album-0", 20'000));
        QTRY_COMPARE(grid->rows()->rowCount(), 20);
        QCOMPARE(s.platform.count(path), asked + 1);
        QCOMPARE(s.platform.bodies(path).last().value("page").toInt(), 1);
        QVERIFY(!s.item("kugou-curated-grid-retry") || !s.item("kugou-curated-grid-retry")->isVisible());
        QVERIFY(s.waitAtRest("kugou-curated-album-0"));
        // A card's Latin title starts at the card's leading edge, the right one in Arabic.
        const int leading = locale == u"ar" ? Qt::AlignRight : Qt::AlignLeft;
        QCOMPARE(s.item("kugou-curated-album-title-0")->property("effectiveHorizontalAlignment").toInt(), leading);
        QVERIFY(!s.shot("kugou_curated_loaded_" + suffix).isEmpty());

        // The next page fails: the cards stay, the footer says why; its Retry asks that page alone.
        s.platform.queue(path, FakeReply::withStatus(503));
        QQuickItem* view = s.item("kugou-curated-grid");
        const auto toEnd = [&] {
            view->setProperty("contentY", view->property("contentHeight").toDouble() + view->property("originY").toDouble() -
                                              view->height() + view->property("bottomMargin").toDouble());
        };
        QTRY_VERIFY_WITH_TIMEOUT(([&] { toEnd(); return !grid->rows()->moreFailure().isEmpty(); }()), 20'000);
        QCOMPARE(grid->rows()->rowCount(), 20);
        QVERIFY(grid->state()->loaded());
        QTRY_VERIFY(s.item("kugou-curated-more-retry") && s.item("kugou-curated-more-retry")->isVisible());
        toEnd();
        QVERIFY(s.waitAtRest("kugou-curated-more-retry"));
        QVERIFY(!s.shot("kugou_curated_more_failed_" + suffix).isEmpty());
        const QString footer = StreamingMoreFooterCheck::fault(s.window, u"kugou-curated"_qs, unavailable, locale);
        QVERIFY2(footer.isEmpty(), qPrintable(footer));
        asked = s.platform.count(path);
        s.platform.queue(path, page(2, 2, 22));
        QVERIFY(s.click("kugou-curated-more-retry"));
        QTRY_COMPARE_WITH_TIMEOUT(grid->rows()->rowCount(), 22, 20'000);
        QCOMPARE(s.platform.count(path), asked + 1);
        QCOMPARE(s.platform.bodies(path).last().value("page").toInt(), 2);
        QVERIFY(grid->rows()->moreFailure().isEmpty());

        // A chosen tag: that filter's first page replaces the cards.
        view->setProperty("contentY", view->property("originY"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-curated-filter") && s.settled("kugou-curated-filter"), 10'000);
        QVERIFY(s.waitAtRest("kugou-curated-filter") && s.click("kugou-curated-filter"));
        QVERIFY(s.waitFor("kugou-filter-chip-1-t2") && s.waitAtRest("kugou-filter-chip-1-t2"));
        QVERIFY(s.click("kugou-filter-chip-1-t2"));
        asked = s.platform.count(path);
        s.platform.queue(path, page(7, 3, 3));
        QVERIFY(s.waitAtRest("kugou-curated-filter-confirm") && s.click("kugou-curated-filter-confirm"));
        QTRY_COMPARE_WITH_TIMEOUT(grid->rows()->rowCount(), 3, 20'000);
        QCOMPARE(s.platform.count(path), asked + 1);
        const QJsonObject body = s.platform.bodies(path).last();
        QCOMPARE(body.value("page").toInt(), 1);
        QCOMPARE(body.value("type_ids_children").toArray(), QJsonArray{"t2"});
        QCOMPARE(grid->rows()->rowAt(0)->id, QStringLiteral("p7-1"));
        QVERIFY(s.waitFor("kugou-curated-album-2"));
        QVERIFY(!s.shot("kugou_curated_filtered_" + suffix).isEmpty());
        // The chosen filter's words stand at the bar's start, the way the page reads, whatever their script.
        const QRectF label = DrawnPixels::areaOf(s.window, s.item("kugou-curated-filter-label"));
        const QRectF words = DrawnPixels::brightSpan(s.window->grabWindow(), label, 120);
        QVERIFY2(!words.isEmpty() && (locale == u"ar" ? label.right() - words.right() < 6 : words.left() - label.left() < 6),
                 qPrintable(QStringLiteral("words %1..%2 in %3..%4").arg(words.left()).arg(words.right()).arg(label.left()).arg(label.right())));

        // A pull that fails over the cards: they stay, with no failure or Retry over them.
        const auto failureShown = [&] {
            for (const char* name : {"kugou-curated-grid-retry", "kugou-curated-grid-message"})
                if (QQuickItem* it = s.item(name); it && it->isVisible()) return true;
            return false;
        };
        const auto keepsFiltered = [&] {
            QCOMPARE(grid->rows()->rowCount(), 3);
            QCOMPARE(grid->rows()->rowAt(0)->id, QStringLiteral("p7-1"));
            QVERIFY(grid->state()->loaded());
            QVERIFY(!failureShown());
            QVERIFY(s.item("kugou-curated-album-2") && s.item("kugou-curated-album-2")->isVisible());
        };
        QVERIFY(s.waitAtRest("kugou-curated-grid") && QuickItems::waitAtRest(s.window));
        asked = s.platform.count(path);
        s.platform.queue(path, FakeReply::withStatus(503));
        QVERIFY(QuickItems::pullDown(s.window, "kugou-curated-grid"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count(path) > asked && !grid->state()->loading(), 20'000);
        keepsFiltered();
        if (QTest::currentTestFailed()) return;
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!failureShown());
        QVERIFY(!s.shot("kugou_curated_refresh_failed_" + suffix).isEmpty());

        // A filter change that fails: the last filter's cards stay, with no failure over them.
        QVERIFY(s.waitAtRest("kugou-curated-filter") && s.click("kugou-curated-filter"));
        QVERIFY(s.waitFor("kugou-filter-chip-1-t3") && s.waitAtRest("kugou-filter-chip-1-t3"));
        QVERIFY(s.click("kugou-filter-chip-1-t3"));
        asked = s.platform.count(path);
        s.platform.queue(path, FakeReply::withStatus(503));
        QVERIFY(s.waitAtRest("kugou-curated-filter-confirm") && s.click("kugou-curated-filter-confirm"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count(path) > asked && !grid->state()->loading(), 20'000);
        QVERIFY(s.platform.bodies(path).last().value("type_ids_children").toArray().contains(QJsonValue("t3")));
        keepsFiltered();
        if (QTest::currentTestFailed()) return;
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!failureShown());
        QVERIFY(!s.shot("kugou_curated_filter_failed_" + suffix).isEmpty());
        QCOMPARE(s.platform.faults, QStringList());
    }
};

QTEST_MAIN(TestScreenKugouCuratedGrid)
#include "tst_screen_kugou_curated_grid.moc"
