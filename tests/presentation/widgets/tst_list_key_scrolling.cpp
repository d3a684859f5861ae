#include "presentation/widgets/list_key_scrolling.h"
#include <QTest>

Q_DECLARE_METATYPE(ListKeyScrolling::Extent)

// Where each scroll key puts the top of a list: a page is nine tenths of the
// view, and no key carries the list past either end, margins included.
class TestListKeyScrolling : public QObject {
    Q_OBJECT
private slots:
    void targetY_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<ListKeyScrolling::Extent>("extent");
        QTest::addColumn<double>("expected");
        // 2000 of content in a 400 high view, scrolled to 300.
        const ListKeyScrolling::Extent middle{300, 0, 2000, 400, 0, 0};
        QTest::newRow("home") << int(Qt::Key_Home) << middle << 0.0;
        QTest::newRow("end") << int(Qt::Key_End) << middle << 1600.0;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << middle << 660.0;
        QTest::newRow("page up stops at the top") << int(Qt::Key_PageUp) << middle << 0.0;
        const ListKeyScrolling::Extent nearTop{500, 0, 1000, 400, 0, 0};
        QTest::newRow("page up") << int(Qt::Key_PageUp) << nearTop << 140.0;
        QTest::newRow("page down stops at the end") << int(Qt::Key_PageDown) << nearTop << 600.0;
        // Margins and a moved origin (a list that grew upwards) widen the range.
        const ListKeyScrolling::Extent margins{0, -50, 1000, 400, 8, 132};
        QTest::newRow("home with a top margin") << int(Qt::Key_Home) << margins << -58.0;
        QTest::newRow("end with a bottom margin") << int(Qt::Key_End) << margins << 682.0;
        // Content shorter than the view stays where it is.
        const ListKeyScrolling::Extent shortList{0, 0, 200, 400, 0, 0};
        QTest::newRow("short end") << int(Qt::Key_End) << shortList << 0.0;
        QTest::newRow("short page down") << int(Qt::Key_PageDown) << shortList << 0.0;
    }
    void targetY() {
        QFETCH(int, key);
        QFETCH(ListKeyScrolling::Extent, extent);
        QFETCH(double, expected);
        QCOMPARE(ListKeyScrolling::targetY(key, extent), expected);
    }

    void onlyBareScrollKeys() {
        QVERIFY(ListKeyScrolling::isScrollKey(Qt::Key_PageDown, Qt::NoModifier));
        QVERIFY(ListKeyScrolling::isScrollKey(Qt::Key_End, Qt::KeypadModifier));
        QVERIFY(!ListKeyScrolling::isScrollKey(Qt::Key_Home, Qt::ControlModifier));
        QVERIFY(!ListKeyScrolling::isScrollKey(Qt::Key_Down, Qt::NoModifier));
    }
};

QTEST_MAIN(TestListKeyScrolling)
#include "tst_list_key_scrolling.moc"
