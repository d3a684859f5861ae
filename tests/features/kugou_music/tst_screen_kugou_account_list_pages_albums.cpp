#include "kugou_list_kinds_stage.h"

using namespace kugou_list_kinds_screen;

// The account's favourite albums over the kit's list page, in English and
// Arabic at both desktop sizes.
class TestScreenKugouKugouListKindsAlbums : public QObject {
    Q_OBJECT
private slots:
    void accountListRoads_data() { addListPageRows("favourite albums"); }
    void accountListRoads() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        KugouListKinds::roads(kugouListKind(kind), size, locale);
    }
};

QTEST_MAIN(TestScreenKugouKugouListKindsAlbums)
#include "tst_screen_kugou_account_list_pages_albums.moc"
