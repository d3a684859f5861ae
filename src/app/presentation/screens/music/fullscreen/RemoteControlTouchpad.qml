import QtQuick
import QtQuick.Controls
import Vessany

// The directional pad: tap an arrow to press it, tap elsewhere to confirm,
// or swipe across it to press the way the swipe went. The touched arrow
// follows the finger a little and springs back when let go. From the
// keyboard a Tab stop: the arrow keys press the arrows (the player's own
// directions, whatever the layout's), Space and Enter confirm.
Control {
    id: pad
    objectName: "remote-control-touchpad"
    focusPolicy: Qt.TabFocus
    signal direction(string word)
    signal confirm()

    readonly property real unit: gesture.scaleFor(width, height)

    RemoteControlTouchpadState {
        id: gesture
        onDirection: word => pad.direction(word)
        onConfirm: pad.confirm()
    }

    Accessible.role: Accessible.Button
    Accessible.name: S.homeShortcutRemote
    Accessible.onPressAction: gesture.confirmPress()
    Accessible.onIncreaseAction: gesture.press("up")
    Accessible.onDecreaseAction: gesture.press("down")

    readonly property var keyWords: ({ [Qt.Key_Up]: "up", [Qt.Key_Down]: "down", [Qt.Key_Left]: "left", [Qt.Key_Right]: "right" })
    Keys.onPressed: event => {
        if (event.modifiers & ~Qt.KeypadModifier) return
        const word = keyWords[event.key]
        if (word !== undefined) gesture.press(word)
        else if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) gesture.confirmPress()
        else return
        event.accepted = true
    }
    FocusRing { }

    Item {
        id: square
        width: gesture.designSize
        height: gesture.designSize
        anchors.centerIn: parent
        scale: pad.unit
        Image {
            anchors.fill: parent
            source: "qrc:/Vessany/assets/images/svg/remote_control_touchpad.svg"
            sourceSize: Qt.size(724, 724)
        }
        Repeater {
            model: gesture.arrows
            delegate: Item {
                id: arrow
                required property var modelData
                objectName: "remote-direction-" + modelData.word
                readonly property real travel: gesture.activeDirection === modelData.word ? gesture.indicatorTravel : 0
                readonly property point at: gesture.arrowPosition(modelData.word, shift)
                x: at.x
                y: at.y
                width: modelData.width
                height: modelData.height
                property real shift: travel
                Behavior on shift {
                    enabled: !gesture.contactActive
                    NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
                }
                Image {
                    anchors.centerIn: parent
                    width: arrow.modelData.imageWidth
                    height: arrow.modelData.imageHeight
                    sourceSize: Qt.size(197, 66)
                    source: "qrc:/Vessany/assets/images/svg/remote_control_direction_left.svg"
                    rotation: arrow.modelData.rotation
                    mirror: arrow.modelData.mirrored
                    opacity: gesture.activeDirection === arrow.modelData.word ? 1 : 0.8
                }
            }
        }
    }

    MouseArea {
        id: touch
        anchors.centerIn: parent
        width: Math.min(pad.width, pad.height)
        height: width
        preventStealing: true
        onPressed: mouse => gesture.startContact(0, mouse.x, mouse.y, width, height)
        onPositionChanged: mouse => gesture.moveContact(0, mouse.x, mouse.y, width, height)
        onReleased: mouse => gesture.endContact(0, mouse.x, mouse.y, width, height)
        onCanceled: gesture.cancelContact(0)
    }
}
