import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Second page of a DAC's set-up: connects to the DAC, waits for the key press
// on it and lists the networks it sees. An encrypted network asks for its
// passphrase; an open one is set up from here. Leaving lets the link go.
DevicesPageFrame {
    id: page
    objectName: "wifiNetworkListScreen"
    property string screenName
    property QtObject flow: null
    property string deviceId
    property QtObject controller: null
    readonly property QtObject openNetwork: flow ? flow.openNetwork : null
    pageTitle: S.deviceNetworkConfig
    onBackRequested: navigation.back()

    Component.onCompleted: {
        if (!flow) return
        controller = flow.openDevice(deviceId)
        if (controller) controller.start()
    }
    Component.onDestruction: if (flow && controller && flow.wifiList === controller) flow.closeDevice()

    Connections {
        target: page.controller
        function onOpenPassword(ssid) {
            AppNavigator.push(page, "WifiPasswordScreen", { rootNavigator: true, properties: { flow: page.flow, ssid: ssid } })
        }
        function onConfigureOpenNetwork(ssid) { page.flow.configureOpenNetwork(ssid) }
    }
    Connections {
        target: page.openNetwork
        function onFailed(message) { ToastUtils.show(message) }
        function onSucceeded(address) {
            ToastUtils.show(S.message("deviceIpAddress", [address], S.localeName))
            Qt.callLater(AppRootState.openDeviceTab)
        }
    }

    readonly property real columnWidth: Math.min(width - 32, 560)
    readonly property bool loading: !controller || controller.loading
    readonly property bool failed: !loading && controller.errorMessage !== ""

    // Loading.
    ColumnLayout {
        objectName: "wifiLoadingView"
        visible: page.loading
        anchors.centerIn: parent
        width: page.columnWidth
        spacing: 16
        DacSetupPicture { Layout.alignment: Qt.AlignHCenter }
        Text {
            objectName: "wifiLoadingText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: page.controller ? page.controller.loadingText : ""
            color: page.textColor; font.pixelSize: 16; wrapMode: Text.Wrap
        }
        BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: visible }
    }

    // Error.
    ColumnLayout {
        objectName: "wifiErrorView"
        visible: page.failed
        anchors.centerIn: parent
        width: page.columnWidth
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 56; height: 56; radius: 28
            color: "transparent"; border.color: "#E5392B"; border.width: 3
            Text { anchors.centerIn: parent; text: "!"; color: "#E5392B"; font.pixelSize: 30; font.bold: true }
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: S.connectionFailed
            color: page.textColor; font.pixelSize: 18; font.weight: Font.DemiBold
        }
        Text {
            objectName: "wifiErrorText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: page.controller ? page.controller.errorMessage : ""
            color: page.mutedColor; font.pixelSize: 14; wrapMode: Text.Wrap; textFormat: Text.PlainText
        }
        Button {
            objectName: "wifiRetry"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 200
            text: S.retry
            highlighted: true
            onClicked: page.controller.retry()
            FocusRing {}
        }
    }

    // The DAC's networks.
    ColumnLayout {
        objectName: "wifiListView"
        visible: !page.loading && !page.failed
        anchors { top: parent.top; topMargin: 16; bottom: parent.bottom; bottomMargin: 24; horizontalCenter: parent.horizontalCenter }
        width: page.columnWidth
        spacing: 10
        DacSetupPicture { Layout.alignment: Qt.AlignHCenter }
        Text {
            objectName: "wifiDeviceTitle"
            Layout.alignment: Qt.AlignHCenter
            text: page.flow ? page.flow.deviceTitle : ""
            color: page.textColor; font.pixelSize: 18; font.weight: Font.DemiBold; textFormat: Text.PlainText
        }
        Text {
            Layout.fillWidth: true
            text: S.selectNetworkForDevice
            color: page.mutedColor; font.pixelSize: 14; wrapMode: Text.Wrap
        }
        Rectangle {
            objectName: "openHotspotTip"
            visible: page.controller && page.controller.showsOpenHotspotTip
            Layout.fillWidth: true
            height: 44
            radius: 10
            color: Qt.rgba(0.16, 0.45, 1, 0.14)
            RowLayout {
                anchors { fill: parent; leftMargin: 14; rightMargin: 14 }
                Rectangle {
                    width: 18; height: 18; radius: 9
                    color: "transparent"; border.color: "#2A73FF"; border.width: 1.6
                    Text { anchors.centerIn: parent; text: "i"; color: "#2A73FF"; font.pixelSize: 12; font.bold: true }
                }
                Text { Layout.fillWidth: true; text: S.openHotspot; color: page.textColor; font.pixelSize: 14 }
                ForwardChevron { color: page.mutedColor; font.pixelSize: 22 }
            }
        }
        ListView {
            objectName: "wifiList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: count > 0
            clip: true
            spacing: 6
            model: page.controller ? page.controller.networks : []
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                objectName: "wifiRow" + index
                width: ListView.view.width
                height: 52
                background: Rectangle {
                    radius: 10
                    color: page.controller && page.controller.selectedSsid === modelData.ssid
                           ? Qt.rgba(0.16, 0.45, 1, 0.22) : page.cardColor
                }
                contentItem: RowLayout {
                    spacing: 12
                    WifiSignalIcon { color: "#2A73FF" }
                    Text {
                        Layout.fillWidth: true
                        text: modelData.ssid
                        color: page.textColor; font.pixelSize: 16
                        elide: Text.ElideRight; maximumLineCount: 1; textFormat: Text.PlainText
                    }
                    LockMark {
                        objectName: "wifiLock" + index
                        visible: modelData.encrypted
                        color: page.mutedColor
                    }
                }
                onClicked: page.controller.selectNetwork(modelData.ssid, modelData.encrypted)
            }
        }
        ColumnLayout {
            objectName: "wifiEmptyView"
            visible: page.controller && page.controller.networks.length === 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            Item { Layout.fillHeight: true }
            WifiSignalIcon { Layout.alignment: Qt.AlignHCenter; color: page.mutedColor; crossed: true; scale: 1.6 }
            Text { Layout.alignment: Qt.AlignHCenter; text: S.noWifiNetworkFound; color: page.textColor; font.pixelSize: 16 }
            Item { Layout.fillHeight: true }
        }
        Button {
            objectName: "wifiNext"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            text: S.nextStep
            highlighted: true
            // Tapping a network already moves on; this only follows the choice.
            enabled: page.controller && page.controller.selectedSsid !== ""
        }
    }

    // An open network being set up.
    AppPopup {
        id: openNetworkSpinner
        objectName: "openNetworkSpinner"
        anchors.centerIn: parent
        visible: page.openNetwork !== null && page.openNetwork.connecting
        modal: true
        closePolicy: Popup.NoAutoClose
        background: Rectangle { radius: 12; color: page.sheetColor }
        contentItem: BusyIndicator { running: visible && openNetworkSpinner.opened }
    }
}
