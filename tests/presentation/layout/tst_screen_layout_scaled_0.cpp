#include "layout_route_sweep.h"

// Slice 0 of the layout check over every route, on a laptop's screen at 100 % to 200 %.
class TestScreenLayoutScaled0 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClearScaled_data() { LayoutRouteSweep::addLaptopScaleRows(); }
    void pagesLieClearScaled() { LayoutRouteSweep::runScaled(0, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutScaled0)
#include "tst_screen_layout_scaled_0.moc"
