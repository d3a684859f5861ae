import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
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
        ItemDelegate {
            id: entry
            objectName: "song-option-" + modelData
            // Also what a screen reader says for the entry.
            text: sheet.label(modelData)
            readonly property color entryColor: LibrarySheetRules.isDestructive(modelData) ? Qt.color("#FF4D4F") : sheet.textColor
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
                    // The filled heart keeps its own colours on every theme.
                    readonly property bool tinted: sheet.theme === 1 && !(modelData === "toggle_favorite" && sheet.song.favorite)
                    width: 24; height: 24
                    anchors.verticalCenter: parent.verticalCenter
                    Image {
                        id: glyph
                        anchors.fill: parent
                        source: sheet.icon(modelData)
                        sourceSize: Qt.size(48, 48)
                        // On the white sheet the white pictures take the entry's colour.
                        visible: !parent.tinted && status === Image.Ready
                    }
                    IconImage {
                        anchors.fill: glyph
                        source: glyph.source
                        sourceSize: glyph.sourceSize
                        color: entry.entryColor
                        visible: parent.tinted && glyph.status === Image.Ready
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: glyph.status === Image.Error
                        text: "\u266A"
                        color: entry.entryColor
                        font.pixelSize: 18
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.text
                    textFormat: Text.PlainText
                    color: entry.entryColor
                    font.pixelSize: 15
                }
            }
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: {
                sheet._chosenSong = sheet.song
                sheet.resolveWith(modelData, LibrarySheetRules.callbackDelayMs(modelData))
            }
        }
    }
}
