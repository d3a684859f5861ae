import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Network detection for one player: verdict, latency and loss, per-step details.
Popup {
    id: dialog
    readonly property SheetKeys keyboard: SheetKeys { popup: dialog }
    // Counted while open (the chrome hides under it) and closed first by the back key.
    Component.onCompleted: RootPopupRouteProvider.follow(dialog)
    objectName: "networkDiagnosticDialog"
    property string deviceName: ""
    property string deviceAddress: ""
    property int devicePort: 5000
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(380, parent ? parent.width - 32 : 380)
    modal: true
    Overlay.modal: ModalVeil {}
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: {
        controller.setDevice(deviceName, deviceAddress, devicePort)
        controller.runDiagnostic()
    }

    NetworkDiagnosticController { id: controller; services: DevicesServices }

    background: Rectangle { radius: 16; color: "#1C1E24"; border.color: "#2C2F37" }

    contentItem: ColumnLayout {
        spacing: 14
        RowLayout {
            spacing: 10
            Image { source: "qrc:/Vessany/assets/images/devices/network_check.svg"; sourceSize: Qt.size(48, 48); Layout.preferredWidth: 24; Layout.preferredHeight: 24 }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Text { text: S.buttonNetworkDetection; color: "white"; font.pixelSize: 17; font.weight: Font.DemiBold }
                Text {
                    Layout.fillWidth: true
                    text: controller.deviceName
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft  // under the title in either direction
                    elide: Text.ElideRight
                    color: "#9AA0AA"
                    font.pixelSize: 13
                }
            }
            ToolButton {
                objectName: "closeButton"
                contentItem: Text { text: "\u2715"; color: "white"; font.pixelSize: 16; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                onClicked: dialog.close()
            }
        }

        ColumnLayout {
            objectName: "loadingView"
            visible: controller.running
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 10
            BusyIndicator { Layout.alignment: Qt.AlignHCenter; Layout.preferredWidth: 40; Layout.preferredHeight: 40; running: visible && dialog.opened }
            Text { Layout.alignment: Qt.AlignHCenter; text: S.networkDiagnosticDetecting; color: "white"; font.pixelSize: 14 }
        }

        Rectangle {
            objectName: "verdictCard"
            visible: controller.hasResults
            Layout.fillWidth: true
            implicitHeight: verdictColumn.implicitHeight + 24
            radius: 12
            readonly property color tone: controller.success ? "#4CAF50" : "#F44336"
            color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
            border.color: tone
            ColumnLayout {
                id: verdictColumn
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                spacing: 10
                RowLayout {
                    Layout.fillWidth: true
                    Text { text: controller.success ? "\u2714" : "\u26A0"; color: parent.parent.parent.tone; font.pixelSize: 18 }
                    Text {
                        objectName: "verdictTitle"
                        Layout.fillWidth: true
                        text: controller.verdictTitle
                        color: "white"
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                    }
                    Button {
                        objectName: "detailsButton"
                        visible: !controller.success
                        flat: true
                        text: S.networkDiagnosticDetails + (controller.detailsExpanded ? " \u25B2" : " \u25BC")
                        onClicked: controller.detailsExpanded = !controller.detailsExpanded
                    }
                }
                Rectangle { visible: controller.hasLatency || controller.hasPacketLoss; Layout.fillWidth: true; height: 1; color: "#33FFFFFF" }
                RowLayout {
                    visible: controller.hasLatency || controller.hasPacketLoss
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        model: [
                            { key: "latencyTile", shown: controller.hasLatency, icon: "\u26A1", value: controller.latencyText, colour: controller.latencyColor, label: S.networkMetricLatency },
                            { key: "packetLossTile", shown: controller.hasPacketLoss, icon: "\u2582\u2584\u2586", value: controller.packetLossText, colour: controller.packetLossColor, label: S.networkMetricPacketLoss }
                        ]
                        ColumnLayout {
                            objectName: modelData.key
                            visible: modelData.shown
                            Layout.fillWidth: true
                            spacing: 2
                            RowLayout {
                                Layout.alignment: Qt.AlignHCenter
                                Text { text: modelData.icon; color: modelData.colour; font.pixelSize: 14 }
                                Text { objectName: modelData.key + "Value"; text: modelData.value; color: modelData.colour; font.pixelSize: 20; font.weight: Font.DemiBold }
                            }
                            Text { Layout.alignment: Qt.AlignHCenter; text: modelData.label; color: "#9AA0AA"; font.pixelSize: 12 }
                        }
                    }
                }
            }
        }

        ColumnLayout {
            objectName: "detailsPanel"
            visible: controller.hasResults && controller.detailsExpanded
            Layout.fillWidth: true
            spacing: 8
            Text { text: S.networkDiagnosticCheckDetails; color: "white"; font.pixelSize: 14; font.weight: Font.DemiBold }
            Repeater {
                model: controller.steps
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text { text: modelData.success ? "\u2714" : "\u2716"; color: modelData.success ? "#4CAF50" : "#F44336"; font.pixelSize: 14; Layout.alignment: Qt.AlignTop }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text { text: modelData.name; color: "white"; font.pixelSize: 13 }
                        Text {
                            visible: !modelData.success
                            Layout.fillWidth: true
                            text: modelData.explanation
                            color: "#9AA0AA"
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }

        Button {
            objectName: "retryButton"
            visible: controller.hasResults
            Layout.fillWidth: true
            highlighted: true
            text: S.networkDiagnosticRetry
            onClicked: controller.runDiagnostic()
        }
    }
}
