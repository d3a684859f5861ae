#include "qq_music_list_page_driver.h"

// QQ Music's singer page and liked songs on the shared list-page road, at both desktop sizes in English and Arabic.
class TestScreenQqMusicListPagesSinger : public QObject {
    Q_OBJECT
private slots:
    void listPageRoads_data() { StreamingListPageContract::addRows({"singer", "liked"}); }
    void listPageRoads() {
        qq_list_pages_test::QqListPageDriver driver;
        StreamingListPageContract::runRow(driver);
    }
};

QTEST_MAIN(TestScreenQqMusicListPagesSinger)
#include "tst_screen_qq_music_list_pages_singer.moc"
