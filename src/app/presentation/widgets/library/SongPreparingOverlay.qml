import QtQuick
import QtQuick.Controls
import Vessany

// The mark over a cover while the device prepares a track.
Rectangle {
    property real cornerRadius: 0
    objectName: "song-preparing-overlay"
    anchors.fill: parent
    radius: cornerRadius
    color: "#99000000"
    AccentSpinner {
        anchors.centerIn: parent
        width: 22
        height: 22
        running: visible
        accent: Qt.color("#52C8FF")
    }
}
