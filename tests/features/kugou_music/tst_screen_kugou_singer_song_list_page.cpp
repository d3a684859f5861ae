#include "kugou_list_page_driver.h"

// A singer's full song list on the shared list-page road, in English and Arabic at both desktop sizes.
class TestScreenKugouSingerSongListPage : public QObject {
    Q_OBJECT
private slots:
    void songListRoads_data() { StreamingListPageContract::addRows({"singer songs"}); }
    void songListRoads() {
        kugou_list_page_contract::KugouListPageDriver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenKugouSingerSongListPage)
#include "tst_screen_kugou_singer_song_list_page.moc"
