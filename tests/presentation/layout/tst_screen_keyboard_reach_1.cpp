#include "keyboard_reach_sweep.h"

// Slice 1 of the keyboard walk over every main page.
class TestScreenKeyboardReach1 : public QObject {
    Q_OBJECT
private slots:
    void everyPressIsATabStop_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void everyPressIsATabStop() { KeyboardReachSweep::run(1, KeyboardReachSweep::kSlices); }
};

QTEST_MAIN(TestScreenKeyboardReach1)
#include "tst_screen_keyboard_reach_1.moc"
