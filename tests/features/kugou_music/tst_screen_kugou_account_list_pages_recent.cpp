#include "kugou_list_page_driver.h"

// The account's recent plays on the shared list-page road, in English and Arabic at both desktop sizes.
class TestScreenKugouAccountListPagesRecent : public QObject {
    Q_OBJECT
private slots:
    void accountListRoads_data() { StreamingListPageContract::addRows({"recent plays"}); }
    void accountListRoads() {
        kugou_list_page_contract::KugouListPageDriver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenKugouAccountListPagesRecent)
#include "tst_screen_kugou_account_list_pages_recent.moc"
