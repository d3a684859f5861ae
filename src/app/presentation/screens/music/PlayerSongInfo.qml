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
    // The name of the service whose player quality sheet opens.
    signal qualitySheetRequested(string service)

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
            // The title's lane ends a gap before the heart; the heart is drawn inside its button.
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
                    objectName: "player-favorite-icon"
                    source: info.controller.isFavorite ? "qrc:/Vessany/assets/images/svg/icon_player_heart_filled.svg"
                                                       : "qrc:/Vessany/assets/images/svg/icon_player_heart.svg"
                    sourceSize: Qt.size(48, 48)
                    fillMode: Image.PreserveAspectFit
                    anchors.centerIn: parent
                    width: Math.min(24 * info.m.favoriteIconScale, info.m.songActionWidth)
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
            // The player's own library track: the artist's page, on the player's navigator.
            MouseArea {
                objectName: "player-song-artist-button"
                anchors.fill: parent
                enabled: info.controller.artistOpensPage
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: AppNavigator.push(info, "ArtistDetailScreen",
                                             { bottomBarBehavior: BottomBarBehavior.HideOnScroll,
                                               properties: { artistName: info.controller.artistPageName,
                                                             singerPhoto: info.controller.artistPhoto } })
            }
        }

        Item { width: 1; height: info.m.artistToAudio }

        Row {
            objectName: "player-audio-parameters"
            width: parent.width
            height: info.m.audioRowHeight
            clip: true
            spacing: 0

            Image {
                objectName: info.controller.songInfoVariant === "app" ? "player-third-party-quality-icon" : "player-quality-icon"
                visible: info.controller.qualityIconUrl !== ""
                anchors.verticalCenter: parent.verticalCenter
                source: info.controller.qualityIconUrl
                sourceSize: Qt.size(48, 48)
                width: info.v * 24
                height: width
            }
            Item { visible: info.controller.qualityIconUrl !== ""; width: info.m.gap8; height: 1 }

            // A service's own drawing of its badge, tapped for its quality sheet.
            Loader {
                objectName: info.controller.serviceBadgeView !== "" ? info.controller.qualityButtonKey : ""
                active: info.controller.serviceBadgeType !== "" && info.controller.serviceBadgeView !== ""
                visible: active
                anchors.verticalCenter: parent.verticalCenter
                source: active ? info.controller.serviceBadgeView : ""
                onLoaded: {
                    item.type = Qt.binding(() => info.controller.serviceBadgeType)
                    item.badgeScale = Qt.binding(() => info.v)
                }
                TapHandler { onTapped: info.qualitySheetRequested(info.controller.serviceBadgeService) }
            }
            // A service's own quality badge, tapped for its quality sheet.
            Rectangle {
                objectName: info.controller.serviceBadgeView === "" ? info.controller.qualityButtonKey : ""
                visible: info.controller.serviceBadgeType !== "" && info.controller.serviceBadgeView === ""
                anchors.verticalCenter: parent.verticalCenter
                radius: 5 * info.v
                color: Qt.rgba(serviceBadgeText.color.r, serviceBadgeText.color.g, serviceBadgeText.color.b, 0.15)
                border.width: 1
                border.color: Qt.rgba(serviceBadgeText.color.r, serviceBadgeText.color.g, serviceBadgeText.color.b, 0.45)
                width: serviceBadgeText.implicitWidth + info.v * 12
                height: Math.max(info.v * 20, serviceBadgeText.implicitHeight + info.v * 4)
                Accessible.role: Accessible.Button
                Accessible.name: info.controller.serviceBadgeLabel
                Text {
                    id: serviceBadgeText
                    objectName: "player-service-quality-" + info.controller.serviceBadgeType
                    anchors.centerIn: parent
                    text: info.controller.serviceBadgeLabel
                    textFormat: Text.PlainText
                    color: ["superMaster", "masterTape", "master", "dolby", "dsd", "excellent", "surround", "highDefinition"]
                               .indexOf(info.controller.serviceBadgeType) >= 0 ? "#F3C18A" : "#7FD6B0"
                    font.pixelSize: Math.max(1, info.v * 11)
                    font.weight: Font.DemiBold
                }
                TapHandler { onTapped: info.qualitySheetRequested(info.controller.serviceBadgeService) }
            }

            // A service's preview clip: its container word as plain text.
            Text {
                objectName: info.controller.qualityButtonKey
                visible: info.controller.auditionWord && info.controller.serviceBadgeType === ""
                anchors.verticalCenter: parent.verticalCenter
                text: info.controller.formatWord
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: Math.max(1, info.v * 12)
                font.weight: Font.Medium
                TapHandler { onTapped: info.qualitySheetRequested(info.controller.qualityButtonService) }
            }

            Rectangle {
                objectName: info.controller.songInfoVariant === "app" ? info.controller.qualityButtonKey
                                                                      : (info.controller.mqaActive ? "player-mqa-badge" : "player-format-badge")
                visible: info.controller.formatWord !== "" && info.controller.serviceBadgeType === "" && !info.controller.auditionWord
                anchors.verticalCenter: parent.verticalCenter
                radius: 3
                color: Qt.rgba(1, 1, 1, 0.10)
                width: formatText.implicitWidth + info.v * 8
                height: formatText.implicitHeight + info.v * 4
                Text {
                    id: formatText
                    objectName: "player-format-word"
                    anchors.centerIn: parent
                    text: info.controller.formatWord
                    textFormat: Text.PlainText
                    color: info.controller.formatWordGold ? "#F3C18A" : Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: Math.max(1, info.v * 12)
                    font.weight: Font.Medium
                }
                TapHandler {
                    enabled: info.controller.songInfoVariant === "app" && info.controller.qualityButtonService !== ""
                    onTapped: info.qualitySheetRequested(info.controller.qualityButtonService)
                }
            }
            Item {
                visible: info.controller.formatWord !== ""
                width: info.controller.auditionWord ? info.m.gap6 : info.m.gap8
                height: 1
            }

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

            // While a CD plays: ripping happens on the device itself.
            Item { visible: info.controller.cdRippingVisible; width: 8; height: 1 }
            Rectangle {
                objectName: "player-cd-ripping-chip"
                visible: info.controller.cdRippingVisible
                anchors.verticalCenter: parent.verticalCenter
                radius: 6
                color: "#19FFFFFF"
                width: visible ? cdText.implicitWidth + info.m.gap4 * 5 : 0
                height: cdText.implicitHeight + info.m.gap4 * 2
                Text {
                    id: cdText
                    anchors.centerIn: parent
                    text: S.cdRipping
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: Math.max(1, info.m.gap4 * 3)
                    font.weight: Font.Medium
                }
                TapHandler { onTapped: ToastUtils.show(S.cdRippingTip) }
            }
        }
    }
}
