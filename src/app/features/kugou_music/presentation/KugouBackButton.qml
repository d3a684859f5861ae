import QtQuick
import QtQuick.Controls
import Vessany

// The back arrow of the Kugou account pages.
ToolButton {
    id: button
    implicitWidth: 44
    implicitHeight: 44
    contentItem: Text {
        text: button.LayoutMirroring.enabled ? "\u203A" : "\u2039"
        color: "white"
        font.pixelSize: 34
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Item {}
    ToolTip.visible: hovered || visualFocus
    ToolTip.delay: 600
    ToolTip.text: S.back
    Accessible.name: S.back
    FocusRing {}
}
