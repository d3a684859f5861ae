#include "layout_route_sweep.h"

// Slice 7 of the layout check over every route.
class TestScreenLayoutRoutes7 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void pagesLieClear() { LayoutRouteSweep::run(7, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutRoutes7)
#include "tst_screen_layout_routes_7.moc"
