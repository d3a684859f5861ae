#include "netease_list_pages_stage.h"

// NetEase's list pages of a card (a playlist, an album, an artist) on the
// shared list-page road, at both desktop sizes in English and Arabic; the
// other kinds are in tst_screen_netease_list_pages_more.
class TestScreenNetEaseListPages : public QObject {
    Q_OBJECT
private slots:
    void roads_data() { StreamingListPageContract::addRows({"playlist", "album", "artist"}); }
    void roads() {
        netease_list_pages_screen::Driver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenNetEaseListPages)
#include "tst_screen_netease_list_pages.moc"
