import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The player's firmware version and whether it reports a newer one.
DevicesPageFrame {
    id: page
    objectName: "firmwareUpgradeScreen"
    property string screenName
    pageTitle: S.firmwareUpgrade
    readonly property alias controller: controller
    onBackRequested: navigation.back()

    FirmwareVersionController {
        id: controller
        settings: DeviceSettingsProvider
        unknownText: S.unknown
    }
    Component.onCompleted: Qt.callLater(() => { if (controller.settings) controller.settings.refreshSettings() })

    bodyMinimumHeight: 16 + versionCard.height + 16
    Rectangle {
        id: versionCard
        anchors { top: parent.top; topMargin: 16; horizontalCenter: parent.horizontalCenter }
        width: Math.min(page.width - 32, 720)
        height: 113
        radius: 12
        color: ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"
        Column {
            x: 16; width: parent.width - 32
            RowLayout {
                width: parent.width; height: 56
                Text { Layout.fillWidth: true; text: S.firmwareUpgradeCurrentVersion; color: page.textColor; font.pixelSize: 16 }
                Text { objectName: "firmwareCurrent"; text: controller.currentVersion; textFormat: Text.PlainText; color: page.mutedColor; font.pixelSize: 16 }
            }
            Rectangle { width: parent.width; height: 1; color: ThemeProvider.isLight ? "#14000000" : "#1FFFFFFF" }
            RowLayout {
                width: parent.width; height: 56
                Text { Layout.fillWidth: true; text: S.firmwareUpgradeLatestVersion; color: page.textColor; font.pixelSize: 16 }
                Text {
                    objectName: "firmwareLatest"
                    text: controller.newVersionAvailable ? S.versionStatusNewAvailable : S.firmwareUpgradeAlreadyLatest
                    color: page.mutedColor
                    font.pixelSize: 16
                    Rectangle {
                        objectName: "firmwareNewDot"
                        visible: controller.newVersionAvailable
                        width: 8; height: 8; radius: 4
                        color: "#FF3B30"
                        x: page.LayoutMirroring.enabled ? -8 : parent.width
                        y: -2
                    }
                }
            }
        }
    }
}
