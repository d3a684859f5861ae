import QtQuick

// A padlock for an encrypted network.
Item {
    id: lock
    property color color: "#8D8E91"
    implicitWidth: 12
    implicitHeight: 15
    Rectangle {
        x: lock.width * 0.18; y: 0
        width: lock.width * 0.64; height: lock.height * 0.6
        radius: width / 2
        color: "transparent"; border.color: lock.color; border.width: 1.6
    }
    Rectangle {
        y: lock.height * 0.42
        width: lock.width; height: lock.height * 0.58
        radius: 2
        color: lock.color
    }
}
