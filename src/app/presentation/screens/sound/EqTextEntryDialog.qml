import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vessany

// The EQ editor's small dialog for a name or a typed number. It checks
// nothing: Save or Enter answers the text as it stands, Cancel, Escape or a
// press outside answer nothing; the caller trims and checks.
Popup {
    id: dialog
    // Followed, so the desktop back closes it before the page.
    Component.onCompleted: RootPopupRouteProvider.follow(dialog)
    property string title
    property string hint
    property bool numeric: false
    // Called with the text once, when Save or Enter closes the dialog.
    property var onAnswer: null

    function ask(title, initial, hint, numeric, onAnswer) {
        dialog.title = title
        dialog.hint = hint
        dialog.numeric = numeric
        dialog.onAnswer = onAnswer
        field.text = initial
        open()
    }
    function answer() {
        const callback = onAnswer
        const text = field.text
        onAnswer = null
        close()
        if (callback) callback(text)
    }

    parent: Overlay.overlay
    modal: true
    dim: true
    anchors.centerIn: parent
    width: Math.min(380, (parent ? parent.width : 400) - 40)
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Material.theme: Material.Dark
    Material.accent: "#4BC7F4"
    background: Rectangle { color: "#1B2530"; radius: 16 }
    Overlay.modal: ModalVeil {}
    onOpened: { field.forceActiveFocus(); field.selectAll() }
    onClosed: onAnswer = null

    contentItem: ColumnLayout {
        spacing: 16
        Text {
            objectName: "eq-text-entry-title"
            Layout.fillWidth: true
            text: dialog.title
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        TextField {
            id: field
            objectName: "eq-text-entry-field"
            Layout.fillWidth: true
            placeholderText: dialog.hint
            maximumLength: 48
            inputMethodHints: dialog.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
            onAccepted: dialog.answer()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "eq-text-entry-cancel"
                text: S.eqPresetCancel
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: dialog.close()
            }
            Button {
                objectName: "eq-text-entry-save"
                text: S.eqPresetSave
                highlighted: true
                font.capitalization: Font.MixedCase
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: dialog.answer()
            }
        }
    }
}
