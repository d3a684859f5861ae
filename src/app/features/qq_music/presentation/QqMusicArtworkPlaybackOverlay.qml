import QtQuick
import QtQuick.Controls
import Vessany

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
    StreamingPreparingMark {
        anchors.centerIn: parent
        visible: overlay.visualState === "preparing"
        size: Math.max(22, overlay.markSize * 1.2)
        color: "#1ED47B"
    }
    QqMusicEqualizerIndicator {
        anchors.centerIn: parent
        visible: overlay.visualState === "playing" || overlay.visualState === "paused"
        playing: overlay.visualState === "playing"
        size: overlay.markSize
    }
}
