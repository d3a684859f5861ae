#include "layout_popup_sweep.h"

// Slice 5 of the layout check over the sheets and dialogs the routes open.
class TestScreenLayoutPopups5 : public QObject {
    Q_OBJECT
private slots:
    void popupsLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void popupsLieClear() { LayoutRouteSweep::runPopups(5, LayoutRouteSweep::kPopupSlices); }
};

QTEST_MAIN(TestScreenLayoutPopups5)
#include "tst_screen_layout_popups_5.moc"
