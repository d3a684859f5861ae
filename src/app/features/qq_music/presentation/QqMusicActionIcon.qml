import QtQuick

// The QQ Music section's small line icons, drawn here: "queue", "heart",
// "heart-on", "collection", "singer", "album", "note", "more", "check",
// "chevron", "close".
Canvas {
    id: icon
    property string name
    property real size: 20
    property color color: "white"
    width: size
    height: size
    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onSizeChanged: requestPaint()
    onPaint: {
        const c = getContext("2d")
        const s = width
        c.reset()
        c.strokeStyle = icon.color
        c.fillStyle = icon.color
        c.lineWidth = Math.max(1.2, s / 12)
        c.lineCap = "round"
        c.lineJoin = "round"
        const line = (x1, y1, x2, y2) => { c.beginPath(); c.moveTo(x1 * s, y1 * s); c.lineTo(x2 * s, y2 * s); c.stroke() }
        const heart = () => {
            c.beginPath()
            c.moveTo(0.5 * s, 0.85 * s)
            c.bezierCurveTo(0.1 * s, 0.55 * s, 0.05 * s, 0.3 * s, 0.28 * s, 0.2 * s)
            c.bezierCurveTo(0.4 * s, 0.15 * s, 0.48 * s, 0.25 * s, 0.5 * s, 0.32 * s)
            c.bezierCurveTo(0.52 * s, 0.25 * s, 0.6 * s, 0.15 * s, 0.72 * s, 0.2 * s)
            c.bezierCurveTo(0.95 * s, 0.3 * s, 0.9 * s, 0.55 * s, 0.5 * s, 0.85 * s)
            c.closePath()
        }
        switch (icon.name) {
        case "queue":
            line(0.15, 0.25, 0.7, 0.25); line(0.15, 0.5, 0.55, 0.5); line(0.15, 0.75, 0.45, 0.75)
            line(0.75, 0.55, 0.75, 0.9); line(0.57, 0.72, 0.93, 0.72)
            break
        case "heart": heart(); c.stroke(); break
        case "heart-on": c.fillStyle = "#FF4D6A"; c.strokeStyle = "#FF4D6A"; heart(); c.fill(); break
        case "collection":
            c.strokeRect(0.12 * s, 0.2 * s, 0.62 * s, 0.62 * s)
            line(0.86, 0.35, 0.86, 0.92); line(0.3, 0.92, 0.86, 0.92)
            line(0.43, 0.36, 0.43, 0.66); line(0.28, 0.51, 0.58, 0.51)
            break
        case "singer":
            c.beginPath(); c.arc(0.5 * s, 0.33 * s, 0.17 * s, 0, 2 * Math.PI); c.stroke()
            c.beginPath(); c.arc(0.5 * s, 0.95 * s, 0.34 * s, Math.PI * 1.08, Math.PI * 1.92); c.stroke()
            break
        case "album":
            c.beginPath(); c.arc(0.5 * s, 0.5 * s, 0.38 * s, 0, 2 * Math.PI); c.stroke()
            c.beginPath(); c.arc(0.5 * s, 0.5 * s, 0.1 * s, 0, 2 * Math.PI); c.fill()
            break
        case "note":
            line(0.42, 0.72, 0.42, 0.18); line(0.42, 0.18, 0.75, 0.28)
            c.beginPath(); c.ellipse(0.2 * s, 0.62 * s, 0.24 * s, 0.2 * s); c.fill()
            break
        case "more":
            for (const y of [0.22, 0.5, 0.78]) { c.beginPath(); c.arc(0.5 * s, y * s, s / 14, 0, 2 * Math.PI); c.fill() }
            break
        case "check":
            c.beginPath(); c.arc(0.5 * s, 0.5 * s, 0.45 * s, 0, 2 * Math.PI); c.fill()
            c.strokeStyle = "#101114"; line(0.3, 0.52, 0.45, 0.66); line(0.45, 0.66, 0.72, 0.38)
            break
        case "chevron": line(0.38, 0.22, 0.66, 0.5); line(0.66, 0.5, 0.38, 0.78); break
        case "close": line(0.25, 0.25, 0.75, 0.75); line(0.75, 0.25, 0.25, 0.75); break
        }
    }
}
