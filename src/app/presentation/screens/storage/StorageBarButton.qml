import QtQuick
import QtQuick.Controls
import Vessany

// An icon button of the storage pages' bar, with its tooltip.
ToolButton {
    id: button
    property string iconSource
    property string tip
    // A text drawn when there is no icon.
    property string glyph
    width: 44; height: 44
    Accessible.name: tip
    ToolTip.visible: hovered || visualFocus
    ToolTip.delay: 600
    ToolTip.text: tip
    Label {
        visible: button.iconSource === ""
        anchors.centerIn: parent
        text: button.glyph
        color: ThemeProvider.isLight ? "black" : "white"
        font.pixelSize: 22
    }
    DacTintedIcon {
        visible: button.iconSource !== ""
        anchors.centerIn: parent
        width: 22; height: 22
        source: button.iconSource
        tint: ThemeProvider.isLight ? "black" : "white"
    }
}
