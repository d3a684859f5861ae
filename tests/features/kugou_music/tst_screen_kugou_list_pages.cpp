#include "kugou_list_page_driver.h"
#include <QColor>

using namespace kugou_list_page_contract;

// The album page on the shared list-page road, in English and Arabic at both
// desktop sizes, an account signed out from the start asked to sign in before
// a play, and the page's wait drawn in Kugou's accent.
class TestScreenKugouListPages : public QObject {
    Q_OBJECT
private slots:
    void albumPageRoads_data() { StreamingListPageContract::addRows({"album"}); }
    void albumPageRoads() {
        KugouListPageDriver driver;
        StreamingListPageContract::runRow(driver);
    }

    // Signed out of Kugou from the start: a row's tap opens the sign-in page and sends no play.
    void signedOutPlayAsksToSignIn_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("720x900") << QSize(720, 900);
    }
    void signedOutPlayAsksToSignIn() {
        QFETCH(QSize, size);
        CollectionsStage s;
        s.kugou.loggedIn = false;
        QVERIFY2(s.start() && s.resizeTo(size) && s.waitFor("home-feature-favorite"), qPrintable(s.screen.errorString()));
        const KugouListKind page = kugouListKind(u"album"_qs);
        QVERIFY(s.push(page.route, page.properties));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        QVERIFY(s.waitAtRest("kugou-collection-row-0") && s.click("kugou-collection-row-0"));
        QVERIFY(s.waitFor("kugouLoginPage", 20'000));
        const QString signIn = StreamingFailureText::message(Failure{OutcomeKind::NotSignedIn, {}}, u"en"_qs);
        QTRY_VERIFY(s.screen.app().toasts().messages().contains(signIn));
        QCOMPARE(s.playerPlays(), 0);
    }

    // While the album's first page is on its way, the page waits in Kugou's gold, not in the
    // app's blue: the spinner as drawn.
    void theAlbumWaitsInKugousAccent() {
        KugouListPageDriver driver;
        CollectionsStage& s = driver.s;
        QVERIFY2(driver.start(QSize(1440, 900), u"en"_qs), qPrintable(s.screen.errorString()));
        const KugouListKind page = kugouListKind(u"album"_qs);
        s.platform.queue(page.path, FakeReply::hang());
        QVERIFY(s.push(page.route, page.properties));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-collection-loading") && s.item("kugou-collection-loading")->isVisible(), 20'000);
        auto* drawn = s.item("kugou-collection-loading")->property("contentItem").value<QQuickItem*>();
        QVERIFY(drawn);
        QCOMPARE(drawn->property("color").value<QColor>(), QColor("#E6B07A"));
        QVERIFY(!s.shot("kugou_album_waiting_1440x900").isEmpty());
    }
};

QTEST_MAIN(TestScreenKugouListPages)
#include "tst_screen_kugou_list_pages.moc"
