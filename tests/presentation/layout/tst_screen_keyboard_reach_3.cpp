#include "keyboard_reach_sweep.h"

// Slice 3 of the keyboard walk over every main page.
class TestScreenKeyboardReach3 : public QObject {
    Q_OBJECT
private slots:
    void everyPressIsATabStop_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void everyPressIsATabStop() { KeyboardReachSweep::run(3, KeyboardReachSweep::kSlices); }
};

QTEST_MAIN(TestScreenKeyboardReach3)
#include "tst_screen_keyboard_reach_3.moc"
