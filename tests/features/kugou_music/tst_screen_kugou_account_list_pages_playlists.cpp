#include "kugou_list_page_driver.h"

// The account's own playlists on the shared list-page road, in English and Arabic at both desktop sizes.
class TestScreenKugouAccountListPagesPlaylists : public QObject {
    Q_OBJECT
private slots:
    void accountListRoads_data() { StreamingListPageContract::addRows({"playlists"}); }
    void accountListRoads() {
        kugou_list_page_contract::KugouListPageDriver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenKugouAccountListPagesPlaylists)
#include "tst_screen_kugou_account_list_pages_playlists.moc"
