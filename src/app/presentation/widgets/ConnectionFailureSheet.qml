import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// The one sheet that tells the user the player cannot be reached, with a retry.
Drawer {
    id: sheet
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    // Counted while open (the chrome hides under it) and closed first by the back key.
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    objectName: "connectionFailureSheet"

    property string description: ""
    signal retryRequested()

    parent: Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    modal: true
    interactive: true

    Overlay.modal: ModalVeil {}
    background: Rectangle { color: "#1E2330"; radius: 16 }

    contentItem: Column {
        padding: 24
        spacing: 16
        Label {
            width: sheet.width - 48
            text: sheet.description
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 16
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Button {
            objectName: "connectionFailureRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(280, sheet.width - 48)
            height: 44
            text: S.reconnect
            Material.background: "#2E9DD1"
            Material.foreground: "white"
            font.capitalization: Font.MixedCase
            onClicked: sheet.retryRequested()
        }
    }
}
