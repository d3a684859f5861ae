import QtQuick
import QtQuick.Controls
import Vessany

// A hot album: its cover, title, singer, date and quality icon; all measures
// follow the width (188 is the design's).
AbstractButton {
    id: card
    property var item: ({})
    readonly property real k: width / 188
    height: width * 258 / 188
    background: Rectangle { radius: 8 * card.k; color: "#241A15" }
    contentItem: Item {
        KugouMusicGeneratedCover {
            id: art
            x: 10 * card.k; y: 10 * card.k
            width: parent.width - 20 * card.k; height: 160 * card.k
            title: card.item.title || ""
            image: card.item.image || ""
            artLabel: card.item.artLabel || ""
            hasArtLabel: card.item.hasArtLabel === true
            startColor: card.item.startColor || "#5B4450"
            endColor: card.item.endColor || "#171417"
            textColor: card.item.textColor || "#F7F2EB"
            borderRadius: 10 * card.k
            labelPadding: 10 * card.k
        }
        Column {
            anchors { left: art.left; right: art.right; top: art.bottom; topMargin: 10 * card.k }
            spacing: 4 * card.k
            Text {
                width: parent.width
                text: ShellServices.uiText(card.item.title || "", S.localeName)
                textFormat: Text.PlainText
                color: "white"; font.pixelSize: 15 * card.k; font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: ShellServices.uiText(card.item.subtitle || "", S.localeName)
                textFormat: Text.PlainText
                color: "#A8968A"; font.pixelSize: 12 * card.k
                elide: Text.ElideRight
            }
            Item {
                width: parent.width
                height: 18 * card.k
                Text {
                    objectName: "kugou-card-date"
                    anchors { left: parent.left; right: chip.left; verticalCenter: parent.verticalCenter }
                    text: card.item.publishTime || ""
                    textFormat: Text.PlainText
                    color: "#B9875B"; font.pixelSize: 11 * card.k
                    elide: Text.ElideRight
                }
                KugouMusicQualityIcon {
                    id: chip
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    iconSource: card.item.chipIcon || ""
                    iconHeight: 16 * card.k
                }
            }
        }
    }
    FocusRing {}
}
