import QtQuick
import QtQuick.Controls
import Vessany

// The round play-all control of the section's cards, drawn for this app.
AbstractButton {
    id: button
    property real size: 42
    width: size
    height: size * 66 / 76
    Accessible.name: S.kugouFreeSongsPlayAll
    background: Rectangle {
        radius: height / 2
        color: button.down ? "#C9925E" : "#E6B07A"
    }
    contentItem: Item {
        // A play triangle.
        Canvas {
            anchors.centerIn: parent
            width: button.height * 0.42; height: width
            onPaint: {
                const c = getContext("2d")
                c.reset()
                c.fillStyle = "#1A120C"
                c.beginPath()
                c.moveTo(width * 0.2, 0)
                c.lineTo(width, height / 2)
                c.lineTo(width * 0.2, height)
                c.closePath()
                c.fill()
            }
        }
    }
    FocusRing {}
}
