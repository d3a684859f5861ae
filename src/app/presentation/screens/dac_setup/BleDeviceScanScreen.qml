import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// First page of a DAC's set-up: a 10 s Bluetooth LE scan and the DACs found
// waiting for set-up; "Configure" opens the Wi-Fi list for one of them.
DevicesPageFrame {
    id: page
    objectName: "bleDeviceScanScreen"
    property string screenName
    property string deviceModel
    property string seriesName
    property QtObject services: DacSetupServices
    readonly property alias flow: flow
    readonly property QtObject scan: flow.scan
    pageTitle: scan && scan.scanning ? S.searchingDevice : S.selectDevice
    onBackRequested: navigation.back()

    DacSetupFlow {
        id: flow
        services: page.services
        localeName: S.localeName
        deviceModel: page.deviceModel
    }

    Connections {
        target: page.scan
        function onBluetoothOff() { bluetoothOffDialog.unavailable = false; bluetoothOffDialog.open() }
        function onBluetoothUnavailable() { bluetoothOffDialog.unavailable = true; bluetoothOffDialog.open() }
        function onScanFailed(error) { ToastUtils.show(S.scanStatusFailed + ": " + error) }
    }

    Component.onCompleted: {
        if (!scan) return
        scan.unnamedText = Qt.binding(() => S.unnamedDevice)
        scan.checkAndStartScan()
    }

    function configure(deviceId) {
        AppNavigator.push(page, "WifiNetworkListScreen",
                          { rootNavigator: true, properties: { flow: flow, deviceId: deviceId } })
    }

    readonly property real columnWidth: Math.min(width - 32, 560)

    // Searching: centred in the room above the rescan button at the foot.
    ColumnLayout {
        objectName: "bleSearchingView"
        visible: page.scan && page.scan.scanning
        anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: parent.verticalCenter; verticalCenterOffset: -(48 + 24) / 2 }
        width: page.columnWidth
        spacing: 14
        BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: visible }
        Text {
            objectName: "bleSearchingText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: page.seriesName !== "" ? S.message("searchingDeviceSeries", [page.seriesName], S.localeName)
                                         : S.searchingYourDeviceBle
            color: page.textColor; font.pixelSize: 18; font.weight: Font.DemiBold
            wrapMode: Text.Wrap; textFormat: Text.PlainText
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: S.ensureDeviceOnAndConnectable
            color: page.mutedColor; font.pixelSize: 14; wrapMode: Text.Wrap
        }
    }

    // Results.
    ColumnLayout {
        objectName: "bleResultView"
        visible: page.scan && !page.scan.scanning
        anchors { top: parent.top; topMargin: 16; bottom: rescanButton.top; bottomMargin: 12; horizontalCenter: parent.horizontalCenter }
        width: page.columnWidth
        spacing: 10
        DacSetupPicture { Layout.alignment: Qt.AlignHCenter }
        Text {
            objectName: "bleFoundCount"
            Layout.alignment: Qt.AlignHCenter
            text: S.message("foundDevicesCount", [page.scan ? page.scan.deviceCount : 0], S.localeName)
            color: page.textColor; font.pixelSize: 18; font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: S.pleaseSelectDeviceForConfig
            color: page.mutedColor; font.pixelSize: 14; wrapMode: Text.Wrap
        }
        ListView {
            objectName: "bleDeviceList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: count > 0
            clip: true
            spacing: 8
            model: page.scan ? page.scan.devices : []
            delegate: Rectangle {
                required property var modelData
                required property int index
                width: ListView.view.width
                height: 64
                radius: 12
                color: page.cardColor
                RowLayout {
                    anchors { fill: parent; leftMargin: 16; rightMargin: 12 }
                    spacing: 12
                    BluetoothMark { color: "#2A73FF" }
                    Text {
                        objectName: "bleDeviceLabel" + index
                        Layout.fillWidth: true
                        text: modelData.label
                        color: page.textColor; font.pixelSize: 16
                        elide: Text.ElideRight; textFormat: Text.PlainText
                    }
                    Button {
                        objectName: "bleConfigure" + index
                        text: S.configureNetwork
                        highlighted: true
                        onClicked: page.configure(modelData.id)
                        FocusRing {}
                    }
                }
            }
        }
        ColumnLayout {
            objectName: "bleEmptyView"
            visible: !page.scan || page.scan.deviceCount === 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8
            Item { Layout.fillHeight: true }
            BluetoothMark { Layout.alignment: Qt.AlignHCenter; Layout.preferredWidth: 48; Layout.preferredHeight: 48; crossed: true; color: page.mutedColor }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: S.noDeviceFound
                color: page.textColor; font.pixelSize: 16
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: S.ensureDeviceOnAndNearby
                color: page.mutedColor; font.pixelSize: 14; wrapMode: Text.Wrap
            }
            Item { Layout.fillHeight: true }
        }
    }

    Button {
        id: rescanButton
        objectName: "bleRescan"
        anchors { bottom: parent.bottom; bottomMargin: 24; horizontalCenter: parent.horizontalCenter }
        width: page.columnWidth
        height: 48
        text: S.rescan
        highlighted: true
        onClicked: if (page.scan) page.scan.checkAndStartScan()
        FocusRing {}
    }

    AppPopup {
        id: bluetoothOffDialog
        objectName: "bluetoothOffDialog"
        // No adapter at all: the dialog says so and offers only the way back.
        property bool unavailable: false
        // Escape and back leave the set-up, as Cancel does: the dialog is all the page shows.
        function handleBack() { cancel() }
        function cancel() { close(); page.navigation.back() }
        anchors.centerIn: parent
        width: Math.min(page.width - 48, 360)
        modal: true
        closePolicy: Popup.NoAutoClose
        padding: 20
        background: Rectangle { radius: 16; color: page.sheetColor }
        contentItem: ColumnLayout {
            spacing: 12
            BluetoothMark { Layout.alignment: Qt.AlignHCenter; Layout.preferredWidth: 44; Layout.preferredHeight: 44; crossed: true; color: page.mutedColor }
            Text {
                objectName: "bluetoothOffTitle"
                Layout.alignment: Qt.AlignHCenter
                text: bluetoothOffDialog.unavailable ? S.bluetoothUnavailable : S.bluetoothNotEnabled
                color: page.textColor; font.pixelSize: 18; font.weight: Font.DemiBold
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                objectName: "bluetoothOffHint"
                text: bluetoothOffDialog.unavailable ? S.bluetoothUnavailableHint : S.pleaseEnableBluetooth
                color: page.mutedColor; font.pixelSize: 14; wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Button {
                    objectName: "bluetoothOffCancel"
                    Layout.fillWidth: true
                    text: S.cancel
                    FocusRing { answersFirst: bluetoothOffDialog.unavailable ? bluetoothOffDialog : null }
                    onClicked: bluetoothOffDialog.cancel()
                }
                Button {
                    objectName: "bluetoothOffEnable"
                    visible: !bluetoothOffDialog.unavailable
                    Layout.fillWidth: true
                    highlighted: true
                    text: S.enableBluetooth
                    FocusRing { answersFirst: bluetoothOffDialog.unavailable ? null : bluetoothOffDialog }
                    onClicked: { bluetoothOffDialog.close(); if (page.scan) page.scan.checkAndStartScan() }
                }
            }
        }
    }
}
