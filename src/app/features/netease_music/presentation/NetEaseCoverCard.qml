import QtQuick
import QtQuick.Controls
import Vessany

// A square (or round) cover with one or two lines under it; the whole card
// takes the tap. `playingMark` is the slot over the cover where a song's
// preparing or playing mark goes.
AbstractButton {
    id: card
    property var item: ({})
    property real coverSize: 113
    property bool round: false
    property bool showSubtitle: false
    property bool centred: false
    property bool border: false
    property string subtitleText: item.subtitle || ""
    property Component playingMark: null
    width: coverSize
    height: coverSize + 8 + 20 + (subtitleVisible ? 22 : 0)
    readonly property bool subtitleVisible: showSubtitle && subtitleText.trim().length > 0
    Accessible.name: item.title || ""

    contentItem: Column {
        spacing: 0
        NetEaseCardCover {
            id: coverImage
            width: card.coverSize; height: card.coverSize
            url: card.item.coverUrl || ""
            round: card.round
            Rectangle {
                anchors.fill: parent
                visible: card.border
                color: "transparent"
                radius: 12
                border.color: Qt.rgba(1, 1, 1, 0.1)
                border.width: 1
            }
            Loader { anchors.fill: parent; sourceComponent: card.playingMark }
        }
        Item { width: 1; height: 8 }
        Label {
            width: card.coverSize
            text: card.item.title || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: card.centred ? Text.AlignHCenter : Text.AlignLeft
            color: card.round ? "white" : "#DFEAF0"
            font.pixelSize: 14
            font.weight: card.round ? Font.Medium : Font.Normal
        }
        Label {
            visible: card.subtitleVisible
            topPadding: 2
            width: card.coverSize
            text: card.subtitleText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "#8D8E91"
            font.pixelSize: 12
        }
    }
}
