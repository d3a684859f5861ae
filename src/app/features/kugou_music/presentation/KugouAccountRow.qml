import QtQuick
import QtQuick.Controls
import Vessany

// One row of the account page: title, value at the right, chevron; the whole row is pressed.
AbstractButton {
    id: row
    property string title
    default property alias value: valueHolder.data
    width: parent ? parent.width : 0
    height: 64
    // The chevron and the value keep clear of the floating volume button's lane.
    readonly property real lane: Math.max(20, ShellServices.bottomChromeScopeOf(row, row.parent).trailingLane)
    background: Rectangle { color: row.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent" }
    contentItem: Item {
        Text {
            anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
            text: row.title
            color: "white"
            font.pixelSize: 16
        }
        Item {
            id: valueHolder
            anchors { right: chevron.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
            width: row.width * 0.55
            height: parent.height
        }
        ForwardChevron {
            id: chevron
            anchors { right: parent.right; rightMargin: row.lane; verticalCenter: parent.verticalCenter }
            color: Qt.rgba(1, 1, 1, 0.45)
            font.pixelSize: 22
        }
    }
    FocusRing {}
}
