/*
 * Feeds hand-made scenes to the layout rules and compares the findings with the one each row
 * expects. A scene is a 720 by 900 window, a list of row rectangles and a list of boxes, with
 * positions given as x, y, width and height. The order of the boxes matters, as it tells what lies
 * behind what, and boxes refer to rows and to one another by index. A second pair of functions
 * checks the separate rule for a view scrolled to its end, which takes plain numbers instead of a
 * scene.
 */
#include "layout_rules.h"
#include <QTest>

using LayoutRules::Box;

Q_DECLARE_METATYPE(LayoutRules::Layout)

namespace {
// Builds a box with the fields the scenes need most; special cases set the others on the result. A
// row of -1 means the box belongs to no row, and parents holds indices into the scene's own box
// list.
Box ruleBox(Box::Kind kind, const QString& name, QRectF r, int row = -1, QList<int> parents = {}) {
    Box b;
    b.kind = kind;
    b.name = name;
    b.box = r;
    b.width = r.width();
    b.row = row;
    b.parents = parents;
    return b;
}
LayoutRules::Layout ruleScene(QList<Box> boxes, QList<QRectF> rows = {}) { return {QRectF(0, 0, 720, 900), rows, boxes}; }
}  // namespace

// The check's rules on small hand-made scenes: each row holds the one fault
// it names (or none), and the finding must start with what it says.
class TestLayoutRules : public QObject {
    Q_OBJECT
private slots:
    void findings_data() {
        QTest::addColumn<LayoutRules::Layout>("scene");
        QTest::addColumn<QString>("finding");  // the only finding's start; empty: none

        QTest::newRow("side by side") << ruleScene({ruleBox(Box::Text, "title", {16, 10, 200, 20}),
                                                 ruleBox(Box::Control, "more", {600, 8, 40, 24})})
                                      << QString();
        // The first text ends at 100 and the second starts at 99.5: half a pixel shared counts as
        // touching, not as an overlap.
        QTest::newRow("edges touch") << ruleScene({ruleBox(Box::Text, "a", {0, 0, 100, 20}), ruleBox(Box::Text, "b", {99.5, 0, 100, 20})})
                                     << QString();
        // The title spans 16 to 216 across and 10 to 30 down, the artist 100 to 300 and 20 to 40,
        // so they share 116 by 10 px.
        QTest::newRow("two titles drawn over each other")
            << ruleScene({ruleBox(Box::Text, "title", {16, 10, 200, 20}), ruleBox(Box::Text, "artist", {100, 20, 200, 20})})
            << "title [16,10 200x20] overlaps artist";
        Box zero = ruleBox(Box::Text, "title", {16, 10, 0, 20});
        QTest::newRow("title anchored to no width") << ruleScene({zero}) << "text has no width: title";
        // 680 + 60 = 740, which is 20 px past the window's right edge.
        QTest::newRow("pill cut at the right edge") << ruleScene({ruleBox(Box::Text, "pill", {680, 10, 60, 20})})
                                                    << "text leaves the window: pill";
        QTest::newRow("mirrored title off the left edge") << ruleScene({ruleBox(Box::Text, "title", {-30, 10, 100, 20})})
                                                          << "text leaves the window: title";
        // The row's foot is at 64 and the title starts at 70. Its row index 0 picks the only
        // rectangle in the list given after the boxes.
        QTest::newRow("title outside its row") << ruleScene({ruleBox(Box::Text, "title", {16, 70, 200, 20}, 0)}, {{0, 0, 720, 64}})
                                               << "text leaves its row [0,0 720x64]: title";
        // The button comes after the text and covers only its first 28 px, so it is no background
        // to it, unlike the row's button two cases below.
        QTest::newRow("chevron drawn on the search text")
            << ruleScene({ruleBox(Box::Text, "search", {10, 10, 120, 20}), ruleBox(Box::Control, "back", {6, 6, 32, 32})})
            << "search [10,10 120x20] overlaps back";
        // The label names box 0, the button, as its parent, which allows it to lie on top.
        QTest::newRow("label on its own button")
            << ruleScene({ruleBox(Box::Control, "button", {0, 0, 200, 40}), ruleBox(Box::Text, "label", {10, 10, 100, 20}, -1, {0})})
            << QString();
        // No parent link here: the control comes first and encloses the whole title, which is
        // enough for it to count as lying behind.
        QTest::newRow("labels on a row's button behind them")
            << ruleScene({ruleBox(Box::Control, "row", {0, 0, 720, 64}), ruleBox(Box::Text, "title", {16, 10, 200, 20})}) << QString();
        QTest::newRow("more button under the floating button")
            << ruleScene({ruleBox(Box::Control, "more", {660, 700, 40, 40}), ruleBox(Box::Floating, "volume", {650, 690, 56, 56})})
            << "control under volume";
        // The row passes under the floating button, which spans 654 to 706, but the title ends at
        // 316 and the more button at 630, so nothing inside the row is covered.
        QTest::newRow("row running beneath the floating button, its lane clear")
            << ruleScene({ruleBox(Box::Control, "row", {0, 680, 720, 64}), ruleBox(Box::Text, "title", {16, 690, 300, 20}),
                          ruleBox(Box::Control, "more", {590, 692, 40, 40}), ruleBox(Box::Floating, "volume", {654, 681, 52, 52})})
            << QString();
        // The overlap is 52 by 52 of 67 by 145 px, about 28 %. Unlike the row above, the card has
        // no clear content of its own to excuse it.
        QTest::newRow("card a quarter under the floating button")
            << ruleScene({ruleBox(Box::Control, "card", {639, 597, 67, 145}), ruleBox(Box::Floating, "volume", {654, 681, 52, 52})})
            << "control under volume";
        // Only 16 px of the tile's width, from 654 to 670, lie under the button, under 5 % of its
        // area; even that is a finding.
        QTest::newRow("grid tile's trailing edge under the floating button")
            << ruleScene({ruleBox(Box::Control, "tile", {560, 600, 110, 168}), ruleBox(Box::Floating, "volume", {654, 681, 52, 52})})
            << "control under volume";
        QTest::newRow("mirrored: tile's edge under the floating button at the left")
            << ruleScene({ruleBox(Box::Control, "tile", {40, 600, 110, 168}), ruleBox(Box::Floating, "volume", {14, 681, 52, 52})})
            << "control under volume";
        // The tile ends at 640, 14 px short of the floating button's left edge at 654.
        QTest::newRow("tile clear of the floating button's lane")
            << ruleScene({ruleBox(Box::Control, "tile", {530, 600, 110, 168}), ruleBox(Box::Floating, "volume", {654, 681, 52, 52})})
            << QString();
        QTest::newRow("title running under the floating button")
            << ruleScene({ruleBox(Box::Text, "title", {16, 690, 660, 20}), ruleBox(Box::Floating, "volume", {654, 681, 52, 52})})
            << "text under volume";
        // The button runs from 740 to 790 and the bar starts at 760, so its lower 30 px are
        // covered.
        QTest::newRow("button under the bottom bar")
            << ruleScene({ruleBox(Box::Control, "next", {20, 740, 680, 50}), ruleBox(Box::Cover, "bar", {12, 760, 696, 130})})
            << "control under bar";
        QTest::newRow("row clear of the bottom bar")
            << ruleScene({ruleBox(Box::Control, "more", {660, 600, 40, 40}), ruleBox(Box::Cover, "bar", {12, 760, 696, 130})})
            << QString();
        QTest::newRow("retry button cut at the window's foot")
            << ruleScene({ruleBox(Box::Control, "retry", {300, 880, 120, 40})}) << "control cut by the window [300,880 120x40";
        // The box holds the 20 px that show and whole the full 40, which reach 920 in a window of
        // 900. The scroll flag is what keeps this from being a finding.
        Box scrolledIn = ruleBox(Box::Control, "retry", {300, 880, 120, 20});
        scrolledIn.whole = {300, 880, 120, 40};
        scrolledIn.scrollsIntoView = true;
        QTest::newRow("button the page scrolls to") << ruleScene({scrolledIn}) << QString();
        // The whole button runs from -28 to 12, so 12 of its 40 px show, and without the scroll
        // flag that is a fault.
        Box clipped = ruleBox(Box::Control, "more", {660, 0, 40, 12});
        clipped.whole = {660, -28, 40, 40};
        QTest::newRow("button cut at the window's top, nothing scrolls") << ruleScene({clipped}) << "control cut by the window";
        QTest::newRow("heart shrunk to a few pixels") << ruleScene({ruleBox(Box::Control, "heart", {600, 10, 13, 10})})
                                                      << "control shrunk to 600,10 13x10";
        Box chip = ruleBox(Box::Text, "format", {16, 40, 30, 6});
        chip.pixelSize = 4.4;
        QTest::newRow("format chip's letters at 4 px") << ruleScene({chip}) << "text drawn at 4.4 px";
        // Text at 10 px passes where 4.4 px above fails, so the limit lies between the two.
        Box caption = ruleBox(Box::Text, "caption", {16, 40, 60, 12});
        caption.pixelSize = 10;
        QTest::newRow("a small caption is read") << ruleScene({caption}) << QString();
        // The text lies wholly within the bar's 760 to 890. A cover is reported over controls
        // only, while a floating button is reported over text too.
        QTest::newRow("a text may lie under the bar") << ruleScene({ruleBox(Box::Text, "t", {16, 770, 100, 20}), ruleBox(Box::Cover, "bar", {12, 760, 696, 130})})
                                                      << QString();
    }
    void findings() {
        QFETCH(LayoutRules::Layout, scene);
        QFETCH(QString, finding);
        const QStringList found = LayoutRules::findings(scene);
        if (finding.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        } else {
            // Exactly one finding, so a fault reported twice, or by a second rule as well, fails
            // the row.
            QCOMPARE(found.size(), 1);
            QVERIFY2(found.first().startsWith(finding), qPrintable(found.first()));
        }
    }

    // A view wheeled to its end: its last item shows, clear above the view's foot (the bar's top).
    void endOfAScrolledView_data() {
        QTest::addColumn<QRectF>("last");
        QTest::addColumn<QString>("finding");
        // The view runs from 56 to 900; the bar's top stands at 640.
        QTest::newRow("last row just above the bar") << QRectF(16, 560, 600, 56) << QString();
        // 584 + 56 = 640: an item that ends exactly on the bar's top edge is still clear of it.
        QTest::newRow("last row on the bar's edge") << QRectF(16, 584, 600, 56) << QString();
        QTest::newRow("room for the bar under the last row") << QRectF(16, 300, 600, 56) << QString();
        // Ends at 656, hence the 16 px in the finding.
        QTest::newRow("song counts under the mini player") << QRectF(16, 600, 600, 56)
                                                           << "at its end, its last item [16,600 600x56] runs 16 px under";
        // Ends at 56, where the view begins, so nothing of the last item is left to see.
        QTest::newRow("every row scrolled off the top") << QRectF(16, 0, 600, 56) << "scrolls past its end";
    }
    void endOfAScrolledView() {
        QFETCH(QRectF, last);
        QFETCH(QString, finding);
        // 56 is the view's top and 640 the bar's, which serves as the view's foot here.
        const QString found = LayoutRules::endFinding(last, 56, 640);
        QVERIFY2(finding.isEmpty() ? found.isEmpty() : found.startsWith(finding), qPrintable(found));
    }
};

QTEST_GUILESS_MAIN(TestLayoutRules)
#include "tst_layout_rules.moc"
