import QtQuick
import QtQuick.Controls
import Vessany

// A recommended playlist from the fourth on: its title and up to five songs.
AbstractButton {
    id: card
    property var showcase: ({})
    implicitHeight: body.implicitHeight + 26
    background: Rectangle {
        radius: 18
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#231B19" }
            GradientStop { position: 0.52; color: "#000101" }
            GradientStop { position: 1; color: "#21213E" }
        }
    }
    contentItem: Item {
        Column {
            id: body
            x: 14; y: 14
            width: parent.width - 28
            spacing: 14
            Item {
                width: parent.width; height: 22
                Text {
                    id: showcaseTitle
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    // The chevron follows the words, which give way to it and the logo when long.
                    width: Math.min(implicitWidth, parent.width - logo.width - titleChevron.width - 12)
                    text: ShellServices.uiText(card.showcase.title || "", S.localeName)
                    textFormat: Text.PlainText
                    color: "white"; font.pixelSize: 16; font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                ForwardChevron {
                    id: titleChevron
                    anchors { left: showcaseTitle.right; leftMargin: 4; verticalCenter: parent.verticalCenter }
                    color: "white"
                }
                Text {
                    id: logo
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    text: "\u266B"; color: "white"; font.pixelSize: 16
                }
            }
            Text {
                visible: !(card.showcase.tracks && card.showcase.tracks.length > 0)
                text: ShellServices.uiText("暂无歌曲", S.localeName)
                color: Qt.rgba(1, 1, 1, 0.5); font.pixelSize: 11
            }
            Repeater {
                model: card.showcase.tracks || []
                Row {
                    id: line
                    required property var modelData
                    required property int index
                    objectName: "kugou-showcase-line-" + index
                    spacing: 10
                    KugouMusicGeneratedCover {
                        width: 42; height: 42
                        title: line.modelData.title
                        image: line.modelData.image
                        artLabel: line.modelData.artLabel
                        hasArtLabel: true
                        startColor: line.modelData.startColor
                        endColor: line.modelData.endColor
                        borderRadius: 10
                        labelPadding: 6
                        showDisc: true
                        KugouPlayingCoverOverlay {
                            objectName: "kugou-showcase-line-playing"
                            anchors.fill: parent
                            radius: 10
                            visible: line.modelData.playing === true
                            size: 18
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: body.width - 52
                        Text { width: parent.width; text: ShellServices.uiText(line.modelData.title, S.localeName); textFormat: Text.PlainText; color: line.modelData.playing === true ? "#FFD2A6" : "white"; font.pixelSize: 14; font.weight: Font.DemiBold; elide: Text.ElideRight }
                        Text { width: parent.width; text: ShellServices.uiText(line.modelData.artist, S.localeName); textFormat: Text.PlainText; color: Qt.rgba(1, 1, 1, 0.5); font.pixelSize: 11; elide: Text.ElideRight }
                    }
                }
            }
        }
    }
    FocusRing {}
}
