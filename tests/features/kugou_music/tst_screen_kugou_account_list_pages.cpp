#include "kugou_list_page_driver.h"

// The account's liked songs on the shared list-page road, in English and Arabic at both desktop sizes.
class TestScreenKugouAccountListPages : public QObject {
    Q_OBJECT
private slots:
    void accountListRoads_data() { StreamingListPageContract::addRows({"liked songs"}); }
    void accountListRoads() {
        kugou_list_page_contract::KugouListPageDriver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenKugouAccountListPages)
#include "tst_screen_kugou_account_list_pages.moc"
