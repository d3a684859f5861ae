import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// The plain connecting indicator. Opening, closing, cancelling and time-outs
// belong to the caller; by default nothing but the caller closes it (set
// closePolicy to let a tap outside dismiss it).
Popup {
    id: dialog
    // Counted while open (the chrome hides under it) and closed first by the back key.
    Component.onCompleted: RootPopupRouteProvider.follow(dialog)
    objectName: "connectingDialog"

    // Empty: the catalogue's "Connecting..." text.
    property string message: ""
    readonly property string shownText: message.length > 0 ? message : S.connectingInProgress

    parent: Overlay.overlay
    modal: true
    dim: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    // It may close in the frame it opened in: no transition to be caught halfway.
    enter: null
    exit: null
    // At least 60 px from the left and right edges of a narrow window.
    width: parent ? Math.min(208, parent.width - 120) : 208
    height: 173
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0

    Overlay.modal: ModalVeil {}
    background: Rectangle {
        radius: 12
        color: "#2A2A2A"
    }

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 20

            BusyIndicator {
                objectName: "connectingDialogSpinner"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 60
                height: 60
                // Stopped while the dialog is still in the window: a fade-out begun
                // after it left never ends, and the window keeps drawing.
                running: visible && dialog.opened
                Material.accent: "#2E9DD1"
            }

            Text {
                objectName: "connectingDialogText"
                width: parent.width
                text: dialog.shownText
                textFormat: Text.PlainText
                color: "white"
                font.pointSize: 14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
