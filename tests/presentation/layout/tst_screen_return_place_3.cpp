#include "return_place_sweep.h"

// Slice 3 of the return check over every route.
class TestScreenReturnPlace3 : public QObject {
    Q_OBJECT
private slots:
    void pagesStandWhereLeft_data() { ReturnPlaceSweep::addRows(); }
    void pagesStandWhereLeft() { ReturnPlaceSweep::run(3, ReturnPlaceSweep::kSlices); }
};

QTEST_MAIN(TestScreenReturnPlace3)
#include "tst_screen_return_place_3.moc"
