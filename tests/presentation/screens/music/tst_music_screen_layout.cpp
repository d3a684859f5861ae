/*
 * Checks the music screen's geometry and gesture rules with plain numbers, without creating a
 * window. MusicScreenLayout is built from a window size and optional top and bottom insets, and
 * its derived sizes are compared with formulas written out in the tests. The dismiss and drag
 * rules are static calls that depend on their arguments alone. MusicScreenController is used where
 * state matters, for the volume slider and the streaming overlay, and there the order of the calls
 * is part of the test.
 */
#include "domain/playback/player_dismiss_decision.h"
#include "presentation/screens/music/music_screen_controller.h"
#include "presentation/screens/music/music_screen_layout.h"
#include "presentation/widgets/player_layout_metrics.h"
#include <QSignalSpy>
#include <QTest>
#include <cmath>

class TestMusicScreenLayout : public QObject {
    Q_OBJECT
private slots:
    void scales_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<double>("unit");
        // The texts' and buttons' scale: the window's where the width decides, never below 1 where only the height does.
        QTest::addColumn<double>("sections");
        // The height scale is what remains after the insets and 56 for the top bar, divided by
        // 794: (874 - 24 - 56) / 794 = 1. The width gives 402 / 402 = 1, and the smaller of the
        // two counts.
        QTest::newRow("design frame with insets") << 402.0 << 874.0 << 0.0 << 24.0 << 1.0 << false << 1.0 << 1.0;
        QTest::newRow("narrow window: width decides") << 201.0 << 874.0 << 0.0 << 0.0 << 0.5 << false << 1.0 << 0.5;
        // (453 - 56) / 794 = 0.5 is below 420 / 402, so the height sets the scale, while sections
        // stays at 1 because the width is sufficient.
        QTest::newRow("short window: height decides") << 420.0 << 453.0 << 0.0 << 0.0 << 0.5 << false << 1.0 << 1.0;
        QTest::newRow("laptop at 200 %: 683 x 344") << 683.0 << 344.0 << 0.0 << 0.0 << 288 / 794.0 << false << 1.0 << 1.0;
        // 50 - 56 is negative, so the scale stops at 0.
        QTest::newRow("shorter than the top bar") << 402.0 << 50.0 << 0.0 << 0.0 << 0.0 << false << 1.0 << 1.0;
        // Landscape needs a width of at least 760 that also exceeds the height. The unit is the
        // square root of 532000 / 655360, about 0.901.
        QTest::newRow("760 wide, less tall") << 760.0 << 700.0 << 0.0 << 0.0 << std::min(760 / 402.0, 644 / 794.0) << true
                                             << std::sqrt(760.0 * 700 / 655360) << 1.0;
        QTest::newRow("759 wide is not") << 759.0 << 700.0 << 0.0 << 0.0 << std::min(759 / 402.0, 644 / 794.0) << false << 1.0
                                         << 1.0;
        // Above 1 the sections follow the scale: 1144 / 794 is about 1.44, smaller than 1200 /
        // 402.
        QTest::newRow("square is not") << 1200.0 << 1200.0 << 0.0 << 0.0 << std::min(1200 / 402.0, 1144 / 794.0) << false
                                       << 1.0 << 1144 / 794.0;
    }
    void scales() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, top);
        QFETCH(double, bottom);
        QFETCH(double, scale);
        QFETCH(bool, landscape);
        QFETCH(double, unit);
        QFETCH(double, sections);
        const MusicScreenLayout l(width, height, top, bottom);
        QCOMPARE(l.scale(), scale);
        QCOMPARE(l.isLandscapeTablet(), landscape);
        QCOMPARE(l.landscapeUnit(), unit);
        QCOMPARE(l.gap(10), landscape ? 10 * 0.705 * unit : 10 * scale);
        QCOMPARE(l.ctl(10), landscape ? 10 * 0.811 * unit : 10 * sections);
        // The sizes below are compared with sections, which describes the upright layout only.
        if (landscape) return;
        // The title's and the artist's lines hold their letters: never lower than the design's.
        QVERIFY2(l.songTitleHeight() >= 29 * std::min(1.0, sections), qPrintable(QString::number(l.songTitleHeight())));
        QVERIFY2(l.songArtistHeight() >= 20 * std::min(1.0, sections), qPrintable(QString::number(l.songArtistHeight())));
        QCOMPARE(l.songActionButtonWidth(), 36 * sections);
    }

    void coverRectIsCentredUnderTheTopBar() {
        const QRectF r = PlayerLayoutMetrics::coverRectOf(300, 1, 20, 362);
        // 300 / 2 - 362 / 2 = -31: a cover wider than the window sticks out equally on both sides.
        QCOMPARE(r.left(), -31.0);
        QCOMPARE(r.top(), 20 + 56 + 24.0);
        const MusicScreenLayout narrow(300, 874);
        // For a 300 wide window the layout scales the cover by 300 / 402, to about 270, so it
        // fits.
        QCOMPARE(narrow.albumCoverSize(), 362 * narrow.scale());
    }

    // Spacings shrink by one factor before anything scrolls.
    void portraitGapFactor_data() {
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("design frame fits") << 874.0 << true << false;
        QTest::newRow("tall window leaves slack") << 1100.0 << true << false;
        QTest::newRow("short window shrinks") << 600.0 << false << false;
        // Lower, the texts and buttons keep their size: the cover and spacings give way, then the column scrolls.
        QTest::newRow("400 tall keeps its sections and scrolls") << 400.0 << false << true;
        QTest::newRow("laptop at 200 %: 344 tall scrolls") << 344.0 << false << true;
        QTest::newRow("tiny window scrolls") << 120.0 << false << true;
    }
    void portraitGapFactor() {
        QFETCH(double, height);
        QFETCH(bool, full);
        QFETCH(bool, scrolls);
        // A fixed width keeps the scale from the height alone on short windows.
        const MusicScreenLayout l(402, height);
        const double H = l.portraitContentHeight();
        const double b = l.albumCoverSize();
        const double f = l.portraitGapFactor();
        QCOMPARE(f == 1.0, full);
        QCOMPARE(l.portraitScrolls(), scrolls);
        QVERIFY(f >= 0 && f <= 1);
        // The height left for texts, buttons and spacings once the cover and the bottom padding
        // are taken off.
        const double room = H - b - l.playerBottomPadding();
        if (!full && !scrolls) {
            // The bisection lands within 2^-20 of the largest fitting factor.
            QVERIFY(l.reservedHeightWithoutCoverFor(f) <= room);
            // A factor larger by twice the last bisection step must already overflow. Together
            // with the check above, this pins the factor to the largest one that fits.
            QVERIFY(l.reservedHeightWithoutCoverFor(f + 2.0 / (1 << MusicScreenLayout::kGapFactorSteps)) > room);
        }
        // Scrolling starts only when the spacings are used up completely.
        if (scrolls) QCOMPARE(f, 0.0);
        if (full) {
            // Leftover height: at most gap(16) below, the rest above it.
            const double d = H - b - l.reservedHeightWithoutCoverFor(1);
            // At scale 1 gap(16) is 16, so a leftover of 100 would put 16 below and 84 above, and
            // a leftover of 10 would go entirely below.
            QCOMPARE(l.portraitBottomSpace(), std::min(l.gap(16), d));
            QCOMPARE(l.portraitSlack() + l.portraitBottomSpace(), d);
        }
    }

    void landscapeLyricPreviewNeedsRoom_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("preview");
        QTest::newRow("tall tablet") << 1366.0 << 1024.0 << true;
        QTest::newRow("low laptop window") << 1180.0 << 560.0 << false;
    }
    void landscapeLyricPreviewNeedsRoom() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, preview);
        const MusicScreenLayout l(width, height);
        QVERIFY(l.isLandscapeTablet());
        QCOMPARE(l.landscapeShowsLyricPreview(), preview);
        const double v = l.landscapeSpacing();
        // The spacing stays between 10 and 22 units; the 1e-9 absorbs rounding at either end.
        QVERIFY(v >= 10 * l.landscapeUnit() - 1e-9 && v <= 22 * l.landscapeUnit() + 1e-9);
        QVERIFY(l.landscapeCoverSize() <= 480);
    }

    void dismissDecision_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<bool>("lyrics");
        QTest::addColumn<bool>("dismiss");
        // Distance or speed alone is enough to dismiss, and both limits are inclusive: 0.18 or 900
        // normally, 0.12 or 700 with lyrics.
        QTest::newRow("slow drag short of 18 %") << 0.17 << 0.0 << false << false;
        QTest::newRow("slow drag at 18 %") << 0.18 << 0.0 << false << true;
        QTest::newRow("fling at 900 px/s") << 0.01 << 900.0 << false << true;
        QTest::newRow("fling just below") << 0.01 << 899.0 << false << false;
        // Upward speed is negative and does not cancel the distance: 0.2 is past 0.18 and
        // dismisses, while 0.1 in the next row meets neither limit.
        QTest::newRow("upward fling far down") << 0.2 << -2000.0 << false << true;
        QTest::newRow("upward fling near the top") << 0.1 << -2000.0 << false << false;
        QTest::newRow("lyrics at 12 %") << 0.12 << 0.0 << true << true;
        QTest::newRow("lyrics below 12 %") << 0.119 << 0.0 << true << false;
        QTest::newRow("lyrics fling 700") << 0.0 << 700.0 << true << true;
        QTest::newRow("lyrics fling 699") << 0.0 << 699.0 << true << false;
    }
    void dismissDecision() {
        QFETCH(double, progress);
        QFETCH(double, velocity);
        QFETCH(bool, lyrics);
        QFETCH(bool, dismiss);
        QCOMPARE(PlayerDismissDecision::shouldDismiss(progress, velocity, lyrics), dismiss);
    }

    void dismissIsInertWhileTheVolumeSliderIsHeld() {
        MusicScreenController controller;
        QVERIFY(controller.canBeginDismiss(false));
        controller.setProperty("volumeSliderInteracting", true);
        QVERIFY(!controller.canBeginDismiss(false));
        controller.setProperty("volumeSliderInteracting", false);
        // The slider has been released, so this refusal comes from the argument alone.
        QVERIFY(!controller.canBeginDismiss(true));
    }

    void lyricsPointerSpeed() {
        // Times are cut to whole milliseconds: 30 px from 10 to 40 ms gives 1000 px/s, where the
        // exact 30.7 ms would give about 977.
        QCOMPARE(PlayerDismissDecision::velocityBetween(100, 10.2, 130, 40.9, 5), 1000.0);
        // Same whole millisecond: the previous estimate stays.
        QCOMPARE(PlayerDismissDecision::velocityBetween(100, 10.2, 130, 10.8, 5), 5.0);
        // The drag has to exceed 6 px: 6 is not enough and 6.5 is. With false as the last argument
        // even 100 px starts nothing.
        QVERIFY(!PlayerDismissDecision::lyricsDragStarts(100, 106, true));
        QVERIFY(PlayerDismissDecision::lyricsDragStarts(100, 106.5, true));
        QVERIFY(!PlayerDismissDecision::lyricsDragStarts(100, 200, false));
    }

    // A streaming page shown under the player: the player comes back when the
    // hand-over ends with the player on top, or later when it is on top again.
    void streamingOverlayRestoresThePlayer_data() {
        QTest::addColumn<bool>("currentAtFinish");
        QTest::newRow("player on top at the end") << true;
        QTest::newRow("another route on top at the end") << false;
    }
    void streamingOverlayRestoresThePlayer() {
        QFETCH(bool, currentAtFinish);
        MusicScreenController controller;
        QVERIFY(controller.beginStreamingOverlay());
        QVERIFY(!controller.beginStreamingOverlay());  // a second tap is ignored
        controller.revealStreamingPage();
        QVERIFY(controller.streamingPageRevealed());
        controller.finishStreamingOverlay(currentAtFinish);
        QVERIFY(!controller.openingStreamingOverlay());
        // With the player on top the page is hidden at once; otherwise it stays revealed until the
        // player's route is reported current.
        QCOMPARE(controller.streamingPageRevealed(), !currentAtFinish);
        // A report that the player is not on top must change nothing in either row.
        controller.playerRouteCurrentChanged(false);
        QCOMPARE(controller.streamingPageRevealed(), !currentAtFinish);
        controller.playerRouteCurrentChanged(true);
        QVERIFY(!controller.streamingPageRevealed());
    }
};

// A QCoreApplication is sufficient here, since the tests open no window.
QTEST_GUILESS_MAIN(TestMusicScreenLayout)
#include "tst_music_screen_layout.moc"
