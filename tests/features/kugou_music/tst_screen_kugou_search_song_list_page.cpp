#include "kugou_list_kinds_stage.h"

using namespace kugou_list_kinds_screen;

// The search's songs tab over the kit's list page, in English and Arabic at
// both desktop sizes: its loads, its plays, its marks and the sign-in check.
class TestScreenKugouSearchSongListPage : public QObject {
    Q_OBJECT
private slots:
    void songTabRoads_data() { addListPageRows("search songs"); }
    void songTabRoads() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        KugouListKinds::roads(kugouListKind(kind), size, locale);
    }
};

QTEST_MAIN(TestScreenKugouSearchSongListPage)
#include "tst_screen_kugou_search_song_list_page.moc"
