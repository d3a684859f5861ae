import QtQuick

// A Wi-Fi mark: three rings cut to their upper halves around a dot; crossed
// out when there is no network.
Item {
    id: icon
    property color color: "#2A73FF"
    property bool crossed: false
    implicitWidth: 24
    implicitHeight: 14
    Item {
        anchors.fill: parent
        clip: true
        Repeater {
            model: 3
            Rectangle {
                required property int index
                readonly property real size: icon.width * (1 - index * 0.32)
                x: (icon.width - size) / 2
                y: icon.height - size / 2
                width: size; height: size
                radius: size / 2
                color: "transparent"
                border.color: icon.color
                border.width: 2
            }
        }
    }
    Rectangle {
        x: icon.width / 2 - 2.5; y: icon.height - 4
        width: 5; height: 5; radius: 2.5; color: icon.color
    }
    Rectangle {
        visible: icon.crossed
        anchors.centerIn: parent
        width: icon.width * 1.15; height: 2; rotation: 35; color: icon.color
    }
}
