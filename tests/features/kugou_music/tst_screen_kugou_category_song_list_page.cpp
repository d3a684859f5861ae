#include "kugou_list_page_driver.h"

// A category's full song list on the shared list-page road, in English and Arabic at both desktop sizes.
class TestScreenKugouCategorySongListPage : public QObject {
    Q_OBJECT
private slots:
    void songListRoads_data() { StreamingListPageContract::addRows({"category songs"}); }
    void songListRoads() {
        kugou_list_page_contract::KugouListPageDriver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenKugouCategorySongListPage)
#include "tst_screen_kugou_category_song_list_page.moc"
