#include "netease_list_pages_stage.h"

// Every NetEase list page kind on the shared list-page road, at both desktop
// sizes in English and Arabic.
class TestScreenNetEaseListPages : public QObject {
    Q_OBJECT
private slots:
    void roads_data() { StreamingListPageContract::addRows({"playlist", "album", "artist", "toplist", "mine", "search"}); }
    void roads() {
        netease_list_pages_screen::Driver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenNetEaseListPages)
#include "tst_screen_netease_list_pages.moc"
