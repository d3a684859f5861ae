#include "layout_route_sweep.h"

// Slice 3 of the layout check over every route.
class TestScreenLayoutRoutes3 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void pagesLieClear() { LayoutRouteSweep::run(3, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutRoutes3)
#include "tst_screen_layout_routes_3.moc"
