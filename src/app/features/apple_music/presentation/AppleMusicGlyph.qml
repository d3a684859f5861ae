import QtQuick

// The section's own line icons, drawn here: "back", "search", "refresh",
// "chevron", "note", "more", "person", "clock", "queue", "album",
// "microphone", "settings", "error", "remove".
Canvas {
    id: glyph
    property string kind: "note"
    property color tint: "white"
    property real stroke: 2
    // "back" and "chevron" point along the reading direction: drawn the other
    // way round in a mirrored layout, as the layout around them is.
    readonly property bool pointsAlongReading: kind === "back" || kind === "chevron"
    readonly property bool mirrored: LayoutMirroring.enabled
    onMirroredChanged: requestPaint()
    implicitWidth: 24
    implicitHeight: 24
    onKindChanged: requestPaint()
    onTintChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const c = getContext("2d")
        c.reset()
        const s = Math.min(width, height) / 24
        c.save()
        c.translate((width - 24 * s) / 2, (height - 24 * s) / 2)
        c.scale(s, s)
        if (pointsAlongReading && mirrored) { c.translate(24, 0); c.scale(-1, 1) }
        c.strokeStyle = tint
        c.fillStyle = tint
        c.lineWidth = stroke
        c.lineCap = "round"
        c.lineJoin = "round"
        c.beginPath()
        switch (kind) {
        case "back":
            c.moveTo(15, 5); c.lineTo(8, 12); c.lineTo(15, 19); c.stroke(); break
        case "chevron":
            c.moveTo(9, 5); c.lineTo(16, 12); c.lineTo(9, 19); c.stroke(); break
        case "search":
            c.arc(10.5, 10.5, 6, 0, Math.PI * 2); c.stroke()
            c.beginPath(); c.moveTo(15, 15); c.lineTo(20, 20); c.stroke(); break
        case "refresh":
            c.arc(12, 12, 7, -Math.PI * 0.35, Math.PI * 1.5); c.stroke()
            c.beginPath(); c.moveTo(12, 2.5); c.lineTo(15.5, 5); c.lineTo(12, 7.5); c.stroke(); break
        case "more":
            for (const y of [5, 12, 19]) { c.beginPath(); c.arc(12, y, 1.8, 0, Math.PI * 2); c.fill() }
            break
        case "person":
            c.arc(12, 8.5, 4, 0, Math.PI * 2); c.fill()
            c.beginPath(); c.moveTo(4, 21); c.bezierCurveTo(4, 14, 20, 14, 20, 21); c.closePath(); c.fill(); break
        case "clock":
            c.arc(12, 12, 8.5, 0, Math.PI * 2); c.stroke()
            c.beginPath(); c.moveTo(12, 7); c.lineTo(12, 12); c.lineTo(15.5, 14); c.stroke(); break
        case "queue":
            c.moveTo(3, 6); c.lineTo(15, 6); c.moveTo(3, 11); c.lineTo(15, 11); c.moveTo(3, 16); c.lineTo(10, 16); c.stroke()
            c.beginPath(); c.arc(16.5, 17.5, 2.5, 0, Math.PI * 2); c.stroke()
            c.beginPath(); c.moveTo(19, 17.5); c.lineTo(19, 9); c.lineTo(21.5, 10); c.stroke(); break
        case "album":
            c.arc(12, 12, 8.5, 0, Math.PI * 2); c.stroke()
            c.beginPath(); c.arc(12, 12, 2.5, 0, Math.PI * 2); c.stroke(); break
        case "microphone":
            c.moveTo(9, 5); c.arcTo(9, 3, 12, 3, 3); c.arcTo(15, 3, 15, 6, 3); c.lineTo(15, 12)
            c.arcTo(15, 15, 12, 15, 3); c.arcTo(9, 15, 9, 12, 3); c.closePath(); c.stroke()
            c.beginPath(); c.moveTo(6, 11); c.bezierCurveTo(6, 19, 18, 19, 18, 11); c.stroke()
            c.beginPath(); c.moveTo(12, 18); c.lineTo(12, 21.5); c.stroke(); break
        case "settings":
            c.arc(12, 12, 3, 0, Math.PI * 2); c.stroke()
            for (let i = 0; i < 8; ++i) {
                const a = i * Math.PI / 4
                c.beginPath(); c.moveTo(12 + Math.cos(a) * 6, 12 + Math.sin(a) * 6)
                c.lineTo(12 + Math.cos(a) * 9, 12 + Math.sin(a) * 9); c.stroke()
            }
            c.beginPath(); c.arc(12, 12, 6, 0, Math.PI * 2); c.stroke(); break
        case "error":
            c.arc(12, 12, 9, 0, Math.PI * 2); c.stroke()
            c.beginPath(); c.moveTo(12, 7); c.lineTo(12, 13); c.stroke()
            c.beginPath(); c.arc(12, 16.5, 1.2, 0, Math.PI * 2); c.fill(); break
        case "remove":
            c.moveTo(4, 7); c.lineTo(20, 7); c.moveTo(9, 7); c.lineTo(9, 4); c.lineTo(15, 4); c.lineTo(15, 7)
            c.moveTo(6, 7); c.lineTo(7, 20); c.lineTo(17, 20); c.lineTo(18, 7); c.stroke(); break
        default:  // note
            c.moveTo(9, 18); c.lineTo(9, 5); c.lineTo(19, 3); c.lineTo(19, 16); c.stroke()
            c.beginPath(); c.ellipse(3.5, 15, 6, 5); c.fill()
            c.beginPath(); c.ellipse(13.5, 13, 6, 5); c.fill()
        }
        c.restore()
    }
}
