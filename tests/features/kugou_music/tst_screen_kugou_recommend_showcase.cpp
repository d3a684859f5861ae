#include "kugou_recommend_stage.h"
#include "web_engine_test_main.h"
#include <QTest>

using namespace kugou_recommend_screen;

// The recommend tab over the real root: a banner's page that fails shows it
// and reloads, and the showcases mark the song the player reports playing.
// One app, window and web engine serve every case: each opens the section
// over the home it serves and leaves it again.
class TestScreenKugouRecommendShowcase : public QObject {
    Q_OBJECT

    std::unique_ptr<KugouRecommendStage> m_stage;

private slots:
    void initTestCase() { QVERIFY2(bootRecommendStage(m_stage), qPrintable(m_stage->screen.errorString())); }
    void cleanupTestCase() { dropRecommendStage(m_stage); }
    void cleanup() { QVERIFY(m_stage->leaveSection()); }

    // A page that cannot be reached shows the failure and its tip; once it can, the retry loads it.
    void failedPageReloads_data() { QmlScreenStage::addWindowSizes(); }
    void failedPageReloads() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        if (!WebViewPlugin().isAvailable()) QSKIP("the QtWebEngine QML module is not installed");
        KugouRecommendStage& s = *m_stage;
        const QUrl late = LoopbackWebPages::refusingUrl();
        QVERIFY(late.isValid());
        QVERIFY(s.start(kgRecommendHome(late), size));
        QVERIFY(s.openBanner());
        QTRY_VERIFY_WITH_TIMEOUT(s.controller()->property("failed").toBool(), 60'000);
        QVERIFY(s.waitFor("kugou-activity-web-failure"));
        QTRY_VERIFY(s.toasted(QStringLiteral("页面加载失败，请稍后重试")));
        QCOMPARE(s.shownTitle(), QStringLiteral("Spring sale"));
        QVERIFY(!s.shot("kugou_web_failed_" + suffix).isEmpty());

        LoopbackWebPages lateServer;
        QVERIFY(lateServer.start(quint16(late.port())));
        lateServer.setPage("gone.html", kLatePage);
        QVERIFY(s.waitAtRest("kugou-activity-web-retry") && s.click("kugou-activity-web-retry"));
        QVERIFY(s.loaded("/gone.html", "Late page"));
        QVERIFY(!s.controller()->property("failed").toBool());
        QVERIFY(!s.item("kugou-activity-web-failure"));
    }

    // The song the player reports playing is marked on each showcase line naming it by title
    // and artist, and on no other; a report of another song moves the mark.
    void showcaseMarksThePlayingSong_data() { QmlScreenStage::addWindowSizes(); }
    void showcaseMarksThePlayingSong() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        KugouRecommendStage& s = *m_stage;
        // A song on no showcase plays (also after the case before): no line is marked.
        s.kugou.reportPlaying("k9", "Far Away", "Dee");
        QVERIFY(s.start(kgRecommendHome(QUrl("https://act.example.com/a"), 5), size));
        QVERIFY(s.waitFor("kugou-showcase-1"));
        QVERIFY(!s.item("kugou-showcase-2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.markedLines(), QStringList(), 10'000);

        s.kugou.reportPlaying("k2", "Blue Hour", "Bo");
        QTRY_COMPARE_WITH_TIMEOUT(s.markedLines(), (QStringList{"0:1", "1:1"}), 20'000);
        // The list may still grow above it (the free-songs block comes with the account).
        QTRY_VERIFY_WITH_TIMEOUT(s.reveal("kugou-recommend-list", "kugou-showcase-0") && s.inView("kugou-recommend-list", "kugou-showcase-0"),
                                 10'000);
        QVERIFY(!s.shot("kugou_showcase_playing_" + suffix).isEmpty());
        // The same title by another singer is another song.
        s.kugou.reportPlaying("k3", "Blue Hour", "Cy");
        QTRY_COMPARE_WITH_TIMEOUT(s.markedLines(), (QStringList{"0:2", "1:2"}), 20'000);
    }
};

WEB_ENGINE_TEST_MAIN(TestScreenKugouRecommendShowcase)
#include "tst_screen_kugou_recommend_showcase.moc"
