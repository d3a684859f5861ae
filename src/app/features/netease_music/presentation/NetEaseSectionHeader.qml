import QtQuick
import QtQuick.Controls
import Vessany

// A section's title row, with the "more" chevron when asked; tappable only with a handler.
Item {
    id: header
    property string title
    property bool more: false
    property bool tappable: false
    signal tapped()
    implicitHeight: 28
    Row {
        // Anchored, so a right-to-left language starts it at the right.
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        spacing: 2
        Label {
            objectName: header.objectName.length > 0 ? header.objectName + "-title" : ""
            text: ShellServices.uiText(header.title, S.localeName)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            width: Math.min(implicitWidth, header.width - 20)
            color: "white"
            font.pixelSize: 20
            font.weight: Font.Medium
        }
        ForwardChevron {
            visible: header.more
            anchors.verticalCenter: parent.verticalCenter
            color: "#8D8E91"
            font.pixelSize: 20
        }
    }
    PressArea {
        anchors.fill: parent
        enabled: header.tappable
        Accessible.name: ShellServices.uiText(header.title, S.localeName)
        onClicked: header.tapped()
    }
}
