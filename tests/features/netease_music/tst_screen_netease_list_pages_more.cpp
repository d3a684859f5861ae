#include "netease_list_pages_stage.h"

// NetEase's other list page kinds on the shared list-page road (a chart, a
// Mine list, the search's songs tab), at both desktop sizes in English and
// Arabic: a program of their own keeps each of the two short.
class TestScreenNetEaseListPagesMore : public QObject {
    Q_OBJECT
private slots:
    void roads_data() { StreamingListPageContract::addRows({"toplist", "mine", "search"}); }
    void roads() {
        netease_list_pages_screen::Driver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenNetEaseListPagesMore)
#include "tst_screen_netease_list_pages_more.moc"
