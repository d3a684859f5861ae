#include "keyboard_reach_sweep.h"

// Slice 0 of the keyboard walk over every main page.
class TestScreenKeyboardReach0 : public QObject {
    Q_OBJECT
private slots:
    void everyPressIsATabStop_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void everyPressIsATabStop() { KeyboardReachSweep::run(0, KeyboardReachSweep::kSlices); }
};

QTEST_MAIN(TestScreenKeyboardReach0)
#include "tst_screen_keyboard_reach_0.moc"
