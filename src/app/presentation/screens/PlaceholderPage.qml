import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// Shown until the start-up screens exist.
Page {
    background: Rectangle { color: "#0E0F13" }

    Column {
        anchors.centerIn: parent
        spacing: 12

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Vessany Home"
            font.pixelSize: 34
            font.weight: Font.DemiBold
            color: "#F2F4F8"
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Network players, DACs and multi-room"
            font.pixelSize: 15
            color: "#9AA3B2"
        }
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: true
        }
    }
}
