#include "kugou_list_page_driver.h"
#include "list_place.h"

// The account's lists whose rows open pages that may change them (a singer unfollowed, an
// album let go there): scrolled past the first page, a row's page opened and closed, the list
// is read again where it stands and shows the same row first at the same height.
class TestScreenKugouAccountListReturnPlace : public QObject {
    Q_OBJECT
private slots:
    void backToTheListItStandsWhereItWas_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("page");
        QTest::newRow("followed singers") << "followed singers" << "kugou-singer-detail-page";
        QTest::newRow("favourite albums") << "favourite albums" << "kugou-album-detail-page";
    }
    void backToTheListItStandsWhereItWas() {
        QFETCH(QString, kind);
        QFETCH(QString, page);
        kugou_list_page_contract::KugouListPageDriver driver;
        QVERIFY2(driver.start(QSize(1440, 900), u"en"_qs), qPrintable(driver.errorString()));
        const kugou_list_page_contract::KugouListKind list = kugou_list_page_contract::kugouListKind(kind);
        driver.answerPages(list.kind);
        auto& s = driver.s;
        QVERIFY(s.push(list.route, list.properties));
        QVERIFY(s.waitFor(list.kind.row(0), 20'000));
        // Down past the first page: its rows and the next page's.
        QMetaObject::invokeMethod(s.item(list.kind.list), "positionViewAtEnd");
        QTRY_COMPARE_WITH_TIMEOUT(s.item(list.kind.list)->property("count").toInt(), list.pageSize + 2, 10'000);
        // Back up into the first page's last rows, clear of the list's end.
        QMetaObject::invokeMethod(s.item(list.kind.list), "positionViewAtIndex", Q_ARG(int, list.pageSize - 20), Q_ARG(int, 0));
        const QString row = list.kind.row(list.pageSize - 18);
        QVERIFY(s.waitFor(row));
        QVERIFY(s.readyForPress(row));
        const QString rows = list.kind.row(0).chopped(1);
        const ListPlace::Place before = ListPlace::of(s.item(list.kind.list), rows);
        QVERIFY2(before.first.startsWith(rows) && before.first != list.kind.row(0), qPrintable(before.first));
        const int firstPages = driver.firstPageAsks(list.kind);

        QVERIFY(s.openAtRest(row, page));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item(page));
        // Read again: the first page asked once more, and the rows past it still there.
        QTRY_VERIFY(driver.firstPageAsks(list.kind) > firstPages);
        QTRY_COMPARE_WITH_TIMEOUT(s.item(list.kind.list)->property("count").toInt(), list.pageSize + 2, 10'000);
        QVERIFY(s.readyForPress(row));
        QTRY_COMPARE(ListPlace::of(s.item(list.kind.list), rows).text(), before.text());
    }
};

QTEST_MAIN(TestScreenKugouAccountListReturnPlace)
#include "tst_screen_kugou_account_list_return_place.moc"
