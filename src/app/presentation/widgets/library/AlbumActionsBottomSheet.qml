import QtQuick
import QtQuick.Controls
import Vessany

// The actions of one album or artist: all of its songs to the play queue or
// a device playlist, the album's favourite (the artist's follow) and removal
// from the library. The controller reads the collection first; its entries
// wait for that read. `libraryChanged` tells the caller to reload its list.
AppBottomSheet {
    id: sheet
    objectName: "album-actions-sheet"
    readonly property alias controller: controller
    readonly property string scopeWord: controller.isArtist ? "artist" : "album"
    // The album's cover or the artist's photo (an image URL); empty: the default picture of the name.
    property string coverSource
    signal libraryChanged(bool selectedKnown, bool selected, bool reload)

    function showAlbum(name, artist, songCount, cover) {
        coverSource = cover || ""
        controller.open(false, name, artist, songCount)
        open()
    }
    function showArtist(name, songCount, photo) {
        coverSource = photo || ""
        controller.open(true, name, "", songCount)
        open()
    }
    function label(action) {
        switch (action) {
        case "append": return S.addToCurrentPlaylist
        case "assign": return S.albumActionMyPlaylist
        case "favorite": return controller.selected ? S.unfavoriteAction : S.favoriteAction
        }
        return S.remove
    }
    function icon(action) {
        switch (action) {
        case "append": return "qrc:/Vessany/assets/images/svg/icon_library_queue_add.svg"
        case "assign": return "qrc:/Vessany/assets/images/svg/icon_music_list.svg"
        case "favorite": return controller.selected ? "qrc:/Vessany/assets/images/svg/icon_player_heart_filled.svg"
                                                    : "qrc:/Vessany/assets/images/svg/icon_player_heart.svg"
        }
        return "qrc:/Vessany/assets/images/svg/icon_delete.svg"
    }

    CollectionActionsController {
        id: controller
        actions: DeviceLibrarySongActions
        onToastRequested: (key, args) => ToastUtils.show(S.message(key, args, S.localeName))
        onPlaylistPickerRequested: (count) => playlistSheet.showForSelection(count)
        onCloseRequested: sheet.close()
        onLibraryChanged: (selectedKnown, selected, reload) => sheet.libraryChanged(selectedKnown, selected, reload)
    }
    PlaylistSelectionBottomSheet {
        id: playlistSheet
        objectName: "album-actions-playlist-sheet"
        source: controller.playlistSource
        property bool chose: false
        onAboutToShow: chose = false
        onPlaylistChosen: (playlist) => { chose = true; controller.playlistAnswered(playlist) }
        // A dismissal answers nothing; the chosen value, when there is one, comes first.
        onClosed: Qt.callLater(() => { if (!chose) controller.playlistAnswered({}) })
    }

    Row {
        anchors { left: parent.left; leftMargin: 20 }
        spacing: 12
        height: 84
        Item {
            width: 60; height: 60
            anchors.verticalCenter: parent.verticalCenter
            SharedMusicCover {
                anchors.fill: parent
                size: 60
                cornerRadius: controller.isArtist ? 30 : 8
                title: controller.name
                // The album's cover or the artist's photo, else the default picture its card shows.
                source: sheet.coverSource !== "" ? sheet.coverSource : "qrc:/Vessany/" + LocalDefaultArtwork.path(controller.isArtist ? LocalDefaultArtwork.Artist
                                                                                       : LocalDefaultArtwork.Album,
                                                                   controller.name)
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: sheet.width - 112
            spacing: 4
            Text {
                objectName: "album-actions-title"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: controller.isArtist ? SongRowRules.artistText(controller.name, LocaleProvider.localeName)
                                          : SongRowRules.albumText(controller.name, LocaleProvider.localeName)
                textFormat: Text.PlainText
                color: sheet.textColor
                font.pixelSize: 16
                font.weight: Font.Medium
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "album-actions-subtitle"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                readonly property string countText: S.message("songsCountShort", [controller.count], S.localeName)
                text: controller.isArtist ? countText
                                          : SongRowRules.artistText(controller.artist, LocaleProvider.localeName) + " · " + countText
                textFormat: Text.PlainText
                color: sheet.secondaryTextColor
                font.pixelSize: 13
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    Row {
        objectName: "album-actions-status"
        visible: controller.statusKey !== ""
        anchors { left: parent.left; leftMargin: 20 }
        width: sheet.width - 40
        height: (controller.statusKey !== "") ? 44 : 0
        spacing: 8
        Text {
            horizontalAlignment: Text.AlignLeft
            width: parent.width - 48
            anchors.verticalCenter: parent.verticalCenter
            text: controller.statusKey !== "" ? S.message(controller.statusKey, [], S.localeName) : ""
            textFormat: Text.PlainText
            color: sheet.secondaryTextColor
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        ToolButton {
            objectName: "album-actions-refresh"
            anchors.verticalCenter: parent.verticalCenter
            text: "\u21BB"
            ToolTip.visible: hovered
            ToolTip.text: S.retry
            onClicked: controller.refresh()
        }
    }
    Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: sheet.width - 40; height: 1; color: sheet.secondaryTextColor; opacity: 0.25 }
    Repeater {
        model: ["append", "assign", "favorite", "remove"]
        ItemDelegate {
            id: entry
            objectName: sheet.scopeWord + "-action-" + modelData
            enabled: modelData === "favorite" ? controller.favoriteEnabled : controller.entriesEnabled
            opacity: enabled ? 1 : 0.4
            width: sheet.width
            height: 52
            leftPadding: 20
            focusPolicy: Qt.StrongFocus
            background: Rectangle {
                color: entry.down ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                border.width: entry.visualFocus ? 2 : 0
                border.color: Qt.color("#52C8FF")
            }
            contentItem: Row {
                spacing: 14
                Item {
                    readonly property bool tinted: sheet.theme === 1 && !(modelData === "favorite" && controller.selected)
                    width: 24; height: 24
                    anchors.verticalCenter: parent.verticalCenter
                    TintedIcon {
                        objectName: "album-action-icon"
                        anchors.fill: parent
                        iconSource: sheet.icon(modelData)
                        sourceSize: Qt.size(48, 48)
                        tint: parent.tinted ? sheet.textColor : "transparent"
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: sheet.label(modelData)
                    textFormat: Text.PlainText
                    color: sheet.textColor
                    font.pixelSize: 15
                }
            }
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: controller.execute(modelData)
        }
    }
}
