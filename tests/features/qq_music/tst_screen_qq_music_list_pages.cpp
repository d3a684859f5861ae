#include "qq_music_list_page_driver.h"

// QQ Music's playlist, album and rank pages on the shared list-page road, at both desktop sizes in English and Arabic.
class TestScreenQqMusicListPages : public QObject {
    Q_OBJECT
private slots:
    void listPageRoads_data() { StreamingListPageContract::addRows({"playlist", "album", "rank"}); }
    void listPageRoads() {
        qq_list_pages_test::QqListPageDriver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenQqMusicListPages)
#include "tst_screen_qq_music_list_pages.moc"
