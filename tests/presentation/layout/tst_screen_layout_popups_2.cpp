#include "layout_popup_sweep.h"

// Slice 2 of the layout check over the sheets and dialogs the routes open.
class TestScreenLayoutPopups2 : public QObject {
    Q_OBJECT
private slots:
    void popupsLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void popupsLieClear() { LayoutRouteSweep::runPopups(2, LayoutRouteSweep::kPopupSlices); }
};

QTEST_MAIN(TestScreenLayoutPopups2)
#include "tst_screen_layout_popups_2.moc"
