import QtQuick
import QtQuick.Controls
import Vessany

// The song action sheet: the song's cover, title and artist, then the
// entries its page offers. A tap closes the sheet, then the entry runs.
AppBottomSheet {
    id: sheet
    required property AppleMusicSongActionsController controller
    routeName: "appleMusicSongSheet"

    // The controller says when the sheet stands; a dismissal here tells it back.
    function follow() {
        if (controller.sheetOpen) open()
        else close()
    }
    Component.onCompleted: follow()
    Connections {
        target: sheet.controller
        function onSheetChanged() { sheet.follow() }
    }
    onClosed: controller.closeSheet()

    Column {
        id: body
        objectName: "apple-song-sheet"
        width: sheet.width
        Rectangle { width: 36; height: 4; radius: 2; color: "#5a5a60"; anchors.horizontalCenter: parent.horizontalCenter }
        Item { width: 1; height: 12 }
        Row {
            x: 16
            spacing: 12
            height: 66
            AppleMusicSongCover {
                anchors.verticalCenter: parent.verticalCenter
                url: sheet.controller.artworkUrl
                letter: sheet.controller.coverLetter
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: sheet.width - 16 - 50 - 12 - 16
                Text {
                    objectName: "apple-song-sheet-title"
                    width: parent.width
                    text: ShellServices.uiText(sheet.controller.title, S.localeName)
                    textFormat: Text.PlainText
                    color: sheet.textColor; font.pixelSize: 16; elide: Text.ElideRight; maximumLineCount: 1
                }
                Text {
                    width: parent.width
                    visible: sheet.controller.subtitle.trim() !== ""
                    text: ShellServices.uiText(sheet.controller.subtitle, S.localeName)
                    textFormat: Text.PlainText
                    color: sheet.secondaryTextColor; font.pixelSize: 13; elide: Text.ElideRight; maximumLineCount: 1
                }
            }
        }
        Rectangle { width: sheet.width; height: 1; color: Qt.rgba(sheet.textColor.r, sheet.textColor.g, sheet.textColor.b, 0.12) }
        Repeater {
            model: sheet.controller.optionKeys
            delegate: ItemDelegate {
                id: option
                required property string modelData
                required property int index
                objectName: "apple-song-option-" + modelData
                width: sheet.width
                height: 52
                onClicked: sheet.controller.choose(modelData)
                contentItem: Row {
                    spacing: 14
                    leftPadding: 8
                    AppleMusicGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20; height: 20
                        tint: sheet.textColor
                        kind: ({ add_to_library: "note", add_to_playlist: "queue", add_to_queue: "queue",
                                 artist: "person", album: "album", remove: "remove" })[option.modelData] ?? "note"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: option.modelData === "remove" ? S.remove
                                                            : ShellServices.uiText(sheet.controller.optionLabels[option.index] ?? "",
                                                                                   S.localeName)
                        color: sheet.textColor; font.pixelSize: 15; elide: Text.ElideRight
                    }
                }
                background: Rectangle { color: option.down ? Qt.rgba(sheet.textColor.r, sheet.textColor.g, sheet.textColor.b, 0.08)
                                                           : "transparent" }
            }
        }
    }
}
