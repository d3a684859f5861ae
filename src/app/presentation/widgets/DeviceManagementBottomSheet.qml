import QtQuick
import QtQuick.Controls
import Vessany

// The player's power actions; it only chooses, the caller runs the command.
Drawer {
    id: sheet
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    // Followed: counted for the chrome, and the first to close on Escape or back.
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    objectName: "deviceManagementSheet"
    // "screenOff", "standby", "restart", "timer"
    signal chosen(string action)
    readonly property var actions: [
        { action: "screenOff", label: S.deviceScreenOff, icon: "icon_device_screen_off.svg" },
        { action: "standby", label: S.deviceStandby, icon: "icon_device_standby.svg" },
        { action: "restart", label: S.deviceRestart, icon: "icon_device_restart.svg" },
        { action: "timer", label: S.deviceTimer, icon: "icon_device_timer.svg" }
    ]
    parent: Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? Math.min(parent.width, 720) : 0
    x: parent ? (parent.width - width) / 2 : 0
    height: frame.implicitHeight
    modal: true
    Overlay.modal: ModalVeil {}
    background: DeviceControlSheetFrame {}
    Column {
        id: frame
        width: parent.width
        topPadding: 10
        bottomPadding: 20
        spacing: 6
        Rectangle { width: 28; height: 4; radius: 2; color: "#5C5D61"; anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            x: 20
            text: S.deviceManagement
            color: "white"
            font.pixelSize: 17; font.weight: Font.DemiBold
        }
        Repeater {
            model: sheet.actions
            ItemDelegate {
                required property var modelData
                objectName: "device-management-" + modelData.action
                width: frame.width
                height: 40
                leftPadding: 20
                contentItem: Row {
                    spacing: 12
                    Image {
                        width: 22; height: 22
                        sourceSize: Qt.size(22, 22)
                        anchors.verticalCenter: parent.verticalCenter
                        source: "qrc:/Vessany/assets/images/svg/" + modelData.icon
                        opacity: 0.85
                    }
                    Text { text: modelData.label; color: "white"; font.pixelSize: 15; anchors.verticalCenter: parent.verticalCenter }
                }
                onClicked: {
                    const action = modelData.action
                    sheet.close()
                    sheet.chosen(action)
                }
            }
        }
    }
}
