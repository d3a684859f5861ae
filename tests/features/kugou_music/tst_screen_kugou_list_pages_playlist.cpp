#include "kugou_list_pages_stage.h"

using namespace kugou_list_pages_screen;

// The own playlist's page over the kit's list page, in English and Arabic at
// both desktop sizes.
class TestScreenKugouListPagesPlaylist : public QObject {
    Q_OBJECT
private slots:
    void playlistPageRoads_data() { addListPageRows("playlist"); }
    void playlistPageRoads() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        ListPages::roads(kind, size, locale);
    }
};

QTEST_MAIN(TestScreenKugouListPagesPlaylist)
#include "tst_screen_kugou_list_pages_playlist.moc"
