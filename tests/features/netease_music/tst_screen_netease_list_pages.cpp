#include "netease_list_pages_stage.h"

// Every NetEase list page kind over the kit's list page, at both desktop
// sizes in English and Arabic: see netease_list_pages_stage.h.
class TestScreenNetEaseListPages : public QObject {
    Q_OBJECT
private slots:
    void roads_data() { netease_list_pages_screen::addListPageRows({"playlist", "album", "artist", "toplist", "mine", "search"}); }
    void roads() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        netease_list_pages_screen::ListPages::roads(kind, size, locale);
    }
};

QTEST_MAIN(TestScreenNetEaseListPages)
#include "tst_screen_netease_list_pages.moc"
