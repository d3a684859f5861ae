import QtQuick
import QtQuick.Controls
import Vessany

// The user's own playlists that may be changed, to add the songs to one.
Popup {
    id: picker
    required property AppleMusicSongActionsController controller
    parent: Overlay.overlay
    modal: true
    Overlay.modal: ModalVeil {}
    visible: controller.pickerOpen
    width: Math.min(parent ? parent.width : 420, 560)
    height: parent ? parent.height * 0.68 : 480
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: controller.closePicker()
    background: Rectangle { color: "#1c1c1f"; radius: 16
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 16; color: parent.color }
    }

    contentItem: Item {
        objectName: "apple-playlist-picker"
        Rectangle { id: handle; width: 36; height: 4; radius: 2; color: "#5a5a60"; y: 8
            anchors.horizontalCenter: parent.horizontalCenter }
        Row {
            id: header
            x: 16; y: 20
            spacing: 12
            height: 66
            AppleMusicSongCover {
                anchors.verticalCenter: parent.verticalCenter
                url: picker.controller.pickerArtworkUrl
                letter: picker.controller.pickerTitle.trim() === "" ? "S" : picker.controller.pickerTitle.trim().charAt(0)
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: picker.width - 16 - 50 - 12 - 16 - 44
                Text { width: parent.width; text: ShellServices.uiText("添加到歌单", S.localeName); color: "white"
                    font.pixelSize: 16; elide: Text.ElideRight; maximumLineCount: 1 }
                Text { width: parent.width; text: picker.controller.pickerTitle; color: "white"; font.pixelSize: 14
                    elide: Text.ElideRight; maximumLineCount: 1; textFormat: Text.PlainText }
                Text { width: parent.width; visible: text !== ""; text: picker.controller.pickerSubtitle; color: "#9a9aa0"
                    font.pixelSize: 12; elide: Text.ElideRight; maximumLineCount: 1; textFormat: Text.PlainText }
            }
        }
        ToolButton {
            objectName: "apple-playlist-picker-close"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: header.verticalCenter }
            width: 44; height: 44
            Accessible.name: ShellServices.uiText("关闭", S.localeName)
            onClicked: picker.controller.closePicker()
            contentItem: Text { text: "\u2715"; color: "white"; font.pixelSize: 18
                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        }
        Rectangle { id: divider; y: header.y + header.height + 4; width: parent.width; height: 1; color: "#2e2e33" }
        Item {
            anchors { left: parent.left; right: parent.right; top: divider.bottom; bottom: parent.bottom; bottomMargin: 8 }
            BusyIndicator {
                anchors.centerIn: parent
                visible: picker.controller.pickerLoading
                running: visible && picker.opened
                palette.dark: "#FF2D55"
            }
            Column {
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 8
                visible: !picker.controller.pickerLoading && picker.controller.pickerError !== ""
                Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
                    text: ShellServices.uiText(picker.controller.pickerError, S.localeName); color: "#d0d0d4"
                    textFormat: Text.PlainText }
                AppleMusicTextButton {
                    objectName: "apple-playlist-picker-retry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: ShellServices.uiText("重试", S.localeName)
                    tint: "#FF2D55"
                    onClicked: picker.controller.reloadPlaylists()
                }
            }
            Text {
                anchors.centerIn: parent
                visible: !picker.controller.pickerLoading && picker.controller.pickerError === ""
                         && picker.controller.playlists.length === 0
                text: ShellServices.uiText("暂无可编辑的歌单", S.localeName)
                color: "#d0d0d4"
            }
            ListView {
                anchors.fill: parent
                clip: true
                visible: !picker.controller.pickerLoading && picker.controller.pickerError === ""
                model: picker.controller.playlists
                delegate: ItemDelegate {
                    objectName: "apple-playlist-row-" + modelData.id
                    width: ListView.view.width
                    height: 64
                    onClicked: picker.controller.pickPlaylist(modelData.id)
                    background: Rectangle { color: parent.down ? "#2a2a2f" : "transparent" }
                    contentItem: Row {
                        leftPadding: 4
                        spacing: 12
                        AppleMusicSongCover { anchors.verticalCenter: parent.verticalCenter; url: modelData.artworkUrl
                            glyph: "queue" }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: picker.width - 100
                            Text { width: parent.width; text: modelData.title; color: "white"; font.pixelSize: 15
                                elide: Text.ElideRight; maximumLineCount: 1; textFormat: Text.PlainText }
                            Text { width: parent.width; visible: text !== ""; text: modelData.subtitle; color: "#9a9aa0"
                                font.pixelSize: 12; elide: Text.ElideRight; maximumLineCount: 1; textFormat: Text.PlainText }
                        }
                    }
                }
            }
        }
    }
}
