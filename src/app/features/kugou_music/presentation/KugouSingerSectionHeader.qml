import QtQuick
import QtQuick.Controls
import Vessany

// A section title of the singer page; with a chevron it opens the full list.
ItemDelegate {
    id: header
    focusPolicy: Qt.TabFocus
    property string title
    property bool chevron: true
    x: 8
    width: (parent ? parent.width : 400) - 16
    height: 44
    leftPadding: 8
    background: Rectangle { radius: 10; color: header.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent" }
    contentItem: Row {
        spacing: 4
        Text {
            text: header.title
            color: "white"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
        ForwardChevron {
            visible: header.chevron
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 20
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
