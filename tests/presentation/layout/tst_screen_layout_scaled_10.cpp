#include "layout_route_sweep.h"

// Slice 10 of the layout check over every route, on a laptop's screen at 100 % to 200 %.
class TestScreenLayoutScaled10 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClearScaled_data() { LayoutRouteSweep::addLaptopScaleRows(); }
    void pagesLieClearScaled() { LayoutRouteSweep::runScaled(10, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutScaled10)
#include "tst_screen_layout_scaled_10.moc"
