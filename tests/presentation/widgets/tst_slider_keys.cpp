#include "presentation/widgets/slider_keys.h"
#include <QTest>

// The arrow keys on the app's sliders and seek bars, as Qt's own sliders read them.
class TestSliderKeys : public QObject {
    Q_OBJECT

private slots:
    void step_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<int>("step");
        QTest::newRow("right raises") << int(Qt::Key_Right) << 0 << false << 1;
        QTest::newRow("left lowers") << int(Qt::Key_Left) << 0 << false << -1;
        QTest::newRow("up raises") << int(Qt::Key_Up) << 0 << false << 1;
        QTest::newRow("down lowers") << int(Qt::Key_Down) << 0 << false << -1;
        // A scale that runs from the right: left goes towards its end.
        QTest::newRow("mirrored left raises") << int(Qt::Key_Left) << 0 << true << 1;
        QTest::newRow("mirrored right lowers") << int(Qt::Key_Right) << 0 << true << -1;
        QTest::newRow("mirrored up still raises") << int(Qt::Key_Up) << 0 << true << 1;
        QTest::newRow("keypad arrow") << int(Qt::Key_Right) << int(Qt::KeypadModifier) << false << 1;
        // Shortcuts and other keys are not the slider's.
        QTest::newRow("alt+left is the back shortcut") << int(Qt::Key_Left) << int(Qt::AltModifier) << false << 0;
        QTest::newRow("ctrl+up") << int(Qt::Key_Up) << int(Qt::ControlModifier) << false << 0;
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << false << 0;
        QTest::newRow("tab") << int(Qt::Key_Tab) << 0 << false << 0;
    }
    void step() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, mirrored);
        QFETCH(int, step);
        QCOMPARE(SliderKeys::step(key, modifiers, mirrored), step);
    }
};

QTEST_GUILESS_MAIN(TestSliderKeys)
#include "tst_slider_keys.moc"
