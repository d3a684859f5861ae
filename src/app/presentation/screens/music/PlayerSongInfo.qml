import QtQuick
import QtQuick.Controls
import Vessany

// Title with the favourite and "more" buttons, the artist, and the row of
// format, upsampling and parameter badges.
Item {
    id: info
    required property MusicScreenController controller
    readonly property var m: controller.layout
    readonly property real v: m.visualScale
    signal favoriteRequested()
    signal moreRequested()
    signal upsamplingInfoRequested()

    Text {
        objectName: "player-no-playback"
        visible: info.controller.songInfoVariant === "none"
        width: parent.width
        text: S.noPlayback
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 20
        font.weight: Font.Medium
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Column {
        visible: info.controller.songInfoVariant !== "none"
        width: parent.width

        Row {
            objectName: "player-song-title-row"
            width: parent.width
            height: info.m.songTitleHeight
            MarqueeText {
                objectName: "player-song-title"
                width: parent.width - info.m.gap4 - info.m.songActionWidth * (info.controller.moreVisible ? 2 : 1)
                height: parent.height
                text: info.controller.title
                pixelSize: info.m.songTitleFontSize
            }
            Item { width: info.m.gap4; height: 1 }
            AbstractButton {
                objectName: "player-favorite-button"
                width: info.m.songActionWidth
                height: parent.height
                enabled: info.controller.favoriteEnabled
                opacity: enabled ? 1 : 0.3
                onClicked: info.favoriteRequested()
                contentItem: Image {
                    source: info.controller.isFavorite ? "qrc:/Vessany/assets/images/svg/icon_player_heart_filled.svg"
                                                       : "qrc:/Vessany/assets/images/svg/icon_player_heart.svg"
                    sourceSize: Qt.size(48, 48)
                    fillMode: Image.PreserveAspectFit
                    anchors.centerIn: parent
                    width: 24 * info.m.favoriteIconScale
                    height: width
                }
            }
            AbstractButton {
                objectName: "player-more-button"
                visible: info.controller.moreVisible
                width: info.m.songActionWidth
                height: parent.height
                enabled: info.controller.moreEnabled
                opacity: enabled ? 1 : 0.3
                onClicked: info.moreRequested()
                contentItem: Image {
                    source: "qrc:/Vessany/assets/images/svg/icon_player_more.svg"
                    sourceSize: Qt.size(48, 48)
                    anchors.centerIn: parent
                    width: info.m.moreIconSide
                    height: width
                }
            }
        }

        Item { width: 1; height: info.m.titleToArtist }

        Text {
            objectName: "player-song-artist"
            width: parent.width
            height: info.m.songArtistHeight
            horizontalAlignment: Text.AlignLeft  // mirrors with the layout, whatever the name's script
            verticalAlignment: Text.AlignVCenter
            text: info.controller.artist
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: info.m.songArtistFontSize
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Item { width: 1; height: info.m.artistToAudio }

        Row {
            objectName: "player-audio-parameters"
            width: parent.width
            height: info.m.audioRowHeight
            clip: true
            spacing: 0

            Rectangle {
                objectName: info.controller.mqaActive ? "player-mqa-badge" : "player-format-badge"
                visible: info.controller.formatWord !== ""
                anchors.verticalCenter: parent.verticalCenter
                radius: 3
                color: Qt.rgba(1, 1, 1, 0.10)
                width: formatText.implicitWidth + info.v * 8
                height: formatText.implicitHeight + info.v * 4
                Text {
                    id: formatText
                    anchors.centerIn: parent
                    text: info.controller.formatWord
                    textFormat: Text.PlainText
                    color: info.controller.formatWordGold ? "#F3C18A" : Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: Math.max(1, info.v * 12)
                    font.weight: Font.Medium
                }
            }
            Item { visible: info.controller.formatWord !== ""; width: info.m.gap8; height: 1 }

            Rectangle {
                objectName: "player-upsampling-badge"
                visible: info.controller.upsamplingLabel !== ""
                anchors.verticalCenter: parent.verticalCenter
                radius: info.controller.upsamplingToDsd ? 6 : 3
                color: info.controller.upsamplingToDsd ? "#33FFFFFF" : Qt.rgba(1, 1, 1, 0.10)
                width: upText.implicitWidth + info.v * 10
                height: upText.implicitHeight + info.v * 4
                Accessible.role: Accessible.Button
                Accessible.name: S.pcmUpsamplingTitle + ": " + info.controller.upsamplingLabel
                Text {
                    id: upText
                    anchors.centerIn: parent
                    text: info.controller.upsamplingLabel
                    textFormat: Text.PlainText
                    color: info.controller.upsamplingToDsd ? "#F3C18A" : Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: Math.max(1, info.v * 12)
                    font.weight: Font.DemiBold
                }
                TapHandler { onTapped: info.upsamplingInfoRequested() }
            }
            Item { visible: info.controller.upsamplingLabel !== ""; width: info.m.gap6; height: 1 }

            Repeater {
                model: info.controller.parameterBadges
                Row {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    Item { visible: index > 0; width: info.v * 6; height: 1 }
                    Rectangle {
                        objectName: "player-audio-parameter-" + index
                        radius: 3
                        color: Qt.rgba(1, 1, 1, 0.10)
                        width: badgeText.implicitWidth + info.v * 8
                        height: badgeText.implicitHeight + info.v * 4
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: modelData
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.7)
                            font.pixelSize: Math.max(1, info.v * 12)
                            font.weight: Font.Medium
                        }
                    }
                }
            }
        }
    }
}
