import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The centred dialog with one text field that names things (a device, a
// playlist). It decides nothing: confirm (button or Enter) and cancel go to
// the caller, which validates and closes it.
Popup {
    id: dialog
    // Followed: counted for the chrome, and the first to close on Escape or back.
    Component.onCompleted: RootPopupRouteProvider.follow(dialog)
    property string title
    property string hint
    property int maximumLength: 0
    property alias text: field.text
    property alias field: field
    // Without a cancel handler the cancel button simply closes the dialog.
    property bool closesOnCancel: true
    readonly property int theme: ThemeProvider ? ThemeProvider.theme : 2
    readonly property color surfaceColor: LibrarySheetRules.sheetColor(theme)
    readonly property color textColor: LibrarySheetRules.sheetTextColor(theme, false)

    signal confirmed(string text)
    signal cancelled()

    parent: Overlay.overlay
    modal: true
    dim: true
    Overlay.modal: ModalVeil {}
    // Often asked for from a sheet's row while that sheet still slides out:
    // the dialog and its veil stand above the sheet's, and the focus the
    // sheet hands back as it closes comes to the dialog, not the page.
    z: 2
    focus: true
    anchors.centerIn: parent
    width: Math.min(400, (parent ? parent.width : 440) - 40)
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: dialog.surfaceColor; radius: 18 }
    onOpened: field.forceActiveFocus()

    contentItem: ColumnLayout {
        spacing: 16
        Text {
            objectName: "name-input-title"
            Layout.fillWidth: true
            text: dialog.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            color: dialog.textColor
            font.pixelSize: 17
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        TextField {
            id: field
            objectName: "name-input-field"
            Layout.fillWidth: true
            placeholderText: dialog.hint
            maximumLength: dialog.maximumLength > 0 ? dialog.maximumLength : 32767
            color: dialog.textColor
            placeholderTextColor: LibrarySheetRules.sheetTextColor(dialog.theme, true)
            // The name stands inside the rounded box, clear of its frame.
            leftPadding: 14
            rightPadding: 14
            topPadding: 12
            bottomPadding: 12
            verticalAlignment: TextInput.AlignVCenter
            background: Rectangle {
                radius: 10
                color: Qt.rgba(dialog.textColor.r, dialog.textColor.g, dialog.textColor.b, 0.08)
                border.width: field.activeFocus ? 1 : 0
                border.color: Qt.color("#52C8FF")
            }
            onAccepted: dialog.confirmed(text)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Button {
                objectName: "name-input-cancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 46
                text: S.cancel
                flat: true
                contentItem: Text { text: parent.text; color: dialog.textColor; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; font.pixelSize: 15 }
                background: Rectangle {
                    radius: 23; color: "transparent"
                    border.width: parent.visualFocus ? 2 : 1
                    border.color: parent.visualFocus ? Qt.color("#52C8FF") : Qt.rgba(dialog.textColor.r, dialog.textColor.g, dialog.textColor.b, 0.4)
                }
                onClicked: { dialog.cancelled(); if (dialog.closesOnCancel) dialog.close() }
            }
            Button {
                objectName: "name-input-confirm"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 46
                text: S.confirm
                contentItem: Text { text: parent.text; color: "white"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; font.pixelSize: 15; font.weight: Font.DemiBold }
                background: Rectangle {
                    radius: 23; color: Qt.color("#52C8FF")
                    border.width: parent.visualFocus ? 2 : 0
                    border.color: dialog.textColor
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: dialog.confirmed(field.text)
            }
        }
    }
}
