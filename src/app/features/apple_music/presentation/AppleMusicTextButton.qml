import QtQuick
import QtQuick.Controls

// A text button in its own colour whatever the style's theme: a style button's
// text and background follow the theme of where the page stands.
AbstractButton {
    id: button
    property color tint: "white"
    implicitWidth: label.implicitWidth + 24
    implicitHeight: 40
    padding: 0
    font.pixelSize: 15
    contentItem: Text {
        id: label
        text: button.text
        textFormat: Text.PlainText
        color: button.tint
        opacity: button.enabled ? 1 : 0.4
        font: button.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle { radius: 8; color: button.down ? "#26FFFFFF" : "transparent" }
}
