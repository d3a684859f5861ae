import QtQuick

// The show-password eye; crossed out while the text is hidden.
Item {
    id: eye
    property color color: "#8D8E91"
    property bool crossed: false
    implicitWidth: 22
    implicitHeight: 14
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"; border.color: eye.color; border.width: 1.6
    }
    Rectangle {
        anchors.centerIn: parent
        width: eye.height * 0.5; height: width; radius: width / 2
        color: eye.color
    }
    Rectangle {
        visible: eye.crossed
        anchors.centerIn: parent
        width: eye.width * 1.1; height: 1.8; rotation: -35; color: eye.color
    }
}
