import QtQuick
import QtQuick.Controls
import Vessany

// An editor's pick or a recommended playlist: the cover fills the card, the
// title and intro sit at the bottom with the play control.
AbstractButton {
    id: card
    property var item: ({})
    property string playKey
    signal play()
    height: width / 1.1
    background: Item {}
    contentItem: Item {
        KugouMusicGeneratedCover {
            anchors.fill: parent
            title: card.item.title || ""
            image: card.item.image || ""
            artLabel: card.item.artLabel || ""
            hasArtLabel: card.item.hasArtLabel === true
            startColor: card.item.startColor || "#5B4450"
            endColor: card.item.endColor || "#171417"
            textColor: card.item.textColor || "#F7F2EB"
            borderRadius: 16
            labelPadding: 16
            showDisc: true
            showGlow: true
            showsLabel: false
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.56; color: Qt.rgba(0, 0, 0, 0.04) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.6) }
            }
        }
        Text {
            anchors { right: parent.right; rightMargin: 12; top: parent.top; topMargin: 10 }
            text: "\u266B"; color: "white"; font.pixelSize: 16
        }
        Column {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 14 }
            spacing: 6
            Text {
                width: parent.width
                text: ShellServices.uiText(card.item.title || "", S.localeName)
                textFormat: Text.PlainText
                color: "white"; font.pixelSize: 16; font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Item {
                width: parent.width
                height: Math.max(intro.implicitHeight, playButton.height)
                Text {
                    id: intro
                    anchors { left: parent.left; right: playButton.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
                    text: ShellServices.uiText(card.item.subtitle || "", S.localeName)
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.5); font.pixelSize: 11
                    wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight
                }
                KugouPlayAllButton {
                    id: playButton
                    objectName: card.playKey
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    size: 40
                    onClicked: card.play()
                }
            }
        }
    }
    FocusRing {}
}
