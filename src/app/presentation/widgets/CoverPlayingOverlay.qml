import QtQuick
import Vessany

// A playing song's cover: dimmed, with the bars in the middle.
Rectangle {
    id: overlay
    property real size: 20
    property real cornerRadius: 0
    property color barColor: "#FF3A3A"
    objectName: "cover-playing-overlay"
    color: "#B2000000"
    radius: cornerRadius
    CoverPlayingBars {
        anchors.centerIn: parent
        size: overlay.size
        color: overlay.barColor
        isPlaying: true
    }
}
