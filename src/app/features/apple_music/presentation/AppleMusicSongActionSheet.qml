import QtQuick
import QtQuick.Controls
import Vessany

// The song action sheet: the song's cover, title and artist, then the
// entries its page offers. A tap closes the sheet, then the entry runs.
Popup {
    id: sheet
    required property AppleMusicSongActionsController controller
    parent: Overlay.overlay
    modal: true
    Overlay.modal: ModalVeil {}
    visible: controller.sheetOpen
    width: Math.min(parent ? parent.width : 420, 560)
    // Sized by its entries (the popup's own implicit height lags a changed list).
    height: Math.min(body.implicitHeight, parent ? parent.height * 0.9 : 800)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: controller.closeSheet()
    background: Rectangle { color: "#1c1c1f"; radius: 16
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 16; color: parent.color }
    }

    contentItem: Column {
        id: body
        objectName: "apple-song-sheet"
        bottomPadding: 16
        Rectangle { width: 36; height: 4; radius: 2; color: "#5a5a60"; anchors.horizontalCenter: parent.horizontalCenter
            y: 8 }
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
                    color: "white"; font.pixelSize: 16; elide: Text.ElideRight; maximumLineCount: 1
                }
                Text {
                    width: parent.width
                    visible: sheet.controller.subtitle.trim() !== ""
                    text: ShellServices.uiText(sheet.controller.subtitle, S.localeName)
                    textFormat: Text.PlainText
                    color: "#9a9aa0"; font.pixelSize: 13; elide: Text.ElideRight; maximumLineCount: 1
                }
            }
        }
        Rectangle { width: sheet.width; height: 1; color: "#2e2e33" }
        Repeater {
            model: sheet.controller.options
            delegate: ItemDelegate {
                objectName: "apple-song-option-" + modelData.key
                width: sheet.width
                height: 52
                onClicked: sheet.controller.choose(modelData.key)
                contentItem: Row {
                    spacing: 14
                    leftPadding: 8
                    AppleMusicGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20; height: 20
                        kind: ({ add_to_library: "note", add_to_playlist: "queue", add_to_queue: "queue",
                                 artist: "person", album: "album", remove: "remove" })[modelData.key] ?? "note"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.key === "remove" ? S.remove : ShellServices.uiText(modelData.label, S.localeName)
                        color: "white"; font.pixelSize: 15; elide: Text.ElideRight
                    }
                }
                background: Rectangle { color: parent.down ? "#2a2a2f" : "transparent" }
            }
        }
    }
}
