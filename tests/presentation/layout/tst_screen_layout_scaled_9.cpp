#include "layout_route_sweep.h"

// Slice 9 of the layout check over every route, on a laptop's screen at 100 % to 200 %.
class TestScreenLayoutScaled9 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClearScaled_data() { LayoutRouteSweep::addLaptopScaleRows(); }
    void pagesLieClearScaled() { LayoutRouteSweep::runScaled(9, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutScaled9)
#include "tst_screen_layout_scaled_9.moc"
