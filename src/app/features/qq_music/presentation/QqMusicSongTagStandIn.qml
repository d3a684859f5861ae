import QtQuick

// Stand-in for the section's shared song tag (VIP in green, a quality in gold).
Rectangle {
    id: tag
    property string text
    property bool gold: false
    visible: text !== ""
    width: label.implicitWidth + 8
    height: 14
    radius: 3
    color: "transparent"
    border.width: 1
    border.color: gold ? "#FFD072" : "#00F285"
    Text {
        id: label
        anchors.centerIn: parent
        text: tag.text
        color: tag.gold ? "#FFD072" : "#00F285"
        font.pixelSize: 9
    }
}
