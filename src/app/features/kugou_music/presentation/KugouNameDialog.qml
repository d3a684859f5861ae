import QtQuick
import QtQuick.Controls
import Vessany

// Changes the nickname: at most 30 characters; confirm hands the text to the page.
AppPopup {
    id: dialog
    objectName: "kugou-name-dialog"
    signal submitted(string typed)
    function show(current) { field.text = current; open() }
    function uiText(text) { return ShellServices.uiText(text, S.localeName) }

    anchors.centerIn: parent
    width: Math.min((parent ? parent.width : 400) - 48, 360)
    modal: true
    focus: true
    padding: 20
    Overlay.modal: ModalVeil { darkness: 0.55 }
    background: Rectangle { color: "#201D1A"; radius: 16 }
    onOpened: field.forceActiveFocus()

    contentItem: Column {
        spacing: 16
        Text {
            text: dialog.uiText("修改用户名")
            color: "white"
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        TextField {
            id: field
            objectName: "kugou-name-field"
            width: parent.width
            maximumLength: 30
            placeholderText: dialog.uiText("请输入用户名")
            color: "white"
            EnterKey.type: Qt.EnterKeyDone
            onAccepted: dialog.submitted(text)
            background: Rectangle { radius: 10; color: Qt.rgba(1, 1, 1, 0.08) }
        }
        Row {
            anchors.right: parent.right
            spacing: 12
            Button {
                objectName: "kugou-name-cancel"
                text: dialog.uiText("取消")
                FocusRing {}
                onClicked: dialog.close()
            }
            Button {
                objectName: "kugou-name-confirm"
                text: dialog.uiText("确定")
                FocusRing {}
                onClicked: dialog.submitted(field.text)
            }
        }
    }
}
