import QtQuick
import QtQuick.Controls
import Vessany

// The account pages' top bar: back, the centred title, and room for one action.
Item {
    id: header
    property string title
    property alias action: actionSlot.data
    signal backRequested()
    height: 48
    ToolButton {
        id: back
        objectName: "kugou-mine-back"
        anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
        width: 44; height: 44
        Accessible.name: S.back
        onClicked: header.backRequested()
        BackChevron { anchors.centerIn: parent; width: 24; height: 24; tint: "white" }
    }
    Text {
        objectName: "kugou-mine-title"
        anchors { left: back.right; right: actionSlot.left; verticalCenter: parent.verticalCenter }
        horizontalAlignment: Text.AlignHCenter
        text: header.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "white"
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }
    Item {
        id: actionSlot
        anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
        width: 44; height: 44
    }
}
