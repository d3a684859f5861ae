import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vessany

// Confirms an action with the caller's texts. Cancel, a tap outside and
// Escape all answer false. It can also ask for a line of text (`withField`;
// confirm is offered once something is typed), show more under its message
// (`details`, a choice the answer carries) or only inform (`withCancel` off).
Popup {
    id: dialog
    // Counted while open (the chrome hides under it) and closed first by the back key.
    Component.onCompleted: RootPopupRouteProvider.follow(dialog)
    objectName: "appConfirmationDialog"

    property string title: ""
    property string message: ""
    property string confirmLabel: ""
    // What the answer costs, said by every caller. A destructive one (it deletes,
    // removes, resets, clears, signs out, restarts or reboots) opens on Cancel,
    // so no stray Enter or Space gives it away; a plain one on its confirmation.
    enum Kind { Plain, Destructive }
    required property int confirmationKind
    // One that cannot be undone takes the red button.
    property bool irreversible: false
    property alias details: detailsColumn.data
    // The buttons' keys, where a caller's tests and texts name them.
    property string cancelKey: "appConfirmationCancel"
    property string confirmKey: "appConfirmationConfirm"
    property string cancelLabel: ""
    property bool withCancel: true
    property bool withField: false
    property alias fieldText: field.text
    property alias fieldPlaceholder: field.placeholderText
    property alias fieldMaximumLength: field.maximumLength
    readonly property string typedText: field.text.trim()
    signal answered(bool confirmed)

    property bool confirmed: false
    // Cancel pressed, as against Escape or a tap outside.
    property bool declined: false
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
    // Where the keys start: the field, else the choice that loses nothing
    // when the answer costs something, else the confirmation.
    readonly property Item firstStop: withField ? field
        : withCancel && confirmationKind === AppConfirmationDialog.Destructive ? cancelButton : confirmButton
    onAboutToShow: {
        confirmed = false
        declined = false
    }
    // The keys are the dialog's while it is open: Enter and Space press the
    // focused button, ringed from the first frame as Tab would ring it.
    focus: true
    // Shown before the popup takes the focus: its scope is then already
    // focused, so the stop keeps this reason (a popup's own reason draws no ring).
    onVisibleChanged: if (visible) firstStop.forceActiveFocus(withField ? Qt.OtherFocusReason : Qt.TabFocusReason)
    function confirm() {
        if (withField && typedText.length === 0) return
        confirmed = true
        close()
    }
    onClosed: answered(confirmed)
    // Escape and back answer no, as Cancel does, whatever a caller's closePolicy
    // keeps from a tap outside.
    function handleBack() { close() }

    Overlay.modal: ModalVeil {}
    background: Rectangle { radius: 16; color: dialog.cardColor }

    contentItem: Column {
        spacing: 14
        Label {
            objectName: "appConfirmationTitle"
            visible: dialog.title !== ""
            width: parent.width
            text: dialog.title
            textFormat: Text.PlainText
            color: ThemeProvider.isLight ? "black" : "white"
            font.pixelSize: 18
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        // A long message (a diagnostics report) scrolls inside the card.
        ScrollView {
            width: parent.width
            height: Math.min(messageLabel.implicitHeight, 360)
            visible: dialog.message !== ""
            clip: true
            Label {
                id: messageLabel
                objectName: "appConfirmationMessage"
                width: dialog.availableWidth
                text: dialog.message
                textFormat: Text.PlainText
                color: ThemeProvider.secondaryTextColor
                lineHeight: 1.55
                wrapMode: Text.Wrap
            }
        }
        Column {
            id: detailsColumn
            width: parent.width
            spacing: 6
            visible: children.length > 0
        }
        TextField {
            id: field
            objectName: "appConfirmationField"
            visible: dialog.withField
            width: parent.width
            color: ThemeProvider.primaryTextColor
            EnterKey.type: Qt.EnterKeyDone
            onAccepted: dialog.confirm()
            background: Rectangle { radius: 10; color: ThemeProvider.isLight ? "#14000000" : Qt.rgba(1, 1, 1, 0.08) }
        }
        // Side by side; one above the other when a label would not fit its half.
        GridLayout {
            id: buttons
            width: parent.width
            readonly property bool stacked: !dialog.withCancel
                || Math.max(cancelButton.implicitWidth, confirmButton.implicitWidth) > (width - 12) / 2
            readonly property real buttonWidth: stacked ? width : (width - 12) / 2
            columns: stacked ? 1 : 2
            columnSpacing: 12
            rowSpacing: 10
            Button {
                id: cancelButton
                objectName: dialog.cancelKey
                visible: dialog.withCancel
                Layout.preferredWidth: buttons.buttonWidth
                Layout.preferredHeight: 44
                text: dialog.cancelLabel || S.cancel
                Material.background: ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"
                Material.foreground: ThemeProvider.primaryTextColor
                font.capitalization: Font.MixedCase
                FocusRing {}
                onClicked: {
                    dialog.declined = true
                    dialog.close()
                }
            }
            Button {
                id: confirmButton
                objectName: dialog.confirmKey
                Layout.preferredWidth: buttons.buttonWidth
                Layout.preferredHeight: 44
                enabled: !dialog.withField || dialog.typedText.length > 0
                text: dialog.confirmLabel
                Material.background: dialog.irreversible ? "#FF4D4F" : "#52C8FF"
                Material.foreground: "white"
                font.capitalization: Font.MixedCase
                FocusRing {}
                onClicked: dialog.confirm()
            }
        }
    }
}
