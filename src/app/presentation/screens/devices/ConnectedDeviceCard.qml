import QtQuick
import QtQuick.Controls
import Vessany

// The live current player: what it plays and its volume, in the colours of
// the artwork that plays (the theme's while nothing has any).
Rectangle {
    id: card
    property string deviceName
    property string address
    property string image
    property bool light: false
    required property DeviceScreenController controller
    signal moreTapped()
    signal settingsTapped()
    signal linkTapped()
    // The artwork's colours once it has some; the content colours go with the
    // background they were chosen for, never onto the theme's.
    readonly property bool artworkColours: NowPlayingVisualProvider.hasTrack
                                           && NowPlayingVisualProvider.cardBackgroundColor !== undefined
    readonly property color contentColor: artworkColours ? NowPlayingVisualProvider.primaryContentColor
                                                         : light ? "black" : "white"
    readonly property color secondaryColor: artworkColours ? NowPlayingVisualProvider.secondaryContentColor : "grey"
    implicitHeight: body.implicitHeight + 28
    radius: 14
    color: artworkColours ? NowPlayingVisualProvider.cardBackgroundColor : ThemeProvider.surfaceAltColor
    border.color: "#26FFFFFF"
    border.width: 1
    Behavior on implicitHeight { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
    Behavior on color { ColorAnimation { duration: 250; easing.type: Easing.OutCubic } }

    PlayerVolumeController {
        id: volume
        source: DevicePlayerVolume
        refusalFallbackKey: "errorAudioPassthroughMode"
    }

    Column {
        id: body
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 14 }
        spacing: 8
        Item {
            width: parent.width
            height: 28
            Image {
                anchors.left: parent.left  // opposite the buttons in either direction
                width: 73; height: 28
                source: card.image
                sourceSize: Qt.size(146, 56)
                fillMode: Image.PreserveAspectFit
                horizontalAlignment: Image.AlignLeft
            }
            Row {
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                spacing: 8
                MultiRoomPrototypeLinkButton {
                    label: S.message("multiRoomLinkDevice", [card.deviceName], S.localeName)
                    tint: card.contentColor
                    onClicked: card.linkTapped()
                }
                AbstractButton {
                    objectName: "deviceSettingsButton"
                    width: 24; height: 24
                    Accessible.role: Accessible.Button
                    Accessible.name: S.deviceSettings
                    hoverEnabled: true
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: S.deviceSettings
                    contentItem: Image {
                        source: "qrc:/Vessany/assets/images/svg/icon_device_settings.svg"
                        sourceSize: Qt.size(24, 24)
                    }
                    background: Item {}
                    onClicked: card.settingsTapped()
                }
                DeviceMoreButton { tint: card.contentColor; onClicked: card.moreTapped() }
            }
        }
        Text {
            objectName: "connectedDeviceName"
            width: parent.width
            text: card.deviceName
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft  // the leading edge, whatever the name's script
            elide: Text.ElideRight
            color: card.contentColor
            font.pixelSize: 17; font.bold: true
        }
        Text {
            // Full width so the leading edge follows the layout direction.
            width: parent.width
            text: card.address
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: card.secondaryColor
            font.pixelSize: 12
        }
        NowPlayingStrip {
            width: parent.width
            controller: card.controller
            primaryColor: card.contentColor
            secondaryColor: card.secondaryColor
        }
        // The player's volume: the shared slider once the volume is known, a bare line until then.
        Row {
            objectName: "deviceVolumeRow"
            width: parent.width
            height: 28
            spacing: 10
            readonly property bool known: volume.currentVolume !== ""
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 20; height: 20
                source: "qrc:/Vessany/assets/images/icon_volume_simple.svg"
                sourceSize: Qt.size(40, 40)
                mirror: card.LayoutMirroring.enabled
                opacity: parent.known ? 1 : 0.5
            }
            PlayerVolumeSlider {
                id: slider
                objectName: "deviceVolumeSlider"
                visible: parent.known
                player: volume
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 30 - 54
                height: 28
                trackHeight: 4
                pressedTrackHeight: 8
                thumbRadius: 7
                inset: 7
                activeColor: card.contentColor
                inactiveColor: Qt.rgba(1, 1, 1, 0.3)
                previewColor: Qt.rgba(1, 1, 1, 0.55)
                thumbColor: card.contentColor
            }
            Rectangle {
                objectName: "deviceVolumeDisabledLine"
                visible: !parent.known
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 30 - 54
                height: 2
                color: "#55FFFFFF"
            }
            Text {
                objectName: "deviceVolumeLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                text: parent.known ? slider.spacedLabel : "-"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                color: card.secondaryColor
            }
        }
    }
}
