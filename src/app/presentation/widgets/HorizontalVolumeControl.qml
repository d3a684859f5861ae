import QtQuick
import QtQuick.Controls
import Vessany

// The volume slider: a press above the value ramps toward it while held
// (HorizontalVolumeControlModel), lower is at once; a bubble shows the aim.
Item {
    id: control
    objectName: "horizontal-volume-control"
    property alias minValue: model.minValue
    property alias maxValue: model.maxValue
    property alias scaleMaxValue: model.scaleMaxValue
    property alias value: model.value
    property alias gradualEnabled: model.gradualEnabled
    readonly property alias model: model
    property real thumbRadius: 16
    property real inset: 16
    property color activeColor: "#2F75F6"
    property color inactiveColor: "#444956"
    property color thumbColor: "#F7F7F7"
    property color previewColor: "#76A3FF"
    // Asked before each change; true lets it go ahead.
    property var canChangeVolume: function () { return true }
    signal interactionStarted()
    signal changed(real value)

    implicitHeight: 32

    HorizontalVolumeControlModel {
        id: model
        clock: AppClock
        onInteractionStarted: control.interactionStarted()
        onChangeRequested: changeAllowed = control.canChangeVolume() === true
        onChanged: v => control.changed(v)
    }
    FrameAnimation {
        running: model.ramping
        onTriggered: model.frame()
    }

    function fillAt(v) { return inset + model.ratioOf(v) * Math.max(0, width - 2 * inset) }
    function ratioAt(x) { return (x - inset) / Math.max(1, width - 2 * inset) }
    readonly property real fill: model.displayVolume >= scaleMaxValue - 0.001 ? width : fillAt(model.displayVolume)

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: control.inactiveColor
        clip: true
        Rectangle {
            objectName: "horizontal_volume_control_preview"
            x: control.fill
            width: Math.max(0, control.fillAt(model.previewVolume) - control.fill)
            height: parent.height
            visible: width > 1
            color: control.previewColor
        }
        Rectangle {
            objectName: "horizontal_volume_control_active_track"
            width: control.fill
            height: parent.height
            radius: height / 2
            color: control.activeColor
        }
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => { mouse.accepted = model.press(control.ratioAt(mouse.x), mouse.x) }
        onPositionChanged: mouse => model.move(control.ratioAt(mouse.x), mouse.x)
        onReleased: mouse => model.release(control.ratioAt(mouse.x))
        onCanceled: model.cancel()
        onWheel: wheel => {
            const v = model.displayVolume + (wheel.angleDelta.y > 0 ? 1 : -1)
            model.press(model.ratioOf(v), 0)
            model.release(model.ratioOf(v))
        }
    }
    Rectangle {
        objectName: "horizontal_volume_control_thumb"
        width: control.thumbRadius * 2
        height: width
        radius: width / 2
        x: control.fillAt(model.interactionTarget) - width / 2
        anchors.verticalCenter: parent.verticalCenter
        color: control.thumbColor
        visible: control.width > 0
    }
    Rectangle {
        objectName: "horizontal_volume_control_target_bubble"
        visible: model.pressed
        z: 10
        width: bubbleText.implicitWidth + 20
        height: bubbleText.implicitHeight + 8
        radius: 16
        color: "white"
        x: Math.max(-control.x, control.fillAt(model.interactionTarget) - width / 2)
        y: -28 - height
        Text {
            id: bubbleText
            anchors.centerIn: parent
            text: model.interactionTarget >= control.scaleMaxValue - 0.001 ? "Max" : String(Math.trunc(model.interactionTarget))
            font.pixelSize: 16
            color: "#202124"
        }
    }
}
