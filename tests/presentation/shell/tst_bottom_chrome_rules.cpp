/*
 * Feeds plain values to the static functions of BottomChromeRules and compares the results, with
 * no shell object, window or clock involved. A function ending in _data fills a table, and Qt Test
 * runs the function of the same name once per row; QFETCH finds a column by its name, so names and
 * types must agree on both sides. The layout tests pass one rule's result to the next: reserved
 * height, volume height and the decision to reserve space go into room(), whose bottom inset then
 * feeds listEndRoom().
 */
#include "presentation/shell/bottom_chrome_rules.h"
#include <QTest>

// Visibility rules, drives, scroll settling and the room pages leave.
class TestBottomChromeRules : public QObject {
    Q_OBJECT
    using R = BottomChromeRules;
    using B = BottomBarBehavior::Value;

private slots:
    // The first seven columns are the situation, in the order in which visibility() fills
    // R::Situation; the last four are the expected answers. Behaviours travel as int and are cast
    // back to the enum in the test.
    void visibility_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("dac");
        QTest::addColumn<int>("rootPopups");
        QTest::addColumn<int>("tabPopups");
        QTest::addColumn<int>("behavior");
        QTest::addColumn<bool>("scrollVisible");
        QTest::addColumn<bool>("mounted");
        QTest::addColumn<bool>("tabBar");
        QTest::addColumn<bool>("show");
        // The pages' own mini players stay empty while the shell's is there for the page.
        QTest::addColumn<bool>("inlineSuppressed");
        QTest::newRow("home, scroll flag shown") << 0 << true << false << 0 << 0 << int(B::HideOnScroll) << true << true << true << true << true;
        // Scrolling away changes the wish to show and nothing else: chrome and tab bar stay
        // mounted, so they can slide back.
        QTest::newRow("home, scrolled away") << 0 << true << false << 0 << 0 << int(B::HideOnScroll) << false << true << true << false << true;
        // Page 2 is the one that loses its chrome when nothing is connected. Page 0 keeps it in
        // the same state, two rows below, and a DAC alone is enough to bring it back on page 2.
        QTest::newRow("device tab, nothing connected") << 2 << false << false << 0 << 0 << int(B::Fixed) << true << false << false << false << false;
        QTest::newRow("device tab, DAC only") << 2 << false << true << 0 << 0 << int(B::Fixed) << true << true << true << true << true;
        QTest::newRow("home, nothing connected") << 0 << false << false << 0 << 0 << int(B::Fixed) << true << true << true << true << true;
        // A popup on either counter unmounts the chrome, yet the pages' own mini players stay
        // suppressed, so none appears behind the popup.
        QTest::newRow("root popup") << 0 << true << false << 1 << 0 << int(B::Fixed) << true << false << false << false << true;
        QTest::newRow("tab popup") << 1 << true << false << 0 << 1 << int(B::Fixed) << true << false << false << false << true;
        // The scroll flag is false here and the chrome shows all the same: with this behaviour the
        // flag has no say, and the tab bar alone is left out.
        QTest::newRow("mini player only") << 0 << true << false << 0 << 0 << int(B::MiniPlayerOnly) << false << true << false << true << true;
        QTest::newRow("hidden page") << 0 << true << false << 0 << 0 << int(B::Hidden) << true << false << false << false << false;
    }
    void visibility() {
        QFETCH(int, page);
        QFETCH(bool, network);
        QFETCH(bool, dac);
        QFETCH(int, rootPopups);
        QFETCH(int, tabPopups);
        QFETCH(int, behavior);
        QFETCH(bool, scrollVisible);
        QFETCH(bool, mounted);
        QFETCH(bool, tabBar);
        QFETCH(bool, show);
        QFETCH(bool, inlineSuppressed);
        // Aggregate initialisation goes by position. Reordering the fields of Situation would
        // silently swap values of the same type, such as the two popup counts.
        const R::Situation s{page, network, dac, rootPopups, tabPopups, B(behavior), scrollVisible};
        QCOMPARE(R::chromeMounted(s), mounted);
        QCOMPARE(R::tabBarMounted(s), tabBar);
        QCOMPARE(R::shouldShow(s), show);
        QCOMPARE(R::suppressesInlineMiniPlayers(s), inlineSuppressed);
    }

    // t is how far the chrome is out: 1 fully shown, 0 fully hidden. The rows fix when Back should
    // bring the bar in instead of doing nothing.
    void revealOnBack_data() {
        QTest::addColumn<int>("behavior");
        QTest::addColumn<bool>("scrollVisible");
        QTest::addColumn<double>("t");
        QTest::addColumn<int>("popups");
        QTest::addColumn<bool>("reveal");
        // 0.99 already counts as shown, so a drive that stopped a hair short of 1 does not use up
        // a Back press.
        QTest::newRow("fixed, settled") << int(B::Fixed) << true << 0.99 << 0 << false;
        QTest::newRow("fixed, half") << int(B::Fixed) << true << 0.5 << 0 << true;
        // The flag alone is enough: t is still 1.0, but the bar is meant to be hidden, so it has
        // to be revealed.
        QTest::newRow("scroll flag hidden") << int(B::HideOnScroll) << false << 1.0 << 0 << true;
        // Both the flag and t say hidden, and the popup still wins, since no bar could be shown
        // under it.
        QTest::newRow("under a popup") << int(B::HideOnScroll) << false << 0.0 << 1 << false;
        QTest::newRow("mini player only") << int(B::MiniPlayerOnly) << true << 0.0 << 0 << false;
    }
    void revealOnBack() {
        QFETCH(int, behavior);
        QFETCH(bool, scrollVisible);
        QFETCH(double, t);
        QFETCH(int, popups);
        QFETCH(bool, reveal);
        // Fixed surroundings: page 0 with a network player and no DAC. The popups column goes to
        // the root counter, the tab counter stays 0.
        const R::Situation s{0, true, false, popups, 0, B(behavior), scrollVisible};
        QCOMPARE(R::shouldReveal(s, t), reveal);
    }

    // A drive lasts in proportion to the way left: 300 ms for a full show, 280 ms for a full hide.
    // From 0.5 a show takes 0.5 * 300 = 150 ms.
    void driveDurations_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("show");
        QTest::addColumn<int>("ms");
        QTest::newRow("full show") << 0.0 << true << 300;
        QTest::newRow("full hide") << 1.0 << false << 280;
        QTest::newRow("half show") << 0.5 << true << 150;
        // 0.1 * 280 would be 28 ms, too short to be seen as a movement, so the lower limit of 90
        // applies.
        QTest::newRow("short hide clamps to 90") << 0.1 << false << 90;
        // Only 0.0005 is left to go. That counts as arrived and gives 0, not the lower limit of
        // 90.
        QTest::newRow("already there") << 0.9995 << true << 0;
    }
    void driveDurations() {
        QFETCH(double, t);
        QFETCH(bool, show);
        QFETCH(int, ms);
        QCOMPARE(R::driveDurationMs(t, show), ms);
    }

    // 96 px of scrolling cover the whole way, and a positive delta hides: 1.0 - 48 / 96 = 0.5. The
    // last column is where the bar settles when the scroll ends there.
    void scrollFollowsAndSettles_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("after");
        QTest::addColumn<bool>("shows");
        QTest::newRow("48 px towards the end hides") << 1.0 << 48.0 << 0.5 << false;
        // Coming back needs little: 8 / 96 = 0.083 is enough to show, 7 / 96 = 0.073 in the next
        // row is not.
        QTest::newRow("8 px back shows") << 0.0 << -8.0 << 8.0 / 96 << true;
        QTest::newRow("7 px back stays hidden") << 0.0 << -7.0 << 7.0 / 96 << false;
        // 0.2 - 200 / 96 is about -1.88, which has to end at 0 and not below.
        QTest::newRow("clamped at 0") << 0.2 << 200.0 << 0.0 << false;
    }
    void scrollFollowsAndSettles() {
        QFETCH(double, t);
        QFETCH(double, delta);
        QFETCH(double, after);
        QFETCH(bool, shows);
        const double next = R::tAfterScroll(t, delta);
        // An absolute tolerance, because the fuzzy comparison QCOMPARE uses for doubles is
        // relative and of little use next to an expected 0.
        QVERIFY(qAbs(next - after) < 1e-9);
        const auto direction = delta > 0 ? R::ScrollDirection::Reverse : R::ScrollDirection::Forward;
        QCOMPARE(R::settleShows(next, direction), shows);
    }

    // The threshold depends on the direction. At rest it lies between 0.44 and 0.45; in Reverse it
    // is higher, as 0.5 still hides in the table above while 0.72 shows.
    void settleWhenIdle() {
        QVERIFY(R::settleShows(0.45, R::ScrollDirection::Idle));
        QVERIFY(!R::settleShows(0.44, R::ScrollDirection::Idle));
        QVERIFY(R::settleShows(0.72, R::ScrollDirection::Reverse));
    }

    // s is the shown fraction of the chrome. Padding shortens the page itself, the inset is what
    // still floats over its end; the two must not count the same strip twice.
    void room_data() {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("behavior");
        QTest::addColumn<bool>("searchHidden");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("padding");
        QTest::addColumn<double>("inset");
        // Portrait: inset 10, expanded 14 + 64 + 70 = 148, reserved 158, volume 58.
        QTest::newRow("portrait tab root floats") << false << 1 << int(B::HideOnScroll) << false << 1.0 << 0.0 << 216.0;
        // The 158 of the chrome move from the inset into the padding, which leaves the volume
        // button's 58 floating. A tab root (depth 1) is not padded in portrait, even with the
        // Fixed behaviour, as the next row shows.
        QTest::newRow("portrait fixed pushed page pads") << false << 2 << int(B::Fixed) << false << 1.0 << 158.0 << 58.0;
        QTest::newRow("portrait, search hidden: no volume room") << false << 1 << int(B::Fixed) << true << 1.0 << 0.0 << 158.0;
        // Landscape: expanded 14 + 52 + 54 = 120, reserved 130, collapsed 66.
        QTest::newRow("landscape shown") << true << 1 << int(B::HideOnScroll) << false << 1.0 << 130.0 << 58.0;
        // Both values blend between shown and hidden: padding 130 * 0.5 = 65, inset 76 * 0.5 + 58
        // * 0.5 = 38 + 29 = 67.
        QTest::newRow("landscape half") << true << 1 << int(B::HideOnScroll) << false << 0.5 << 65.0 << 38.0 + 29.0;
        // Nothing is reserved any more. The collapsed bar floats instead: 10 + 66 = 76.
        QTest::newRow("landscape hidden") << true << 1 << int(B::HideOnScroll) << false << 0.0 << 0.0 << 76.0;
    }
    void room() {
        QFETCH(bool, landscape);
        QFETCH(int, depth);
        QFETCH(int, behavior);
        QFETCH(bool, searchHidden);
        QFETCH(double, s);
        QFETCH(double, padding);
        QFETCH(double, inset);
        // The arguments are chrome mounted, tab bar mounted, landscape and an extra bottom inset,
        // which is 0 here so that the rows hold the bare sizes.
        const double reserved = R::reservedHeight(true, true, landscape, 0);
        const double volume = R::homeVolumeOverlayHeight(true, true, searchHidden);
        const bool reserve = R::reservesSpace(landscape, true, depth, B(behavior));
        const R::Room room = R::room(reserve, landscape, reserved, volume, 0, s);
        QCOMPARE(room.padding, padding);
        QCOMPARE(room.contentBottomInset, inset);
    }

    // The room a list leaves under its last row is what floats over the page's end and a gap of 16;
    // the 80 a page keeps for its own now-playing bar only where that bar is drawn. At its end the
    // list's view then shows its last row above it.
    void listEndRoom_data() {
        // The view column is the height left to the list, worked out by hand: 344 - 130 = 214, the
        // same less a 65 px header = 149, and 900 - 158 = 742.
        QTest::addColumn<bool>("inShell");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("behavior");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("view");
        QTest::addColumn<double>("room");
        // 683 x 344: the chrome (130) reserved under the page, only the volume button (58) over its end.
        QTest::newRow("landscape, chrome reserved under Home") << true << true << 1 << int(B::HideOnScroll) << 1.0 << 214.0 << 58.0 + 16;
        // A detail page's list under its 65 px top bar.
        QTest::newRow("landscape, a low view under a header") << true << true << 2 << int(B::Fixed) << 1.0 << 149.0 << 58.0 + 16;
        // With s at 0 nothing is reserved, so the view has the full 344 and the 76 of the
        // collapsed bar lie over it.
        QTest::newRow("landscape, tab bar slid away: mini player floats") << true << true << 1 << int(B::HideOnScroll) << 0.0 << 344.0 << 76.0 + 16;
        // 720 x 900: the chrome (158) and the volume button float over a tab root's end.
        QTest::newRow("portrait, floating chrome over a tab root") << true << false << 1 << int(B::HideOnScroll) << 1.0 << 900.0 << 216.0 + 16;
        QTest::newRow("portrait, fixed pushed page padded") << true << false << 2 << int(B::Fixed) << 1.0 << 742.0 << 58.0 + 16;
        // The shell steps away and the page shows its own bar.
        QTest::newRow("the chrome hidden: the page's own bar") << true << false << 2 << int(B::Hidden) << 0.0 << 900.0 << 80.0;
        // Outside the shell the inset is 0 and the page draws its own bar, so the answer is the 80
        // kept for that bar, without the gap of 16.
        QTest::newRow("outside the shell: the page's own bar") << false << true << 1 << int(B::Fixed) << 1.0 << 344.0 << 80.0;
    }
    void listEndRoom() {
        QFETCH(bool, inShell);
        QFETCH(bool, landscape);
        QFETCH(int, depth);
        QFETCH(int, behavior);
        QFETCH(double, s);
        QFETCH(double, view);
        QFETCH(double, room);
        R::Situation situation;
        situation.networkConnected = true;
        situation.behavior = B(behavior);
        // The mounted flags come from the rules and not from the table, so the Hidden row passes
        // false for both and ends up with no reserved height and no volume room.
        const bool mounted = R::chromeMounted(situation), tabs = R::tabBarMounted(situation);
        const double reserved = R::reservedHeight(mounted, tabs, landscape, 0);
        const double volume = R::homeVolumeOverlayHeight(mounted, tabs, false);
        // Without a tab bar the shown fraction is passed as 0, whatever the row says.
        const R::Room shellRoom =
            R::room(R::reservesSpace(landscape, mounted, depth, situation.behavior), landscape, reserved, volume, 0, tabs ? s : 0);
        const double inset = inShell ? shellRoom.contentBottomInset : 0;
        const bool ownBar = !inShell || !R::suppressesInlineMiniPlayers(situation);
        const double found = R::listEndRoom(inset, ownBar);
        QCOMPARE(found, room);
        // Never less than what floats over the list's end, and a list row (56) still shows above it.
        QVERIFY(found >= inset);
        // The tightest row is the low view under a header: 149 - 74 = 75, still more than one row
        // of 56.
        QVERIFY2(view - found >= 56, qPrintable(QString("%1 of a %2 px view kept").arg(found).arg(view)));
    }

    void sizesAndColours() {
        // The 20 of bottom inset add to the 10 below the bar. Without the tab bar its 70 drop out
        // of the height: 14 + 64 = 78.
        QCOMPARE(R::reservedHeight(true, false, false, 20), 30.0 + 78.0);
        QCOMPARE(R::reservedHeight(false, true, false, 20), 0.0);
        // The box is larger than the reserved height: to the 10 + 148 of the portrait chrome it
        // adds 80 and the volume height handed in, 296 in all.
        QCOMPARE(R::overlayBoxHeight(false, 0, 58), 10.0 + 148.0 + 80.0 + 58.0);
        QCOMPARE(R::surfaceColor(true, true), QColor(0xFF111111));
        QCOMPARE(R::surfaceColor(false, true), QColor(0xFFF2F4F7));
        QCOMPARE(R::surfaceColor(false, false), QColor(0xFF141414));
        // The tab colours follow from the surface colour itself, not from a theme flag: the dark
        // surface gives light icons and the pale one dark icons.
        QCOMPARE(R::activeTabColor(QColor(0xFF141414)), QColor(Qt::white));
        QCOMPARE(R::inactiveTabColor(QColor(0xFF141414)), QColor(0xFF77787D));
        QCOMPARE(R::activeTabColor(QColor(0xFFF2F4F7)), QColor(0xFF171719));
        QCOMPARE(R::inactiveTabColor(QColor(0xFFF2F4F7)), QColor(0xFF707277));
        // Tab 3 drops out and the others keep their own indices. The extra parentheses are needed
        // because the commas in the braces would otherwise split the macro's arguments.
        QCOMPARE(R::visibleTabs(true), (QList<int>{0, 1, 2, 4}));
    }
};

// A core application without a GUI is enough, since the rules only calculate and QColor is a plain
// value.
QTEST_GUILESS_MAIN(TestBottomChromeRules)
#include "tst_bottom_chrome_rules.moc"
