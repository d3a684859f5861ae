import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// One configured DAC's settings: a main page and its network, Bluetooth and
// device information pages in one route, the rename sheet and the firmware
// update dialog. Back on a sub-page returns to the main page.
DevicesPageFrame {
    id: page
    objectName: "dacSettingsScreen"
    // The DAC as its card knows it: name, address, port, model, serial, attributes.
    property var device: ({})
    readonly property alias controller: controller
    readonly property color accent: "#2A73FF"
    pageTitle: controller.page === "bluetooth" ? S.audioPortBluetoothShort
             : controller.page === "info" ? S.deviceInfo : controller.title

    DacSettingsController {
        id: controller
        dac: DacDeviceProvider
        dacInputs: DacInputsProvider
        localeName: LocaleProvider.localeName
        unknownText: S.unknown
        onMessage: text => ToastUtils.show(text)
        onRenamed: renameSheet.close()
        onRenameFailed: text => ToastUtils.show(text)
        onFirmwareDialogRequested: (title, version, summary, notice) => {
            firmwareDialog.title = title
            firmwareDialog.version = version
            firmwareDialog.summary = summary
            firmwareDialog.notice = notice
            firmwareDialog.open()
        }
    }
    Component.onCompleted: controller.load(page.device)

    onBackRequested: {
        if (controller.back()) return
        navigation.back()
    }
    Keys.onEscapePressed: page.backRequested()

    component Card: Rectangle {
        default property alias rows: cardColumn.data
        width: parent ? parent.width : 0
        implicitHeight: cardColumn.implicitHeight + 16
        radius: 14
        color: page.cardColor
        Column { id: cardColumn; x: 8; y: 8; width: parent.width - 16 }
    }

    component NavRow: ItemDelegate {
        id: navRow
        property string glyph
        property string title
        property string value: ""
        width: parent ? parent.width : 0
        height: 52
        // A delegate takes no focus of its own: the row leads on, so Tab stops on it.
        focusPolicy: Qt.TabFocus
        contentItem: RowLayout {
            spacing: 10
            Text { text: navRow.glyph; color: page.accent; font.pixelSize: 18; Layout.preferredWidth: 24; horizontalAlignment: Text.AlignHCenter }
            Text { Layout.fillWidth: true; text: navRow.title; color: page.textColor; font.pixelSize: 15; elide: Text.ElideRight; maximumLineCount: 1 }
            Text {
                objectName: navRow.objectName + "_value"
                visible: navRow.value !== ""
                Layout.maximumWidth: 96
                text: navRow.value
                textFormat: Text.PlainText
                color: page.mutedColor
                font.pixelSize: 14
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignRight
            }
            ForwardChevron { color: page.mutedColor }
        }
    }

    component InfoRow: Item {
        id: infoRow
        property string label
        property string value
        property color valueColor: page.mutedColor
        property int valueFontSize: 14
        width: parent ? parent.width : 0
        height: 48
        Text {
            id: labelText
            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            text: infoRow.label
            color: page.textColor
            font.pixelSize: 15
        }
        Text {
            objectName: infoRow.objectName + "_value"
            anchors { left: labelText.right; leftMargin: 16; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            text: infoRow.value
            textFormat: Text.PlainText
            color: infoRow.valueColor
            font.pixelSize: infoRow.valueFontSize
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
        }
    }

    readonly property var t: controller.texts

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: pages.height + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Item {
            id: pages
            x: 16
            width: Math.min(scroller.width - 32, 760)
            anchors.horizontalCenter: parent.horizontalCenter
            height: Math.max(mainPage.implicitHeight, networkPage.implicitHeight, bluetoothPage.implicitHeight, infoPage.implicitHeight) + 16
            y: 8

            // Pages cross-fade when the shown one changes.
            Column {
                id: mainPage
                objectName: "dacPage_main"
                width: parent.width
                spacing: 14
                visible: opacity > 0
                opacity: controller.page === "main" ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 180 } }
                Card {
                    NavRow {
                        objectName: "dacRow_rename"; glyph: "\u270E"; title: page.t["重命名"] || ""
                        onClicked: renameSheet.openWith(controller.deviceName)
                    }
                }
                Card {
                    NavRow {
                        objectName: "dacRow_network"; glyph: "\u25D4"; title: page.t["网络状态"] || ""
                        onClicked: controller.showPage("network")
                    }
                    NavRow {
                        objectName: "dacRow_bluetooth"; glyph: "\u24B7"; title: page.t["蓝牙"] || ""
                        value: page.t.bluetoothValue || ""
                        onClicked: controller.showPage("bluetooth")
                    }
                    NavRow {
                        objectName: "dacRow_info"; glyph: "\u24D8"; title: page.t["设备信息"] || ""
                        value: page.t.firmwareValue || ""
                        onClicked: controller.showPage("info")
                    }
                }
                BusyIndicator {
                    objectName: "dacLoading"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: controller.loading
                    running: visible
                    width: 22; height: 22
                    padding: 0
                }
            }

            Column {
                id: networkPage
                objectName: "dacPage_network"
                width: parent.width
                visible: opacity > 0
                opacity: controller.page === "network" ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 180 } }
                Card {
                    InfoRow { objectName: "dacInfo_networkStatus"; label: page.t["网络连接"] || ""; value: page.t.networkStatus || "" }
                    InfoRow { objectName: "dacInfo_wifiName"; label: page.t["网络名称"] || ""; value: page.t.wifiName || "" }
                    InfoRow { objectName: "dacInfo_ip"; label: page.t["IP"] || ""; value: page.t.ipAddress || "" }
                    InfoRow { objectName: "dacInfo_mac"; label: page.t["MAC地址"] || ""; value: page.t.macAddress || "" }
                    InfoRow {
                        objectName: "dacInfo_signal"; label: page.t["信号强度"] || ""; value: page.t.signalStrength || ""
                        valueFontSize: 16
                        valueColor: controller.signalKnown ? "#31ED60" : page.mutedColor
                    }
                }
            }

            Column {
                id: bluetoothPage
                objectName: "dacPage_bluetooth"
                width: parent.width
                spacing: 14
                visible: opacity > 0
                opacity: controller.page === "bluetooth" ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 180 } }
                Card {
                    Item {
                        width: parent.width
                        height: 52
                        Text {
                            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                            text: S.audioPortBluetoothShort
                            color: page.textColor
                            font.pixelSize: 15
                        }
                        // Shows the DAC's state; it cannot be changed here.
                        Rectangle {
                            objectName: "dacBluetoothSwitch"
                            readonly property bool on: controller.bluetoothEnabled
                            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                            width: 48; height: 28; radius: 14
                            color: on ? page.accent : "#8A8F98"
                            Behavior on color { ColorAnimation { duration: 160 } }
                            Rectangle {
                                width: 22; height: 22; radius: 11
                                color: "white"
                                anchors.verticalCenter: parent.verticalCenter
                                x: parent.on ? parent.width - width - 3 : 3
                                Behavior on x { NumberAnimation { duration: 160 } }
                            }
                        }
                    }
                }
                Card {
                    InfoRow { objectName: "dacInfo_bluetoothName"; label: page.t["蓝牙名称"] || ""; value: page.t.bluetoothName || "" }
                    InfoRow { objectName: "dacInfo_bluetoothConnection"; label: page.t["连接状态"] || ""; value: page.t.bluetoothConnection || "" }
                }
            }

            Column {
                id: infoPage
                objectName: "dacPage_info"
                width: parent.width
                spacing: 48
                visible: opacity > 0
                opacity: controller.page === "info" ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 180 } }
                Card {
                    InfoRow { objectName: "dacInfo_firmware"; label: page.t["固件版本"] || ""; value: page.t.firmwareVersion || "" }
                    InfoRow { objectName: "dacInfo_model"; label: page.t["设备型号"] || ""; value: page.t.modelName || "" }
                }
                Button {
                    objectName: "dacCheckUpdate"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 282; height: 52
                    enabled: !controller.checkingFirmware
                    text: controller.checkingFirmware ? S.appVersionChecking : S.appVersionCheckUpdate
                    background: Rectangle { radius: 26; color: page.accent; opacity: parent.enabled ? 1 : 0.5 }
                    contentItem: Text { text: parent.text; color: "white"; font.pixelSize: 16; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                    onClicked: controller.checkFirmware()
                }
            }
        }
    }

    SettingsSheetFrame {
        id: renameSheet
        objectName: "dacRenameSheet"
        title: S.dialogTitleRenameDevice
        function openWith(name) { nameField.text = name; open(); nameField.forceActiveFocus() }
        TextField {
            id: nameField
            objectName: "dacNameField"
            width: parent.width
            color: renameSheet.textColor
            rightPadding: clearButton.visible ? 40 : 12
            onAccepted: saveButton.clicked()
            ToolButton {
                id: clearButton
                objectName: "dacNameClear"
                visible: nameField.text !== ""
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                text: "\u2715"
                ToolTip.visible: hovered
                ToolTip.text: S.message("clear")
                onClicked: nameField.clear()
            }
        }
        RowLayout {
            width: parent.width
            spacing: 12
            Button {
                objectName: "dacRenameBack"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                text: S.lyricsBackToModify
                onClicked: renameSheet.close()
            }
            Button {
                id: saveButton
                objectName: "dacRenameSave"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                enabled: !controller.savingName
                text: controller.savingName ? (page.t["保存中"] || "") : (page.t["保存"] || "")
                highlighted: true
                onClicked: controller.rename(nameField.text)
            }
        }
    }

    // Its yes restarts the DAC: it opens on Later, so a stray Enter or Space starts nothing.
    AppConfirmationDialog {
        id: firmwareDialog
        objectName: "dacFirmwareDialog"
        property string version
        property string summary
        property string notice
        confirmationKind: AppConfirmationDialog.Destructive
        cancelKey: "dacUpdateLater"
        confirmKey: "dacUpdateNow"
        cancelLabel: S.updateLater
        confirmLabel: S.updateNow
        message: [S.version + ": " + (version !== "" ? version : S.unknown), summary, notice].filter(line => line !== "").join("\n")
        onAnswered: confirmed => controller.answerFirmwareDialog(confirmed)
    }
}
