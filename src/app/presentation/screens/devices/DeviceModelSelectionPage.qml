import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Which kind of device to add: a brand tab and a model category.
DevicesPageFrame {
    id: page
    objectName: "deviceModelSelectionPage"
    pageTitle: S.addDevice
    showBack: controller.hasHistory || navigation.canGoBack()
    // The tab shell, handed on to the search page.
    property Component homeComponent: null

    DeviceModelSelectionController {
        id: controller
        services: DevicesServices
        onOpenDeviceSearch: (model) => page.navigation.push("DeviceSearchPage",
                                                            { selectedDeviceModel: model, homeComponent: page.homeComponent })
        onOpenBluetoothSetup: (model, seriesName) => AppNavigator.push(page, "BleDeviceScanScreen",
            { rootNavigator: true, properties: { deviceModel: model, seriesName: seriesName || "" } })
    }

    // On the first-run road without saved devices there is nowhere to go back to.
    onBackRequested: page.navigation.back()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        Rectangle {
            objectName: "brandBar"
            Layout.fillWidth: true
            Layout.maximumWidth: 640
            Layout.alignment: Qt.AlignHCenter
            height: 44
            radius: 22
            color: page.cardColor
            Row {
                anchors.fill: parent
                anchors.margins: 4
                Repeater {
                    model: ["VESSANY", "TORMEL"]
                    AbstractButton {
                        id: brandTab
                        required property var modelData
                        required property int index
                        objectName: "brandTab" + index
                        width: (parent.width) / 2
                        height: parent.height
                        focusPolicy: Qt.TabFocus
                        Accessible.name: modelData
                        onClicked: controller.selectBrand(index)
                        background: Rectangle {
                            radius: height / 2
                            color: controller.selectedBrand === brandTab.index ? "#2A73FF" : "transparent"
                            Behavior on color { ColorAnimation { duration: 160 } }
                        }
                        contentItem: Text {
                            text: brandTab.modelData
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: controller.selectedBrand === brandTab.index ? "#FFFFFF" : "#8D8E91"
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            font.letterSpacing: 1
                        }
                        FocusRing { }
                    }
                }
            }
        }

        ListView {
            objectName: "categoryList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 640
            Layout.alignment: Qt.AlignHCenter
            spacing: 12
            clip: true
            model: controller.categories
            delegate: AbstractButton {
                id: category
                required property var modelData
                required property int index
                objectName: "category" + index
                width: ListView.view.width
                height: 72
                // A delegate takes no focus of its own: each series is a Tab stop.
                focusPolicy: Qt.TabFocus
                Accessible.name: modelData.seriesName
                onClicked: controller.selectCategory(index)
                background: Rectangle {
                    radius: 14
                    color: page.cardColor
                    border.width: category.modelData.selected ? 2 : 0
                    border.color: "#6BB6FF"
                }
                readonly property bool tormel: controller.selectedBrand === 1
                leftPadding: 20
                rightPadding: 16
                contentItem: RowLayout {
                    spacing: 10
                    Text {
                        text: modelData.seriesName
                        color: page.textColor
                        font.pixelSize: tormel ? 15 : 16
                        font.weight: tormel ? Font.DemiBold : Font.Normal
                    }
                    Image {
                        source: modelData.wifi ? "qrc:/Vessany/assets/images/devices/wifi.svg"
                                               : "qrc:/Vessany/assets/images/devices/bluetooth.svg"
                        sourceSize: Qt.size(32, 32)
                        Layout.preferredWidth: tormel ? 14 : 16
                        Layout.preferredHeight: Layout.preferredWidth
                    }
                    Item { Layout.fillWidth: true }
                    Image {
                        source: modelData.selected ? "qrc:/Vessany/assets/images/devices/choice.svg"
                                                   : "qrc:/Vessany/assets/images/devices/choice_no.svg"
                        sourceSize: Qt.size(48, 48)
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                    }
                }
                FocusRing { }
            }
        }

        Button {
            objectName: "nextButton"
            Layout.fillWidth: true
            Layout.maximumWidth: 640
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 48
            highlighted: true
            enabled: controller.hasSelection
            text: controller.hasSelection ? S.nextStep : S.pleaseSelectDeviceType
            FocusRing {}
            onClicked: controller.goNext()
        }
    }
}
