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
        SheetHeader {
            width: sheet.width
            implicitHeight: 66
            sideMargin: 16
            title: ShellServices.uiText(sheet.controller.title, S.localeName)
            subtitle: ShellServices.uiText(sheet.controller.subtitle, S.localeName)
            titleColor: sheet.textColor
            subtitleColor: sheet.secondaryTextColor
            titleWeight: Font.Normal
            titleName: "apple-song-sheet-title"
            AppleMusicSongCover {
                url: sheet.controller.artworkUrl
                letter: sheet.controller.coverLetter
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
