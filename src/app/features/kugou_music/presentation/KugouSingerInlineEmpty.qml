import QtQuick

// An empty section of the singer page: its words in a dark rounded box.
Rectangle {
    id: box
    property alias text: label.text
    // Shown by the section's state: its size follows that, not `visible`, which a covered page reads false.
    property bool shown: true
    visible: shown
    x: 16
    width: (parent ? parent.width : 400) - 32
    height: shown ? 56 : 0
    radius: 12
    color: "#141414"
    Text {
        id: label
        anchors.centerIn: parent
        color: Qt.rgba(1, 1, 1, 0.5)
        font.pixelSize: 13
    }
}
