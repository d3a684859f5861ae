#include "layout_route_sweep.h"

// Slice 9 of the layout check over every route.
class TestScreenLayoutRoutes9 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void pagesLieClear() { LayoutRouteSweep::run(9, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutRoutes9)
#include "tst_screen_layout_routes_9.moc"
