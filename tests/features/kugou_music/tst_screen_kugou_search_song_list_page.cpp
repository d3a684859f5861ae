#include "kugou_list_page_driver.h"

// The search's songs tab on the shared list-page road, in English and Arabic at both desktop sizes.
class TestScreenKugouSearchSongListPage : public QObject {
    Q_OBJECT
private slots:
    void songTabRoads_data() { StreamingListPageContract::addRows({"search songs"}); }
    void songTabRoads() {
        kugou_list_page_contract::KugouListPageDriver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenKugouSearchSongListPage)
#include "tst_screen_kugou_search_song_list_page.moc"
