import QtQuick
import QtQuick.Controls
import Vessany

// A curated album, 300 × 268: the cover under a dark veil, its quality icon,
// title and intro, and the play control.
AbstractButton {
    id: card
    property var item: ({})
    property string playKey
    signal play()
    width: 300
    height: 268
    background: Rectangle { radius: 8; color: "#161616" }
    contentItem: Item {
        readonly property real roundedCornersRadius: 8
        Item {
            anchors.fill: parent
            layer.enabled: true
            layer.effect: RoundedCornersMask {}
            Rectangle { anchors.fill: parent; color: "#242528"; visible: cover.status !== Image.Ready }
            Image {
                id: cover
                anchors.fill: parent
                source: card.item.image || ""
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                sourceSize: Qt.size(600, 536)
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.48; color: Qt.rgba(0, 0, 0, 0.1) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.72) }
                }
            }
        }
        KugouMusicQualityIcon {
            anchors { right: parent.right; top: parent.top; margins: 12 }
            iconSource: card.item.badgeIcon || card.item.qualityIcon || ""
        }
        Column {
            anchors { left: parent.left; leftMargin: 16; right: parent.right; rightMargin: 72; bottom: parent.bottom; bottomMargin: 16 }
            spacing: 8
            Text {
                width: parent.width
                text: ShellServices.uiText(card.item.title || "", S.localeName)
                textFormat: Text.PlainText
                color: "white"; font.pixelSize: 15; font.weight: Font.Bold
                style: Text.Raised; styleColor: Qt.rgba(0, 0, 0, 0.4)
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: ShellServices.uiText(card.item.intro || "", S.localeName)
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.5); font.pixelSize: 11
                wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight
            }
        }
        KugouPlayAllButton {
            objectName: card.playKey
            anchors { right: parent.right; bottom: parent.bottom; margins: 16 }
            size: 42
            onClicked: card.play()
        }
    }
    FocusRing {}
}
