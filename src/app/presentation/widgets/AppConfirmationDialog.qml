import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// Confirms a destructive or overwriting action with the caller's texts.
// Cancel, a tap outside and Escape all answer false.
Popup {
    id: dialog
    // Counted while open (the chrome hides under it) and closed first by the back key.
    Component.onCompleted: RootPopupRouteProvider.follow(dialog)
    objectName: "appConfirmationDialog"

    property string title: ""
    property string message: ""
    property string confirmLabel: ""
    // A confirmation that cannot be undone takes the red button.
    property bool destructive: false
    signal answered(bool confirmed)

    property bool confirmed: false
    readonly property color cardColor: ThemeProvider.theme === ThemeProvider.White ? "#F4F6FA"
                                     : ThemeProvider.theme === ThemeProvider.Dark ? "#17181A" : "#15313D"

    parent: Overlay.overlay
    modal: true
    dim: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    width: parent ? Math.min(360, parent.width - 72) : 360
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    padding: 24
    onAboutToShow: confirmed = false
    onClosed: answered(confirmed)

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    background: Rectangle { radius: 16; color: dialog.cardColor }

    contentItem: Column {
        spacing: 14
        Label {
            width: parent.width
            text: dialog.title
            textFormat: Text.PlainText
            color: ThemeProvider.isLight ? "black" : "white"
            font.pixelSize: 18
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Label {
            width: parent.width
            text: dialog.message
            textFormat: Text.PlainText
            color: ThemeProvider.secondaryTextColor
            lineHeight: 1.55
            wrapMode: Text.Wrap
        }
        Row {
            width: parent.width
            spacing: 12
            Button {
                width: (parent.width - 12) / 2
                height: 44
                text: S.cancel
                Material.background: ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"
                Material.foreground: ThemeProvider.primaryTextColor
                font.capitalization: Font.MixedCase
                onClicked: dialog.close()
            }
            Button {
                objectName: "appConfirmationConfirm"
                width: (parent.width - 12) / 2
                height: 44
                text: dialog.confirmLabel
                Material.background: dialog.destructive ? "#FF4D4F" : "#52C8FF"
                Material.foreground: "white"
                font.capitalization: Font.MixedCase
                onClicked: {
                    dialog.confirmed = true
                    dialog.close()
                }
            }
        }
    }
}
