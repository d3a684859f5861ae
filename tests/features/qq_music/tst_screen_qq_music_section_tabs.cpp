#include "features/qq_music/presentation/qq_music_page_views.h"
#include "grid_columns.h"
#include "qq_music_section_stage.h"

// The QQ Music section signed in, from its playlist tab on: the playlist and
// singer tabs with their filter sheets, the audiobook tab and the shell's
// reset, the mine tab with its quality sheet, every play and switch in the
// player's log.
using qq_section_test::SectionStage;

class TestScreenQqMusicSectionTabs : public QObject {
    Q_OBJECT
    std::unique_ptr<SectionStage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<SectionStage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
        QVERIFY(m_stage->resizeTo(QSize(1180, 820)));
        QVERIFY(m_stage->openSignedIn());
    }
    void cleanupTestCase() { m_stage.reset(); }

    // The English window: the for-you banner says "For You" once, not "For you" above "For You",
    // over its song's caption.
    void forYouBannerInEnglish() {
        SectionStage& s = *m_stage;
        QVERIFY(s.waitFor("qq-for-you-title", 10'000));
        QCOMPARE(s.item("qq-for-you-title")->property("text").toString(), s.ui(u"猜你喜欢"_qs));
        QVERIFY(!s.item("qq-for-you-kicker"));  // not drawn
        QCOMPARE(s.text("qq-for-you-caption"), u"QQ Song 20 - Singer 0"_qs);
    }

    // Eight chips of ten categories; the sheet's choice becomes the third chip and loads.
    void playlistTabAndSheet() {
        SectionStage& s = *m_stage;
        s.player.clearLog();
        QVERIFY(s.pickTab(2));
        QVERIFY(s.waitFor("qq-playlist-card-0", 10'000));
        QVERIFY(s.item("qq-filter"));
        QCOMPARE(s.item("qq-filter")->property("tip").toString(), s.message("uiFilterPlaylists"));
        QVERIFY(s.item("qq-playlist-chip-h"));
        QVERIFY(!s.item("qq-playlist-chip-j"));
        QVERIFY(s.both("qq_section_playlists", "qq-playlist-card-0"));
        QVERIFY(s.pressAtRest("qq-filter"));
        QVERIFY(s.waitAtRest("qq-filter-option-playlist-common-a"));
        QVERIFY(s.item("qq-filter-option-title:场景-j"));
        QVERIFY(s.both("qq_section_playlist_filter_sheet", "qq-filter-option-title:场景-j"));
        QVERIFY(s.pressAtRest("qq-filter-option-title:场景-j"));
        QVERIFY(s.pressAtRest("qq-filter-confirm"));
        QTRY_VERIFY(!s.item("qq-filter-option-playlist-common-a"));  // the sheet has gone
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/qq/music/browse/playlists").last().queryValue("filterId"), QString("j"),
                                  10'000);
        QVERIFY(s.waitFor("qq-playlist-chip-j", 10'000));
        QVERIFY(!s.item("qq-playlist-chip-h"));
        QTRY_VERIFY(s.item("qq-playlist-card-0"));
        // Another chip loads its category.
        QVERIFY(s.pressStill("qq-playlist-chip-c"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/qq/music/browse/playlists").last().queryValue("filterId"), QString("c"),
                                  10'000);
    }

    // The singer sheet: a chosen area, confirmed, asks the player for it.
    void artistTabAndSheet() {
        SectionStage& s = *m_stage;
        QVERIFY(s.pickTab(3));
        QVERIFY(s.waitFor("qq-artist-card-0", 10'000));
        QCOMPARE(s.item("qq-filter")->property("tip").toString(), s.message("uiFilterArtists"));
        QVERIFY(s.both("qq_section_artists", "qq-artist-card-0"));
        QVERIFY(s.pressAtRest("qq-filter"));
        QVERIFY(s.waitAtRest("qq-filter-option-area-1"));
        QVERIFY(s.both("qq_section_artist_filter_sheet", "qq-filter-option-area-1"));
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-filter-option-area-1"));
        QVERIFY(s.pressAtRest("qq-filter-confirm"));
        QTRY_VERIFY(!s.item("qq-filter-option-area-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/browse/artists"), 1, 10'000);
        QCOMPARE(s.player.requests("/qq/music/browse/artists").last().queryValue("area"), QString("1"));
        QVERIFY(s.waitFor("qq-artist-card-0", 10'000));
        QVERIFY(s.pressStill("qq-artist-card-0"));
        QTRY_COMPARE(s.lastRoute(), QString("QqMusicArtistDetailPage"));
        QVERIFY(s.waitFor("qq-artist-detail-page"));
        QVERIFY(s.pressAtRest("qq-detail-back"));
        QTRY_VERIFY(!s.item("qq-artist-detail-page"));
    }

    // The singer sheet is the app's bottom sheet: Escape closes it, and a choice not confirmed is dropped.
    void filterSheetDismissedAppliesNothing() {
        SectionStage& s = *m_stage;
        QVERIFY(s.pickTab(3));
        QVERIFY(s.waitFor("qq-artist-card-0", 10'000));
        QVERIFY(s.pressAtRest("qq-filter"));
        QVERIFY(s.waitAtRest("qq-filter-option-area-2"));
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-filter-option-area-2"));
        QTRY_VERIFY(s.item("qq-filter-option-area-2")->property("selected").toBool());
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item("qq-filter-option-area-2"));
        QCOMPARE(s.player.requestCount("/qq/music/browse/artists"), 0);
        // Opened again, it shows what the tab applies, not the dropped choice.
        QVERIFY(s.pressAtRest("qq-filter"));
        QVERIFY(s.waitAtRest("qq-filter-option-area-1"));
        QVERIFY(s.item("qq-filter-option-area-1")->property("selected").toBool());
        QVERIFY(!s.item("qq-filter-option-area-2")->property("selected").toBool());
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item("qq-filter-option-area-1"));
        QCOMPARE(s.player.requestCount("/qq/music/browse/artists"), 0);
    }

    // The audiobook tab; the shell's reset while on it returns to the first tab.
    void audiobookTabAndReset() {
        SectionStage& s = *m_stage;
        QVERIFY(s.pickTab(4));
        QVERIFY(s.waitFor("qq-category-0", 10'000));
        QVERIFY(s.both("qq_section_audiobooks", "qq-category-0"));
        QVERIFY(s.pressAtRest("qq-category-0"));
        QTRY_COMPARE(s.lastRoute(), QString("QqMusicAudiobookListingPage"));
        QCOMPARE(s.lastRouteProperties().value("categoryId").toInt(), 1);
        QVERIFY(s.waitFor("qq-library-page-audiobooks"));
        QVERIFY(s.pressAtRest("qq-listing-back"));
        QTRY_VERIFY(!s.item("qq-library-page-audiobooks"));
        // The lower row's first chip is the fourth category; the last, without a number, takes no press.
        QVERIFY(s.pressAtRest("qq-category-3"));
        QTRY_COMPARE(s.lastRouteProperties().value("categoryId").toInt(), 4);
        QVERIFY(s.waitFor("qq-library-page-audiobooks"));
        QVERIFY(s.pressAtRest("qq-listing-back"));
        QTRY_VERIFY(!s.item("qq-library-page-audiobooks"));
        QVERIFY(!s.item("qq-category-4")->property("record").value<QqMusicChipRecord>().enabled);
        // A rank heading leads to its listing only by a number: "abc" stays put.
        QVERIFY(s.waitFor("qq-section-heading-ab:rank:1"));
        QVERIFY(s.scrollTo("qq-audiobook-list", "qq-section-heading-ab:rank:0"));
        QVERIFY(s.pressStill("qq-section-heading-ab:rank:1"));
        QCOMPARE(s.lastRouteProperties().value("listingKind").toString(), QString("category"));
        QVERIFY(s.pressStill("qq-section-heading-ab:rank:0"));
        QTRY_COMPARE(s.lastRouteProperties().value("listingKind").toString(), QString("rank"));
        QCOMPARE(s.lastRouteProperties().value("rankId").toInt(), 12);
        QVERIFY(s.waitFor("qq-library-page-audiobooks"));
        QVERIFY(s.pressAtRest("qq-listing-back"));
        QTRY_VERIFY(!s.item("qq-library-page-audiobooks"));
        s.tabs()->bumpStreamingHomeReset(qq_section_test::kEntry);
        QTRY_COMPARE_WITH_TIMEOUT(s.tab(), 0, 10'000);
        QVERIFY(s.waitFor("qq-recommend-tab"));
    }

    // The account, its membership and the player's quality; a row of the sheet switches the app's quality.
    void mineTab() {
        SectionStage& s = *m_stage;
        QVERIFY(s.pickTab(5));
        QTRY_COMPARE_WITH_TIMEOUT(s.text("qq-mine-name"), QString("QQ Listener"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("qq-mine-membership"), 10'000);
        QCOMPARE(s.item("qq-mine-membership")->property("label").toString(), QString("SVIP"));
        QCOMPARE(s.text("qq-mine-membership-caption"),
                 s.ui(QqMusicPageRules::membershipEndDate("2025-03-04 10:00", s.localeName()) + QStringLiteral(" 到期")));
        QVERIFY(s.waitFor("qq-mine-quality-button", 10'000));
        QVERIFY(s.both("qq_section_mine", "qq-mine-quality-button"));
        QVERIFY(s.pressAtRest("qq-mine-quality-button"));
        QVERIFY(s.waitAtRest("qq-mine-quality-hq"));
        QVERIFY(s.item("qq-mine-quality-master_tape"));
        QVERIFY(s.both("qq_section_mine_quality_sheet", "qq-mine-quality-hq"));
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-mine-quality-hq"));
        QTRY_VERIFY(!s.item("qq-mine-quality-master_tape"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/quality/set"), 1, 10'000);
        const QJsonObject set = s.body("/qq/music/quality/set");
        QCOMPARE(set.value("qualityKey").toString(), QString("hq"));
        QVERIFY(!set.contains("scope"));  // the app's quality as a whole
        QTRY_COMPARE_WITH_TIMEOUT(s.item("qq-mine-quality-button")->property("title").toString(), s.message("qqMusicQualityHq"),
                                  10'000);
        // A switch the player refuses leaves the button on the quality it had.
        s.qq.refusedKey = "master_tape";
        s.qq.refusal = QJsonObject{{"code", 403}, {"message", "vip"}, {"data", QJsonObject{{"sdkErrorCode", "208"}}}};
        QVERIFY(s.pressStill("qq-mine-quality-button"));
        QVERIFY(s.pressStill("qq-mine-quality-master_tape"));
        QTRY_VERIFY(!s.item("qq-mine-quality-hq"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/quality/set"), 2, 10'000);
        QCOMPARE(s.body("/qq/music/quality/set").value("qualityKey").toString(), QString("master_tape"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("qq-mine-quality-button")->isVisible() &&
                                     s.item("qq-mine-quality-button")->property("title").toString() == s.message("qqMusicQualityHq"),
                                 10'000);
        // The shortcut tiles speak the window's language.
        QCOMPARE(s.text("qq-mine-liked-label"), s.message("qqMusicMineLiked"));
        QCOMPARE(s.text("qq-mine-recent-label"), QString("Recently Played"));
        QVERIFY(s.pressStill("qq-mine-liked"));
        QTRY_COMPARE(s.lastRoute(), QString("QqMusicSongCollectionPage"));
        QCOMPARE(s.lastRouteProperties().value("kind").toString(), QString("liked"));
        QVERIFY(s.waitFor("qq-library-page-liked"));
        QVERIFY(s.pressAtRest("qq-listing-back"));
        QTRY_VERIFY(!s.item("qq-library-page-liked"));
    }

    // The playlist grid uses a wide window's width: more columns of covers no larger than on a
    // narrow one, the last whole at the edge.
    void playlistGridFillsTheWidth_data() { QmlScreenStage::addDesktopSizes(); }
    void playlistGridFillsTheWidth() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SectionStage& s = *m_stage;
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.pickTab(2));
        QVERIFY(s.waitFor("qq-playlist-card-0", 10'000));
        QQuickItem* grid = s.item("qq-playlist-grid");
        QVERIFY(grid);
        QTRY_COMPARE(gridColumns(grid), size.width() >= 1440 ? 6 : 3);
        QVERIFY(insideWindowAcross(s.item("qq-playlist-card-0")));
        QVERIFY(!s.shot("qq_section_playlist_grid_" + suffix).isEmpty());
        QVERIFY(s.resizeTo(QSize(1180, 820)));
    }

    // Escape closes one thing a press: the artist page's sheet, the artist page, then the
    // section; as many presses as are open. Last: it leaves the section.
    void escapeClosesOneThingAPress() {
        SectionStage& s = *m_stage;
        QVERIFY(s.pickTab(3));
        QVERIFY(s.waitFor("qq-artist-card-0", 10'000));
        QVERIFY(s.pressStill("qq-artist-card-0"));
        QVERIFY(s.waitFor("qq-artist-detail-page") && QuickItems::waitAtRest(s.window));
        QVERIFY(s.pressAtRest("qq_music_detail_top_more"));
        QTRY_VERIFY(s.item("qq-artist-add-all") && s.item("qq-artist-add-all")->isVisible());
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QList<std::pair<QString, QString>> presses{{"qq-artist-add-all", "qq-artist-detail-page"},
                                                         {"qq-artist-detail-page", "qq-music-page"},
                                                         {"qq-music-page", "discoverScreen"}};
        for (const auto& [closes, shows] : presses) {
            QTest::keyClick(s.window, Qt::Key_Escape);
            QTRY_VERIFY2_WITH_TIMEOUT(!s.item(closes) || !s.item(closes)->isVisible(),
                                      qPrintable("Escape left " + closes + " open"), 10'000);
            QVERIFY2(s.waitFor(shows) && QuickItems::waitAtRest(s.window), qPrintable(shows + " not shown"));
        }
    }
};

QTEST_MAIN(TestScreenQqMusicSectionTabs)
#include "tst_screen_qq_music_section_tabs.moc"
