#include "layout_rules.h"
#include <QTest>

using LayoutRules::Box;

Q_DECLARE_METATYPE(LayoutRules::Layout)

namespace {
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
        QTest::newRow("edges touch") << ruleScene({ruleBox(Box::Text, "a", {0, 0, 100, 20}), ruleBox(Box::Text, "b", {99.5, 0, 100, 20})})
                                     << QString();
        QTest::newRow("two titles drawn over each other")
            << ruleScene({ruleBox(Box::Text, "title", {16, 10, 200, 20}), ruleBox(Box::Text, "artist", {100, 20, 200, 20})})
            << "title [16,10 200x20] overlaps artist";
        Box zero = ruleBox(Box::Text, "title", {16, 10, 0, 20});
        QTest::newRow("title anchored to no width") << ruleScene({zero}) << "text has no width: title";
        QTest::newRow("pill cut at the right edge") << ruleScene({ruleBox(Box::Text, "pill", {680, 10, 60, 20})})
                                                    << "text leaves the window: pill";
        QTest::newRow("mirrored title off the left edge") << ruleScene({ruleBox(Box::Text, "title", {-30, 10, 100, 20})})
                                                          << "text leaves the window: title";
        QTest::newRow("title outside its row") << ruleScene({ruleBox(Box::Text, "title", {16, 70, 200, 20}, 0)}, {{0, 0, 720, 64}})
                                               << "text leaves its row [0,0 720x64]: title";
        QTest::newRow("chevron drawn on the search text")
            << ruleScene({ruleBox(Box::Text, "search", {10, 10, 120, 20}), ruleBox(Box::Control, "back", {6, 6, 32, 32})})
            << "search [10,10 120x20] overlaps back";
        QTest::newRow("label on its own button")
            << ruleScene({ruleBox(Box::Control, "button", {0, 0, 200, 40}), ruleBox(Box::Text, "label", {10, 10, 100, 20}, -1, {0})})
            << QString();
        QTest::newRow("labels on a row's button behind them")
            << ruleScene({ruleBox(Box::Control, "row", {0, 0, 720, 64}), ruleBox(Box::Text, "title", {16, 10, 200, 20})}) << QString();
        QTest::newRow("more button under the floating button")
            << ruleScene({ruleBox(Box::Control, "more", {660, 700, 40, 40}), ruleBox(Box::Floating, "volume", {650, 690, 56, 56})})
            << "control under volume";
        QTest::newRow("row running beneath the floating button, its lane clear")
            << ruleScene({ruleBox(Box::Control, "row", {0, 680, 720, 64}), ruleBox(Box::Text, "title", {16, 690, 300, 20}),
                          ruleBox(Box::Control, "more", {590, 692, 40, 40}), ruleBox(Box::Floating, "volume", {654, 681, 52, 52})})
            << QString();
        QTest::newRow("card a quarter under the floating button")
            << ruleScene({ruleBox(Box::Control, "card", {639, 597, 67, 145}), ruleBox(Box::Floating, "volume", {654, 681, 52, 52})})
            << "control under volume";
        QTest::newRow("grid tile's trailing edge under the floating button")
            << ruleScene({ruleBox(Box::Control, "tile", {560, 600, 110, 168}), ruleBox(Box::Floating, "volume", {654, 681, 52, 52})})
            << "control under volume";
        QTest::newRow("mirrored: tile's edge under the floating button at the left")
            << ruleScene({ruleBox(Box::Control, "tile", {40, 600, 110, 168}), ruleBox(Box::Floating, "volume", {14, 681, 52, 52})})
            << "control under volume";
        QTest::newRow("tile clear of the floating button's lane")
            << ruleScene({ruleBox(Box::Control, "tile", {530, 600, 110, 168}), ruleBox(Box::Floating, "volume", {654, 681, 52, 52})})
            << QString();
        QTest::newRow("title running under the floating button")
            << ruleScene({ruleBox(Box::Text, "title", {16, 690, 660, 20}), ruleBox(Box::Floating, "volume", {654, 681, 52, 52})})
            << "text under volume";
        QTest::newRow("button under the bottom bar")
            << ruleScene({ruleBox(Box::Control, "next", {20, 740, 680, 50}), ruleBox(Box::Cover, "bar", {12, 760, 696, 130})})
            << "control under bar";
        QTest::newRow("row clear of the bottom bar")
            << ruleScene({ruleBox(Box::Control, "more", {660, 600, 40, 40}), ruleBox(Box::Cover, "bar", {12, 760, 696, 130})})
            << QString();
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
            QCOMPARE(found.size(), 1);
            QVERIFY2(found.first().startsWith(finding), qPrintable(found.first()));
        }
    }
};

QTEST_GUILESS_MAIN(TestLayoutRules)
#include "tst_layout_rules.moc"
