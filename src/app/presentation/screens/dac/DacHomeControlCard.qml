import QtQuick
import QtQuick.Controls
import Vessany

// One chooser card of the DAC home page: title with a chevron badge, the
// choice's picture in the accent colour (a question mark when unknown), its name.
AbstractButton {
    id: card
    property string title
    property string value
    property string picture
    property color accent
    implicitHeight: 176
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.text: title
    background: Rectangle {
        radius: 20
        color: card.down ? "#26272C" : "#1C1D21"
        border.width: card.visualFocus ? 2 : 0
        border.color: card.accent
    }
    contentItem: Item {
        Text {
            horizontalAlignment: Text.AlignLeft
            anchors { left: parent.left; top: parent.top; margins: 16; right: badge.left; rightMargin: 8 }
            text: card.title
            color: "#C8C9CC"
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        Rectangle {
            id: badge
            anchors { right: parent.right; top: parent.top; margins: 14 }
            width: 22; height: 22; radius: 11
            color: "#33FFFFFF"
            DacTintedIcon { anchors.centerIn: parent; width: 16; height: 16; source: "qrc:/Vessany/assets/images/svg/dac_chevron_down.svg"; tint: "white" }
        }
        DacTintedIcon {
            anchors.centerIn: parent
            width: 56; height: 56
            source: card.picture !== "" ? card.picture : "qrc:/Vessany/assets/images/svg/dac_unknown_port.svg"
            tint: card.accent
        }
        Text {
            horizontalAlignment: Text.AlignLeft
            objectName: card.objectName + "Value"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
            text: card.value
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 20; font.weight: Font.Bold
            elide: Text.ElideRight; maximumLineCount: 1
        }
    }
}
