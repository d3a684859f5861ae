import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// What the player reports about itself: model, software version, name,
// addresses, chips, storage and memory. Read once on opening; follows the
// settings provider afterwards.
DevicesPageFrame {
    id: page
    objectName: "deviceInfoScreen"
    property string screenName
    pageTitle: S.deviceInfo
    readonly property alias controller: controller
    readonly property var info: controller.info
    readonly property color cardColor: ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"
    onBackRequested: navigation.back()

    DeviceInfoController {
        id: controller
        settings: DeviceSettingsProvider
        unknownText: S.unknown
    }
    Component.onCompleted: Qt.callLater(() => { if (controller.settings) controller.settings.refreshSettings() })

    component InfoCard: Rectangle {
        id: card
        property string label
        property string value
        property string badge: ""
        width: parent ? parent.width : 0
        height: Math.max(72, cardText.implicitHeight + 32)
        radius: 12
        color: page.cardColor
        RowLayout {
            anchors { fill: parent; leftMargin: 16; rightMargin: 16 }
            Column {
                id: cardText
                Layout.fillWidth: true
                spacing: 4
                Text { width: parent.width; text: card.label; color: page.mutedColor; font.pixelSize: 14; elide: Text.ElideRight }
                Text {
                    objectName: card.objectName + "-value"
                    width: parent.width
                    text: card.value
                    textFormat: Text.PlainText
                    color: page.textColor
                    font.pixelSize: 16; font.weight: Font.Medium
                    lineHeight: 1.3
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }
            }
            Rectangle {
                visible: card.badge !== ""
                Layout.preferredWidth: badgeText.implicitWidth + 16; Layout.preferredHeight: 28
                radius: 6
                color: "transparent"
                border.color: "#52C8FF"
                Text { id: badgeText; anchors.centerIn: parent; text: card.badge; color: "#52C8FF"; font.pixelSize: 11; font.bold: true }
            }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: body.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            x: (parent.width - width) / 2
            y: 20
            width: Math.min(page.width - 32, 720)
            spacing: 12

            // A generic player, drawn; a picture, so never mirrored.
            Item {
                width: parent.width; height: 120
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                Rectangle {
                    anchors.centerIn: parent
                    width: 200; height: 80; radius: 10
                    gradient: Gradient { GradientStop { position: 0; color: "#3A3F47" } GradientStop { position: 1; color: "#1C1F24" } }
                    border.color: "#4D5561"
                    Rectangle { x: 16; anchors.verticalCenter: parent.verticalCenter; width: 96; height: 44; radius: 4; color: "#0B1620"; border.color: "#52C8FF" }
                    Rectangle { anchors { right: parent.right; rightMargin: 22; verticalCenter: parent.verticalCenter } width: 40; height: 40; radius: 20; color: "#2A2E35"; border.color: "#6B7380" }
                }
            }

            RowLayout {
                width: parent.width
                Repeater {
                    model: [{ label: S.deviceInfoModel, value: page.info.model, id: "deviceInfoModel" },
                            { label: S.deviceInfoSoftwareVersion, value: page.info.softwareVersion, id: "deviceInfoVersion" }]
                    Column {
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 4
                        Text { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.label; color: page.mutedColor; font.pixelSize: 14 }
                        Text { objectName: modelData.id; anchors.horizontalCenter: parent.horizontalCenter; text: modelData.value; textFormat: Text.PlainText; color: page.textColor; font.pixelSize: 16; font.weight: Font.Medium }
                    }
                }
            }

            Item { width: 1; height: 12 }

            InfoCard { objectName: "deviceInfoName"; label: S.deviceInfoDeviceName; value: page.info.name }
            InfoCard {
                objectName: "deviceInfoNetwork"
                label: S.networkInfo
                value: !page.info.networkKnown ? S.networkNotConnected
                       : "IP\uFF1A" + (page.info.ip !== "" ? page.info.ip : S.networkNotConnected) + "\n"
                         + "MAC\uFF1A" + (page.info.mac !== "" ? page.info.mac : S.networkNotConnected)
            }
            InfoCard { objectName: "deviceInfoMainChip"; label: S.deviceInfoMainChip; value: page.info.mainChip; badge: "ARM" }
            InfoCard { objectName: "deviceInfoAudioChip"; visible: page.info.decoderConnected === true; label: S.deviceInfoAudioChip; value: page.info.soundChip; badge: "DSP" }
            InfoCard { objectName: "deviceInfoDecoderChip"; visible: page.info.decoderConnected === true; label: S.deviceInfoDecoderChip; value: page.info.decoderChip; badge: "DAC" }
            InfoCard { objectName: "deviceInfoStorage"; label: S.deviceInfoInternalStorage; value: page.info.storage }
            InfoCard { objectName: "deviceInfoRam"; label: S.deviceInfoRam; value: page.info.ram }
        }
    }
}
