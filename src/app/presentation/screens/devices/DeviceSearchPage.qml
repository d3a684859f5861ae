import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.Material
import Vessany

// Finding players on the LAN and connecting to one of them or to a typed address.
DevicesPageFrame {
    id: page
    objectName: "deviceSearchPage"
    property string selectedDeviceModel: ""
    // The page that replaces the whole stack after a connect (the tab shell on Home).
    property Component homeComponent: null
    pageTitle: S.addDevice
    titleBusy: controller.scanning

    readonly property alias controller: controller
    readonly property alias manualSheet: manualSheet

    DeviceSearchController {
        id: controller
        services: DevicesServices
        selectedDeviceModel: page.selectedDeviceModel
    }

    Connections {
        target: controller.connectFlow
        function onNavigateHome() { page.navigation.home(page.homeComponent) }
    }
    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive) controller.appResumed()
            else if (Qt.application.state === Qt.ApplicationSuspended || Qt.application.state === Qt.ApplicationHidden) controller.appHidden()
        }
    }

    onBackRequested: page.navigation.back()
    Component.onCompleted: Qt.callLater(controller.pageShown)

    trailing: ToolButton {
        objectName: "moreButton"
        icon.source: "qrc:/Vessany/assets/images/devices/more.svg"
        icon.color: page.textColor
        ToolTip.visible: hovered || visualFocus
        ToolTip.delay: 600
        ToolTip.text: S.more
        Accessible.name: S.more
        FocusRing {}
        onClicked: moreMenu.open()
    }

    // Searching step.
    ColumnLayout {
        objectName: "searchingView"
        visible: controller.searching
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 16
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 100
            Layout.preferredHeight: 100
            running: visible
            Material.accent: "#2A73FF"
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: S.searchingYourDevice
            color: page.textColor
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: S.ensureSameNetwork
            color: page.mutedColor
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
    }

    // Results step with players.
    ColumnLayout {
        objectName: "resultsView"
        visible: !controller.searching && controller.count > 0
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        Text {
            Layout.fillWidth: true
            Layout.maximumWidth: 640
            Layout.alignment: Qt.AlignHCenter
            text: S.selectDeviceToConnect
            color: page.textColor
            font.pixelSize: 15
            wrapMode: Text.Wrap
        }
        ListView {
            objectName: "deviceList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 640
            Layout.alignment: Qt.AlignHCenter
            clip: true
            spacing: 10
            model: controller.devices
            delegate: Rectangle {
                objectName: "deviceItem" + index
                required property int index
                required property string name
                required property string address
                required property string image
                required property bool selected
                width: ListView.view.width
                height: 76
                radius: 14
                color: page.cardColor
                border.width: selected ? 2 : 0
                border.color: "#6BB6FF"
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    spacing: 14
                    DeviceModelPicture {
                        objectName: "deviceItemPicture"
                        Layout.preferredWidth: 107
                        Layout.preferredHeight: 31
                        source: image
                        fallback: controller.cardFallbackPicture
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        Text {
                            Layout.fillWidth: true
                            text: name.length > 0 ? name : S.unknownDevice
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft  // the leading edge, whatever the name's script
                            elide: Text.ElideRight
                            color: page.themeIndex === 1 ? "#14161A" : "white"
                            font.pixelSize: 16
                        }
                        Text {
                            text: address
                            textFormat: Text.PlainText
                            color: "#8D8E91"
                            font.pixelSize: 12
                        }
                    }
                    Image {
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                        source: selected ? "qrc:/Vessany/assets/images/devices/choice.svg"
                                         : "qrc:/Vessany/assets/images/devices/choice_no.svg"
                        sourceSize: Qt.size(48, 48)
                    }
                }
                // A Tab stop: Space picks the card as a tap does, Enter picks it and connects.
                PressArea {
                    objectName: "deviceItemPress"
                    Accessible.name: name.length > 0 ? name : S.unknownDevice
                    ring.pressesOnEnter: false
                    onClicked: controller.select(index)
                    function pickAndConnect() {
                        controller.select(index)
                        if (!controller.connectFlow.busy) controller.connectSelected()
                    }
                    Keys.onReturnPressed: pickAndConnect()
                    Keys.onEnterPressed: pickAndConnect()
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 640
            Layout.alignment: Qt.AlignHCenter
            spacing: 12
            Button {
                objectName: "rescanButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 48
                flat: true
                text: S.rescan
                FocusRing {}
                onClicked: controller.restartSearch()
            }
            Button {
                objectName: "connectButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 48
                highlighted: true
                enabled: !controller.connectFlow.busy
                text: controller.connectFlow.busy ? S.connectingInProgress : S.connectButton
                FocusRing {}
                onClicked: controller.connectSelected()
            }
        }
    }

    // Results step without players.
    Flickable {
        objectName: "noDevicesView"
        visible: !controller.searching && controller.count === 0
        anchors.fill: parent
        contentHeight: noDevices.implicitHeight + 32
        clip: true
        ColumnLayout {
            id: noDevices
            width: Math.min(parent.width - 32, 560)
            x: (parent.width - width) / 2
            y: 16
            spacing: 10
            DeviceModelPicture {
                objectName: "noDevicesPicture"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 187
                Layout.preferredHeight: 60
                source: controller.noDevicesPicture
                fallback: controller.noDevicesFallbackPicture
                alignment: Image.AlignHCenter
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: S.noDevicesFound
                color: page.textColor
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: S.ensureSameNetworkShort
                color: page.mutedColor
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 60
                horizontalAlignment: Text.AlignHCenter
                text: S.scanToAddGuide
                color: page.mutedColor
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Image {
                Layout.fillWidth: true
                Layout.preferredHeight: 186
                source: "qrc:/Vessany/assets/images/devices/music_qcode.svg"
                sourceSize: Qt.size(720, 372)
                fillMode: Image.PreserveAspectFit
            }
            Button {
                objectName: "scanToAddButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                highlighted: true
                text: S.scanToAdd
                onClicked: page.openQrScanner()
            }
            Button {
                objectName: "rescanTextButton"
                Layout.alignment: Qt.AlignHCenter
                flat: true
                text: S.rescan
                onClicked: controller.restartSearch()
            }
        }
    }

    function openQrScanner() {
        page.navigation.push("QrScannerPage", { homeComponent: page.homeComponent })
    }

    Drawer {
        id: moreMenu
        readonly property SheetKeys keyboard: SheetKeys { popup: moreMenu }
        Component.onCompleted: RootPopupRouteProvider.follow(moreMenu)
        objectName: "moreMenu"
        Overlay.modal: ModalVeil {}
        edge: Qt.BottomEdge
        parent: Overlay.overlay
        width: parent ? parent.width : 0
        height: menuColumn.implicitHeight + 32
        background: Rectangle {
            color: page.sheetColor
            radius: 16
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 16; color: parent.color }
        }
        Column {
            id: menuColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 16 }
            Repeater {
                model: [
                    { key: "manualAddEntry", label: S.manualAdd, icon: "server_add.svg" },
                    { key: "scanToAddEntry", label: S.scanToAdd, icon: "qr_code.svg" },
                    { key: "networkDetectionEntry", label: S.buttonNetworkDetection, icon: "network.svg" }
                ]
                ItemDelegate {
                    objectName: modelData.key
                    width: menuColumn.width
                    height: 56
                    icon.source: "qrc:/Vessany/assets/images/devices/" + modelData.icon
                    icon.color: page.textColor
                    text: modelData.label
                    onClicked: {
                        moreMenu.close()
                        if (index === 0) manualSheet.open()
                        else if (index === 1) page.openQrScanner()
                        else if (controller.canRunNetworkDetection()) diagnosticDialog.open()
                    }
                }
            }
        }
    }

    Drawer {
        id: manualSheet
        readonly property SheetKeys keyboard: SheetKeys { popup: manualSheet }
        Component.onCompleted: RootPopupRouteProvider.follow(manualSheet)
        objectName: "manualAddSheet"
        Overlay.modal: ModalVeil {}
        edge: Qt.BottomEdge
        parent: Overlay.overlay
        width: parent ? parent.width : 0
        height: manualColumn.implicitHeight + 48 + (Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0)
        onOpened: { addressField.text = ""; addressField.forceActiveFocus() }
        function submit() { if (controller.submitManualAddress(addressField.text) === "") manualSheet.close() }
        background: Rectangle {
            color: page.sheetColor
            radius: 16
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 16; color: parent.color }
        }
        ColumnLayout {
            id: manualColumn
            width: Math.min(parent.width - 48, 560)
            x: (parent.width - width) / 2
            y: 24
            spacing: 12
            Text { text: S.manualAddDevice; color: page.textColor; font.pixelSize: 18; font.weight: Font.DemiBold; Layout.alignment: Qt.AlignHCenter }
            Text { text: S.enterDeviceIP; color: page.textColor; font.pixelSize: 14 }
            TextField {
                id: addressField
                objectName: "addressField"
                Layout.fillWidth: true
                placeholderText: S.ipAddressExample
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                // Letters and other characters never enter the field, typed or pasted.
                onTextEdited: {
                    const kept = controller.filterTypedAddress(text)
                    if (kept !== text) text = kept
                }
                // Enter submits, like the Add button.
                onAccepted: manualSheet.submit()
            }
            Text { Layout.fillWidth: true; text: S.ipAddressHint; color: page.mutedColor; font.pixelSize: 12; wrapMode: Text.Wrap }
            Button {
                objectName: "addButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                highlighted: true
                text: S.add
                FocusRing {}
                onClicked: manualSheet.submit()
            }
        }
    }

    NetworkDiagnosticDialog {
        id: diagnosticDialog
        deviceName: controller.selectedName()
        deviceAddress: controller.selectedAddress()
        devicePort: controller.selectedPort()
        onAboutToShow: {
            deviceName = controller.selectedName()
            deviceAddress = controller.selectedAddress()
            devicePort = controller.selectedPort()
        }
    }

    DeviceConnectingPopup { flow: controller.connectFlow }
    ConnectionDiagnosticSheet { owner: controller.connectFlow }
}
