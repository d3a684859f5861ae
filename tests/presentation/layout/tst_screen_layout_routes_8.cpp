#include "layout_route_sweep.h"

// Slice 8 of the layout check over every route.
class TestScreenLayoutRoutes8 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void pagesLieClear() { LayoutRouteSweep::run(8, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutRoutes8)
#include "tst_screen_layout_routes_8.moc"
