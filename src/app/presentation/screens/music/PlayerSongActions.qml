import QtQuick
import QtQuick.Controls
import Vessany

// The song actions of the now-playing page: the heart, the options sheet and
// what its options open (details, tag editor, playlist picker), the service
// quality sheets; their outcomes go to the page's snack bar.
Item {
    id: actions
    required property MusicScreenController screenController
    readonly property int theme: ThemeProvider.theme
    readonly property color sheetColor: options.sheetColor(theme)
    readonly property color sheetText: options.sheetTextColor(theme, false)
    readonly property color sheetSecondaryText: options.sheetTextColor(theme, true)
    property alias favoriteController: favorite
    property alias optionsController: options
    property alias refresher: refresher

    function toggleFavorite() { favorite.toggle() }
    function showOptions() { options.showForCurrent() }
    // The sheet of the service whose quality the page shows: its own once
    // built, else the page's placeholder sheet naming it.
    function openQualitySheet(service) {
        const route = screenController.qualitySheetRoute
        if (route === "") return
        const url = AppNavigator.builtUrlFor(route)
        if (url.toString() === "") {
            placeholderRequested(route)
            return
        }
        if (serviceSheet !== null) return
        const component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.warn("[PlayerSongActions] quality sheet", route, component.errorString())
            return
        }
        const sheet = component.createObject(actions)
        sheet.closed.connect(() => {
            if (!actions) return  // the page went first
            actions.serviceSheet = null
            actions.placeholderClosed(route)
            sheet.destroy()
        })
        actions.serviceSheet = sheet
        sheet.open()
    }
    // The service's quality sheet while it is open.
    property var serviceSheet: null
    // The outcomes go to the page's snack bar: 0 error, 1 information.
    signal feedback(int kind, string text)
    // Sheets other parts of the app bring open on the page's placeholder sheet.
    signal placeholderRequested(string screenName)
    function placeholderClosed(screenName) {
        // The quality may have changed in the service's sheet: ask again.
        if (screenName !== "" && screenName === screenController.qualitySheetRoute) refresher.forceCurrentSongQualityRefresh()
    }
    function showMessage(text, error) { feedback(error ? 0 : 1, text) }

    PlayerFavoriteController {
        id: favorite
        music: MusicProvider
        actions: DevicePlayerSongActions
        link: DeviceCurrentPlayerLink
        locale: LocaleProvider
        screen: actions.screenController
        onErrorMessage: (text) => actions.showMessage(text, true)
        onInfoMessage: (text) => actions.showMessage(text, false)
        onToastMessage: (text) => ToastUtils.show(text)
    }
    PlayerSongOptionsController {
        id: options
        music: MusicProvider
        actions: DevicePlayerSongActions
        link: DeviceCurrentPlayerLink
        locale: LocaleProvider
        screen: actions.screenController
        favorite: favorite
        onErrorMessage: (text) => actions.showMessage(text, true)
        onInfoMessage: (text) => actions.showMessage(text, false)
        onToastMessage: (text) => ToastUtils.show(text)
        onSheetRequested: actions.openOptionsSheet()
        onDetailsRequested: detailsSheet.open()
        onEditorRequested: editSheet.show(options.editTarget)
        onPlaylistPickerRequested: playlistSheet.showForSong(options.sheetSong.title || "",
                                                             actions.screenController.coverSource || "")
    }
    PlayerAudioMetadataRefresher {
        id: refresher
        music: MusicProvider
        actions: DevicePlayerSongActions
        link: DeviceCurrentPlayerLink
        screen: actions.screenController
    }

    // ---- options sheet -------------------------------------------------------------
    MusicOptionsBottomSheet {
        id: optionsSheet
        objectName: "player-song-options-sheet"
        onChosen: (key) => options.choose(key)
    }
    function openOptionsSheet() {
        const keys = options.options.map((row) => row.key)
        optionsSheet.show({ title: options.sheetSong.title || "", artist: options.sheetSong.artist || "",
                            favorite: options.sheetSong.favorite === true,
                            cover: actions.screenController.coverSource || "" },
                          { showAddToPlaylist: keys.indexOf("add_to_playlist") >= 0,
                            showEditSongAction: keys.indexOf("edit_song_information") >= 0 })
    }

    // ---- playlist picker -------------------------------------------------------------
    PlayerPlaylistListSource {
        id: playlistSource
        actions: DevicePlayerSongActions
    }
    PlaylistSelectionBottomSheet {
        id: playlistSheet
        source: playlistSource
        onPlaylistChosen: (playlist) => options.playlistChosen(playlist.playListId)
    }

    // ---- details sheet -------------------------------------------------------------
    Drawer {
        id: detailsSheet
        readonly property SheetKeys keyboard: SheetKeys { popup: detailsSheet }
        objectName: "player-song-details-sheet"
        // Followed: the back key closes it before the page.
        Component.onCompleted: RootPopupRouteProvider.follow(detailsSheet)
        edge: Qt.BottomEdge
        parent: Overlay.overlay
        width: parent ? parent.width : 400
        height: Math.min(detailsColumn.implicitHeight + 48, (parent ? parent.height : 800) * 0.85)
        background: Rectangle {
            color: actions.sheetColor
            radius: 16
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
        }
        Column {
            id: detailsColumn
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 14
            Row {
                spacing: 12
                PlayerSongCover {
                    size: 60
                    source: actions.screenController.coverSource
                }
                Column {
                    width: detailsColumn.width - 72
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Text {
                        objectName: "player-song-details-title"
                        width: parent.width
                        // Set, so it mirrors with the row whatever the title's script.
                        horizontalAlignment: Text.AlignLeft
                        text: options.details.title !== undefined ? options.details.title : ""
                        textFormat: Text.PlainText
                        color: actions.sheetText
                        font.pixelSize: 17
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    // As wide as the title, so the chip and artist start at the cover's side in either direction.
                    Row {
                        width: parent.width
                        spacing: 8
                        Rectangle {
                            objectName: "player-song-details-format"
                            visible: (options.details.formatChip || "") !== ""
                            radius: 3
                            color: Qt.rgba(actions.sheetText.r, actions.sheetText.g, actions.sheetText.b, 0.12)
                            width: chip.implicitWidth + 10
                            height: chip.implicitHeight + 4
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                id: chip
                                anchors.centerIn: parent
                                text: options.details.formatChip || ""
                                textFormat: Text.PlainText
                                color: actions.sheetSecondaryText
                                font.pixelSize: 11
                            }
                        }
                        Text {
                            horizontalAlignment: Text.AlignLeft
                            text: options.details.artist || ""
                            textFormat: Text.PlainText
                            color: actions.sheetSecondaryText
                            font.pixelSize: 13
                        }
                    }
                }
            }
            Repeater {
                model: options.details.rows || []
                Row {
                    objectName: "player-song-details-" + modelData.key
                    width: detailsColumn.width
                    Text {
                        width: 80
                        horizontalAlignment: Text.AlignLeft
                        text: modelData.label
                        textFormat: Text.PlainText
                        color: actions.sheetSecondaryText
                        font.pixelSize: 14
                    }
                    Text {
                        width: parent.width - 80
                        // Beside its label in either direction, a Latin path as an Arabic name.
                        horizontalAlignment: Text.AlignLeft
                        text: modelData.value
                        textFormat: Text.PlainText
                        color: actions.sheetText
                        font.pixelSize: 14
                        wrapMode: modelData.maxLines > 1 ? Text.WrapAnywhere : Text.NoWrap
                        maximumLineCount: modelData.maxLines
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }

    // ---- tag editor --------------------------------------------------------------------
    EditSongInformationDialog {
        id: editSheet
        objectName: "player-song-edit-sheet"
        property bool submitted: false
        onAboutToShow: submitted = false
        onEdited: (edit) => {
            submitted = true
            options.editSubmitted(edit.title, edit.artist, edit.album, edit.genre)
        }
        // After the sheet has handed back its value, whichever handler runs first.
        onClosed: Qt.callLater(() => { if (!submitted) options.editCancelled() })
    }
}
