#include "layout_route_sweep.h"

// Slice 10 of the layout check over every route.
class TestScreenLayoutRoutes10 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void pagesLieClear() { LayoutRouteSweep::run(10, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutRoutes10)
#include "tst_screen_layout_routes_10.moc"
