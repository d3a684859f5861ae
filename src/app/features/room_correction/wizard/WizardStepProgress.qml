import QtQuick
import Vessany

// Six steps on one track: finished steps filled, the current one glowing
// with two rings that widen and fade, later ones hollow, and a light
// shimmer along the filled part. The fill follows the step; the percentage
// is for assistive technology. Everything that moves is a scene-graph
// animation over the painted track and stops while the bar is hidden.
Item {
    id: bar
    objectName: "calibration-progress-animated"
    property int currentStep: 0
    property real overallProgress: 0
    property bool reduceMotion: MotionPreference.reducedMotion
    readonly property int step: Math.max(0, Math.min(5, currentStep))
    readonly property bool moving: visible && !reduceMotion && width > 6
    readonly property real dotX: track.nodeX(step, width)
    implicitHeight: 18

    Accessible.role: Accessible.ProgressBar
    Accessible.name: S.calibrationProgress
    Accessible.description: track.percentText(overallProgress)

    // Starts one step back so the first fill runs in as a step change does.
    property real fill: track.completion(currentStep - 1)
    Behavior on fill {
        enabled: !bar.reduceMotion
        NumberAnimation { duration: 280; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0.75, 0.35, 1.0, 1, 1] }
    }
    Component.onCompleted: { fill = track.completion(currentStep); restartMotion() }
    onCurrentStepChanged: { fill = track.completion(currentStep); restartMotion() }
    onMovingChanged: moving ? restartMotion() : stopMotion()

    function stopMotion() {
        for (const a of [firstRing, secondRing, secondRingDelay, settle, breathe, shimmer]) a.stop()
    }
    function restartMotion() {
        if (!moving) return
        settle.restart()
        firstRing.restart()
        secondRing.stop()
        secondRingDelay.restart()
        if (!shimmer.running) shimmer.restart()
    }

    CalibrationProgressPainter {
        id: track
        anchors.fill: parent
        currentStep: bar.currentStep
        fill: bar.fill
        reduceMotion: bar.reduceMotion
    }

    component Ring: Rectangle {
        property real size: 0.34
        property real radiusBase: 19
        x: bar.dotX - width / 2; y: bar.height / 2 - height / 2
        width: 2 * radiusBase * size; height: width; radius: width / 2
        color: "transparent"; border.width: 1.25
        opacity: 0
        visible: bar.moving
    }
    Ring { id: ringOne; border.color: "#70A9FF" }
    Ring { id: ringTwo; radiusBase: 22; border.color: "#66A0FF" }

    component RingCycle: SequentialAnimation {
        id: cycle
        property Item ring
        property real peak: 0.82 * 0.86
        loops: Animation.Infinite
        ParallelAnimation {
            NumberAnimation { target: cycle.ring; property: "size"; from: 0.34; to: 1; duration: 1131; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0.64, 0.34, 1.0, 1, 1] }
            SequentialAnimation {
                NumberAnimation { target: cycle.ring; property: "opacity"; from: 0; to: cycle.peak; duration: 203; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0.64, 0.34, 1.0, 1, 1] }
                NumberAnimation { target: cycle.ring; property: "opacity"; to: 0; duration: 928; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0.64, 0.34, 1.0, 1, 1] }
            }
        }
        PauseAnimation { duration: 319 }
    }
    RingCycle { id: firstRing; ring: ringOne }
    RingCycle { id: secondRing; ring: ringTwo; peak: 0.82 * 0.52 }
    Timer { id: secondRingDelay; interval: 725; onTriggered: if (bar.moving) secondRing.restart() }

    // The current dot's halo: settles in with an overshoot, then breathes.
    Rectangle {
        id: halo
        x: bar.dotX - width / 2; y: bar.height / 2 - height / 2
        width: 22; height: 22; radius: 11
        color: "#2A73FF"
        visible: bar.moving
        opacity: 0.7 * 0.4
        scale: 1
        SequentialAnimation {
            id: settle
            ParallelAnimation {
                NumberAnimation { target: halo; property: "scale"; from: 0.72; to: 1; duration: 320; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.16, 0.78, 0.28, 1.35, 1, 1] }
                NumberAnimation { target: halo; property: "opacity"; to: 0.7 * 0.4; duration: 1 }
            }
            ScriptAction { script: if (bar.moving) breathe.restart() }
        }
        SequentialAnimation {
            id: breathe
            loops: Animation.Infinite
            ParallelAnimation {
                NumberAnimation { target: halo; property: "opacity"; from: 0.48 * 0.4; to: 0.7 * 0.4; duration: 725; easing.type: Easing.InOutCubic }
                NumberAnimation { target: halo; property: "scale"; from: 0.97; to: 1.09; duration: 725; easing.type: Easing.InOutCubic }
            }
            ParallelAnimation {
                NumberAnimation { target: halo; property: "opacity"; to: 0.48 * 0.4; duration: 725; easing.type: Easing.InOutCubic }
                NumberAnimation { target: halo; property: "scale"; to: 0.97; duration: 725; easing.type: Easing.InOutCubic }
            }
        }
    }
    // The painted dot stays on top of its halo.
    Rectangle {
        x: bar.dotX - 6; y: bar.height / 2 - 6
        width: 12; height: 12; radius: 6
        color: "#2A73FF"; border.color: "#A5C2FF"; border.width: 1
        visible: bar.moving
        scale: halo.scale
    }

    // A light band sweeping along the filled part every 2.4 s.
    Item {
        x: 6; y: bar.height / 2 - 2
        width: Math.max(0, bar.fill * (bar.width - 12)); height: 4
        clip: true
        visible: bar.moving && width > 0
        Rectangle {
            id: band
            property real travel: 0
            x: (parent.width + 26) * travel - 26
            width: 32; height: 4
            opacity: 0
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.26; color: Qt.rgba(0.49, 0.68, 1, 0.18) }
                GradientStop { position: 0.5; color: Qt.rgba(0.76, 0.85, 1, 0.82) }
                GradientStop { position: 0.74; color: Qt.rgba(0.49, 0.68, 1, 0.18) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        SequentialAnimation {
            id: shimmer
            loops: Animation.Infinite
            PropertyAction { target: band; property: "opacity"; value: 0 }
            PauseAnimation { duration: 336 }
            ParallelAnimation {
                NumberAnimation { target: band; property: "travel"; from: 0; to: 1; duration: 1392; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.3, 0.58, 0.35, 1.0, 1, 1] }
                SequentialAnimation {
                    NumberAnimation { target: band; property: "opacity"; from: 0; to: 0.62; duration: 288 }
                    NumberAnimation { target: band; property: "opacity"; to: 0; duration: 1104 }
                }
            }
            PauseAnimation { duration: 672 }
        }
    }
}
