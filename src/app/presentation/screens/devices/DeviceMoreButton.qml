import QtQuick
import QtQuick.Controls
import Vessany

// The more button every device card shares.
AbstractButton {
    id: button
    objectName: "deviceMoreButton"
    property color tint: "white"
    implicitWidth: 24; implicitHeight: 24
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 3
            Repeater {
                model: 3
                Rectangle { width: 4; height: 4; radius: 2; color: button.tint }
            }
        }
    }
    background: Item {}
    ToolTip.visible: hovered || visualFocus
    ToolTip.delay: 600
    ToolTip.text: S.more
    Accessible.name: S.more

    // Drawn while Tab has put the focus here.
    FocusRing {}
}
