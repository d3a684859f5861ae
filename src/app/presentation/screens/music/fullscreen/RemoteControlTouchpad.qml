import QtQuick
import Vessany

// The directional pad: tap an arrow to press it, tap elsewhere to confirm,
// or swipe across it to press the way the swipe went. The touched arrow
// follows the finger a little and springs back when let go.
Item {
    id: pad
    objectName: "remote-control-touchpad"
    signal direction(string word)
    signal confirm()

    readonly property real unit: Math.min(width, height) / 362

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

    Item {
        id: square
        width: 362
        height: 362
        anchors.centerIn: parent
        scale: pad.unit
        Image {
            anchors.fill: parent
            source: "qrc:/Vessany/assets/images/svg/remote_control_touchpad.svg"
            sourceSize: Qt.size(724, 724)
        }
        Repeater {
            // left, top and the turn of each arrow; the image points left.
            model: [{ word: "left", x: 30, y: 164.4118, rot: 0, flip: false },
                    { word: "right", x: 233.3922, y: 164.4118, rot: 0, flip: true },
                    { word: "up", x: 164.4118, y: 30, rot: 90, flip: false },
                    { word: "down", x: 164.4118, y: 233.3922, rot: -90, flip: false }]
            delegate: Item {
                id: arrow
                required property var modelData
                objectName: "remote-direction-" + modelData.word
                readonly property bool vertical: modelData.word === "up" || modelData.word === "down"
                readonly property point vector: modelData.word === "left" ? Qt.point(-1, 0) : modelData.word === "right" ? Qt.point(1, 0)
                                              : modelData.word === "up" ? Qt.point(0, -1) : Qt.point(0, 1)
                readonly property real travel: gesture.activeDirection === modelData.word ? gesture.indicatorTravel : 0
                x: modelData.x + vector.x * shift
                y: modelData.y + vector.y * shift
                width: vertical ? 33.1765 : 98.6078
                height: vertical ? 98.6078 : 33.1765
                property real shift: travel
                Behavior on shift {
                    enabled: !gesture.contactActive
                    NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
                }
                Image {
                    anchors.centerIn: parent
                    width: 98.6078
                    height: 33.1765
                    sourceSize: Qt.size(197, 66)
                    source: "qrc:/Vessany/assets/images/svg/remote_control_direction_left.svg"
                    rotation: arrow.modelData.rot
                    mirror: arrow.modelData.flip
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
