#include "kugou_list_kinds_stage.h"

using namespace kugou_list_kinds_screen;

// The account's liked songs over the kit's list page, in English and Arabic at
// both desktop sizes: its loads, its plays, its marks and the sign-in check.
class TestScreenKugouKugouListKinds : public QObject {
    Q_OBJECT
private slots:
    void accountListRoads_data() { addListPageRows("liked songs"); }
    void accountListRoads() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        KugouListKinds::roads(kugouListKind(kind), size, locale);
    }
};

QTEST_MAIN(TestScreenKugouKugouListKinds)
#include "tst_screen_kugou_account_list_pages.moc"
