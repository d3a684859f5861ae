#include "drawn_pixels.h"
#include "layout_check.h"
#include "quick_items.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {
// A window of `body` under a page item named "page", mirrored when `mirrored`,
// with `over` above the page as the shell's floating parts stand.
QByteArray scene(const QByteArray& body, bool mirrored = false, const QByteArray& over = {}) {
    return QByteArray(R"(
        import QtQuick
        import QtQuick.Controls
        Window {
            width: 720; height: 900; visible: true
            Item {
                objectName: "page"
                anchors.fill: parent
                LayoutMirroring.enabled: )") + (mirrored ? "true" : "false") + R"(
                LayoutMirroring.childrenInherit: true
                )" + body + R"(
            }
            )" + over + R"(
        }
    )";
}

// A list of one row: a cover, a title beside it and a more button at the far edge.
const QByteArray kRow = R"(
    ListView {
        anchors.fill: parent
        model: 1
        delegate: Item {
            width: ListView.view.width; height: 64
            Rectangle { id: cover; COVER; width: 48; height: 48; anchors.verticalCenter: parent.verticalCenter }
            Button { id: more; anchors.right: parent.right; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
            Text { anchors { left: cover.right; leftMargin: 12; right: more.left; verticalCenter: parent.verticalCenter } text: "Blue in Green" }
        }
    }
)";
// A picture with nothing drawn in it.
const char* const kEmptyPicture = "data:image/svg+xml,%3Csvg%20xmlns%3D%22http%3A%2F%2Fwww.w3.org%2F2000%2Fsvg%22"
                                  "%20width%3D%2248%22%20height%3D%2248%22%2F%3E";

// The row with a picture for its cover, `text` the title's further properties.
QByteArray pictureRow(const QByteArray& text) {
    return QByteArray(kRow)
        .replace("Rectangle { id: cover; COVER", "Image { id: cover; anchors.left: parent.left")
        .replace(R"(text: "Blue in Green" })", "text: \"Blue in Green\"; " + text + " }");
}
}  // namespace

// The reading half of the layout check on small scenes as Qt Quick lays them
// out: what it takes for a text, a control, a row and a cover, and when a
// page counts as at rest.
class TestScreenLayoutCheck : public QObject {
    Q_OBJECT

    QQmlEngine engine;
    std::unique_ptr<QObject> window;

    QQuickWindow* show(const QByteArray& qml) {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        window.reset(component.create());
        auto* w = qobject_cast<QQuickWindow*>(window.get());
        if (!w) qWarning() << component.errorString();
        return w && QTest::qWaitForWindowExposed(w) && QuickItems::waitForFrame(w) ? w : nullptr;
    }
    QQuickItem* page(QQuickWindow* w) { return QuickItems::findVisible(w->contentItem(), QStringLiteral("page")); }

private slots:
    void findings_data() {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("finding");  // the start of the one finding; empty: none

        QByteArray anchored = kRow;
        anchored.replace("COVER", "anchors.left: parent.left");
        QByteArray placed = kRow;
        placed.replace("COVER", "x: 16");
        QTest::newRow("row in English") << scene(anchored) << QString();
        QTest::newRow("mirrored row, anchored cover") << scene(anchored, true) << QString();
        // At a fixed x the cover stays left while the button mirrors to the left too: the title has no room.
        QTest::newRow("mirrored row, cover at a fixed x") << scene(placed, true) << "text has no width";
        QTest::newRow("text below its row's foot")
            << scene(R"(ListView { anchors.fill: parent; model: 1
                        delegate: Item { width: 720; height: 40; Text { y: 44; text: "Kind of Blue" } } })")
            << "text leaves its row";
        QTest::newRow("text scrolled out of a clipped view is not read")
            << scene(R"(Item { width: 720; height: 100; clip: true; Text { y: 150; text: "hidden" } }
                        Item { y: 200; width: 100; height: 100; clip: true; Text { x: 150; text: "hidden" } })")
            << QString();
        // Right to left, a text starts at its picture's inner edge whatever its script.
        QTest::newRow("Latin title in an English row") << scene(pictureRow("")) << QString();
        QTest::newRow("Latin title left to its script in a mirrored row")
            << scene(pictureRow(""), true) << "text starts away from its picture";
        QTest::newRow("Latin title aligned to the row's start, mirrored")
            << scene(pictureRow("horizontalAlignment: Text.AlignLeft"), true) << QString();
        QTest::newRow("mirrored grid cell, Latin title under its cover")
            << scene(R"(GridView { anchors.fill: parent; cellWidth: 160; cellHeight: 200; model: 1
                        delegate: Column { width: 150
                            Image { width: 150; height: 150 }
                            Text { width: parent.width; text: "Kind of Blue" } } })", true)
            << "text starts away from its picture";
        QTest::newRow("button under the floating slot")
            << scene(R"(Button { x: 660; y: 700; width: 40; height: 40 })", false,
                     R"(Item { objectName: "homeVolumeSlot"; x: 640; y: 690; width: 60; height: 60
                               Button { anchors.fill: parent } })")
            << "control under";
        // A collapsed pill clips its expanded buttons away: only what shows covers.
        QTest::newRow("button beside a collapsed pill's clipped buttons")
            << scene(R"(Button { x: 20; y: 700; width: 40; height: 40 })", false,
                     R"(Item { objectName: "homeVolumeSlot"; y: 690; width: 720; height: 60
                               Item { x: 640; width: 60; height: 60; clip: true
                                      Button { x: -620; width: 40; height: 60 }
                                      Button { width: 60; height: 60 } } })")
            << QString();
    }
    void findings() {
        QFETCH(QByteArray, qml);
        QFETCH(QString, finding);
        QQuickWindow* w = show(qml);
        QVERIFY(w && page(w));
        const QStringList found = LayoutRules::findings(LayoutCheck::read(w, page(w)));
        if (finding.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        } else {
            QVERIFY2(found.size() == 1 && found.first().startsWith(finding), qPrintable(found.join(u'\n')));
        }
    }

    // A forward chevron is judged by the way its drawn pixels point: right in English, left in Arabic,
    // wherever it stands on its line and whatever character draws it (a right-to-left run turns a
    // mirrored glyph round again).
    void chevronsByTheirPixels_data() {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("finding");
        const auto line = [](const QByteArray& chevron, const QByteArray& anchor) {
            return QByteArray(R"(Rectangle { anchors.fill: parent; color: "black" }
                Item { y: 20; width: parent.width; height: 30
                    Text { id: title; anchors.left: parent.left; text: "Hot Songs"; color: "white"; font.pixelSize: 17 }
                    Text { objectName: "forward-chevron"; ANCHOR; text: "CHEVRON"; color: "white"; font.pixelSize: 22 } })")
                .replace("ANCHOR", anchor)
                .replace("CHEVRON", chevron);
        };
        const QByteArray afterTitle = "anchors.left: title.right; anchors.leftMargin: 4";
        const QByteArray atTheEnd = "anchors.right: parent.right";
        const QByteArray apart = "anchors.left: parent.left; anchors.leftMargin: 200";
        QTest::newRow("English, after its title, pointing right") << scene(line("\u203A", afterTitle)) << QString();
        QTest::newRow("English, at the line's end, pointing left") << scene(line("\u2039", atTheEnd)) << "a chevron drawn pointing left";
        QTest::newRow("Arabic, after its title, pointing left") << scene(line("\u2039", afterTitle), true) << QString();
        QTest::newRow("Arabic, after its title, pointing right")
            << scene(line("\u203A", afterTitle), true) << "a chevron drawn pointing right";
        QTest::newRow("Arabic, at the line's end, pointing left") << scene(line("\u2039", atTheEnd), true) << QString();
        // Apart from its title in the half of the line a reader reaches first, it still leads on to the left.
        QTest::newRow("Arabic, in the line's first half apart from its title, pointing left")
            << scene(line("\u2039", apart), true) << QString();
        // The left-pointing character in a right-to-left run: drawn pointing right.
        QTest::newRow("Arabic, the left character turned round by its run")
            << scene(line("\u202E\u2039\u202C", afterTitle), true) << "a chevron drawn pointing right";
        // Only what shows of a chevron is read: a glyph of the shell's bar over it, or one
        // drawn where a clipping view cuts it away, is no chevron of the page.
        const QByteArray leftGlyph = R"(Text { anchors.right: parent.right; y: 20; text: "\u2039"; color: "white"; font.pixelSize: 22 })";
        QTest::newRow("English, under the shell's bar drawing a left glyph")
            << scene(line("\u203A", atTheEnd), false,
                     R"(Rectangle { objectName: "bottom-chrome-combined-shell"; width: parent.width; height: 80; color: "black"; )" +
                         leftGlyph + " }")
            << QString();
        QTest::newRow("English, cut away by its view where a left glyph is drawn")
            << scene(R"(Rectangle { anchors.fill: parent; color: "black" }
                Item { width: parent.width - 60; height: 100; clip: true
                    Item { width: parent.width + 40; height: 100
                        Text { objectName: "forward-chevron"; anchors.right: parent.right; y: 20; text: "\u203A"; color: "white"; font.pixelSize: 22 } } }
                Item { width: parent.width - 20; height: 100; )" + leftGlyph + " }")
            << QString();
    }
    void chevronsByTheirPixels() {
        QFETCH(QByteArray, qml);
        QFETCH(QString, finding);
        QQuickWindow* w = show(qml);
        QVERIFY(w && page(w));
        QVERIFY(QuickItems::waitForFrame(w));
        const QStringList found = LayoutCheck::backwardChevrons(w, page(w));
        if (finding.isEmpty()) QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        else QVERIFY2(found.size() == 1 && found.first().startsWith(finding), qPrintable(found.join(u'\n')));
        // The text rules say nothing of chevrons.
        const QStringList rules = LayoutRules::findings(LayoutCheck::read(w, page(w), LayoutCheck::Covers::None));
        QVERIFY2(rules.isEmpty(), qPrintable(rules.join(u'\n')));
    }

    // A picture is judged by what the window shows of it: an icon drawn has
    // pixels off its ground; one that shows only its ground is blank.
    // At 1.5 too, as a desktop scaled to 150 % draws them.
    void blankPictures_data() {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<int>("blank");
        QTest::addColumn<double>("ratio");
        for (const double ratio : {1.0, 1.5}) {
            const QByteArray at = ratio == 1 ? QByteArray() : " at 1.5";
            QTest::newRow(("drawn icon" + at).constData())
                << scene(R"(Rectangle { anchors.fill: parent; color: "darkslategray" }
                            Image { x: 300; y: 300; width: 48; height: 48; sourceSize: Qt.size(96, 96)
                                    source: "qrc:/Vessany/assets/images/svg/icon_delete.svg" })") << 0 << ratio;
            QTest::newRow(("picture showing only its ground" + at).constData())
                << QByteArray(scene(R"(Rectangle { anchors.fill: parent; color: "darkslategray" }
                            Image { x: 300; y: 300; width: 48; height: 48; sourceSize: Qt.size(48, 48)
                                    source: "EMPTY" }
                            Image { x: 380; y: 300; width: 48; height: 48; sourceSize: Qt.size(96, 96); visible: false
                                    source: "qrc:/Vessany/assets/images/svg/icon_delete.svg" })")).replace("EMPTY", kEmptyPicture)
                << 1 << ratio;
            // The window shows the bar's flat fill there, not the picture: nothing of the page to judge.
            QTest::newRow(("drawn icon under the shell's bar" + at).constData())
                << scene(R"(Rectangle { anchors.fill: parent; color: "darkslategray" }
                            Image { x: 300; y: 300; width: 48; height: 48; sourceSize: Qt.size(96, 96)
                                    source: "qrc:/Vessany/assets/images/svg/icon_delete.svg" })",
                         false, R"(Rectangle { objectName: "bottom-chrome-combined-shell"; y: 280; width: parent.width; height: 120; color: "black" })")
                << 0 << ratio;
        }
    }
    void blankPictures() {
        QFETCH(QByteArray, qml);
        QFETCH(int, blank);
        QFETCH(double, ratio);
        RUN_AT_RATIO(ratio);
        QQuickWindow* w = show(qml);
        QVERIFY(w && page(w));
        // Pictures decode off the GUI thread: judged once each is in.
        const QList<QQuickItem*> items = page(w)->childItems();
        QTRY_VERIFY(std::all_of(items.cbegin(), items.cend(), [](const QQuickItem* item) {
            return !item->inherits("QQuickImage") || item->property("status").toInt() == 1;
        }));
        QTRY_COMPARE(LayoutCheck::blankPictures(w, page(w)).size(), blank);
        QVERIFY(QuickItems::waitForFrame(w));
        QCOMPARE(LayoutCheck::blankPictures(w, page(w)).size(), blank);
    }

    void rest_data() {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<bool>("rests");
        QTest::newRow("still page") << scene(R"(Text { text: "Late Night" })") << true;
        // A spinner turns while it waits; what a user reads stays put.
        QTest::newRow("turning spinner") << scene(R"(Text { text: "Loading" }
            Rectangle { x: 300; width: 40; height: 10; RotationAnimator on rotation { from: 0; to: 360; duration: 800; loops: Animation.Infinite } })")
                                         << true;
        QTest::newRow("title that never stops moving")
            << scene(R"(Text { text: "Crawling"; NumberAnimation on x { from: 0; to: 600; duration: 20000 } })") << false;
    }
    void rest() {
        QFETCH(QByteArray, qml);
        QFETCH(bool, rests);
        QQuickWindow* w = show(qml);
        QVERIFY(w && page(w));
        const QStringList moved = LayoutCheck::restWithin(w, page(w), 30, 5000);
        QCOMPARE(moved.isEmpty(), rests);
    }
};

QTEST_MAIN(TestScreenLayoutCheck)
#include "tst_screen_layout_check.moc"
