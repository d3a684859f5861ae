#include "return_place_sweep.h"

// Slice 1 of the return check over every route.
class TestScreenReturnPlace1 : public QObject {
    Q_OBJECT
private slots:
    void pagesStandWhereLeft_data() { ReturnPlaceSweep::addRows(); }
    void pagesStandWhereLeft() { ReturnPlaceSweep::run(1, ReturnPlaceSweep::kSlices); }
};

QTEST_MAIN(TestScreenReturnPlace1)
#include "tst_screen_return_place_1.moc"
