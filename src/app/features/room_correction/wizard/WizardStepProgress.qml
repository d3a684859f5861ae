import QtQuick
import Vessany

// Six steps on one track: finished steps filled, the current one glowing
// with a ring that widens and fades, later ones hollow. The fill follows
// the step; the percentage is for assistive technology.
Item {
    id: bar
    objectName: "calibration-progress-animated"
    property int currentStep: 0
    property real overallProgress: 0
    readonly property int step: Math.max(0, Math.min(5, currentStep))
    readonly property real inset: 6
    readonly property real trackLength: Math.max(0, width - 2 * inset)
    implicitHeight: 18

    Accessible.role: Accessible.ProgressBar
    Accessible.name: S.calibrationProgress
    Accessible.description: Math.round(Math.max(0, Math.min(1, overallProgress)) * 100) + "%"

    property real fill: step / 5
    Behavior on fill { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }

    Rectangle {
        x: bar.inset; y: bar.height / 2 - 0.75; width: bar.trackLength; height: 1.5
        color: "#9C617886"
    }
    Rectangle {
        x: bar.inset; y: bar.height / 2 - 0.75; width: bar.trackLength * bar.fill; height: 1.5
        color: "#2A73FF"
    }
    Repeater {
        model: 6
        Item {
            required property int index
            readonly property bool current: index === bar.step
            x: bar.inset + index * bar.trackLength / 5 - width / 2
            y: bar.height / 2 - height / 2
            width: 40; height: 40
            Rectangle {
                id: ring
                visible: parent.current
                anchors.centerIn: parent
                width: 38; height: 38; radius: 19
                color: "transparent"
                border.color: "#70A9FF"; border.width: 1.25
                opacity: 0
                scale: 0.34
                SequentialAnimation on scale {
                    running: ring.visible; loops: Animation.Infinite
                    NumberAnimation { from: 0.34; to: 1; duration: 1131; easing.type: Easing.OutCubic }
                    PauseAnimation { duration: 319 }
                }
                SequentialAnimation on opacity {
                    running: ring.visible; loops: Animation.Infinite
                    NumberAnimation { from: 0; to: 0.7; duration: 203 }
                    NumberAnimation { from: 0.7; to: 0; duration: 928 }
                    PauseAnimation { duration: 319 }
                }
            }
            Rectangle {
                anchors.centerIn: parent
                width: parent.current ? 12 : 8; height: width; radius: width / 2
                color: index <= bar.step ? "#2A73FF" : "#111620"
                border.color: parent.current ? "#A5C2FF" : index < bar.step ? "#2A73FF" : "#455064"
                border.width: 1
            }
        }
    }
}
