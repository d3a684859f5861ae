import QtQuick
import Vessany

// Two speakers sending waves in turn, or one sound field from the centre,
// over the speakers' picture. Runs only while shown; a change of mode starts
// the waves again from the beginning; reduced motion holds a still pose.
Item {
    id: visual
    property string mode: "separate"
    property bool reduceMotion: MotionPreference.reducedMotion
    readonly property bool moving: visible && !reduceMotion
    // Seconds since the waves started (wrapping after an hour); the still pose is at 1.6 s.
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
    // The waves start from the speakers of the fitted picture.
    AudioDetectionPainter {
        objectName: "audio-detection-waves"
        x: (visual.width - width) / 2; y: (visual.height - height) / 2
        width: picture.paintedWidth; height: picture.paintedHeight
        time: visual.time
        mode: visual.mode
        reducedMotion: visual.reduceMotion
    }
}
