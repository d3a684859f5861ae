#include "apple_music_collections_screen_stage.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace apple_music_collections_screen;

// The Apple Music section's pages closed while their first read is on its
// way, in the real shell over a loopback player and catalogue.
class TestScreenAppleMusicCollectionsClosing : public QObject {
    Q_OBJECT
    // The section opens once for the rows; a failed row leaves it to be built again.
    std::unique_ptr<AppleMusicCollectionsScreenStage> m_closing;

private slots:
    void cleanup() {
        if (QTest::currentTestFailed()) m_closing.reset();
    }
    void cleanupTestCase() { m_closing.reset(); }

    // A genre page closed while its read is on its way: the late reply lands on nothing.
    void aPageClosedWhileItLoads_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("genre") << "am-tab-2" << "am-genre-0" << "apple-music-genre-collection-page"
                               << kCollectionsCharts << "am-collection-card-0";
        QTest::newRow("library songs") << "am-tab-3" << "am-library-entry-3" << "apple-music-library-songs-page"
                                       << kCollectionsSongs << "am-song-row-0";
    }
    void aPageClosedWhileItLoads() {
        QFETCH(QString, tab);
        QFETCH(QString, entry);
        QFETCH(QString, pageName);
        QFETCH(QString, path);
        QFETCH(QString, shown);
        const bool genre = path == kCollectionsCharts;
        // Both rows use one app at the default size: each leaves the section on its tabs.
        if (!m_closing) {
            m_closing = std::make_unique<AppleMusicCollectionsScreenStage>();
            QVERIFY(m_closing->start());
            QVERIFY(m_closing->openSection());
        }
        AppleMusicCollectionsScreenStage& s = *m_closing;
        QVERIFY(s.waitClick(tab));
        (genre ? s.holdGenreCharts : s.holdLibrarySongs) = true;
        QVERIFY(s.openAtRest(entry, pageName));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.heldCount() > 0, 10'000);
        QVERIFY(s.back(pageName));
        s.holdGenreCharts = s.holdLibrarySongs = false;
        const int reads = s.platform.requestCount(path);
        s.platform.releaseHeld(FakeReply::json(genre ? FakeAppleMusic::chartReply("albums", {FakeAppleMusic::album("ga1", "Genre Album")})
                                                     : FakeAppleMusic::dataReply(collectionsSongs("i.", 0, 25))));
        QTRY_COMPARE(s.platform.heldCount(), 0);
        // The section goes on: the page opens again and shows what it read.
        QVERIFY(s.openAtRest(entry, pageName));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(shown), 10'000);
        QVERIFY(s.platform.requestCount(path) > reads);
        QVERIFY(s.back(pageName));
    }
};

QTEST_MAIN(TestScreenAppleMusicCollectionsClosing)
#include "tst_screen_apple_music_collections_closing.moc"
