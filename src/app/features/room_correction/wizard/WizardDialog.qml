import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// Shows the question the wizard raised and hands back its answer: true or
// false for a choice, the trimmed text for a name or a calibration file's
// path (this Qt has no file dialog module), null when dismissed.
Popup {
    id: dialog
    Component.onCompleted: RootPopupRouteProvider.follow(dialog)
    objectName: "room-measurement-dialog"
    property var question: ({})
    readonly property string kind: question.kind || ""
    property var answer: null
    signal answered(var answer)

    parent: Overlay.overlay
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    width: parent ? Math.min(380, parent.width - 48) : 380
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    padding: 24
    onAboutToShow: {
        answer = null
        field.text = question.text || ""
        if (kind === "name" || kind === "file") field.forceActiveFocus()
    }
    onClosed: answered(answer)
    function finish(value) { answer = value; close() }
    function submitName() {
        const typed = field.text.trim()
        if (typed.length > 0) finish(typed)
    }

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.6) }
    background: Rectangle { radius: 18; color: "#17191E"; border.color: Qt.rgba(1, 1, 1, 0.08) }

    contentItem: Column {
        spacing: 14
        Label {
            objectName: "room-measurement-dialog-title"
            width: parent.width
            text: dialog.question.title || ""
            textFormat: Text.PlainText
            color: "white"; font.pixelSize: 18; font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        ScrollView {
            width: parent.width
            height: Math.min(message.implicitHeight, 360)
            visible: (dialog.question.message || "") !== ""
            clip: true
            Label {
                id: message
                objectName: "room-measurement-dialog-message"
                width: dialog.availableWidth
                text: dialog.question.message || ""
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7); lineHeight: 1.4
                wrapMode: Text.Wrap
            }
        }
        TextField {
            id: field
            objectName: "room-measurement-dialog-field"
            visible: dialog.kind === "name" || dialog.kind === "file"
            placeholderText: dialog.kind === "file" ? "/path/to/calibration.txt" : ""
            width: parent.width
            // Names are short; a typed calibration path is as long as the folders make it.
            maximumLength: dialog.kind === "name" ? 40 : 32767
            color: "white"
            EnterKey.type: Qt.EnterKeyDone
            onAccepted: dialog.submitName()
            background: Rectangle { radius: 10; color: Qt.rgba(1, 1, 1, 0.08) }
        }
        Row {
            width: parent.width
            spacing: 12
            Button {
                objectName: "room-measurement-dialog-cancel"
                visible: dialog.kind !== "info"
                width: (parent.width - 12) / 2; height: 44
                text: dialog.question.cancel || S.cancel
                Material.background: "#26FFFFFF"
                Material.foreground: "white"
                font.capitalization: Font.MixedCase
                onClicked: dialog.finish(dialog.kind === "name" || dialog.kind === "file" ? null : false)
            }
            Button {
                objectName: "room-measurement-dialog-confirm"
                width: dialog.kind === "info" ? parent.width : (parent.width - 12) / 2; height: 44
                text: dialog.question.confirm || S.confirm
                Material.background: "#2A73FF"
                Material.foreground: "white"
                font.capitalization: Font.MixedCase
                onClicked: {
                    if (dialog.kind === "name" || dialog.kind === "file") dialog.submitName()
                    else dialog.finish(dialog.kind === "info" ? null : true)
                }
            }
        }
    }
}
