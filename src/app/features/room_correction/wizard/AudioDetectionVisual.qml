import QtQuick
import Vessany

// Two speakers sending waves in turn, or one sound field from the centre,
// over the speakers' picture. Runs only while shown; a change of mode starts
// the waves again from the beginning.
Item {
    id: visual
    property string mode: "separate"
    property bool reduceMotion: MotionPreference.reducedMotion
    readonly property bool moving: visible && !reduceMotion
    // The waves start from the speakers of the fitted picture.
    readonly property rect art: Qt.rect((width - picture.paintedWidth) / 2, (height - picture.paintedHeight) / 2,
                                        picture.paintedWidth, picture.paintedHeight)
    readonly property real s: Math.min(art.width, art.height)
    // Seconds since the waves started; held at a still pose with reduced motion.
    property real time: 1.6
    implicitHeight: 226

    NumberAnimation on time {
        id: clock
        running: visual.moving
        from: 0; to: 3600; duration: 3600 * 1000; loops: Animation.Infinite
    }
    onModeChanged: if (moving) clock.restart()
    onMovingChanged: if (!moving) time = 1.6

    Image {
        id: picture
        anchors.fill: parent
        source: "qrc:/Vessany/assets/images/calibration/audio-detection-speakers-clean.svg"
        sourceSize: Qt.size(width, height)
        fillMode: Image.PreserveAspectFit
    }
    readonly property var sources: mode === "combined" ? [Qt.point(0.5, 0.5)] : [Qt.point(0.29, 0.37), Qt.point(0.71, 0.37)]
    readonly property int waves: mode === "combined" ? 4 : 3
    readonly property real period: mode === "combined" ? 3.8 : 4.2

    Repeater {
        model: visual.sources.length * visual.waves
        Rectangle {
            required property int index
            readonly property point at: visual.sources[Math.floor(index / visual.waves)]
            readonly property int i: index % visual.waves
            readonly property real p: visual.moving ? (i / visual.waves + visual.time / visual.period) % 1 : (i + 1) / (visual.waves + 1)
            readonly property real e: 1 - Math.pow(1 - p, 1.7)
            readonly property bool combined: visual.mode === "combined"
            readonly property real r: visual.s * (combined ? 0.09 + 0.38 * e : 0.045 + 0.2 * e)
            x: visual.art.x + visual.art.width * at.x - r; y: visual.art.y + visual.art.height * at.y - r
            width: 2 * r; height: width; radius: r
            color: combined ? Qt.rgba(0.29, 0.55, 1, 0.1) : "transparent"
            border.color: combined ? "#71C7FF" : "#305B91"
            border.width: combined ? 1.5 : Math.max(2, visual.s * 0.035)
            opacity: Math.sin(Math.PI * p) * (combined ? 0.5 : 0.55)
        }
    }
    Repeater {
        model: visual.sources.length
        Rectangle {
            required property int index
            readonly property point at: visual.sources[index]
            readonly property real q: visual.moving ? (Math.sin(3.7 * (visual.time + index * 0.16)) + 1) / 2 : 0.5
            readonly property real r: 2.2 + 1.8 * q
            x: visual.art.x + visual.art.width * at.x - r; y: visual.art.y + visual.art.height * at.y - r
            width: 2 * r; height: width; radius: r
            color: "#2A73FF"
            border.color: Qt.rgba(0xD6 / 255, 0xEB / 255, 1, 0.42); border.width: 1
            Rectangle {
                anchors.centerIn: parent
                width: 2 * (17 + 4 * parent.q); height: width; radius: width / 2
                z: -1
                color: Qt.rgba(0x71 / 255, 0xB8 / 255, 1, 0.16 + 0.12 * parent.q)
            }
        }
    }
}
