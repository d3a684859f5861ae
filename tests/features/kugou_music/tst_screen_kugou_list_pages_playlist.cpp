#include "kugou_list_page_driver.h"

// The own playlist's page on the shared list-page road, in English and Arabic at both desktop sizes.
class TestScreenKugouListPagesPlaylist : public QObject {
    Q_OBJECT
private slots:
    void playlistPageRoads_data() { StreamingListPageContract::addRows({"playlist"}); }
    void playlistPageRoads() {
        kugou_list_page_contract::KugouListPageDriver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenKugouListPagesPlaylist)
#include "tst_screen_kugou_list_pages_playlist.moc"
