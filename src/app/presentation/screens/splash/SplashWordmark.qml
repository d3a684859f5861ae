import QtQuick

// "VESSANY" on its 225.92 x 35 artboard, every stroke 3.4 units: six filled
// letters wiped into view inside their slots, and the A in the wide fifth
// slot drawn as a pen stroke. The slots are spaced for these letters, with
// one gap between each pair, so both S's get the full letter width.
Item {
    id: mark
    property real progress: 0
    readonly property real p: Math.max(0, Math.min(1, progress))
    readonly property real unit: width / 225.92

    // Slot left, width, outline (slot-local artboard units), vertical wipe.
    readonly property string sOutline: "M27.11 0 H8 A8 8 0 0 0 0 8 V11.2 A8 8 0 0 0 8 19.2 H19.11 A4.6 4.6 0 0 1 23.71 23.8 V27 "
        + "A4.6 4.6 0 0 1 19.11 31.6 H0 V35 H19.11 A8 8 0 0 0 27.11 27 V23.8 A8 8 0 0 0 19.11 15.8 "
        + "H8 A4.6 4.6 0 0 1 3.4 11.2 V8 A4.6 4.6 0 0 1 8 3.4 H27.11 Z"
    readonly property var letters: [
        { left: 0.0, width: 31.49, vertical: false,
          path: "M0 0 H3.659 L15.745 30.47 L27.831 0 H31.49 L17.61 35 H13.88 Z" },
        { left: 36.087, width: 24.0, vertical: false,
          path: "M0 0 H24 V3.4 H3.4 V15.8 H21.5 V19.2 H3.4 V31.6 H24 V35 H0 Z" },
        { left: 64.684, width: 27.11, vertical: true, path: sOutline },
        { left: 96.391, width: 27.11, vertical: false, path: sOutline },
        { left: 167.595, width: 25.05, vertical: false,
          path: "M0 35 V0 H4.6 L21.65 30.21 V0 H25.05 V35 H20.45 L3.4 4.79 V35 Z" },
        { left: 197.242, width: 28.68, vertical: false,
          path: "M0 0 H4.084 L14.34 15.415 L24.596 0 H28.68 L16.04 19 V35 H12.64 V19 Z" }
    ]

    // The six filled letters on one canvas (Qt Quick Shapes would be one
    // more module to load before the first frame), each clipped to its share
    // of its slot; edges as hard as a filled shape's.
    Canvas {
        anchors.fill: parent
        antialiasing: false
        property real sweep: mark.p
        onSweepChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (sweep <= 0) return
            ctx.fillStyle = "white"
            ctx.fillRule = Qt.OddEvenFill
            for (const letter of mark.letters) {
                const x = letter.left * mark.unit, w = letter.width * mark.unit
                ctx.save()
                // The reveal: left-to-right, or top-to-bottom for the third letter.
                ctx.beginPath()
                ctx.rect(x, 0, letter.vertical ? w : w * sweep, letter.vertical ? height * sweep : height)
                ctx.clip()
                ctx.translate(x, 0)
                ctx.scale(mark.unit, height / 35)
                ctx.path = letter.path
                ctx.fill()
                ctx.restore()
            }
        }
    }

    // The A in slot 5, drawn as a pen stroke: up the left leg, down the
    // right, then the bar. Square ends run past the slot's foot and the
    // canvas edge cuts them flat on the baseline; the mitred apex just
    // touches the top.
    Canvas {
        id: penLetter
        x: 128.098 * mark.unit
        width: 34.9 * mark.unit
        height: mark.height
        property real sweep: mark.p
        onSweepChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        // Artboard points of the two strokes; the legs' ends lie below the slot.
        readonly property var strokes: [
            [[1.40, 36.0], [17.45, 3.81], [33.50, 36.0]],
            [[7.63, 23.5], [27.27, 23.5]]
        ]
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (sweep <= 0) return
            const sx = width / 34.9, sy = height / 35, s = Math.min(sx, sy)
            ctx.strokeStyle = "white"
            ctx.lineWidth = 3.4 * s
            ctx.lineCap = "butt"
            ctx.lineJoin = "miter"
            ctx.miterLimit = 10
            let total = 0
            for (const stroke of strokes)
                for (let i = 1; i < stroke.length; ++i)
                    total += Math.hypot(stroke[i][0] - stroke[i - 1][0], stroke[i][1] - stroke[i - 1][1])
            let left = sweep * total
            ctx.beginPath()
            for (const stroke of strokes) {
                if (left <= 0) break
                ctx.moveTo(stroke[0][0] * sx, stroke[0][1] * sy)
                for (let i = 1; i < stroke.length && left > 0; ++i) {
                    const a = stroke[i - 1], b = stroke[i]
                    const length = Math.hypot(b[0] - a[0], b[1] - a[1])
                    const f = Math.min(1, left / length)
                    ctx.lineTo((a[0] + (b[0] - a[0]) * f) * sx, (a[1] + (b[1] - a[1]) * f) * sy)
                    left -= length
                }
            }
            ctx.stroke()
        }
    }
}
