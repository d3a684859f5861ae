#include "kugou_list_pages_stage.h"
#include <QColor>

using namespace kugou_list_pages_screen;

// The album page over the kit's list page, in English and Arabic at both
// desktop sizes, and a signed-out account asked to sign in before a play.
class TestScreenKugouListPages : public QObject {
    Q_OBJECT
private slots:
    void albumPageRoads_data() { addListPageRows("album"); }
    void albumPageRoads() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        ListPages::roads(kind, size, locale);
    }

    // Signed out of Kugou: a row's tap opens the sign-in page and sends no play.
    void signedOutPlayAsksToSignIn_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("720x900") << QSize(720, 900);
    }
    void signedOutPlayAsksToSignIn() {
        QFETCH(QSize, size);
        CollectionsStage s;
        s.kugou.loggedIn = false;
        QVERIFY2(ListPages::startAt(s, size, u"en"_qs), qPrintable(s.screen.errorString()));
        const ListPageKind page = listPageKind(u"album"_qs);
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
        CollectionsStage s;
        QVERIFY2(ListPages::startAt(s, QSize(1440, 900), u"en"_qs), qPrintable(s.screen.errorString()));
        QVERIFY(s.signIn());
        const ListPageKind page = listPageKind(u"album"_qs);
        s.platform.queue(page.songsPath, FakeReply::hang());
        QVERIFY(s.push(page.route, page.properties));
        QTRY_VERIFY_WITH_TIMEOUT(ListPages::shownIn(s, "kugou-collection-loading"), 20'000);
        auto* drawn = s.item("kugou-collection-loading")->property("contentItem").value<QQuickItem*>();
        QVERIFY(drawn);
        QCOMPARE(drawn->property("color").value<QColor>(), QColor("#E6B07A"));
        QVERIFY(!s.shot("kugou_album_waiting_1440x900").isEmpty());
    }
};

QTEST_MAIN(TestScreenKugouListPages)
#include "tst_screen_kugou_list_pages.moc"
