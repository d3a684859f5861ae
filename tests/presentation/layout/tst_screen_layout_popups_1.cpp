#include "layout_popup_sweep.h"

// Slice 1 of the layout check over the sheets and dialogs the routes open.
class TestScreenLayoutPopups1 : public QObject {
    Q_OBJECT
private slots:
    void popupsLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void popupsLieClear() { LayoutRouteSweep::runPopups(1, LayoutRouteSweep::kPopupSlices); }
};

QTEST_MAIN(TestScreenLayoutPopups1)
#include "tst_screen_layout_popups_1.moc"
