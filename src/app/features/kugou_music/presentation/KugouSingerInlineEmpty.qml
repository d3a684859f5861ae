import QtQuick

// An empty section of the singer page: its words in a dark rounded box.
Rectangle {
    id: box
    property alias text: label.text
    x: 16
    width: (parent ? parent.width : 400) - 32
    height: visible ? 56 : 0
    radius: 12
    color: "#141414"
    Text {
        id: label
        anchors.centerIn: parent
        color: Qt.rgba(1, 1, 1, 0.5)
        font.pixelSize: 13
    }
}
