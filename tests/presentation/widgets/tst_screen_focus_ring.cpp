#include "focus_walk.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// The shared ring on controls that something clips at their very edges (a
// card's frame, a strip of tiles that scrolls sideways) and on one with room.
const char kRingWindow[] = R"(
    import QtQuick
    import QtQuick.Controls
    import QtQuick.Controls.Material
    import Vessany
    ApplicationWindow {
        visible: true
        Material.theme: Material.Dark
        color: "#202020"
        Column {
            LayoutMirroring.enabled: %1
            LayoutMirroring.childrenInherit: true
            x: 40; y: 40
            spacing: 40
            Item {
                objectName: "card"
                width: 240; height: 44
                clip: true
                Button { objectName: "clipped-button"; anchors.fill: parent; text: "Agree"; FocusRing {} }
            }
            ListView {
                objectName: "strip"
                width: 300; height: 120
                orientation: ListView.Horizontal
                spacing: 12
                clip: true
                model: 8
                delegate: AbstractButton {
                    objectName: "tile-" + index
                    width: 94; height: 120
                    background: Rectangle { color: "#444444" }
                    FocusRing {}
                }
            }
            Button { objectName: "free-button"; width: 160; text: "Cancel"; FocusRing {} }
        }
    }
)";
}  // namespace

// Tab rings every control whole, all four sides drawn: outside its edges where
// there is room, just inside them where what clips it would cut the ring.
class TestScreenFocusRing : public QObject {
    Q_OBJECT
private slots:
    void eachRingIsWhole_data() {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void eachRingIsWhole() {
        QFETCH(bool, rightToLeft);
        QmlScreenStage stage;
        QQuickWindow* window =
            stage.show(QByteArray(kRingWindow).replace("%1", rightToLeft ? "true" : "false"), QSize(420, 420));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QVERIFY(QuickItems::waitAtRest(window));
        const FocusWalk::Walk walk = FocusWalk::walk(window, window->contentItem(), 14, rightToLeft);
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("focus_ring_whole_%1").arg(rightToLeft ? "rtl" : "ltr"), 0).isEmpty());
        QStringList stops;
        for (const FocusWalk::Stop& stop : walk.stops) stops << stop.name;
        QVERIFY2(walk.faults.isEmpty(), qPrintable(walk.faults.join(u'\n')));
        QCOMPARE(stops.mid(0, 3), (QStringList{"clipped-button", "tile-0", "tile-1"}));
        QVERIFY2(stops.contains("free-button"), qPrintable(stops.join(u' ')));
    }
};

QTEST_MAIN(TestScreenFocusRing)
#include "tst_screen_focus_ring.moc"
