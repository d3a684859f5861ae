import QtQuick
import QtQuick.Controls
import Vessany

// The link icon that opens the grouping sheet.
AbstractButton {
    id: button
    objectName: "multi_room_link_button"
    property string label: S.multiRoomEditTitle
    property color tint: "white"
    implicitWidth: 24; implicitHeight: 24
    Accessible.role: Accessible.Button
    Accessible.name: label
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: label
    contentItem: MultiRoomTintedIcon {
        objectName: "multi_room_link_svg"
        source: "qrc:/Vessany/assets/images/svg/icon_multi_room_link.svg"
        tint: button.tint
    }
    background: Item {}

    // Drawn while Tab has put the focus here.
    FocusRing {}
}
