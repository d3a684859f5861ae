#include "features/kugou_music/presentation/kugou_activity_web_controller.h"
#include <QRegularExpression>
#include <QSignalSpy>
#include "platform/web_view_plugin.h"
#include <QtTest>

namespace {
using KgWeb = KugouActivityWebController;
constexpr int kgWebStarted = 0;
constexpr int kgWebSucceeded = 2;
constexpr int kgWebFailed = 3;
}  // namespace

// One visit of the activity web page: the address it opens, the bar's
// title and progress, failures, and where back goes.
class TestKugouActivityWebController : public QObject {
    Q_OBJECT
private slots:
    // The page opens only a web address with a host and no user part, whoever pushed it;
    // the log line keeps no query.
    // Where the activity's own links may take it: the public web over https,
    // no login in the address; a blank page and its frames' srcdoc as any outside page.
    void inPageNavigationStaysOnThePublicWeb_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://act.example.com/b?x=1" << true << true;
        QTest::newRow("https frame") << "https://cdn.example.com/f" << false << true;
        QTest::newRow("http") << "http://act.example.com/b" << true << false;
        QTest::newRow("loopback") << "https://127.0.0.1:5099/b" << true << false;
        QTest::newRow("loopback frame") << "https://127.0.0.1:5099/f" << false << false;
        QTest::newRow("[::1]") << "https://[::1]/b" << true << false;
        QTest::newRow("10.x") << "https://10.2.3.4/b" << true << false;
        QTest::newRow("172.16.x") << "https://172.16.0.9/b" << true << false;
        QTest::newRow("192.168.x") << "https://192.168.1.1/b" << true << false;
        QTest::newRow("169.254.x") << "https://169.254.169.254/b" << true << false;
        QTest::newRow("user info") << "https://user:pw@act.example.com/b" << true << false;
        QTest::newRow("blank") << "about:blank" << true << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << true << false;
    }
    void inPageNavigationStaysOnThePublicWeb() {
        QFETCH(QString, url);
        QFETCH(bool, mainFrame);
        QFETCH(bool, allowed);
        WebNavigationGuard guard;
        guard.setPublicHttpsOnly(true);
        if (!allowed) QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[WebViewPlugin\\] navigation ignored:"));
        QCOMPARE(guard.check(QUrl(url), mainFrame), allowed);
    }

    void opensOnlyWebAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("logged");
        QTest::newRow("https") << " https://act.example.com/p?token=s3 " << "https://act.example.com/p?token=s3"
                               << "open https://act.example.com/p";
        QTest::newRow("http") << "http://act.example.com/a.html" << "" << "address refused: http://act.example.com/a.html";
        QTest::newRow("loopback") << "https://127.0.0.1:5099/a.html" << "" << "address refused: https://127.0.0.1:5099/a.html";
        QTest::newRow("script") << "javascript:x" << "" << "address refused: javascript:";
        QTest::newRow("data") << "data:text/html,hi" << "" << "address refused: data:";
        QTest::newRow("ftp") << "ftp://h.example.com" << "" << "address refused: ftp:";
        QTest::newRow("user part") << "https://u@h.example.com/x?sid=1" << "" << "address refused: https://h.example.com/x";
        QTest::newRow("no host") << "https:///x" << "" << "address refused: https:///x";
        QTest::newRow("empty") << "" << "" << "address refused: (no address)";
    }
    void opensOnlyWebAddresses() {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        QFETCH(QString, logged);
        KgWeb web;
        web.setUrl(address);
        QSignalSpy tips(&web, &KgWeb::catalogueHint);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[KugouActivityWeb\\] " + QRegularExpression::escape(logged) + "$"));
        QCOMPARE(web.start(), opened.isEmpty() ? QUrl() : QUrl(opened));
        QCOMPARE(web.invalidAddress(), opened.isEmpty());
        QCOMPARE(web.failed(), opened.isEmpty());
        QCOMPARE(tips.size(), opened.isEmpty() ? 1 : 0);
        if (opened.isEmpty()) QCOMPARE(tips.first().first().toString(), QStringLiteral("kugouBannerLinkInvalid"));
    }

    // Back walks the page's history, one step at a time, and closes the page at its start.
    void backWalksThePageFirst_data() {
        QTest::addColumn<QString>("steps");     // b: back with history, B: back at the start, n: the page landed
        QTest::addColumn<QString>("expected");  // i: in page, c: close, -: ignored
        QTest::newRow("two links followed") << "bnbnB" << "iic";
        QTest::newRow("two quick presses") << "bbnb" << "i-i";
        QTest::newRow("at the start") << "B" << "c";
        QTest::newRow("a press while going back, at the start") << "bBnB" << "i-c";
    }
    void backWalksThePageFirst() {
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        KgWeb web;
        QString got;
        for (const QChar step : steps) {
            if (step == u'n') {
                web.navigated();
                QVERIFY(!web.backBusy());
                continue;
            }
            const auto answer = static_cast<KgWeb::BackStep>(web.back(step == u'b'));
            got += answer == KgWeb::BackStep::InPage ? u'i' : answer == KgWeb::BackStep::Close ? u'c' : u'-';
        }
        QCOMPARE(got, expected);
    }

    // A title the page reports wins; a page without one shows the opener's.
    void titleFromThePageElseTheOpener_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the page's") << "Spring sale" << QVariant(QStringLiteral("  Page One \n")) << "Page One";
        QTest::newRow("title-less page") << " Spring sale " << QVariant(QString()) << "Spring sale";
        QTest::newRow("blank answer") << "Spring sale" << QVariant(QStringLiteral("   ")) << "Spring sale";
        QTest::newRow("no answer") << "Spring sale" << QVariant() << "Spring sale";
        QTest::newRow("neither") << "" << QVariant() << "";
    }
    void titleFromThePageElseTheOpener() {
        QFETCH(QString, given);
        QFETCH(QVariant, answer);
        QFETCH(QString, shown);
        KgWeb web;
        web.setTitle(given);
        QVERIFY(web.loading());
        web.titleRead(answer);
        QCOMPARE(web.shownTitle(), shown);
        QVERIFY(!web.loading());
    }

    // The bar runs without a value at 0 and 100, shows the value between, and loading ends at 100;
    // a reload starts over at 0.
    void progressAndReload() {
        KgWeb web;
        QVERIFY(web.loading() && web.indeterminate());
        const QList<std::tuple<int, int, bool, bool>> reports{
            {-5, 0, true, true}, {1, 1, true, false}, {42, 42, true, false}, {99, 99, true, false}, {100, 100, false, true}, {140, 100, false, true}};
        for (const auto& [value, progress, loading, indeterminate] : reports) {
            web.progressed(value);
            QCOMPARE(web.progress(), progress);
            QCOMPARE(web.loading(), loading);
            QCOMPARE(web.indeterminate(), indeterminate);
        }
        web.reloadStarted();
        QCOMPARE(web.progress(), 0);
        QVERIFY(web.loading() && web.indeterminate());
        // A title that changes while the page loads moves the title only.
        web.titleSeen(QStringLiteral(" Sale day "));
        QCOMPARE(web.shownTitle(), QStringLiteral("Sale day"));
        QVERIFY(web.loading());
    }

    // A failed page load shows the failure and its tip (its address logged without the query);
    // a stopped navigation is no failure; the next load clears it.
    void failuresAndRecovery() {
        KgWeb web;
        QSignalSpy tips(&web, &KgWeb::hint);
        web.loadingReported(kgWebStarted, QUrl("http://h.example.com/a"), 0);
        web.loadingReported(kgWebFailed, QUrl("http://h.example.com/a?x=1"), -3);
        QVERIFY(!web.failed());
        QCOMPARE(tips.size(), 0);
        QTest::ignoreMessage(QtWarningMsg, "[KugouActivityWeb] load failed (-102): http://h.example.com/a");
        web.loadingReported(kgWebFailed, QUrl("http://h.example.com/a?sid=secret"), -102);
        QVERIFY(web.failed());
        QVERIFY(!web.loading());
        QCOMPARE(tips.size(), 1);
        QCOMPARE(tips.first().first().toString(), QStringLiteral("页面加载失败，请稍后重试"));
        // What stands in for the failed page names nothing.
        web.titleSeen(QStringLiteral("127.0.0.1"));
        QCOMPARE(web.shownTitle(), QString());
        web.reloadStarted();
        QVERIFY(!web.failed());
        web.loadingReported(kgWebSucceeded, QUrl("http://h.example.com/a"), 0);
        web.titleRead(QStringLiteral("A"));
        QVERIFY(!web.failed() && !web.loading());
        QTest::ignoreMessage(QtWarningMsg, "[KugouActivityWeb] page process ended (2)");
        web.engineEnded(2);
        QVERIFY(web.failed());
        web.loadingReported(kgWebStarted, QUrl("http://h.example.com/a"), 0);
        QVERIFY(!web.failed());
    }
};

QTEST_MAIN(TestKugouActivityWebController)
#include "tst_kugou_activity_web_controller.moc"
