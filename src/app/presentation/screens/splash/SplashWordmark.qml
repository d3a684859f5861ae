import QtQuick
import QtQuick.Shapes

// The wordmark on its 225.92 x 35 artboard: six filled letters wiped into
// view inside their slots, and a ring drawn as a clockwise sweep.
Item {
    id: mark
    property real progress: 0
    readonly property real p: Math.max(0, Math.min(1, progress))
    readonly property real unit: width / 225.92

    // Slot left, width, outline (slot-local artboard units), vertical wipe.
    readonly property var letters: [
        { left: 0.0, width: 31.49, vertical: false,
          path: "M0 0 H7.2 L15.7 26.4 L24.3 0 H31.49 L19.4 35 H12.1 Z" },
        { left: 33.26, width: 33.84, vertical: false,
          path: "M0 0 H33.84 V6.2 H6.9 V14.4 H29.6 V20.6 H6.9 V28.8 H33.84 V35 H0 Z" },
        { left: 72.79, width: 3.66, vertical: true,
          path: "M0 0 H3.66 V35 H0 Z" },
        { left: 86.04, width: 27.11, vertical: false,
          path: "M0 0 H6.8 V28.8 H27.11 V35 H0 Z" },
        { left: 162.84, width: 25.05, vertical: false,
          path: "M0 0 H6.8 L18.3 21.2 V0 H25.05 V35 H18.3 L6.8 13.8 V35 H0 Z" },
        { left: 197.24, width: 28.68, vertical: false,
          path: "M0 0 H7.6 L14.34 13.6 L21.1 0 H28.68 L17.8 19.6 V35 H10.9 V19.6 Z" }
    ]

    Repeater {
        model: mark.letters
        Item {
            x: modelData.left * mark.unit
            width: modelData.width * mark.unit
            height: mark.height
            // The reveal clip: left-to-right, or top-to-bottom for the narrow bar.
            Item {
                width: modelData.vertical ? parent.width : parent.width * mark.p
                height: modelData.vertical ? parent.height * mark.p : parent.height
                clip: true
                Shape {
                    width: modelData.width * mark.unit
                    height: mark.height
                    ShapePath {
                        fillColor: "white"
                        strokeWidth: -1
                        scale: Qt.size(mark.unit, mark.height / 35)
                        PathSvg { path: modelData.path }
                    }
                }
            }
        }
    }

    // The ring in slot 5: from the bottom point, clockwise.
    Canvas {
        id: ring
        x: 120.55 * mark.unit
        width: 34.9 * mark.unit
        height: mark.height
        property real sweep: mark.p
        onSweepChanged: requestPaint()
        onWidthChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const sx = width / 34.9, sy = height / 35, s = Math.min(sx, sy)
            ctx.strokeStyle = "white"
            ctx.lineWidth = 3.4 * s
            ctx.lineCap = "round"
            if (sweep <= 0) return
            ctx.beginPath()
            ctx.arc(17.44 * sx, 17.44 * sy, 15.74 * s, Math.PI / 2, Math.PI / 2 + sweep * 2 * Math.PI, false)
            ctx.stroke()
        }
    }
}
