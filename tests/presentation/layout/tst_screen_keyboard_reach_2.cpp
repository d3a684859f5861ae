#include "keyboard_reach_sweep.h"

// Slice 2 of the keyboard walk over every main page.
class TestScreenKeyboardReach2 : public QObject {
    Q_OBJECT
private slots:
    void everyPressIsATabStop_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void everyPressIsATabStop() { KeyboardReachSweep::run(2, KeyboardReachSweep::kSlices); }
};

QTEST_MAIN(TestScreenKeyboardReach2)
#include "tst_screen_keyboard_reach_2.moc"
