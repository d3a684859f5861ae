#include "kugou_list_page_driver.h"

// The account's followed singers on the shared list-page road, in English and Arabic at both desktop sizes.
class TestScreenKugouAccountListPagesSingers : public QObject {
    Q_OBJECT
private slots:
    void accountListRoads_data() { StreamingListPageContract::addRows({"followed singers"}); }
    void accountListRoads() {
        kugou_list_page_contract::KugouListPageDriver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenKugouAccountListPagesSingers)
#include "tst_screen_kugou_account_list_pages_singers.moc"
