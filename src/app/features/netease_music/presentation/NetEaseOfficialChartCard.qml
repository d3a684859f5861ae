import QtQuick
import QtQuick.Controls
import Vessany

// An official chart: its cover, title, update text and three lines.
AbstractButton {
    id: card
    property var item: ({})
    height: 144
    Accessible.name: item.title || ""
    background: Rectangle { radius: 12; color: Qt.rgba(1, 1, 1, 0.1) }
    contentItem: Item {
        // Anchored, so it stands at the leading edge in a right-to-left language.
        NetEaseCardCover { id: cover; anchors.left: parent.left; width: 144; height: 144; url: card.item.coverUrl || "" }
        Column {
            anchors { left: cover.right; leftMargin: 14; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 10
            Row {
                width: parent.width
                spacing: 8
                Label {
                    objectName: card.objectName + "-title"
                    width: parent.width - update.width - 8
                    text: card.item.title || ""
                    // From the cover's side whatever the script, as the service's rows read.
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 16
                    font.weight: Font.Medium
                }
                Label {
                    id: update
                    objectName: card.objectName + "-update"
                    width: Math.min(implicitWidth, parent.width * 0.4)
                    text: card.item.updateText || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#5E6064"
                    font.pixelSize: 12
                }
            }
            Item { width: 1; height: 10 }
            Repeater {
                model: card.item.lines || []
                Label {
                    required property var modelData
                    required property int index
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.StyledText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: "white"
                    font.pixelSize: 14
                    text: (index + 1) + "&nbsp;&nbsp;" + card.plainOf(modelData.text)
                          + (modelData.secondary.length > 0 ? " - <font color=\"#8D8E91\">" + card.plainOf(modelData.secondary) + "</font>" : "")
                }
            }
        }
    }
    function plainOf(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }
}
