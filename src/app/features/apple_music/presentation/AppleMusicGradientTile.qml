import QtQuick

// A diagonal gradient, top left to bottom right, in a rounded square.
Canvas {
    property color from: "#333333"
    property color to: "#111111"
    property real radius: 0
    onFromChanged: requestPaint()
    onToChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onPaint: {
        const c = getContext("2d")
        c.reset()
        const r = Math.min(radius, width / 2, height / 2)
        const g = c.createLinearGradient(0, 0, width, height)
        g.addColorStop(0, from)
        g.addColorStop(1, to)
        c.fillStyle = g
        c.beginPath()
        c.moveTo(r, 0)
        c.arcTo(width, 0, width, height, r)
        c.arcTo(width, height, 0, height, r)
        c.arcTo(0, height, 0, 0, r)
        c.arcTo(0, 0, width, 0, r)
        c.closePath()
        c.fill()
    }
}
