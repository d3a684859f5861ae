import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Vessany

// A 40 × 40 round header action: a tinted icon on white at 10 %.
AbstractButton {
    id: button
    property url iconSource
    property real iconSize: 20
    property color iconColor: "white"

    implicitWidth: 40
    implicitHeight: 40
    Accessible.name: text
    Accessible.role: Accessible.Button
    // An icon alone says little: its name shows on hover.
    hoverEnabled: true
    ToolTip.visible: hovered && text !== ""
    ToolTip.text: text
    ToolTip.delay: 500

    background: Rectangle {
        radius: 20
        color: Qt.rgba(1, 1, 1, 0.10)
        Rectangle {
            anchors.fill: parent
            radius: 20
            color: button.iconColor
            opacity: button.pressed ? 0.16 : (button.hovered ? 0.07 : 0)
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
    }
    contentItem: Item {
        IconImage {
            anchors.centerIn: parent
            width: button.iconSize
            height: button.iconSize
            sourceSize: Qt.size(button.iconSize * 2, button.iconSize * 2)
            source: button.iconSource
            fillMode: Image.PreserveAspectFit
            color: button.iconColor
        }
    }

    // Drawn while Tab has put the focus here.
    FocusRing {}
}
