#include "presentation/widgets/trailing_column_lane.h"
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

// A grid's columns in a view 900 wide whose trailing 74 are kept clear for the
// floating volume button: the column that reaches into that lane, where it is
// shown now, ends its pressable part at the lane's edge; the others keep all.
class TestTrailingColumnLane : public QObject {
    Q_OBJECT

private slots:
    void givesUpWhatReachesTheLane_data() {
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<double>("lane");
        QTest::addColumn<double>("columnX");
        QTest::addColumn<double>("columnWidth");
        QTest::addColumn<double>("scrolledBy");
        QTest::addColumn<double>("clearance");
        // Two columns 16 in from either edge: the trailing one ends 16 from the edge, 58 into the lane.
        QTest::newRow("en trailing column") << false << 74.0 << 458.0 << 426.0 << 0.0 << 58.0;
        QTest::newRow("en leading column") << false << 74.0 << 16.0 << 426.0 << 0.0 << 0.0;
        // Right to left the trailing column stands at the left.
        QTest::newRow("ar trailing column") << true << 74.0 << 16.0 << 426.0 << 0.0 << 58.0;
        QTest::newRow("ar leading column") << true << 74.0 << 458.0 << 426.0 << 0.0 << 0.0;
        // No volume button (a DAC alone): nothing is given up.
        QTest::newRow("en no button") << false << 0.0 << 458.0 << 426.0 << 0.0 << 0.0;
        QTest::newRow("ar no button") << true << 0.0 << 16.0 << 426.0 << 0.0 << 0.0;
        // A column running past the view's edge gives up the lane, no more.
        QTest::newRow("en column past the edge") << false << 74.0 << 700.0 << 400.0 << 0.0 << 74.0;
        // Out of sight at first, scrolled in to end at the edge; and one scrolled out of the lane.
        QTest::newRow("en scrolled to the edge") << false << 74.0 << 1000.0 << 400.0 << 500.0 << 74.0;
        QTest::newRow("en scrolled out of the lane") << false << 74.0 << 458.0 << 426.0 << 100.0 << 0.0;
        QTest::newRow("ar scrolled to the edge") << true << 74.0 << -500.0 << 400.0 << -500.0 << 74.0;
    }
    void givesUpWhatReachesTheLane() {
        QFETCH(bool, mirrored);
        QFETCH(double, lane);
        QFETCH(double, columnX);
        QFETCH(double, columnWidth);
        QFETCH(double, scrolledBy);
        QFETCH(double, clearance);
        QQuickItem view;
        view.setSize({900, 226});
        QQuickItem content(&view);
        QQuickItem column(&content);
        column.setPosition({columnX, 0});
        column.setSize({columnWidth, 226});
        TrailingColumnLane rule;
        rule.setView(&view);
        rule.setColumn(&column);
        rule.setMirrored(mirrored);
        rule.setLane(lane);
        // The view scrolls as a list's does: its content moves the other way.
        content.setX(-scrolledBy);
        QCOMPARE(rule.clearance(), clearance);
    }

    // The button that comes or goes, and a view that widens, move the row's end at once.
    void followsTheButtonAndTheWidth() {
        QQuickItem view;
        view.setSize({900, 226});
        QQuickItem content(&view);
        QQuickItem column(&content);
        column.setPosition({458, 0});
        column.setSize({426, 226});
        TrailingColumnLane rule;
        rule.setView(&view);
        rule.setColumn(&column);
        QSignalSpy changed(&rule, &TrailingColumnLane::clearanceChanged);
        QCOMPARE(rule.clearance(), 0.0);
        rule.setLane(74);
        QCOMPARE(rule.clearance(), 58.0);
        view.setWidth(1200);
        QCOMPARE(rule.clearance(), 0.0);
        column.setWidth(726);
        QCOMPARE(rule.clearance(), 58.0);
        rule.setLane(0);
        QCOMPARE(rule.clearance(), 0.0);
        QCOMPARE(changed.count(), 4);
    }
};

QTEST_MAIN(TestTrailingColumnLane)
#include "tst_trailing_column_lane.moc"
