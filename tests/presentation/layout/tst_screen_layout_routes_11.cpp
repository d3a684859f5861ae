#include "layout_route_sweep.h"

// Slice 11 of the layout check over every route.
class TestScreenLayoutRoutes11 : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void pagesLieClear() { LayoutRouteSweep::run(11, LayoutRouteSweep::kSlices); }
};

QTEST_MAIN(TestScreenLayoutRoutes11)
#include "tst_screen_layout_routes_11.moc"
