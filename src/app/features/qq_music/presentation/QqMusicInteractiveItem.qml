import QtQuick
import QtQuick.Controls
import Vessany

// A pressable QQ Music tile, a Tab stop that Space/Enter press: press tint,
// a 0.985 press scale, and, with `pendingFeedback`, a spinner for 260 ms after
// a tap (a second tap meanwhile is ignored); `busy` shows the spinner and
// takes no taps.
Item {
    id: item
    default property alias content: body.data
    property real radius: 8
    property color pressedColor: Qt.rgba(0.12, 0.83, 0.48, 0.08)
    property bool pendingFeedback: false
    property bool busy: false
    property bool tappable: true
    property bool feedbackActive: false
    readonly property bool enabled_: tappable && !busy
    signal tapped()

    Accessible.role: enabled_ ? Accessible.Button : Accessible.NoRole
    scale: mouse.pressed && enabled_ ? 0.985 : 1.0
    Behavior on scale { NumberAnimation { duration: 100; easing.type: Easing.OutCubic } }

    Item { id: body; anchors.fill: parent; clip: true }
    Rectangle {
        anchors.fill: parent
        radius: item.radius
        color: (mouse.pressed && item.enabled_) || item.feedbackActive ? item.pressedColor : "transparent"
        Behavior on color { ColorAnimation { duration: 120 } }
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: item.feedbackActive || item.busy
        running: visible
        width: 24
        height: 24
    }
    PressArea {
        id: mouse
        objectName: "qq-tile-press"
        radius: item.radius
        enabled: item.enabled_
        Accessible.ignored: true
        ring.objectName: "qq-tile-focus-ring"
        // Inside the tile, clear of the floating mini player, as the section's tiles draw it.
        ring.inset: 1
        ring.endRoom: 170
        onClicked: {
            if (item.feedbackActive) return
            item.feedbackActive = item.pendingFeedback
            if (item.pendingFeedback) feedbackTimer.restart()
            item.tapped()
        }
    }
    Timer {
        id: feedbackTimer
        interval: 260
        onTriggered: item.feedbackActive = false
    }
}
