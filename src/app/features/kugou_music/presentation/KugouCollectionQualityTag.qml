import QtQuick
import Vessany

// The small quality mark of a song or album: the four labels the section knows, nothing for others.
Rectangle {
    id: tag
    property string label
    readonly property bool known: label === "超母带" || label === "母带" || label === "DSD" || label === "Hi-Res"
    visible: known
    width: known ? mark.implicitWidth + 8 : 0
    height: 15
    radius: 3
    color: "transparent"
    border.color: "#E6B07A"
    border.width: 1
    Text {
        id: mark
        anchors.centerIn: parent
        text: ShellServices.uiText(tag.label, S.localeName)
        color: "#E6B07A"
        font.pixelSize: 9
        font.weight: Font.DemiBold
    }
}
