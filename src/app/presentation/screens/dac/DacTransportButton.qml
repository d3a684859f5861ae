import QtQuick
import QtQuick.Controls
import Vessany

// A transport button of the DAC player: a drawing (previous, play, pause, next) in a round target, dimmed when disabled.
AbstractButton {
    id: button
    property string glyph
    property string tip
    property bool big: false
    width: big ? 72 : 52; height: width
    hoverEnabled: true
    opacity: enabled ? 1 : 0.35
    ToolTip.visible: hovered
    ToolTip.text: tip
    background: Rectangle {
        radius: width / 2
        color: button.big ? "white" : (button.hovered || button.visualFocus ? "#26FFFFFF" : "transparent")
        border.width: button.visualFocus ? 2 : 0
        border.color: "#2A73FF"
    }
    contentItem: Item {
        DacTintedIcon {
            anchors.centerIn: parent
            width: button.big ? 34 : 28; height: width
            source: "qrc:/Vessany/assets/images/svg/dac_" + button.glyph + ".svg"
            tint: button.big ? "black" : "white"
        }
    }
}
