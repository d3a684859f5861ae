import QtQuick
import QtQuick.Controls
import Vessany

// A page's back button: the app's chevron, which turns round in a
// right-to-left layout, on the style's press ripple. Anchor it to the leading
// edge (never an x), so a mirrored page puts it at the right.
ToolButton {
    id: button
    property color tint: ThemeProvider.primaryTextColor
    implicitWidth: 44
    implicitHeight: 44
    contentItem: Item {
        BackChevron { anchors.centerIn: parent; width: 22; height: 22; tint: button.tint }
    }
    ToolTip.visible: hovered || visualFocus
    ToolTip.delay: 600
    ToolTip.text: S.back
    Accessible.name: S.back
    FocusRing {}
}
