import QtQuick
import QtQuick.Controls
import Vessany

// The player is off or out of reach: what to do, and a way back to the
// device list to pick and connect it again.
Drawer {
    id: sheet
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    // Followed: counted for the chrome, and the first to close on Escape or back.
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    objectName: "deviceDisconnectedSheet"
    signal reconnectRequested()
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
        topPadding: 24
        bottomPadding: 24
        spacing: 14
        Text {
            width: parent.width - 40; x: 20
            text: S.deviceShutdownOrDisconnected
            color: "white"
            font.pixelSize: 18; font.weight: Font.Medium
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width - 40; x: 20
            text: S.deviceShutdownHint
            color: "#B5B7BD"
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96; height: 96
            sourceSize: Qt.size(192, 192)
            source: "qrc:/Vessany/assets/images/svg/remote_control_power.svg"
            opacity: 0.35
        }
        Button {
            objectName: "deviceDisconnectedReconnect"
            width: parent.width - 40; x: 20
            height: 48
            text: S.reconnect
            highlighted: true
            onClicked: sheet.reconnectRequested()
        }
    }
}
