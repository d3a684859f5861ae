#include "layout_route_sweep.h"

// Slice 6 of the layout check over every route, on a laptop's screen at 100 % to 200 %.
class TestScreenLayoutScaled6 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClearScaled_data() { LayoutRouteSweep::addLaptopScaleRows(); }
    void pagesLieClearScaled() { LayoutRouteSweep::runScaled(6, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutScaled6)
#include "tst_screen_layout_scaled_6.moc"
