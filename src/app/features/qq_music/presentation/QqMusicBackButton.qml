import QtQuick
import QtQuick.Controls
import Vessany

// The section's back: at the bar's leading edge, its chevron pointing out of
// the page. Anchored, never placed by x: an x stays at the left in a mirrored
// bar, where the trailing buttons stand.
ToolButton {
    id: button
    width: 44; height: 44
    anchors { left: parent.left; leftMargin: 6; verticalCenter: parent.verticalCenter }
    contentItem: Image {
        source: "qrc:/Vessany/assets/images/svg/radix_chevron_left.svg"
        sourceSize: Qt.size(24, 24)
        fillMode: Image.PreserveAspectFit
        mirror: button.mirrored
    }
    background: Rectangle { radius: 22; color: Qt.rgba(1, 1, 1, button.hovered ? 0.12 : 0) }
    ToolTip.visible: hovered || visualFocus
    ToolTip.delay: 600
    ToolTip.text: S.back
    Accessible.name: S.back
    FocusRing {}
}
