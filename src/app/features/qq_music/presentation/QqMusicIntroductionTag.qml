import QtQuick

// One tag of an introduction: its text in a thin white pill.
Rectangle {
    id: tag
    property string text
    property real sc: 1
    width: label.implicitWidth + 24 * sc
    height: 28 * sc
    radius: height / 2
    color: "transparent"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.6)
    Text {
        id: label
        anchors.centerIn: parent
        text: tag.text
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 13 * tag.sc
    }
}
