import QtQuick
import QtQuick.Controls
import Vessany

// The ⋮ of an album or artist card: the actions a long press opens, for a mouse.
ToolButton {
    id: button
    property color tint: "white"
    width: 40
    height: 40
    focusPolicy: Qt.StrongFocus
    ToolTip.visible: hovered
    ToolTip.text: S.more
    Accessible.name: S.more
    background: Rectangle {
        radius: Math.min(button.width, button.height) / 2
        color: button.down ? Qt.rgba(0.5, 0.5, 0.5, 0.16) : "transparent"
        border.width: button.visualFocus ? 2 : 0
        border.color: "#52C8FF"
    }
    contentItem: Text {
        text: "\u22EE"
        color: button.tint
        font.pixelSize: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
