#include "layout_route_sweep.h"

// Slice 6 of the layout check over every route.
class TestScreenLayoutRoutes6 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void pagesLieClear() { LayoutRouteSweep::run(6, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutRoutes6)
#include "tst_screen_layout_routes_6.moc"
