import QtQuick

// Stand-in for the section's shared playing mark over a cover: a veil and three
// bars while preparing, playing or paused. The shared indicator takes its place.
Item {
    id: mark
    property string playbackState: "idle"
    visible: playbackState !== "idle"
    Rectangle { anchors.fill: parent; radius: 4; color: Qt.rgba(0, 0, 0, 0.45) }
    Row {
        anchors.centerIn: parent
        spacing: 2
        visible: mark.playbackState !== "preparing"
        Repeater {
            model: [0.35, 0.8, 0.5]
            Rectangle {
                required property real modelData
                width: 3
                height: 16 * modelData
                anchors.bottom: parent ? parent.bottom : undefined
                radius: 1
                color: "#00F285"
            }
        }
    }
    Text {
        anchors.centerIn: parent
        visible: mark.playbackState === "preparing"
        text: "…"
        color: "#00F285"
        font.pixelSize: 18
    }
}
