import QtQuick

// A drawn spectrum: bars under a smooth curve, cut off flat above 60% of the
// width when `clipped`; the caption sits `captionLift` × the width above the bottom.
Item {
    id: picture
    property bool clipped: false
    property string caption
    property real captionLift: 0.2
    // The part of the width left uncovered for the caption.
    property real captionWidth: width
    Rectangle { anchors.fill: parent; radius: 8; color: "#121212"; border.color: "#262626" }
    Canvas {
        anchors.fill: parent
        anchors.margins: 8
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const bars = 36
            const w = width / bars
            for (let i = 0; i < bars; ++i) {
                const t = i / (bars - 1)
                let h = height * (0.85 - 0.55 * t) * (0.78 + 0.22 * Math.abs(Math.sin(i * 1.7)))
                if (picture.clipped && t > 0.6) h = height * 0.04
                ctx.fillStyle = picture.clipped ? "#5A5A5A" : "#E6B07A"
                ctx.fillRect(i * w + 1, height - h, Math.max(1, w - 2), h)
            }
        }
    }
    Text {
        anchors { left: parent.left; leftMargin: 8; bottom: parent.bottom; bottomMargin: picture.captionLift * picture.width }
        width: picture.captionWidth - 16
        horizontalAlignment: Text.AlignHCenter
        text: picture.caption
        wrapMode: Text.Wrap
        color: "white"
        style: Text.Outline; styleColor: "black"
        font.pixelSize: 11
    }
}
