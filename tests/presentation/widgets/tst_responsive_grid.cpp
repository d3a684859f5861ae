#include "presentation/widgets/responsive_grid.h"
#include <QTest>

// The column rule every tile grid shares: tiles stay inside their sizes as
// the window widens, and a narrow one keeps the design's own count.
class TestResponsiveGrid : public QObject {
    Q_OBJECT

private slots:
    void columns_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("minTile");
        QTest::addColumn<double>("maxTile");
        QTest::addColumn<double>("gap");
        QTest::addColumn<int>("minColumns");
        QTest::addColumn<int>("columns");
        // Three 220-wide tiles and two gaps fill 684 exactly: the edge keeps three.
        QTest::newRow("exact fit") << 684.0 << 120.0 << 220.0 << 12.0 << 1 << 3;
        QTest::newRow("one past the fit") << 685.0 << 120.0 << 220.0 << 12.0 << 1 << 4;
        QTest::newRow("wide window") << 1400.0 << 120.0 << 220.0 << 12.0 << 3 << 7;
        // Phone width: tiles under their largest already, the design's three stay.
        QTest::newRow("narrow keeps the least") << 362.0 << 120.0 << 220.0 << 12.0 << 3 << 3;
        // A tight range: more columns would break the smallest size, so the tiles grow past the largest.
        QTest::newRow("smallest size wins") << 500.0 << 200.0 << 210.0 << 0.0 << 1 << 2;
        QTest::newRow("no gap") << 1000.0 << 100.0 << 250.0 << 0.0 << 1 << 4;
        QTest::newRow("zero width") << 0.0 << 120.0 << 220.0 << 12.0 << 2 << 2;
        QTest::newRow("negative width") << -50.0 << 120.0 << 220.0 << 12.0 << 0 << 1;
        QTest::newRow("no largest size") << 800.0 << 120.0 << 0.0 << 12.0 << 1 << 1;
    }
    void columns() {
        QFETCH(double, width);
        QFETCH(double, minTile);
        QFETCH(double, maxTile);
        QFETCH(double, gap);
        QFETCH(int, minColumns);
        QFETCH(int, columns);
        const int n = ResponsiveGrid::columns(width, minTile, maxTile, gap, minColumns);
        QCOMPARE(n, columns);
        // Whatever the count, the tiles and their gaps fill the width.
        if (width > 0) QCOMPARE(n * ResponsiveGrid::tileWidth(width, n, gap) + (n - 1) * gap, width);
    }

    void tileWidthNeverNegative() {
        QCOMPARE(ResponsiveGrid::tileWidth(10, 3, 12), 0.0);
        QCOMPARE(ResponsiveGrid::tileWidth(100, 0, 12), 100.0);
    }
};

QTEST_MAIN(TestResponsiveGrid)
#include "tst_responsive_grid.moc"
