#include "layout_route_sweep.h"

// Slice 0 of the layout check over every route.
class TestScreenLayoutRoutes0 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void pagesLieClear() { LayoutRouteSweep::run(0, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutRoutes0)
#include "tst_screen_layout_routes_0.moc"
