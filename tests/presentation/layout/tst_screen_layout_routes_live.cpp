#include "layout_route_sweep.h"

// The layout and pixel check after a language switched live, English to Arabic and back, over the
// service pages and the library's hub (the other routes are swept at a start in each language).
class TestScreenLayoutRoutesLive : public QObject {
    Q_OBJECT
private slots:
    void pagesLieClearAcrossALiveSwitch_data() { QmlScreenStage::addDesktopSizes(); }
    void pagesLieClearAcrossALiveSwitch() { LayoutRouteSweep::runAcrossLiveSwitch(LayoutRouteSweep::liveSwitchRoutes()); }
};

QTEST_MAIN(TestScreenLayoutRoutesLive)
#include "tst_screen_layout_routes_live.moc"
