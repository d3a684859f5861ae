import QtQuick
import QtQuick.Controls
import Vessany

// The connecting indicator of a page's connect; a tap outside gives it up.
Popup {
    id: popup
    objectName: "connectingDialog"
    required property DeviceConnectFlow flow
    property string text: S.connectingToDevice
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    visible: flow.dialogOpen
    padding: 24
    // Closed by the user (the flow still holds the dialog): the connect is cancelled.
    onClosed: if (flow.dialogOpen) flow.dismissDialogByUser()
    background: Rectangle { radius: 14; color: "#1E2026" }
    contentItem: Column {
        spacing: 14
        BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: popup.visible }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: popup.text
            color: "#FFFFFF"
            font.pixelSize: 15
        }
    }
}
