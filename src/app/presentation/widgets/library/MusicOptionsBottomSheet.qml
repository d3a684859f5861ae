import QtQuick
import QtQuick.Controls
import Vessany

// The one per-song action menu of the library. It decides nothing: a tapped
// entry closes the sheet and `chosen` hands its key and the song back (after
// the closing animation for the keys that open another sheet); a dismissal
// hands back nothing.
AppBottomSheet {
    id: sheet
    // title, artist (as shown), favorite, cover (an image source or "").
    property var song: ({})
    // showAddToPlaylist, showFavoriteAction, showRemoveRecentAction,
    // showLibraryActions, showPhysicalDeleteAction, showPlayNextAction, showEditSongAction.
    property var flags: ({})
    readonly property var keys: LibrarySheetRules.songMenuKeysFor(flags)
    property var _chosenSong: ({})

    signal chosen(string key, var song)

    function show(song, flags) {
        sheet.song = song || ({})
        sheet.flags = flags || ({})
        open()
    }
    function label(key) {
        switch (key) {
        case "play_next": return S.playNextAction
        case "add_to_playlist": return S.addToCurrentPlayQueue
        case "add_to_custom_playlist": return S.addToCustomPlaylist
        case "toggle_favorite": return song.favorite ? S.unfavoriteAction : S.favoriteAction
        case "edit_song_information": return S.editSongInformation
        case "show_details": return S.viewSongDetailsAction
        case "remove_recent": return S.localLibraryRemoveRecentRecord
        case "remove_from_library": return S.localLibraryRemoveFromLibrary
        case "delete_local_file": return S.localLibraryDeleteLocalFile
        }
        return key
    }
    function icon(key) {
        switch (key) {
        case "play_next": return "qrc:/Vessany/assets/images/svg/icon_library_play_next.svg"
        case "add_to_playlist": return "qrc:/Vessany/assets/images/svg/icon_library_queue_add.svg"
        case "add_to_custom_playlist": return "qrc:/Vessany/assets/images/svg/icon_music_list.svg"
        case "toggle_favorite": return song.favorite ? "qrc:/Vessany/assets/images/svg/icon_player_heart_filled.svg"
                                                     : "qrc:/Vessany/assets/images/svg/icon_player_heart.svg"
        case "edit_song_information": return "qrc:/Vessany/assets/images/svg/icon_bianji.svg"
        case "show_details": return "qrc:/Vessany/assets/images/svg/icon_gequxiangqing.svg"
        }
        return "qrc:/Vessany/assets/images/svg/icon_delete.svg"
    }

    onResolved: (value) => sheet.chosen(value, sheet._chosenSong)

    Row {
        x: 20
        spacing: 12
        height: 84
        SharedMusicCover {
            objectName: "music-options-cover"
            anchors.verticalCenter: parent.verticalCenter
            size: 60
            cornerRadius: 8
            title: sheet.song.title || ""
            source: sheet.song.cover || ""
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: sheet.width - 112
            spacing: 4
            Text {
                objectName: "music-options-title"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: sheet.song.title || ""
                textFormat: Text.PlainText
                color: sheet.textColor
                font.pixelSize: 16
                font.weight: Font.Medium
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: sheet.song.artist || ""
                textFormat: Text.PlainText
                color: sheet.secondaryTextColor
                font.pixelSize: 13
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    Rectangle { x: 20; width: sheet.width - 40; height: 1; color: sheet.secondaryTextColor; opacity: 0.25 }
    Repeater {
        model: sheet.keys
        SheetActionEntry {
            objectName: "song-option-" + modelData
            // Also what a screen reader says for the entry.
            text: sheet.label(modelData)
            entryColor: LibrarySheetRules.isDestructive(modelData) ? Qt.color("#FF4D4F") : sheet.textColor
            width: sheet.width
            theme: sheet.theme
            iconSource: sheet.icon(modelData)
            keepsOwnColours: modelData === "toggle_favorite" && !!sheet.song.favorite
            onClicked: {
                sheet._chosenSong = sheet.song
                sheet.resolveWith(modelData, LibrarySheetRules.callbackDelayMs(modelData))
            }
        }
    }
}
