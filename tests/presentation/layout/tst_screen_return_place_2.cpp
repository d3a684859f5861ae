#include "return_place_sweep.h"

// Slice 2 of the return check over every route.
class TestScreenReturnPlace2 : public QObject {
    Q_OBJECT
private slots:
    void pagesStandWhereLeft_data() { ReturnPlaceSweep::addRows(); }
    void pagesStandWhereLeft() { ReturnPlaceSweep::run(2, ReturnPlaceSweep::kSlices); }
};

QTEST_MAIN(TestScreenReturnPlace2)
#include "tst_screen_return_place_2.moc"
