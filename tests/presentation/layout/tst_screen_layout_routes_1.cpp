#include "layout_route_sweep.h"

// Slice 1 of the layout check over every route.
class TestScreenLayoutRoutes1 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void pagesLieClear() { LayoutRouteSweep::run(1, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutRoutes1)
#include "tst_screen_layout_routes_1.moc"
