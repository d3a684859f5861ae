#include "return_place_sweep.h"

// Slice 0 of the return check over every route.
class TestScreenReturnPlace0 : public QObject {
    Q_OBJECT
private slots:
    void pagesStandWhereLeft_data() { ReturnPlaceSweep::addRows(); }
    void pagesStandWhereLeft() { ReturnPlaceSweep::run(0, ReturnPlaceSweep::kSlices); }
};

QTEST_MAIN(TestScreenReturnPlace0)
#include "tst_screen_return_place_0.moc"
