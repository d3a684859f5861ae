#include "grid_columns.h"
#include "layout_check.h"
#include "netease_music_home_stage.h"
#include "screen_probe.h"

using namespace netease_home_screen;

// The entry page's tabs in a laptop's low window under the shell's chrome: the mine tab's list
// wheeled to its end, and the playlist square's trailing column beside the floating volume button.
namespace {
QRectF boxOf(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// The ends of `r` along the reading direction of a window `width` wide, from its leading edge.
QPair<qreal, qreal> readingSpan(const QRectF& r, qreal width, bool mirrored) {
    return mirrored ? qMakePair(width - r.right(), width - r.left()) : qMakePair(r.left(), r.right());
}

// The shown buttons inside `item`, itself included.
QList<QQuickItem*> buttonsIn(QQuickItem* item) {
    QList<QQuickItem*> out;
    if (!item->isVisible() || item->opacity() < 0.01) return out;
    if (item->inherits("QQuickAbstractButton")) out << item;
    for (QQuickItem* child : item->childItems()) out << buttonsIn(child);
    return out;
}

bool startLow(HomeStage& s, const QString& language, QSize size) {
    s.useLanguage(language);
    if (!s.start()) {
        qWarning().noquote() << s.screen.errorString();
        return false;
    }
    return s.resizeTo(size) && s.openPage() && QTest::qWaitFor([&] { return s.showsView(u"tabs"_qs); }, 15'000);
}
}  // namespace

class TestScreenNetEaseMusicHomeLow : public QObject {
    Q_OBJECT
private slots:
    // A 1366 x 768 laptop screen at 150 % leaves the mine tab 223 px under the tab strip: wheeled to
    // its end as a user does, it shows its last collection row whole above the chrome.
    void mineEndShowsTheLastRowWhole_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en 910x472") << u"en"_qs;
        QTest::newRow("ar 910x472") << u"ar"_qs;
    }
    void mineEndShowsTheLastRowWhole() {
        QFETCH(QString, language);
        HomeStage s;
        QVERIFY(startLow(s, language, QSize(910, 472)));
        QVERIFY(s.showTab(5, u"netease-mine-tab"_qs));
        const QString lastName = u"netease-mine-menu-3"_qs;
        QTRY_VERIFY_WITH_TIMEOUT(s.item(lastName) && s.item(lastName)->isVisible(), 10'000);
        QQuickItem* list = s.item(u"netease-mine-list"_qs);
        QQuickItem* chrome = s.item(u"bottom-chrome-combined-shell"_qs);
        QVERIFY(list && chrome);
        QVERIFY(!QuickItems::volumeButtonAtRest(s.window).isEmpty());  // the shell at rest around the tab
        QVERIFY(LayoutCheck::wheelToEnd(s.window, list));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot(u"netease_mine_end_910x472_"_qs + language).isEmpty());
        const QRectF last = boxOf(s.item(lastName));
        const double top = list->mapToScene(QPointF(0, 0)).y();
        const double foot = qMin(list->mapToScene(QPointF(0, list->height())).y(), chrome->mapToScene(QPointF(0, 0)).y());
        QVERIFY2(last.top() >= top - 0.5 && last.bottom() <= foot + 0.5,
                 qPrintable(u"the last row [%1 .. %2] is cut: the list shows %3 .. %4"_qs.arg(last.top()).arg(last.bottom())
                                .arg(top).arg(foot)));
    }

    // The square's trailing column (the left one in Arabic) level with the floating volume button:
    // its cards keep the other columns' width and their covers, four columns still at 720 px, yet
    // nothing of them that takes a press lies in the button's column, and the card beside the button
    // opens its playlist.
    void playlistSquareKeepsTheButtonsLane_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::newRow("en 720x574") << u"en"_qs << QSize(720, 574);
        QTest::newRow("ar 720x574") << u"ar"_qs << QSize(720, 574);
        QTest::newRow("ar 1092x574") << u"ar"_qs << QSize(1092, 574);
    }
    void playlistSquareKeepsTheButtonsLane() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        HomeStage s;
        QVERIFY(startLow(s, language, size));
        QVERIFY(s.showTab(1, u"netease-playlist-tab"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-playlist-7"_qs), 10'000);
        QQuickItem* grid = s.item(u"netease-playlist-grid"_qs);
        QVERIFY(grid);
        const int columns = gridColumns(grid);
        if (size.width() == 720) QCOMPARE(columns, 4);
        QVERIFY(columns >= 3);
        QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        // The grid scrolled to bring its second row level with the button.
        QQuickItem* trailing = s.item(u"netease-playlist-"_qs + QString::number(2 * columns - 1));
        QVERIFY(trailing);
        const qreal end = grid->property("originY").toReal() + grid->property("contentHeight").toReal() +
                          grid->property("bottomMargin").toReal() - grid->height();
        const qreal by = boxOf(trailing).center().y() - button.center().y();
        grid->setProperty("contentY", qMin(grid->property("contentY").toReal() + by, end));
        QVERIFY(QuickItems::waitAtRest(s.window));
        button = QuickItems::volumeButtonAtRest(s.window);
        trailing = s.item(u"netease-playlist-"_qs + QString::number(2 * columns - 1));
        QQuickItem* leading = s.item(u"netease-playlist-"_qs + QString::number(columns));
        QVERIFY(trailing && leading);
        QVERIFY2(boxOf(trailing).top() < button.bottom() && boxOf(trailing).bottom() > button.top(),
                 "the trailing card does not stand level with the button");
        QVERIFY(!s.shot(u"netease_playlist_lane_%1x%2_%3"_qs.arg(size.width()).arg(size.height()).arg(language)).isEmpty());

        const bool mirrored = language == u"ar";
        const qreal width = s.window->width();
        const auto lane = readingSpan(button, width, mirrored);
        const auto first = readingSpan(boxOf(leading), width, mirrored);
        const auto last = readingSpan(boxOf(trailing), width, mirrored);
        // Whole columns: the trailing card as wide as the leading one, reaching past the button's near side.
        QCOMPARE(last.second - last.first, first.second - first.first);
        QVERIFY(last.second > lane.first);
        // Nothing of it that takes a press, its title with it, lies in the button's column.
        const QRectF buttonColumn(button.left(), 0, button.width(), s.window->height());
        const QList<QQuickItem*> parts = buttonsIn(trailing);
        QVERIFY2(!parts.isEmpty(), "the trailing card takes no press");
        for (QQuickItem* part : parts) {
            const qreal partEnd = readingSpan(boxOf(part), width, mirrored).second;
            QVERIFY2(partEnd <= lane.first + 0.5, qPrintable(u"%1 ends at %2, in the button's column from %3"_qs
                                                                 .arg(part->objectName()).arg(partEnd).arg(lane.first)));
            QVERIFY2(QuickItems::clearOfAndPressable(s.window, part, buttonColumn),
                     qPrintable(QuickItems::notClearOf(s.window, part, buttonColumn)));
        }
        QQuickItem* title = QuickItems::findVisible(trailing, u"netease-square-title"_qs);
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), trailing->property("title").toString());
        QVERIFY(readingSpan(boxOf(title), width, mirrored).second <= lane.first + 0.5);
        // Its cover stays square and whole, under the button.
        QQuickItem* cover = QuickItems::findVisible(trailing, u"netease-square-cover"_qs);
        QVERIFY(cover);
        QCOMPARE(readingSpan(boxOf(cover), width, mirrored), last);
        QCOMPARE(cover->height(), cover->width());
        // The leading column keeps its whole card to press.
        for (QQuickItem* part : buttonsIn(leading)) QCOMPARE(readingSpan(boxOf(part), width, mirrored).second, first.second);

        // Pressed beside the button, the trailing card opens its playlist.
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QuickItems::sceneCentre(parts.first()).toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(s.topRouteName(), u"NetEasePlaylistDetailPage"_qs, 10'000);
    }
};

QTEST_MAIN(TestScreenNetEaseMusicHomeLow)
#include "tst_screen_netease_music_home_low.moc"
