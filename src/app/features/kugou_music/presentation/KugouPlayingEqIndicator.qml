import QtQuick
import Vessany

// Three bars that move while the song they mark plays (drawn in the highlight colour).
Item {
    id: indicator
    property real size: 20
    property color color: "#FFD2A6"
    property bool animate: true
    property int frame: 0
    width: size
    height: size
    readonly property real side: Math.min(width, height)
    readonly property real unit: side / 12
    readonly property var heights: KugouScreenRules.eqBarHeights(frame)

    Timer {
        // One frame every quarter of the period; a repaint only when the frame changes.
        interval: KugouScreenRules.eqPeriodMs / 4
        repeat: true
        running: indicator.animate && indicator.visible && indicator.side > 0
        onTriggered: indicator.frame = (indicator.frame + 1) % 4
    }
    Repeater {
        model: indicator.side > 0 ? 3 : 0
        Rectangle {
            readonly property real h: indicator.heights[index] * indicator.unit
            x: (indicator.width - 12 * indicator.unit) / 2 + (1 + 4 * index) * indicator.unit
            y: (indicator.height - 12 * indicator.unit) / 2 + 11 * indicator.unit - h
            width: 2 * indicator.unit
            height: h
            radius: indicator.unit
            color: indicator.color
        }
    }
}
