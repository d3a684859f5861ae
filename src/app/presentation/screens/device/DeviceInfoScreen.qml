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
    // What a card's trailing end keeps free for the floating volume button, less the page's side margin.
    readonly property real cardLane: Math.max(0, page.trailingLane - (page.width - body.width) / 2)
    onBackRequested: navigation.back()

    DeviceInfoController {
        id: controller
        settings: DeviceSettingsProvider
        devices: MdnsDeviceProvider
        unknownText: S.unknown
        onMessageRequested: key => ToastUtils.show(S.message(key, [], S.localeName), 2000)
    }

    CenteredNameInputDialog {
        id: renameDialog
        objectName: "deviceRenameDialog"
        title: S.deviceInfoEditDeviceName
        hint: S.inputHintDeviceName
        maximumLength: 32
        closesOnCancel: true
        onConfirmed: text => { if (controller.rename(text)) close() }
    }
    function openRename() {
        renameDialog.text = controller.currentName()
        renameDialog.open()
    }
    Component.onCompleted: Qt.callLater(() => { if (controller.settings) controller.settings.refreshSettings() })

    component InfoCard: Rectangle {
        id: card
        property string label
        property string value
        property bool gated: true
        property string badge: ""
        property bool editable: false
        signal tapped()
        width: parent ? parent.width : 0
        height: Math.max(72, cardText.implicitHeight + 32)
        radius: 12
        color: page.cardColor
        // Only a card that edits takes a press at all.
        MouseArea {
            anchors.fill: parent
            visible: card.editable
            cursorShape: Qt.PointingHandCursor
            onClicked: card.tapped()
        }
        activeFocusOnTab: card.editable
        Keys.onReturnPressed: card.tapped()
        Keys.onEnterPressed: card.tapped()
        Keys.onSpacePressed: card.tapped()
        FocusRing { visible: card.activeFocus }
        RowLayout {
            anchors { fill: parent; leftMargin: 16; rightMargin: Math.max(16, page.cardLane) }
            Column {
                id: cardText
                Layout.fillWidth: true
                spacing: 4
                // The whole width, so that in a right-to-left language the label starts at the right.
                Row {
                    width: parent.width
                    spacing: 6
                    Text { text: card.label; color: page.mutedColor; font.pixelSize: 14; elide: Text.ElideRight }
                    Text { visible: card.editable; text: "\u270E"; color: page.mutedColor; font.pixelSize: 14 }
                }
                Text {
                    objectName: card.objectName + "-value"
                    width: parent.width
                    // The player's own placeholders ("未知", "未连接") pass the text gate;
                    // a name the user chose is shown as given.
                    text: card.gated ? ShellServices.uiText(card.value, S.localeName) : card.value
                    textFormat: Text.PlainText
                    // Under its label whatever the script: an address or a chip's name in Arabic too.
                    horizontalAlignment: Text.AlignLeft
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

            // The model family's drawing; a picture, so never mirrored.
            Item {
                width: parent.width; height: 120
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                Image {
                    id: modelPicture
                    objectName: "deviceInfoImage"
                    anchors.centerIn: parent
                    width: 200; height: 80
                    fillMode: Image.PreserveAspectFit
                    sourceSize: Qt.size(400, 160)
                    // A drawing that fails gives way to the generic one, until the player names another.
                    property bool failed: false
                    readonly property string drawing: page.info.image
                    onDrawingChanged: failed = false
                    onStatusChanged: if (status === Image.Error) failed = true
                    source: failed ? "qrc:/Vessany/assets/images/models/generic_player.svg" : drawing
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
                        Text { objectName: modelData.id; anchors.horizontalCenter: parent.horizontalCenter; text: ShellServices.uiText(modelData.value, S.localeName); textFormat: Text.PlainText; color: page.textColor; font.pixelSize: 16; font.weight: Font.Medium }
                    }
                }
            }

            // Formats the player plays; the same on every model.
            Row {
                objectName: "deviceInfoFormats"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Math.max(24, parent.width / 4)
                LayoutMirroring.enabled: false
                Image { anchors.verticalCenter: parent.verticalCenter; width: 60; height: 40; sourceSize: Qt.size(120, 80); source: "qrc:/Vessany/assets/images/devices/format_hires.svg" }
                Image { anchors.verticalCenter: parent.verticalCenter; width: 60; height: 60; sourceSize: Qt.size(120, 120); source: "qrc:/Vessany/assets/images/devices/format_mqa.svg" }
            }

            Item { width: 1; height: 12 }

            InfoCard {
                objectName: "deviceInfoName"
                label: S.deviceInfoDeviceName
                value: page.info.name
                gated: false
                editable: true
                onTapped: page.openRename()
            }
            InfoCard {
                objectName: "deviceInfoNetwork"
                label: S.networkInfo
                value: !page.info.networkKnown ? S.networkNotConnected
                       : "IP" + controller.labelSeparator(S.localeName) + (page.info.ip !== "" ? ShellServices.uiText(page.info.ip, S.localeName) : S.networkNotConnected) + "\n"
                         + "MAC" + controller.labelSeparator(S.localeName) + (page.info.mac !== "" ? ShellServices.uiText(page.info.mac, S.localeName) : S.networkNotConnected)
            }
            InfoCard { objectName: "deviceInfoMainChip"; label: S.deviceInfoMainChip; value: page.info.mainChip; badge: "ARM" }
            InfoCard { objectName: "deviceInfoAudioChip"; visible: page.info.decoderConnected === true; label: S.deviceInfoAudioChip; value: page.info.soundChip; badge: "DSP" }
            InfoCard { objectName: "deviceInfoDecoderChip"; visible: page.info.decoderConnected === true; label: S.deviceInfoDecoderChip; value: page.info.decoderChip; badge: "DAC" }
            InfoCard { objectName: "deviceInfoStorage"; label: S.deviceInfoInternalStorage; value: page.info.storage }
            InfoCard { objectName: "deviceInfoRam"; label: S.deviceInfoRam; value: page.info.ram }
            Text {
                objectName: "deviceInfoWebsite"
                width: parent.width
                topPadding: 12
                horizontalAlignment: Text.AlignHCenter
                text: controller.website
                textFormat: Text.PlainText
                color: "#00BFFF"
                font.pixelSize: 14; font.weight: Font.Medium
            }
        }
    }
}
