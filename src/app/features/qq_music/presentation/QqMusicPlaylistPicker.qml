import QtQuick
import QtQuick.Controls
import Vessany

// The user's own QQ Music playlists to save a song into; a row answers its
// index, a dismissal -1.
AppBottomSheet {
    id: picker
    objectName: "qq-playlist-picker-popup"
    property var rows: []
    property bool answered: false
    signal answer(int index)
    height: Math.min(420, parent ? parent.height * 0.85 : 420)

    onAboutToShow: answered = false
    onClosed: if (!answered) answer(-1)

    Item {
        objectName: "qq-playlist-picker"
        width: picker.width
        height: 52
        Text {
            anchors.centerIn: parent
            text: LibrarySheetRules.uiText("保存到QQ音乐歌单", S.localeName)
            textFormat: Text.PlainText
            color: picker.textColor
            font.pixelSize: 16
            font.weight: Font.Medium
        }
    }
    Repeater {
        model: picker.rows
        ItemDelegate {
            required property var modelData
            required property int index
            objectName: "qq-playlist-picker-row-" + index
            width: picker.width
            height: 64
            // Answered last: the answer may take this row away.
            onClicked: {
                picker.answered = true
                picker.close()
                picker.answer(index)
            }
            background: Rectangle { color: parent.pressed ? Qt.rgba(0.12, 0.83, 0.48, 0.08) : "transparent" }
            contentItem: Row {
                leftPadding: 12
                spacing: 12
                QqMusicNetworkImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 48
                    radius: 6
                    url: modelData.artworkUrl
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: picker.width - 100
                    spacing: 3
                    Text {
                        width: parent.width
                        text: modelData.title
                        textFormat: Text.PlainText
                        color: picker.textColor
                        font.pixelSize: 15
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        visible: modelData.hasSongCount
                        text: S.message("songsCountShort", [modelData.songCount], S.localeName)
                        textFormat: Text.PlainText
                        color: picker.secondaryTextColor
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
}
