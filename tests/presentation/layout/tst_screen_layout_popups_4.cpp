#include "layout_popup_sweep.h"

// Slice 4 of the layout check over the sheets and dialogs the routes open.
class TestScreenLayoutPopups4 : public QObject {
    Q_OBJECT
private slots:
    void popupsLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void popupsLieClear() { LayoutRouteSweep::runPopups(4, LayoutRouteSweep::kPopupSlices); }
};

QTEST_MAIN(TestScreenLayoutPopups4)
#include "tst_screen_layout_popups_4.moc"
