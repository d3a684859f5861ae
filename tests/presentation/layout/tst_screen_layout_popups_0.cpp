#include "layout_popup_sweep.h"

// Slice 0 of the layout check over the sheets and dialogs the routes open.
class TestScreenLayoutPopups0 : public QObject {
    Q_OBJECT
private slots:
    void popupsLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void popupsLieClear() { LayoutRouteSweep::runPopups(0, LayoutRouteSweep::kPopupSlices); }
};

QTEST_MAIN(TestScreenLayoutPopups0)
#include "tst_screen_layout_popups_0.moc"
