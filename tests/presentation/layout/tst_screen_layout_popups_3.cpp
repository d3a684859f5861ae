#include "layout_popup_sweep.h"

// Slice 3 of the layout check over the sheets and dialogs the routes open.
class TestScreenLayoutPopups3 : public QObject {
    Q_OBJECT
private slots:
    void popupsLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void popupsLieClear() { LayoutRouteSweep::runPopups(3, LayoutRouteSweep::kPopupSlices); }
};

QTEST_MAIN(TestScreenLayoutPopups3)
#include "tst_screen_layout_popups_3.moc"
