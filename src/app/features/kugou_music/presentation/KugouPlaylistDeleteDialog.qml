import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Asks before an own playlist goes: true for delete, false for cancel.
Popup {
    id: dialog
    objectName: "kugou-playlist-delete-dialog"
    Component.onCompleted: RootPopupRouteProvider.follow(dialog)
    property string playlistName
    signal answered(bool remove)
    readonly property string shownName: playlistName.trim().length > 0 ? playlistName.trim() : S.myPlaylistTitle
    parent: Overlay.overlay
    modal: true
    Overlay.modal: ModalVeil {}
    dim: true
    anchors.centerIn: parent
    width: Math.min(400, (parent ? parent.width : 440) - 40)
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: "#1E1F22"; radius: 18 }
    contentItem: ColumnLayout {
        spacing: 16
        Text {
            Layout.fillWidth: true
            text: S.deletePlaylist
            horizontalAlignment: Text.AlignHCenter
            color: "white"
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "kugou-playlist-delete-question"
            Layout.fillWidth: true
            text: S.message("kugouPlaylistDeleteConfirm", [dialog.shownName], S.localeName)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.75)
            font.pixelSize: 14
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Button {
                objectName: "kugou-playlist-delete-cancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 46
                text: S.cancel
                flat: true
                contentItem: Text { text: parent.text; color: "white"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; font.pixelSize: 15 }
                background: Rectangle { radius: 23; color: "transparent"; border.width: 1; border.color: Qt.rgba(1, 1, 1, 0.4) }
                onClicked: { dialog.close(); dialog.answered(false) }
            }
            Button {
                objectName: "kugou-playlist-delete-confirm"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 46
                text: S.message("delete", [], S.localeName)
                contentItem: Text { text: parent.text; color: "#1A1206"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; font.pixelSize: 15; font.weight: Font.DemiBold }
                background: Rectangle { radius: 23; color: "#E6B07A" }
                onClicked: { dialog.close(); dialog.answered(true) }
            }
        }
    }
}
