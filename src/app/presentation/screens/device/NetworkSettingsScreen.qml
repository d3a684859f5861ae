import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The player's Wi-Fi and Ethernet addresses, as its settings report them.
DevicesPageFrame {
    id: page
    objectName: "networkSettingsScreen"
    property string screenName
    pageTitle: S.networkSettings
    readonly property alias controller: controller
    onBackRequested: navigation.back()

    NetworkSettingsController {
        id: controller
        settings: DeviceSettingsProvider
    }

    function shown(value) { return value !== "" ? value : S.networkNotConnected }

    component NetworkCard: Rectangle {
        id: card
        property string title
        property url icon
        property string ip
        property string mac
        width: parent ? parent.width : 0
        height: cardColumn.implicitHeight + 32
        radius: 12
        color: ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"
        // The labels' column is as wide as its longest label in this language
        // (never more than 40 % of the card), so no label is cut.
        TextMetrics { id: ipLabel; font.pixelSize: 14; text: S.networkIpAddress }
        TextMetrics { id: macLabel; font.pixelSize: 14; text: S.networkMacAddress }
        readonly property real labelWidth: Math.min(cardColumn.width * 0.4, Math.ceil(Math.max(ipLabel.advanceWidth, macLabel.advanceWidth)) + 2)
        Column {
            id: cardColumn
            x: 16; y: 16
            width: parent.width - 32
            spacing: 12
            Row {
                objectName: card.objectName + "-heading"
                // At the reading side: the anchor mirrors with the page.
                anchors.left: parent.left
                spacing: 10
                Image { source: card.icon; sourceSize: Qt.size(30, 20); anchors.verticalCenter: parent.verticalCenter }
                Text { text: card.title; color: page.textColor; font.pixelSize: 16; font.bold: true }
            }
            Rectangle { width: parent.width; height: 1; color: ThemeProvider.isLight ? "#14000000" : "#1FFFFFFF" }
            Repeater {
                model: [{ label: S.networkIpAddress, value: card.ip, key: "ip" }, { label: S.networkMacAddress, value: card.mac, key: "mac" }]
                delegate: Row {
                    required property var modelData
                    width: cardColumn.width
                    spacing: 16
                    Text { objectName: card.objectName + "-" + modelData.key + "-label"; width: card.labelWidth; text: modelData.label; color: page.mutedColor; font.pixelSize: 14; elide: Text.ElideRight }
                    Text {
                        objectName: card.objectName + "-" + modelData.key
                        width: parent.width - card.labelWidth - 16
                        text: page.shown(modelData.value)
                        textFormat: Text.PlainText
                        color: page.textColor
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }

    // Scrolls in a window too low for both cards; the frame already ends above the shell's chrome.
    Flickable {
        id: scroller
        objectName: "networkSettingsScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: cards.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: cards
            y: 16
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(page.width - 32, 720)
            spacing: 16
            NetworkCard {
                objectName: "wifiCard"
                title: S.networkWifi
                icon: "qrc:/Vessany/assets/images/svg/wifi_network.svg"
                ip: controller.wifiIp
                mac: controller.wifiMac
            }
            NetworkCard {
                objectName: "ethernetCard"
                title: S.networkEthernet
                icon: "qrc:/Vessany/assets/images/svg/ethernet_network.svg"
                ip: controller.ethernetIp
                mac: controller.ethernetMac
            }
        }
    }
}
