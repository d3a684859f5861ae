import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vessany

// The player asks this controller to type into one of its text fields.
// Mounted once over the window; opens and closes with the controller.
Dialog {
    id: dialog
    // Counted while open (the chrome hides under it) and closed first by the back key.
    Component.onCompleted: RootPopupRouteProvider.follow(dialog)

    // The RemoteInputController.
    required property var controller

    readonly property bool isPassword: controller.inputType.toLowerCase().indexOf("password") >= 0
    readonly property string typedText: controller.multiline ? multiLineField.text : singleLineField.text

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 48 : 420)
    modal: true
    Overlay.modal: ModalVeil {}
    // Only Send or Cancel ends a request: a tap outside does not; Escape and back cancel it.
    closePolicy: Popup.NoAutoClose
    function handleBack() { if (!controller.busy) controller.cancel() }
    title: S.remoteInputTitle

    Connections {
        target: dialog.controller
        function onDialogChanged() {
            if (dialog.controller.dialogOpen) dialog.open()
            else dialog.close()
        }
    }

    onOpened: {
        singleLineField.text = controller.currentText
        multiLineField.text = controller.currentText
        // The player's own selection, or the cursor where the player had it.
        const field = controller.multiline ? multiLineField : singleLineField
        field.select(controller.selectionStart, controller.selectionEnd)
        field.forceActiveFocus()
    }

    contentItem: ColumnLayout {
        spacing: 12

        TextField {
            id: singleLineField
            objectName: "remoteInputSingleLine"
            Layout.fillWidth: true
            visible: !dialog.controller.multiline
            placeholderText: S.remoteInputHint
            echoMode: dialog.isPassword ? TextInput.Password : TextInput.Normal
            enabled: !dialog.controller.busy
            onAccepted: dialog.controller.submit(dialog.typedText)
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: 120
            visible: dialog.controller.multiline
            TextArea {
                id: multiLineField
                objectName: "remoteInputMultiLine"
                placeholderText: S.remoteInputHint
                wrapMode: TextEdit.Wrap
                enabled: !dialog.controller.busy
            }
        }
        // Send is on its way to the player.
        ProgressBar {
            objectName: "remoteInputProgress"
            Layout.fillWidth: true
            visible: dialog.controller.busy
            indeterminate: visible
        }
        Label {
            objectName: "remoteInputFieldChanged"
            Layout.fillWidth: true
            visible: dialog.controller.fieldChanged
            text: S.remoteInputFieldChanged
            wrapMode: Text.WordWrap
            color: Material.color(Material.Red, Material.Shade300)
        }
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 16
        RowLayout {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.top: parent.top
            spacing: 8
            Button {
                objectName: "remoteInputCancel"
                text: S.cancel
                flat: true
                enabled: !dialog.controller.busy
                onClicked: dialog.controller.cancel()
            }
            Button {
                objectName: "remoteInputSend"
                text: S.remoteInputSend
                highlighted: true
                enabled: !dialog.controller.busy
                onClicked: dialog.controller.submit(dialog.typedText)
            }
        }
    }
}
