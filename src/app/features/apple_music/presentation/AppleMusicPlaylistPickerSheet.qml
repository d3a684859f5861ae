import QtQuick
import QtQuick.Controls
import Vessany

// The user's own playlists that may be changed, to add the songs to one.
AppBottomSheet {
    id: picker
    required property AppleMusicSongActionsController controller
    routeName: "appleMusicPlaylistPicker"

    // The controller says when the picker stands; a dismissal here tells it back.
    function follow() {
        if (controller.pickerOpen) open()
        else close()
    }
    Component.onCompleted: follow()
    Connections {
        target: picker.controller
        function onPickerChanged() { picker.follow() }
    }
    onClosed: controller.closePicker()

    Item {
        objectName: "apple-playlist-picker"
        width: picker.width
        // Two thirds of the window, whatever the list holds.
        height: Math.max(0, (picker.parent ? picker.parent.height : 480) * 0.68 - picker.topPadding - picker.bottomSpace)
        Rectangle { id: handle; width: 36; height: 4; radius: 2; color: "#5a5a60"; y: 0
            anchors.horizontalCenter: parent.horizontalCenter }
        Row {
            id: header
            x: 16; y: 12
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
                Text { width: parent.width; text: ShellServices.uiText("添加到歌单", S.localeName); color: picker.textColor
                    font.pixelSize: 16; elide: Text.ElideRight; maximumLineCount: 1 }
                Text { width: parent.width; text: picker.controller.pickerTitle; color: picker.textColor; font.pixelSize: 14
                    elide: Text.ElideRight; maximumLineCount: 1; textFormat: Text.PlainText }
                Text { width: parent.width; visible: text !== ""; text: picker.controller.pickerSubtitle; color: picker.secondaryTextColor
                    font.pixelSize: 12; elide: Text.ElideRight; maximumLineCount: 1; textFormat: Text.PlainText }
            }
        }
        ToolButton {
            objectName: "apple-playlist-picker-close"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: header.verticalCenter }
            width: 44; height: 44
            Accessible.name: ShellServices.uiText("关闭", S.localeName)
            onClicked: picker.controller.closePicker()
            contentItem: Text { text: "\u2715"; color: picker.textColor; font.pixelSize: 18
                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        }
        Rectangle { id: divider; y: header.y + header.height + 4; width: parent.width; height: 1; color: Qt.rgba(picker.textColor.r, picker.textColor.g, picker.textColor.b, 0.12) }
        Item {
            anchors { left: parent.left; right: parent.right; top: divider.bottom; bottom: parent.bottom; bottomMargin: 8 }
            AccentSpinner {
                anchors.centerIn: parent
                visible: picker.controller.pickerLoading
                running: visible && picker.opened
                accent: "#FF2D55"
            }
            Column {
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 8
                visible: !picker.controller.pickerLoading && picker.controller.pickerError !== ""
                Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
                    text: ShellServices.uiText(picker.controller.pickerError, S.localeName); color: picker.secondaryTextColor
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
                         && picker.controller.playlists.count === 0
                text: ShellServices.uiText("暂无可编辑的歌单", S.localeName)
                color: picker.secondaryTextColor
            }
            ListView {
                anchors.fill: parent
                clip: true
                visible: !picker.controller.pickerLoading && picker.controller.pickerError === ""
                model: picker.controller.playlists
                delegate: ItemDelegate {
                    id: playlistRow
                    required property string rowId
                    required property string title
                    required property string subtitle
                    required property string cover
                    objectName: "apple-playlist-row-" + rowId
                    width: ListView.view.width
                    height: 64
                    onClicked: picker.controller.pickPlaylist(rowId)
                    background: Rectangle { color: parent.down ? Qt.rgba(picker.textColor.r, picker.textColor.g, picker.textColor.b, 0.08) : "transparent" }
                    contentItem: Row {
                        leftPadding: 4
                        spacing: 12
                        AppleMusicSongCover { anchors.verticalCenter: parent.verticalCenter; url: playlistRow.cover
                            glyph: "queue" }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: picker.width - 100
                            Text { width: parent.width; text: playlistRow.title; color: picker.textColor; font.pixelSize: 15
                                elide: Text.ElideRight; maximumLineCount: 1; textFormat: Text.PlainText }
                            Text { width: parent.width; visible: text !== ""; text: playlistRow.subtitle; color: picker.secondaryTextColor
                                font.pixelSize: 12; elide: Text.ElideRight; maximumLineCount: 1; textFormat: Text.PlainText }
                        }
                    }
                }
            }
        }
    }
}
