import QtQuick
import Vessany

// The four green bars of a playing QQ Music song. Heights are a function of
// the time since playing started; frames run only while it plays, is shown
// and its window is on screen. Still, it draws 0.35, 0.8, 0.5, 0.65.
Item {
    id: eq
    property bool playing: false
    property real size: 18
    property real elapsedMs: 0
    readonly property bool animating: playing && visible && WindowExposure.exposed
    readonly property var bars: QqMusicDisplay.equalizerBars(playing, elapsedMs)
    width: size
    height: size
    // Playing again starts the bars over from their delays.
    onPlayingChanged: elapsedMs = 0

    FrameAnimation {
        id: frames
        objectName: "qq-eq-frames"
        running: eq.animating
        onTriggered: eq.elapsedMs += frameTime * 1000
    }
    Repeater {
        model: 4
        Rectangle {
            required property int index
            readonly property real barWidth: eq.width / 8
            readonly property real gap: (eq.width * 0.8 - 4 * barWidth) / 3
            readonly property real full: eq.height * 0.576
            x: eq.width * 0.1 + index * (barWidth + gap)
            width: barWidth
            height: eq.bars[index] * full
            y: (eq.height + full) / 2 - height
            radius: barWidth / 2
            color: "#1ED47B"
        }
    }
}
