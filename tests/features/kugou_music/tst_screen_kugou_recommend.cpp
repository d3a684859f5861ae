#include "kugou_recommend_stage.h"
#include "web_engine_test_main.h"
#include <QTest>

using namespace kugou_recommend_screen;

// The recommend tab over the real root: a banner's web jump opens the activity
// page on loopback pages, whose back walks the page's history before it closes
// and whose links that leave the web do nothing. A page that fails and the
// showcases' marks are in tst_screen_kugou_recommend_showcase. One app, window
// and web engine serve every case: each opens the section over the home it
// serves and leaves it again.
class TestScreenKugouRecommend : public QObject {
    Q_OBJECT

    std::unique_ptr<KugouRecommendStage> m_stage;

private slots:
    // Each of the case's seven loads waits on the engine's frames, which follow the window's:
    // at 30 Hz they come twice as often as at 15 for little more drawing.
    void initTestCase() { QVERIFY2(bootRecommendStage(m_stage, 30), qPrintable(m_stage->screen.errorString())); }
    void cleanupTestCase() { dropRecommendStage(m_stage); }
    void cleanup() { QVERIFY(m_stage->leaveSection()); }

    // Reload asks the page again, a fresh document. Two links followed: back (the arrow or Escape) walks twice
    // inside the page, the third closes it; a title-less
    // page keeps the banner's title; a missing picture is no failure; data: and another app's
    // link stay on the page and leave nothing in its history.
    void linksBackAndLinksThatLeaveTheWeb_data() { QmlScreenStage::addWindowSizes(); }
    void linksBackAndLinksThatLeaveTheWeb() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        if (!WebViewPlugin().isAvailable()) QSKIP("the QtWebEngine QML module is not installed");
        KugouRecommendStage& s = *m_stage;
        QVERIFY(s.start(kgRecommendHome(s.pages.url("one.html")), size));
        QVERIFY(s.openBanner());
        QCOMPARE(s.section->property("lastRouteProperties").toMap().value("url").toString(), s.pages.url("one.html").toString());
        QVERIFY(s.loaded("/one.html", "Page One"));
        QVERIFY(s.view()->property("profile").value<QObject*>()->property("offTheRecord").toBool());
        QVERIFY(!s.shot("kugou_web_page_" + suffix).isEmpty());
        // The script on the page counts each tap; the page stays where it is.
        QVERIFY(s.tapPage(177));
        QVERIFY(s.loaded("/one.html", "Page One 1"));
        // The bar's reload asks the page again: a new document, its count back at none. The bar
        // keeps the old document's title until the new one names itself; with the count in that
        // title, the wait cannot end on the document the reload replaces.
        const int asked = int(s.pages.asked().count("/one.html"));
        QVERIFY(s.waitAtRest("kugou-activity-web-reload") && s.click("kugou-activity-web-reload"));
        QTRY_COMPARE_WITH_TIMEOUT(int(s.pages.asked().count("/one.html")), asked + 1, 30'000);
        QVERIFY(s.loaded("/one.html", "Page One"));

        QVERIFY(s.tapPage(177));
        QTRY_COMPARE_WITH_TIMEOUT(s.view()->property("title").toString(), QStringLiteral("Page One 1"), 30'000);
        QVERIFY(s.tapPage(299));
        QTRY_COMPARE_WITH_TIMEOUT(s.view()->property("title").toString(), QStringLiteral("Page One 2"), 30'000);
        QCOMPARE(s.viewPath(), QStringLiteral("/one.html"));

        QVERIFY(s.tapPage(55));
        // While the next page loads, the line's runner stands still with motion
        // reduced: across the whole line, dimmed, its animator stopped. Its shape
        // is checked once it was shown, as the load may end before any frame.
        QQuickItem* runner = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((runner = s.item("kugou-activity-web-runner")) != nullptr, 10'000);
        QCOMPARE(runner->width(), runner->parentItem()->width());
        QCOMPARE(runner->opacity(), 0.5);
        int animators = 0;
        for (QObject* child : runner->children())
            if (child->inherits("QQuickXAnimator")) {
                ++animators;
                QVERIFY(!child->property("running").toBool());
            }
        QCOMPARE(animators, 1);
        QVERIFY(s.loaded("/two.html", "Page Two"));
        const qsizetype missing = s.pages.asked().count("/missing.png");
        QVERIFY(s.tapPage(55));
        QVERIFY(s.loaded("/three.html", "Spring sale"));
        QTRY_VERIFY2_WITH_TIMEOUT(s.pages.asked().count("/missing.png") > missing, qPrintable(s.pages.asked().join(u' ')), 10'000);
        QVERIFY(!s.controller()->property("failed").toBool());
        QVERIFY(!s.shot("kugou_web_untitled_" + suffix).isEmpty());

        QVERIFY(s.pressBack());
        QVERIFY(s.loaded("/two.html", "Page Two"));
        QTRY_VERIFY(!s.controller()->property("backBusy").toBool());
        // The desktop's back (Escape) takes the same road as the bar's arrow.
        QTest::keyClick(s.window, Qt::Key_Escape);
        QVERIFY(s.loaded("/one.html", "Page One"));
        QTRY_VERIFY(!s.controller()->property("backBusy").toBool());
        QVERIFY(s.pressBack());
        QTRY_VERIFY_WITH_TIMEOUT(!s.page(), 10'000);
        QVERIFY(s.item("kugou-music-page"));
        QVERIFY(!s.toasted(QStringLiteral("页面加载失败，请稍后重试")));
    }
};

WEB_ENGINE_TEST_MAIN(TestScreenKugouRecommend)
#include "tst_screen_kugou_recommend.moc"
