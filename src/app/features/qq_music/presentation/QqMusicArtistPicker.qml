import QtQuick
import QtQuick.Controls
import Vessany

// Which singer of a song is meant: a row answers its index; the close
// button and a dismissal answer -1. Its height comes from the controller.
AppBottomSheet {
    id: picker
    objectName: "qq-artist-picker-popup"
    property var rows: []
    property int sheetHeight: 220
    property bool answered: false
    signal answer(int index)
    height: Math.min(sheetHeight, parent ? parent.height * 0.9 : sheetHeight)

    onAboutToShow: answered = false
    onClosed: if (!answered) answer(-1)

    Item {
        objectName: "qq-artist-picker"
        width: picker.width
        height: 52
        Text {
            anchors.centerIn: parent
            text: LibrarySheetRules.uiText("选择歌手", S.localeName)
            textFormat: Text.PlainText
            color: picker.textColor
            font.pixelSize: 16
            font.weight: Font.Medium
        }
        ToolButton {
            objectName: "qq-artist-picker-close"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            contentItem: QqMusicActionIcon { name: "close"; size: 18; color: picker.secondaryTextColor }
            onClicked: picker.close()
        }
    }
    Repeater {
        model: picker.rows
        ItemDelegate {
            required property var modelData
            required property int index
            objectName: "qq-artist-picker-row-" + index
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
                    width: 44
                    height: 44
                    round: true
                    placeholder: "artist"
                    url: modelData.artworkUrl
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: picker.width - 120
                    text: modelData.name !== "" ? modelData.name : S.unknownSinger
                    textFormat: Text.PlainText
                    color: picker.textColor
                    font.pixelSize: 15
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                QqMusicActionIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron"
                    size: 16
                    color: picker.secondaryTextColor
                }
            }
        }
    }
}
