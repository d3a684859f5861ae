import QtQuick

// A short label that leads on: its chevron follows the words at their
// trailing end, so both turn round together in a right-to-left layout.
Item {
    id: link
    property alias text: label.text
    property color color: "#8D8E91"
    property real pixelSize: 13
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    Row {
        id: row
        spacing: Math.round(link.pixelSize / 3)
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: link.color
            font.pixelSize: link.pixelSize
        }
        // A glyph at the words' size is a speck: the app's row chevrons stand half again as tall.
        ForwardChevron {
            anchors.verticalCenter: parent.verticalCenter
            color: link.color
            font.pixelSize: Math.round(link.pixelSize * 1.5)
        }
    }
}
