import QtQuick
import Vessany

// A block's title, with an optional grey trailing label and chevron.
Item {
    id: header
    property string title
    property string trailing
    implicitHeight: 30
    Text {
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        text: header.title
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 18
        font.weight: Font.Bold
    }
    ForwardLabel {
        visible: header.trailing !== ""
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        text: header.trailing
    }
}
