import QtQuick
import QtQuick.Controls
import Vessany

// The one pull-to-refresh of the library lists: put it over a Flickable and
// bind `refreshing`; a pull past the trigger distance asks for a refresh once.
Item {
    id: pull
    required property Flickable target
    property bool refreshing: false
    property color accent: Qt.color("#52C8FF")
    readonly property real progress: target ? PullToRefreshRule.progress(target.verticalOvershoot) : 0
    signal refreshRequested()

    // Also reachable without a touch: F5 while the list has focus.
    function requestRefresh() { if (!refreshing) refreshRequested() }

    anchors.top: target ? target.top : undefined
    anchors.horizontalCenter: target ? target.horizontalCenter : undefined
    width: 36
    height: 36
    z: 10
    visible: refreshing || progress > 0
    opacity: refreshing ? 1 : progress

    Connections {
        target: pull.target
        function onDraggingVerticallyChanged() {
            if (!pull.target.draggingVertically
                    && PullToRefreshRule.refreshesOnRelease(pull.target.verticalOvershoot, pull.refreshing))
                pull.refreshRequested()
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.35)
        BusyIndicator {
            objectName: "pull-to-refresh-indicator"
            anchors.centerIn: parent
            width: 28; height: 28
            visible: pull.refreshing
            running: visible && EnclosingPopup.opened
        }
        Text {
            anchors.centerIn: parent
            visible: !pull.refreshing
            text: "\u2193"
            color: pull.accent
            rotation: pull.progress >= 1 ? 180 : 0
            font.pixelSize: 18
        }
    }
}
