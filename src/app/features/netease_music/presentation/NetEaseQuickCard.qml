import QtQuick
import QtQuick.Controls
import Vessany

// One quick card of the recommend tab: its cover under a dark gradient,
// its mark (the daily one carries today's day), title and subtitle.
AbstractButton {
    id: card
    property var item: ({})
    Accessible.name: item.title || ""

    contentItem: Item {
        NetEaseCardCover {
            anchors.fill: parent
            url: card.item.coverUrl || ""
            placeholderColor: "#3A2326"
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.1) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.62) }
            }
        }
        Row {
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
            spacing: 4
            NetEaseQuickIcon {
                width: 20; height: 20
                kind: card.item.icon || "note"
                dayText: card.item.dayText || ""
                dayFontSize: card.item.dayFontSize || 10
            }
            Label {
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                text: card.item.title || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: 14
                font.weight: Font.Medium
            }
        }
        Label {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 10 }
            text: card.item.subtitle || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 12
        }
        BusyIndicator {
            anchors.centerIn: parent
            width: 32; height: 32
            visible: card.item.busy === true
            running: visible
        }
    }
}
