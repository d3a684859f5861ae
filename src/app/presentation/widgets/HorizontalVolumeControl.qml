import QtQuick
import QtQuick.Controls
import Vessany

// The volume slider: a press above the value ramps toward it while held
// (HorizontalVolumeControlModel), lower is at once; a bubble shows the aim.
// The scale runs from the reading start: from the right in right-to-left
// languages. A Tab stop with the shared ring: the arrow keys move it a unit,
// as a wheel notch does.
Control {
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
    // Thickness of the track at rest and while pressed; the whole height takes the pointer.
    property real trackHeight: height
    property real pressedTrackHeight: trackHeight
    // The scale runs from the right (a Control's own `mirrored` also follows its locale).
    readonly property bool scaleMirrored: LayoutMirroring.enabled
    // A wheel notch is one unit; off where the owner takes the wheel itself.
    property bool wheelSteps: true
    property color activeColor: "#2F75F6"
    property color inactiveColor: "#444956"
    property color thumbColor: "#F7F7F7"
    property color previewColor: "#76A3FF"
    // Asked before each change; true lets it go ahead.
    property var canChangeVolume: function () { return true }
    signal interactionStarted()
    signal changed(real value)

    implicitHeight: 32
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Slider

    // One unit up or down the scale, sent at once.
    function stepBy(units) { model.step(units) }
    Keys.onPressed: event => {
        const step = SliderKeys.step(event.key, event.modifiers, control.scaleMirrored)
        if (step === 0) return
        event.accepted = true
        control.stepBy(step)
    }

    HorizontalVolumeControlModel {
        id: model
        onInteractionStarted: control.interactionStarted()
        onChangeRequested: changeAllowed = control.canChangeVolume() === true
        onChanged: v => control.changed(v)
    }
    FrameAnimation {
        running: model.ramping && control.visible
        onTriggered: model.frame()
    }

    // Distances along the scale from its start; `edgeX` puts one on the item.
    function fillAt(v) { return inset + model.ratioOf(v) * Math.max(0, width - 2 * inset) }
    function edgeX(d) { return scaleMirrored ? width - d : d }
    function ratioAt(x) { return (edgeX(x) - inset) / Math.max(1, width - 2 * inset) }
    readonly property real fill: model.displayVolume >= scaleMaxValue - 0.001 ? width : fillAt(model.displayVolume)

    Rectangle {
        width: parent.width
        height: model.pressed ? control.pressedTrackHeight : control.trackHeight
        anchors.verticalCenter: parent.verticalCenter
        radius: height / 2
        color: control.inactiveColor
        clip: true
        Rectangle {
            objectName: "horizontal_volume_control_preview"
            x: control.scaleMirrored ? control.width - control.fill - width : control.fill
            width: Math.max(0, control.fillAt(model.previewVolume) - control.fill)
            height: parent.height
            visible: width > 1
            color: control.previewColor
        }
        Rectangle {
            objectName: "horizontal_volume_control_active_track"
            x: control.scaleMirrored ? control.width - width : 0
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
            if (!control.wheelSteps) {
                wheel.accepted = false
                return
            }
            control.stepBy(wheel.angleDelta.y > 0 ? 1 : -1)
        }
    }
    Rectangle {
        objectName: "horizontal_volume_control_thumb"
        width: control.thumbRadius * 2
        height: width
        radius: width / 2
        x: control.edgeX(control.fillAt(model.interactionTarget)) - width / 2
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
        x: Math.max(-control.x, control.edgeX(control.fillAt(model.interactionTarget)) - width / 2)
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
