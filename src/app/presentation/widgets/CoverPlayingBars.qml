import QtQuick
import Vessany

// Three equaliser bars over a playing song's cover: four frames of 160 ms
// while it plays, the first frame standing still when it does not. The
// frames stop while the mark is hidden or its window is off screen.
Item {
    id: eq
    property real size: 20
    property color color: "#FF3A3A"
    property bool isPlaying: true
    readonly property bool ticking: isPlaying && visible && WindowExposure.exposed
    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    onIsPlayingChanged: if (!isPlaying) bars.frame = 0

    CoverEqBars {
        id: bars
        objectName: "cover-eq-bars"
        anchors.fill: parent
        color: eq.color
    }
    Timer {
        interval: 160
        repeat: true
        running: eq.ticking
        onTriggered: bars.frame = (bars.frame + 1) % 4
    }
}
