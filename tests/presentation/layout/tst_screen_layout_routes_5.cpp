#include "layout_route_sweep.h"

// Slice 5 of the layout check over every route.
class TestScreenLayoutRoutes5 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void pagesLieClear() { LayoutRouteSweep::run(5, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutRoutes5)
#include "tst_screen_layout_routes_5.moc"
