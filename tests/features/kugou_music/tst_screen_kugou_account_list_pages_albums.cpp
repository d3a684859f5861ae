#include "kugou_account_list_pages_stage.h"

using namespace kugou_account_list_pages_screen;

// The account's favourite albums over the kit's list page, in English and
// Arabic at both desktop sizes.
class TestScreenKugouAccountListPagesAlbums : public QObject {
    Q_OBJECT
private slots:
    void accountListRoads_data() { addListPageRows("favourite albums"); }
    void accountListRoads() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        AccountListPages::roads(accountListKind(kind), size, locale);
    }
};

QTEST_MAIN(TestScreenKugouAccountListPagesAlbums)
#include "tst_screen_kugou_account_list_pages_albums.moc"
