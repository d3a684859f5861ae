import QtQuick
import QtQuick.Controls
import Vessany

// The storage pages' bar: a back arrow, a centred title and the page's own
// buttons at its right end.
Item {
    id: bar
    default property alias actions: actionRow.data
    property string title
    property string backName
    signal back()
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    height: 48
    ToolButton {
        objectName: bar.backName
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 44; height: 44
        Accessible.name: S.back
        onClicked: bar.back()
        BackChevron {
            anchors.centerIn: parent
            width: 22; height: 22
            tint: bar.textColor
        }
    }
    Label {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 120)
        elide: Text.ElideRight
        text: bar.title
        color: bar.textColor
        font.pixelSize: 18
        font.weight: Font.DemiBold
    }
    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
    }
}
