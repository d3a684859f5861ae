import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Pairing by the code a player shows: camera preview, scan window, the device found.
Page {
    id: page
    objectName: "qrScannerPage"
    property Component homeComponent: null
    readonly property alias controller: controller
    readonly property int windowSize: 250
    background: Rectangle { color: "black" }

    QrScannerController { id: controller; services: DevicesServices; onClosePage: page.close() }
    Connections {
        target: controller.connectFlow
        function onNavigateHome() { navigation.home(page.homeComponent) }
    }
    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive) controller.appResumed()
            else if (Qt.application.state === Qt.ApplicationSuspended || Qt.application.state === Qt.ApplicationHidden) controller.appHidden()
        }
    }
    Component.onCompleted: Qt.callLater(controller.checkPermissionAndStartScan)

    PageNavigation { id: navigation; page: page }
    function close() { navigation.back() }
    function handleBack() { close() }

    Item {
        id: content
        anchors.fill: parent
        QrCameraPreview {
            anchors.fill: parent
            scanner: controller.scanner
            visible: controller.permission === QrScannerController.Granted
        }
        // Outside the window darker than inside it.
        Rectangle { anchors.fill: parent; color: "#80000000" }
        // A second layer outside the window only: the area around it is darker.
        Rectangle { color: "#80000000"; x: 0; y: 0; width: parent.width; height: scanWindow.y }
        Rectangle { color: "#80000000"; x: 0; y: scanWindow.y + scanWindow.height; width: parent.width; height: parent.height - y }
        Rectangle { color: "#80000000"; x: 0; y: scanWindow.y; width: scanWindow.x; height: scanWindow.height }
        Rectangle { color: "#80000000"; x: scanWindow.x + scanWindow.width; y: scanWindow.y; width: parent.width - x; height: scanWindow.height }
        Rectangle {
            id: scanWindow
            objectName: "scanWindow"
            width: page.windowSize; height: page.windowSize
            anchors.centerIn: parent
            color: "transparent"
            radius: 12
            border.width: 2
            border.color: "#2A73FF"
            Repeater {
                model: 4
                Item {
                    width: 20; height: 20
                    x: index % 2 === 0 ? 0 : parent.width - 20
                    y: index < 2 ? 0 : parent.height - 20
                    Rectangle { width: 20; height: 4; color: "#2A73FF"; y: index < 2 ? 0 : 16 }
                    Rectangle { width: 4; height: 20; color: "#2A73FF"; x: index % 2 === 0 ? 0 : 16 }
                }
            }
        }
        Text {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 100; leftMargin: 32; rightMargin: 32 }
            horizontalAlignment: Text.AlignHCenter
            text: S.alignQRCodeToFrame
            color: "white"
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        BusyIndicator { anchors.centerIn: parent; visible: controller.permission === QrScannerController.Checking; running: visible }
    }

    Item {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        ToolButton {
            objectName: "backButton"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            BackChevron { anchors.centerIn: parent; width: 22; height: 22; tint: "white" }
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 600
            ToolTip.text: S.back
            Accessible.name: S.back
            FocusRing {}
            onClicked: page.close()
        }
        Text { anchors.centerIn: parent; text: S.scanDeviceQRCode; color: "white"; font.pixelSize: 18; font.weight: Font.DemiBold }
        ToolButton {
            objectName: "torchButton"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            icon.source: "qrc:/Vessany/assets/images/devices/torch.svg"
            icon.color: controller.scanner.torchOn ? "#FFD54F" : "white"
            onClicked: controller.scanner.toggleTorch()
        }
    }

    AppDialog {
        id: permissionDialog
        objectName: "cameraPermissionDialog"
        function handleBack() { reject() }
        anchors.centerIn: parent
        // Never narrower than a few words, even while the page is still unsized:
        // a long text wrapped into no width grows without end.
        width: Math.max(280, Math.min(420, page.width - 32))
        closePolicy: Popup.NoAutoClose
        // The text only while it is needed: a hidden dialog lays out nothing
        // while the page around it is still finding its size.
        readonly property bool needed: controller.permission === QrScannerController.Restricted
        visible: needed
        // A desktop lists no camera rather than refusing one: say it is missing.
        title: S.cameraUnavailableTitle
        Label { objectName: "cameraUnavailableText"; width: permissionDialog.availableWidth; text: permissionDialog.needed ? S.cameraUnavailableDescription : ""; wrapMode: Text.Wrap }
        footer: DialogButtonBox {
            Button { text: S.cancel; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
        }
        // A desktop has no per-app camera permission page to send the user to:
        // no "Go to Settings" here, Cancel leaves the scanner.
        onRejected: page.close()
    }

    AppDialog {
        id: infoDialog
        objectName: "deviceInfoDialog"
        function handleBack() { reject() }
        anchors.centerIn: parent
        width: Math.min(420, page.width - 32)
        closePolicy: Popup.NoAutoClose
        visible: controller.infoVisible
        title: S.deviceFound
        Column {
            width: parent.width
            spacing: 6
            Label { objectName: "infoName"; text: S.deviceInfoDeviceName + ": " + controller.infoName; textFormat: Text.PlainText; width: parent.width; wrapMode: Text.Wrap }
            Label { objectName: "infoIp"; text: S.networkIpAddress + ": " + controller.infoIp; textFormat: Text.PlainText }
            Label { objectName: "infoModel"; visible: controller.infoModel.length > 0; text: S.deviceModelLabel + ": " + controller.infoModel; textFormat: Text.PlainText }
        }
        footer: DialogButtonBox {
            Button { text: S.cancel; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button { objectName: "infoConnectButton"; text: S.connectButton; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
        }
        onAccepted: controller.connectFromInfo()
        onRejected: controller.cancelInfo()
    }

    AppDialog {
        objectName: "scanErrorDialog"
        anchors.centerIn: parent
        width: Math.min(420, page.width - 32)
        visible: controller.errorVisible
        title: S.scanStatusFailed
        Label { width: parent.width; text: controller.errorMessage; textFormat: Text.PlainText; wrapMode: Text.Wrap }
        footer: DialogButtonBox {
            Button { text: S.cancel; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button { text: S.retry; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
        }
        onAccepted: controller.retryAfterError()
        onRejected: page.close()
    }

    DeviceConnectingPopup { flow: controller.connectFlow; message: S.connectingToDevice }
    ConnectionDiagnosticSheet { owner: controller.connectFlow }
}
