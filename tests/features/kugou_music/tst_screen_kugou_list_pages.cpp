#include "kugou_list_pages_stage.h"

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
};

QTEST_MAIN(TestScreenKugouListPages)
#include "tst_screen_kugou_list_pages.moc"
