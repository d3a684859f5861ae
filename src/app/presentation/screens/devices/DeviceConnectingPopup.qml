import QtQuick
import QtQuick.Controls
import Vessany

// The connecting indicator of a page's connect; a tap outside gives the connect up.
ConnectingDialog {
    required property DeviceConnectFlow flow
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    visible: flow.dialogOpen
    // Closed while the flow still holds it: the user dismissed it.
    onClosed: if (flow.dialogOpen) flow.dismissDialogByUser()
}
