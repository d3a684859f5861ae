#include "kugou_openers_stage.h"

using namespace kugou_openers_screen;

// The Search tab's album and singer rows open Kugou's pages, pressed where
// they are drawn; and the detail pages' rows keep their more icon clear of
// the floating volume button.
class TestScreenKugouOpenersRows : public QObject {
    Q_OBJECT

private slots:
    // The Search tab's Kugou album and singer rows open their pages with the hit's id; nothing is looked up.
    void searchRowsOpenTheirPages() {
        OpenersStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.openSearchResults("tune"));
        const struct {
            const char* tab;
            const char* row;
            KugouOpenerLanding landing;
            const char* title;
        } rows[] = {
            {"searchResultsTab1", "searchCollectionRow_kugou_album_", kugouAlbumLanding("ta3"), "kugou-collection-title"},
            {"searchResultsTab2", "searchCollectionRow_kugou_artist_", kugouSingerLanding("ts4"), "kugou-singer-name"},
        };
        for (const auto& r : rows) {
            QQuickItem* row = s.searchRow(r.tab, r.row);
            QVERIFY2(row, qPrintable(s.platform.unserved().join(',')));
            QVERIFY(!s.shot(QStringLiteral("%1_1180x820").arg(QString::fromLatin1(r.row).chopped(1))).isEmpty());
            QVERIFY(s.waitClick(row->objectName()));
            QVERIFY2(s.landsOn(r.landing), r.landing.page);
            QTRY_VERIFY_WITH_TIMEOUT(s.textOf(r.title).endsWith(r.landing.id), 10'000);
            QVERIFY(s.leaves(r.landing));
        }
        // The pages opened with the hits' own ids: the lanes' searches were the only ones.
        QCOMPARE(s.platform.count("/search/album"), 1);
        QCOMPARE(s.platform.count("/search/singer"), 1);
        QCOMPARE(s.platform.faults, QStringList());
    }

    // The album's and the own playlist's rows: the one under the floating volume button keeps its
    // more icon clear of it, and a press on the icon opens the song's sheet, not a play.
    void songRowMoreClearsTheVolumeButton_data() { QmlScreenStage::addWindowSizes(); }
    void songRowMoreClearsTheVolumeButton() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        OpenersStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        const struct {
            const char* route;
            QVariantMap properties;
            const char* page;
        } pages[] = {
            {"KugouAlbumDetailPage", {{"albumId", "a20"}, {"albumTitle", "Kept Album"}}, "kugou-album-detail-page"},
            {"KugouPlaylistDetailPage", {{"playlistId", "p9"}, {"playlistExtraId", "e9"}, {"playlistTitle", "Night Drive"},
                                         {"source", "selfBuilt"}, {"songCount", 45}},
             "kugou-playlist-detail-page"},
        };
        for (const auto& p : pages) {
            QVERIFY(s.push(p.route, p.properties));
            QVERIFY(s.settledPage(p.page));
            QVERIFY(s.waitFor("kugou-collection-row-3", 15'000));
            const QRectF button = QuickItems::volumeButtonAtRest(s.window);
            QVERIFY(!button.isEmpty());
            QQuickItem* row = QuickItems::rowAcross(s.window, button, "kugou-collection-row-", 40);
            QVERIFY2(row, "no row lies under the volume button");
            QQuickItem* more = QuickItems::findVisible(row, "kugou-collection-row-more");
            QVERIFY(more);
            QTRY_VERIFY2(QuickItems::clearOfAndPressable(s.window, more, button),
                         qPrintable(QuickItems::notClearOf(s.window, more, button)));
            QVERIFY(!s.shot(QStringLiteral("%1_lane_%2").arg(QString::fromLatin1(p.page), suffix)).isEmpty());
            const QString title = QuickItems::findVisible(row, "kugou-collection-row-title")->property("text").toString();
            const int plays = s.player.requests("/kugou/music/single").size();
            QTest::mouseClick(s.window, Qt::LeftButton, {}, QuickItems::sceneCentre(more).toPoint());
            QTRY_VERIFY_WITH_TIMEOUT(s.service->songSheet().open(), 10'000);
            QCOMPARE(s.service->songSheet().title(), title);
            QCOMPARE(s.player.requests("/kugou/music/single").size(), plays);  // the press reached the icon, not the row
            s.service->songSheet().dismiss();
            QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-song-sheet"), 10'000);
            QVERIFY(s.leave("kugou-collection-back", p.page));
        }
    }
};

QTEST_MAIN(TestScreenKugouOpenersRows)
#include "tst_screen_kugou_openers_rows.moc"
