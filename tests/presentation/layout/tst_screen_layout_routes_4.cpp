#include "layout_route_sweep.h"

// Slice 4 of the layout check over every route.
class TestScreenLayoutRoutes4 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void pagesLieClear() { LayoutRouteSweep::run(4, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutRoutes4)
#include "tst_screen_layout_routes_4.moc"
