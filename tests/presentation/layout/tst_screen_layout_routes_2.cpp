#include "layout_route_sweep.h"

// Slice 2 of the layout check over every route.
class TestScreenLayoutRoutes2 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void pagesLieClear() { LayoutRouteSweep::run(2, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutRoutes2)
#include "tst_screen_layout_routes_2.moc"
