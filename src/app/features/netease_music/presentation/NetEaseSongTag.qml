import QtQuick

// A small outlined red tag of a song row's second line ("VIP", "SQ", Dolby).
Rectangle {
    id: tag
    property string text: ""
    objectName: "netease-song-tag"
    implicitWidth: label.implicitWidth + 6
    implicitHeight: 14
    width: implicitWidth
    height: implicitHeight
    radius: 4
    color: "transparent"
    border.color: "#FF3A3A"
    border.width: 1
    Text {
        id: label
        anchors.centerIn: parent
        text: tag.text
        textFormat: Text.PlainText
        color: "#FF3A3A"
        font.pixelSize: 10
        font.weight: Font.Medium
        lineHeight: 1.1
    }
}
