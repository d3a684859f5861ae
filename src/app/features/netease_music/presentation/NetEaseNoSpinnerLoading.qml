import QtQuick

// A cover's stand-in while it loads or when it fails: a flat box with a drawn
// icon ("note", "album" or "chart") in the accent red, never a spinner.
Rectangle {
    id: box
    property color backgroundColor: "#242424"
    property color iconColor: "#E5484D"
    property real iconSize: 18
    property string icon: "note"
    objectName: "netease-no-spinner-loading"
    color: backgroundColor
    Canvas {
        anchors.centerIn: parent
        width: box.iconSize; height: box.iconSize
        onPaint: {
            const c = getContext("2d"), s = width
            c.reset()
            c.fillStyle = box.iconColor
            c.strokeStyle = box.iconColor
            c.lineWidth = Math.max(1.5, s / 12)
            if (box.icon === "album") {
                c.beginPath(); c.arc(s / 2, s / 2, s * 0.44, 0, Math.PI * 2); c.stroke()
                c.beginPath(); c.arc(s / 2, s / 2, s * 0.12, 0, Math.PI * 2); c.fill()
            } else if (box.icon === "chart") {
                const w = s * 0.2
                c.fillRect(s * 0.1, s * 0.5, w, s * 0.4)
                c.fillRect(s * 0.4, s * 0.15, w, s * 0.75)
                c.fillRect(s * 0.7, s * 0.35, w, s * 0.55)
            } else {
                c.beginPath(); c.ellipse(s * 0.12, s * 0.62, s * 0.36, s * 0.28); c.fill()
                c.fillRect(s * 0.42, s * 0.1, s * 0.08, s * 0.65)
                c.beginPath(); c.moveTo(s * 0.46, s * 0.1); c.lineTo(s * 0.85, s * 0.26); c.lineTo(s * 0.85, s * 0.38); c.lineTo(s * 0.46, s * 0.24); c.closePath(); c.fill()
            }
        }
    }
}
