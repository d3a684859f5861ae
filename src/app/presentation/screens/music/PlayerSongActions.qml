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
    function openQualitySheet(service) {
        placeholderRequested(service === "qq" ? "QqMusicPlayerQualitySheet"
                             : service === "netease" ? "NetEaseMusicPlayerQualitySheet" : "KugouMusicPlayerQualitySheet")
    }
    // The outcomes go to the page's snack bar: 0 error, 1 information.
    signal feedback(int kind, string text)
    // Sheets other parts of the app bring open on the page's placeholder sheet.
    signal placeholderRequested(string screenName)
    function placeholderClosed(screenName) {
        // The quality may have changed in the QQ Music sheet: ask again.
        if (screenName === "QqMusicPlayerQualitySheet") refresher.forceQqMusicQualityRefresh()
    }
    function showMessage(text, error) { feedback(error ? 0 : 1, text) }

    PlayerFavoriteController {
        id: favorite
        music: MusicProvider
        actions: DevicePlayerSongActions
        link: DeviceCurrentPlayerLink
        clock: AppClock
        locale: LocaleProvider
        screen: actions.screenController
        onErrorMessage: (text) => actions.showMessage(text, true)
        onInfoMessage: (text) => actions.showMessage(text, false)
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
        onSheetRequested: optionsSheet.open()
        onDetailsRequested: detailsSheet.open()
        onEditorRequested: editSheet.open()
        onPlaylistPickerRequested: {
            actions.placeholderRequested("PlaylistSelectionBottomSheet")
        }
    }
    PlayerAudioMetadataRefresher {
        id: refresher
        music: MusicProvider
        actions: DevicePlayerSongActions
        link: DeviceCurrentPlayerLink
        clock: AppClock
        screen: actions.screenController
    }

    // ---- options sheet -------------------------------------------------------------
    Drawer {
        id: optionsSheet
        objectName: "player-song-options-sheet"
        property string chosenKey: ""
        edge: Qt.BottomEdge
        parent: Overlay.overlay
        width: parent ? parent.width : 400
        height: optionsColumn.implicitHeight + 24
        background: Rectangle {
            color: actions.sheetColor
            radius: 16
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
        }
        onOpened: chosenKey = ""
        onClosed: {
            if (chosenKey === "") return
            callbackTimer.key = chosenKey
            callbackTimer.interval = Math.max(1, options.callbackDelayMs(chosenKey))
            callbackTimer.restart()
        }

        Column {
            id: optionsColumn
            width: parent.width
            topPadding: 20
            Row {
                x: 20
                spacing: 12
                height: 64
                PlayerSongCover {
                    size: 48
                    source: actions.screenController.coverSource
                    anchors.verticalCenter: parent.verticalCenter
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: optionsSheet.width - 100
                    Text {
                        objectName: "player-song-options-title"
                        width: parent.width
                        text: options.sheetSong.title !== undefined ? options.sheetSong.title : ""
                        textFormat: Text.PlainText
                        color: actions.sheetText
                        font.pixelSize: 16
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: options.sheetSong.artist !== undefined ? options.sheetSong.artist : ""
                        textFormat: Text.PlainText
                        color: actions.sheetSecondaryText
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                }
            }
            Rectangle { x: 20; width: parent.width - 40; height: 1; color: actions.sheetSecondaryText; opacity: 0.25 }
            Repeater {
                model: options.options
                ItemDelegate {
                    objectName: "song-option-" + modelData.key
                    width: optionsColumn.width
                    height: 52
                    leftPadding: 20
                    contentItem: Text {
                        text: modelData.label
                        textFormat: Text.PlainText
                        color: actions.sheetText
                        font.pixelSize: 15
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: {
                        optionsSheet.chosenKey = modelData.key
                        optionsSheet.close()
                    }
                }
            }
        }
    }
    Timer {
        id: callbackTimer
        property string key
        onTriggered: options.choose(key)
    }

    // ---- details sheet -------------------------------------------------------------
    Drawer {
        id: detailsSheet
        objectName: "player-song-details-sheet"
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
                        text: options.details.title !== undefined ? options.details.title : ""
                        textFormat: Text.PlainText
                        color: actions.sheetText
                        font.pixelSize: 17
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Row {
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
                        text: modelData.label
                        textFormat: Text.PlainText
                        color: actions.sheetSecondaryText
                        font.pixelSize: 14
                    }
                    Text {
                        width: parent.width - 80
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
    Drawer {
        id: editSheet
        objectName: "player-song-edit-sheet"
        property bool submitted: false
        edge: Qt.BottomEdge
        parent: Overlay.overlay
        width: parent ? parent.width : 400
        height: editColumn.implicitHeight + 40
        background: Rectangle {
            color: actions.sheetColor
            radius: 16
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
        }
        onOpened: {
            submitted = false
            titleField.text = options.editTarget.title || ""
            artistField.text = options.editTarget.artist || ""
            albumField.text = options.editTarget.album || ""
            genreField.text = options.editTarget.genre || ""
        }
        onClosed: if (!submitted) options.editCancelled()
        Column {
            id: editColumn
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 8
            Text {
                text: S.editSongInformation
                textFormat: Text.PlainText
                color: actions.sheetText
                font.pixelSize: 17
                font.weight: Font.Medium
            }
            TextField { id: titleField; objectName: "player-song-edit-title"; width: parent.width }
            TextField { id: artistField; objectName: "player-song-edit-artist"; width: parent.width }
            TextField { id: albumField; objectName: "player-song-edit-album"; width: parent.width }
            TextField { id: genreField; objectName: "player-song-edit-genre"; width: parent.width }
            Row {
                anchors.right: parent.right
                spacing: 8
                Button { text: S.cancel; onClicked: editSheet.close() }
                Button {
                    objectName: "player-song-edit-save"
                    text: S.save
                    onClicked: {
                        editSheet.submitted = true
                        options.editSubmitted(titleField.text, artistField.text, albumField.text, genreField.text)
                        editSheet.close()
                    }
                }
            }
        }
    }
}
