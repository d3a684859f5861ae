import QtQuick
import QtQuick.Controls

// Laid over a song's artwork: nothing when idle; else the artwork darkened
// with a spinner (preparing), moving bars (playing) or still bars (paused).
Rectangle {
    id: overlay
    property string visualState: "idle"
    property real radius_: 6
    property real markSize: 20
    anchors.fill: parent
    visible: visualState !== "idle"
    radius: radius_
    color: Qt.rgba(0, 0, 0, 0.58)
    BusyIndicator {
        anchors.centerIn: parent
        visible: overlay.visualState === "preparing"
        running: visible
        width: overlay.markSize * 1.2
        height: width
    }
    QqMusicEqualizerIndicator {
        anchors.centerIn: parent
        visible: overlay.visualState === "playing" || overlay.visualState === "paused"
        playing: overlay.visualState === "playing"
        size: overlay.markSize
    }
}
