#include "qq_music_list_page_driver.h"

// QQ Music's new songs under a filter and a search's song hits on the shared list-page road, at both
// desktop sizes in English and Arabic.
class TestScreenQqMusicListPagesFiltered : public QObject {
    Q_OBJECT
private slots:
    void listPageRoads_data() { StreamingListPageContract::addRows({"new songs", "search"}); }
    void listPageRoads() {
        qq_list_pages_test::QqListPageDriver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenQqMusicListPagesFiltered)
#include "tst_screen_qq_music_list_pages_filtered.moc"
