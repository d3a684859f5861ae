#include "kugou_list_page_driver.h"

// The account's favourite albums on the shared list-page road, in English and Arabic at both desktop sizes.
class TestScreenKugouAccountListPagesAlbums : public QObject {
    Q_OBJECT
private slots:
    void accountListRoads_data() { StreamingListPageContract::addRows({"favourite albums"}); }
    void accountListRoads() {
        kugou_list_page_contract::KugouListPageDriver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenKugouAccountListPagesAlbums)
#include "tst_screen_kugou_account_list_pages_albums.moc"
