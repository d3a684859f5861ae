import QtQuick
import QtQuick.Controls
import Vessany

// Over a cover while the player prepares or plays its song: a spinner, or bars.
Rectangle {
    id: mark
    property string visual: "idle"
    property real cornerRadius: 0
    property real spinner: 24
    property real bars: 28
    property color accent: "#FF2D55"
    property color veil: "#8C000000"
    property color barColor: "white"
    objectName: visual === "preparing" ? "am-preparing-overlay" : "am-playing-overlay"
    anchors.fill: parent
    radius: cornerRadius
    color: veil
    visible: visual === "preparing" || visual === "playing"
    StreamingPreparingMark {
        anchors.centerIn: parent
        size: Math.max(mark.spinner, 22)
        visible: mark.visual === "preparing"
        color: mark.accent
    }
    Row {
        anchors.centerIn: parent
        visible: mark.visual === "playing"
        height: mark.bars * 0.8
        spacing: mark.bars * 0.12
        Repeater {
            model: [0.55, 1.0, 0.7, 0.85]
            Rectangle {
                required property real modelData
                anchors.bottom: parent.bottom
                width: mark.bars * 0.14
                height: parent.height * modelData
                radius: width / 2
                color: mark.barColor
            }
        }
    }
}
