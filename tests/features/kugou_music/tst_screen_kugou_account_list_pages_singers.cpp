#include "kugou_account_list_pages_stage.h"

using namespace kugou_account_list_pages_screen;

// The account's followed singers over the kit's list page, in English and
// Arabic at both desktop sizes.
class TestScreenKugouAccountListPagesSingers : public QObject {
    Q_OBJECT
private slots:
    void accountListRoads_data() { addListPageRows("followed singers"); }
    void accountListRoads() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        AccountListPages::roads(accountListKind(kind), size, locale);
    }
};

QTEST_MAIN(TestScreenKugouAccountListPagesSingers)
#include "tst_screen_kugou_account_list_pages_singers.moc"
