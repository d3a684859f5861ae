import QtQuick
import Vessany

// The failed page's warning picture; the same whatever the position or microphone.
Item {
    implicitHeight: 136
    Rectangle {
        objectName: "measurement-failure-picture"
        anchors.centerIn: parent
        width: 72; height: 72; radius: 36
        color: Qt.rgba(0xE4 / 255, 0x5B / 255, 0x65 / 255, 0.10)
        TintedIcon {
            objectName: "measurement-failure-glyph"
            anchors.centerIn: parent
            width: 36; height: 36
            iconSource: "qrc:/Vessany/assets/images/svg/radix_exclamation_triangle.svg"
            tint: "#E45B65"
        }
    }
}
