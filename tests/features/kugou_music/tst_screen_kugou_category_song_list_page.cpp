#include "kugou_list_kinds_stage.h"

using namespace kugou_list_kinds_screen;

// A category's full song list over the kit's list page, in English and Arabic at
// both desktop sizes: its loads, its plays, its marks and the sign-in check.
class TestScreenKugouCategorySongListPage : public QObject {
    Q_OBJECT
private slots:
    void songListRoads_data() { addListPageRows("category songs"); }
    void songListRoads() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        KugouListKinds::roads(kugouListKind(kind), size, locale);
    }
};

QTEST_MAIN(TestScreenKugouCategorySongListPage)
#include "tst_screen_kugou_category_song_list_page.moc"
