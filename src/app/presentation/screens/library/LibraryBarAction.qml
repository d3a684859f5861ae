import QtQuick
import QtQuick.Controls
import Vessany

// One 24-pixel icon action of the library app bar.
ToolButton {
    id: action
    property string iconName
    property color tint: "white"
    property string label
    implicitWidth: 36; implicitHeight: 36
    Accessible.name: label
    ToolTip.visible: hovered && label.length > 0
    ToolTip.text: label
    DacTintedIcon {
        anchors.centerIn: parent
        width: 24; height: 24
        source: "qrc:/Vessany/assets/images/svg/" + action.iconName + ".svg"
        tint: action.tint
    }
}
