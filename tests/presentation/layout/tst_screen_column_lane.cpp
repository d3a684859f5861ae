#include "layout_route_sweep.h"

// Song columns laid across the whole page (Kugou's hot songs, NetEase's hearted
// songs) under the shell's floating volume button: the trailing column (the
// left one in Arabic) still reaches the page's edge at the other columns'
// width, yet nothing of it that takes a press lies in the button's column, and
// what lies beside the button takes its own press.
namespace {
struct ColumnsPage {
    const char* name;
    const char* route;
    const char* item;  // a song's row or card, before its number; three to a column, in order
};

const ColumnsPage kColumnsPages[] = {
    {"kugou hot songs", "KugouCategoryDetailPage", "kugou-category-hot-"},
    {"netease hearted songs", "NetEaseMusicPage", "netease-card-heart-"},
};

// `r`'s edges along the reading direction of a window `width` wide: from its leading edge.
struct Span {
    qreal start;
    qreal end;
};
Span alongReading(const QRectF& r, qreal width, bool mirrored) {
    return mirrored ? Span{width - r.right(), width - r.left()} : Span{r.left(), r.right()};
}

QRectF sceneBox(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// Whether `item`'s leading part is drawn: inside every view that clips it (a sideways list's
// columns past its edge are made but not shown).
bool leadingEdgeShown(const QQuickItem* item, bool mirrored) {
    const QRectF box = sceneBox(item);
    const QPointF leading(mirrored ? box.right() - 1 : box.left() + 1, box.center().y());
    for (const QQuickItem* p = item->parentItem(); p; p = p->parentItem())
        if (p->clip() && !sceneBox(p).contains(leading)) return false;
    return true;
}

// What takes a press in `item`: itself and the buttons inside it, as shown.
QList<QQuickItem*> pressables(QQuickItem* item) {
    QList<QQuickItem*> out;
    if (!item->isVisible() || item->opacity() < 0.01) return out;
    if (item->inherits("QQuickAbstractButton")) out << item;
    for (QQuickItem* child : item->childItems()) out << pressables(child);
    return out;
}
}  // namespace

class TestScreenColumnLane : public QObject {
    Q_OBJECT
private slots:
    void trailingColumnKeepsTheButtonsLane_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        // A laptop's window: the columns' rows reach down beside the button.
        for (const ColumnsPage& page : kColumnsPages)
            for (const char* language : {"en", "ar"})
                QTest::addRow("%s %s 1092x574", page.name, language)
                    << QString::fromLatin1(page.route) << QString::fromLatin1(page.item) << QString::fromLatin1(language)
                    << QSize(1092, 574);
    }
    void trailingColumnKeepsTheButtonsLane() {
        QFETCH(QString, route);
        QFETCH(QString, item);
        QFETCH(QString, language);
        QFETCH(QSize, size);
        LayoutRouteSweep::Stage s;
        QVERIFY2(s.start(language, size), qPrintable(s.screen.errorString()));
        LayoutRouteSweep::Stage::OpenPage open;
        const QString refused = s.openPage(route, s.item(QStringLiteral("home-screen")), open);
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        QVERIFY(LayoutCheck::restWithin(s.window, open.page).isEmpty());
        QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        const bool mirrored = language == QLatin1String("ar");
        const qreal width = s.window->width();
        // The columns shown, each by its songs.
        const auto readColumns = [&] {
            QList<QList<QQuickItem*>> out;
            for (int n = 0;; ++n) {
                QQuickItem* song = QuickItems::findVisible(open.page, item + QString::number(n));
                if (!song) break;
                if (!leadingEdgeShown(song, mirrored)) continue;
                if (n % 3 == 0) out.append(QList<QQuickItem*>{});
                out.last() << song;
            }
            return out;
        };
        QList<QList<QQuickItem*>> columns = readColumns();
        QVERIFY2(columns.size() >= 2, "the songs stand in fewer than two columns");
        // The page scrolled, as a swipe would, to bring the trailing column's row nearest the button
        // level with it.
        QQuickItem* scroller = columns.last().first()->parentItem();
        while (scroller && !(scroller->inherits("QQuickFlickable") &&
                             scroller->property("contentHeight").toReal() > scroller->height() + 1))
            scroller = scroller->parentItem();
        if (scroller) {
            const qreal y = scroller->property("contentY").toReal();
            const qreal top = scroller->property("originY").toReal() - scroller->property("topMargin").toReal();
            const qreal end = scroller->property("originY").toReal() + scroller->property("contentHeight").toReal() +
                              scroller->property("bottomMargin").toReal() - scroller->height();
            qreal by = 0;
            for (QQuickItem* song : std::as_const(columns.last())) {
                const qreal to = sceneBox(song).center().y() - button.center().y();
                if (by == 0 || qAbs(to) < qAbs(by)) by = to;
            }
            scroller->setProperty("contentY", qBound(top, y + by, qMax(top, end)));
            QVERIFY(LayoutCheck::restWithin(s.window, open.page).isEmpty());
            button = QuickItems::volumeButtonAtRest(s.window);
            QVERIFY(!button.isEmpty());
            columns = readColumns();
            QVERIFY2(columns.size() >= 2, "the songs stand in fewer than two columns once scrolled");
        }
        (void)s.shot(QStringLiteral("column_lane_%1_%2").arg(route, language));
        const Span first = alongReading(sceneBox(columns.first().first()), width, mirrored);
        const Span last = alongReading(sceneBox(columns.last().first()), width, mirrored);
        const Span lane = alongReading(button, width, mirrored);
        // As wide as the page: the trailing column, at the leading one's width, ends as far from the
        // trailing edge as the leading one starts from the leading edge, past the button's near side.
        const qreal reach = last.start + (first.end - first.start);
        QVERIFY2(qAbs(reach - (width - first.start)) <= 1,
                 qPrintable(QStringLiteral("the trailing column would end at %1, not %2").arg(reach).arg(width - first.start)));
        QVERIFY(reach > lane.start);

        // Nothing of the trailing column that takes a press lies in the button's column; where it
        // stands beside the button it takes its own press.
        const QRectF buttonColumn(button.left(), 0, button.width(), s.window->height());
        int beside = 0;
        for (QQuickItem* song : std::as_const(columns.last())) {
            const QList<QQuickItem*> parts = pressables(song);
            QVERIFY2(!parts.isEmpty(), qPrintable(song->objectName() + QStringLiteral(" takes no press")));
            for (QQuickItem* part : parts) {
                const QRectF box = sceneBox(part);
                const Span at = alongReading(box, width, mirrored);
                QVERIFY2(at.end <= lane.start + 0.5,
                         qPrintable(QStringLiteral("%1's %2 ends at %3, in the button's column from %4")
                                        .arg(song->objectName(), QString::fromLatin1(part->metaObject()->className()))
                                        .arg(at.end)
                                        .arg(lane.start)));
                if (box.center().y() < button.top() || box.center().y() > button.bottom()) continue;
                ++beside;
                QVERIFY2(QuickItems::clearOfAndPressable(s.window, part, buttonColumn),
                         qPrintable(QuickItems::notClearOf(s.window, part, buttonColumn)));
            }
        }
        QVERIFY2(beside > 0, "no row of the trailing column stands beside the button");
        // The leading column's rows keep their whole width: only the trailing one gives the lane up.
        for (QQuickItem* part : pressables(columns.first().first()))
            if (part->inherits("QQuickItemDelegate") || part == columns.first().first())
                QCOMPARE(alongReading(sceneBox(part), width, mirrored).end, first.end);
        QVERIFY(s.closePage(open).isEmpty());
    }
};

QTEST_MAIN(TestScreenColumnLane)
#include "tst_screen_column_lane.moc"
