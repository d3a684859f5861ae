#include "kugou_account_list_pages_stage.h"

using namespace kugou_account_list_pages_screen;

// The account's liked songs over the kit's list page, in English and Arabic at
// both desktop sizes: its loads, its plays, its marks and the sign-in check.
class TestScreenKugouAccountListPages : public QObject {
    Q_OBJECT
private slots:
    void accountListRoads_data() { addListPageRows("liked songs"); }
    void accountListRoads() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        AccountListPages::roads(accountListKind(kind), size, locale);
    }
};

QTEST_MAIN(TestScreenKugouAccountListPages)
#include "tst_screen_kugou_account_list_pages.moc"
