import QtQuick
import Qt5Compat.GraphicalEffects
import Vessany

// The failed page's warning picture; the same whatever the position or microphone.
Item {
    implicitHeight: 136
    Rectangle {
        objectName: "measurement-failure-picture"
        anchors.centerIn: parent
        width: 72; height: 72; radius: 36
        color: Qt.rgba(0xE4 / 255, 0x5B / 255, 0x65 / 255, 0.10)
        Image {
            id: warning
            anchors.centerIn: parent
            source: "qrc:/Vessany/assets/images/svg/radix_exclamation_triangle.svg"
            sourceSize: Qt.size(36, 36)
            visible: false
        }
        ColorOverlay { anchors.fill: warning; source: warning; color: "#E45B65" }
    }
}
