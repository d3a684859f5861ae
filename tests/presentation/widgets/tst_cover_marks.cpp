/*
 * Compares the static geometry functions with fixed tables and rectangles, so nothing is painted.
 * The last test alone creates an item, to check that its two setters do not disturb each other.
 */
#include "presentation/widgets/cover_marks.h"
#include <QTest>

// The cover marks' drawing: the equaliser's four frames on a square 12-unit
// grid centred in its box, and the preparing ring inset by 2.
class TestCoverMarks : public QObject {
    Q_OBJECT
private slots:
    void framesCycleThroughTheTable_data() {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QList<int>>("heights");
        QTest::newRow("still") << 0 << QList<int>{5, 9, 7};
        QTest::newRow("1") << 1 << QList<int>{8, 5, 10};
        QTest::newRow("2") << 2 << QList<int>{10, 7, 5};
        QTest::newRow("3") << 3 << QList<int>{6, 10, 8};
        // Frame 5 is taken modulo the four frames, so it gives the heights of frame 1.
        QTest::newRow("wraps") << 5 << QList<int>{8, 5, 10};
    }
    void framesCycleThroughTheTable() {
        QFETCH(int, frame);
        QFETCH(QList<int>, heights);
        QCOMPARE(CoverEqBars::heights(frame), heights);
    }

    void barsStandOnOneLineOfASquareGrid() {
        // 36 × 24: the grid is 24 square (2 a unit), centred across.
        const QList<QRectF> bars = CoverEqBars::bars(QSizeF(36, 24), 0);
        QCOMPARE(bars.size(), 3);
        // At 2 a unit, the first bar starts one unit into the grid, is 2 units wide and 5 high,
        // and stands on unit 11: x 8, top 12, size 4 × 10.
        QCOMPARE(bars.at(0), QRectF(6 + 2, 22 - 10, 4, 10));
        QCOMPARE(bars.at(1), QRectF(6 + 10, 22 - 18, 4, 18));
        QCOMPARE(bars.at(2), QRectF(6 + 18, 22 - 14, 4, 14));
        for (const QRectF& bar : bars) QCOMPARE(bar.bottom(), 22.0);
    }

    void anEmptyBoxPaintsNothing() {
        // One zero side is enough to give no bars or a null ring box, whatever the other side is.
        QVERIFY(CoverEqBars::bars(QSizeF(0, 20), 1).isEmpty());
        QVERIFY(CoverPreparingRing::ringBox(QSizeF(20, 0)).isNull());
        QCOMPARE(CoverPreparingRing::ringBox(QSizeF(20, 20)), QRectF(2, 2, 16, 16));
    }

    void aColourChangeKeepsTheFrame() {
        CoverEqBars bars;
        bars.setFrame(2);
        bars.setColor(QColor(0x52, 0xC8, 0xFF));
        QCOMPARE(bars.frame(), 2);
        QCOMPARE(bars.color(), QColor(0x52, 0xC8, 0xFF));
    }
};

QTEST_MAIN(TestCoverMarks)
#include "tst_cover_marks.moc"
