import QtQuick
import QtQuick.Controls

// The mark over a cover while the device prepares a track.
Rectangle {
    property real cornerRadius: 0
    objectName: "song-preparing-overlay"
    anchors.fill: parent
    radius: cornerRadius
    color: "#99000000"
    BusyIndicator {
        anchors.centerIn: parent
        width: 22
        height: 22
        running: visible
        palette.dark: Qt.color("#52C8FF")
    }
}
