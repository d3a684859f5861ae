import QtQuick
import QtQuick.Controls
import Vessany

// The seek bar and its time row. The bar follows the finger and seeks once
// on release; the track thickens while a finger drags it. The wheel and the
// arrow keys seek a step at a time.
Item {
    id: root
    objectName: "player-progress-row"
    property real viewWidth: 402
    property real viewHeight: 874
    property real topInset: 0
    readonly property alias controller: progress

    PlayerProgressController {
        id: progress
        music: MusicProvider
        commands: DevicePlayerTransportCommands
        link: DeviceCurrentPlayerLink
        viewWidth: root.viewWidth
        viewHeight: root.viewHeight
        topInset: root.topInset
    }

    // A Tab stop with the shared ring: the arrow keys seek as a wheel notch does.
    Control {
        id: bar
        objectName: "player-progress-slider"
        width: parent.width
        height: progress.sliderHeight
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Slider
        Keys.onPressed: event => {
            const step = SliderKeys.step(event.key, event.modifiers, false)
            if (step === 0) return
            event.accepted = true
            progress.stepBy(2 * step)
        }

        Rectangle {
            objectName: "player-progress-track"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: progress.trackHeight
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.24)
            Rectangle {
                objectName: "player-progress-played"
                width: parent.width * progress.value / 100
                height: parent.height
                radius: parent.radius
                color: "white"
            }
        }

        MouseArea {
            id: pointer
            anchors.fill: parent
            // Hold the press against the page's dismiss drag only when the bar seeks.
            preventStealing: progress.seekable
            function valueAt(x) { return Math.max(0, Math.min(100, x / Math.max(1, width) * 100)) }
            onPressed: mouse => { progress.pointerDown(0); progress.beginDrag(valueAt(mouse.x)) }
            onPositionChanged: mouse => { progress.pointerMove(0); progress.dragTo(valueAt(mouse.x)) }
            onReleased: { progress.endDrag(); progress.pointerEnd(0) }
            onCanceled: { progress.cancelDrag(); progress.pointerEnd(0) }
            // A wheel notch seeks 2 % away; small touchpad deltas add up to a notch.
            property real wheelRest: 0
            onWheel: wheel => {
                const delta = wheel.angleDelta.y !== 0 ? wheel.angleDelta.y : -wheel.angleDelta.x
                wheelRest += delta
                while (Math.abs(wheelRest) >= 120) {
                    progress.stepBy(wheelRest > 0 ? 2 : -2)
                    wheelRest -= wheelRest > 0 ? 120 : -120
                }
            }
        }
    }

    Item {
        objectName: "player-progress-times"
        y: bar.height
        width: parent.width
        height: progress.timeRowHeight
        Text {
            objectName: "player-progress-position"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: progress.positionText
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: progress.timeFontSize
        }
        Text {
            objectName: "player-progress-duration"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: progress.durationText
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: progress.timeFontSize
        }
    }
}
