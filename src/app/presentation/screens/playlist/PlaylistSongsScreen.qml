import QtQuick
import QtQuick.Controls
import Vessany

// The songs of one player playlist: its cover, name and count, play all and
// shuffle, the songs a page at a time, and its menu (add all to the play
// queue, delete the playlist).
Item {
    id: page
    objectName: "playlist-songs-screen"
    property string screenName
    property string playlistId
    property string playlistName
    property int songCount: 0
    property string cover
    property var coverUrls: []
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property bool light: ThemeProvider.isLight
    readonly property color textColor: light ? "black" : "white"
    readonly property color secondaryColor: light ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
    readonly property string baseUrl: PlaylistServices.coverBaseUrl()
    // The song whose sheet is open.
    property int chosenRow: -1
    function handleBack() { navigation.back() }
    function closeWith(result) {
        const r = navigation.route()
        if (r && r.navigator) AppNavigator.dismissRouteExactly(r.navigator, r, result)
        else navigation.back()
    }

    PlaylistSongsController {
        id: controller
        services: PlaylistServices
        playlistId: page.playlistId
        playlistName: page.playlistName
        openerSongCount: page.songCount
        artwork: DeviceCoverArtworkSource
        coverPaths: page.coverUrls
        defaultCover: page.cover
        onNotice: (key, args) => ToastUtils.show(S.message(key, args, S.localeName))
        onNoticeText: text => ToastUtils.show(text)
        onCloseRequested: deleted => page.closeWith(deleted)
        onCoverPathsChanged: paths => page.coverUrls = paths
    }
    Component.onCompleted: controller.load()

    Rectangle { anchors.fill: parent; visible: page.light; color: ThemeProvider.pageBackgroundColor }
    // The cover's colours fading to black; grey while the cover gives none.
    CoverToBlackGradientBackground {
        objectName: "playlist-songs-background"
        anchors.fill: parent
        visible: !page.light
        paletteColors: controller.gradientColors
    }

    Item {
        id: bar
        z: 2
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        ToolButton {
            objectName: "playlist-songs-back"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            Accessible.name: S.back
            ToolTip.visible: hovered
            ToolTip.text: S.back
            onClicked: page.handleBack()
            BackChevron {
                anchors.centerIn: parent
                width: 22; height: 22
                tint: page.textColor
            }
        }
        ToolButton {
            objectName: "playlist-songs-menu"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            enabled: !controller.busy
            Accessible.name: S.playlistMenuTooltip
            ToolTip.visible: hovered
            ToolTip.text: S.playlistMenuTooltip
            onClicked: menu.open()
            Label { anchors.centerIn: parent; text: "\u22EE"; color: page.textColor; font.pixelSize: 22 }
        }
    }

    GifLoadingWidget {
        objectName: "playlist-songs-loading"
        visible: controller.state === PlaylistSongsController.Loading
        anchors.centerIn: parent
        size: 45
    }
    ErrorStateView {
        objectName: "playlist-songs-error"
        visible: controller.state === PlaylistSongsController.Error
        anchors { fill: parent; topMargin: bar.height }
        message: controller.errorText !== "" ? controller.errorText : S.message(controller.errorKey, [], S.localeName)
        onRetry: controller.load()
    }
    EmptyStateView {
        objectName: "playlist-songs-empty"
        visible: controller.state === PlaylistSongsController.Empty
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        title: S.noSongsInPlaylist
        message: S.clickTopRightToAddSongs
    }

    ListView {
        id: list
        objectName: "playlist-songs-rows"
        visible: controller.state === PlaylistSongsController.List
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        // Room for the shell's mini player and tab bar under the last row.
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoom
        model: controller.songs
        onContentYChanged: controller.scrolled(contentHeight - height - (contentY - originY))
        onHeightChanged: controller.scrolled(contentHeight - height - (contentY - originY))
        header: Column {
            width: ListView.view.width
            spacing: 10
            bottomPadding: 12
            PlaylistCoverWidget {
                objectName: "playlist-songs-cover"
                anchors.horizontalCenter: parent.horizontalCenter
                size: Math.max(176, Math.min(248, page.width - 40))
                cornerRadius: 24
                playlistName: page.playlistName
                coverUrls: page.coverUrls
                baseUrl: page.baseUrl
            }
            Label {
                objectName: "playlist-songs-name"
                width: parent.width - 40
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: page.playlistName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: page.textColor
                font.pixelSize: 24
                font.weight: Font.Bold
            }
            Label {
                objectName: "playlist-songs-count"
                anchors.horizontalCenter: parent.horizontalCenter
                text: S.message("songsCountShort", [controller.songCount], S.localeName)
                color: page.secondaryColor
                font.pixelSize: 14
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24
                Button {
                    objectName: "playlist-songs-play-all"
                    text: S.playAll
                    icon.source: "qrc:/Vessany/assets/images/svg/icon_music_library_play.svg"
                    onClicked: controller.playAll(false)
                }
                Button {
                    objectName: "playlist-songs-shuffle"
                    text: S.shuffle
                    icon.source: "qrc:/Vessany/assets/images/svg/icon_player_mode_shuffle.svg"
                    onClicked: controller.playAll(true)
                }
            }
        }
        delegate: MusicItemWidget {
            required property int index
            required property var row
            objectName: "playlist-song-row-" + index
            // Read again when the row at this place changes in place.
            music: row.identity !== undefined ? controller.songRecord(index) : ({})
            playingVeil: true
            title: row.title
            album: row.artist !== "" ? row.artist : ShellServices.uiText("未知艺术家", S.localeName)
            format: row.format
            coverSource: {
                const art = row.coverArt.trim() !== "" ? row.coverArt.trim() : row.path
                return art !== "" && page.baseUrl !== "" ? PlaylistCoverRules.coverUrl(page.baseUrl, art) : ""
            }
            isPreparing: controller.preparingIdentity !== "" && controller.preparingIdentity === row.identity
            hasMoreAction: true
            onClicked: if (!isPreparing) controller.playRow(index)
            onMoreTapped: { page.chosenRow = index; songSheet.open() }
        }
        footer: Item {
            width: ListView.view.width
            height: controller.songs.loading || controller.loadMoreFailed ? 56 : 0
            BusyIndicator {
                anchors.centerIn: parent
                width: 24; height: 24
                visible: controller.songs.loading && controller.state === PlaylistSongsController.List
                running: visible
            }
            Button {
                objectName: "playlist-songs-retry-more"
                anchors.centerIn: parent
                visible: controller.loadMoreFailed
                flat: true
                text: S.uiLoadFailedTapRetry
                onClicked: controller.retryMore()
            }
        }
    }
    PullToRefresh {
        target: list
        refreshing: controller.state === PlaylistSongsController.Loading
        onRefreshRequested: controller.load()
    }

    AppBottomSheet {
        id: menu
        objectName: "playlist-songs-menu-sheet"
        Row {
            padding: 16
            spacing: 12
            PlaylistCoverWidget {
                size: 60
                cornerRadius: 8
                playlistName: page.playlistName
                coverUrls: page.coverUrls
                baseUrl: page.baseUrl
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Label {
                    horizontalAlignment: Text.AlignLeft
                    width: Math.min(implicitWidth, menu.width - 120)
                    text: page.playlistName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: menu.textColor
                    font.pixelSize: 16
                    font.weight: Font.Medium
                }
                Label {
                    text: S.message("songsCountShort", [controller.songCount], S.localeName)
                    color: menu.secondaryTextColor
                    font.pixelSize: 13
                }
            }
        }
        Rectangle { width: parent.width; height: 1; color: Qt.rgba(0.5, 0.5, 0.5, 0.25) }
        ItemDelegate {
            objectName: "playlist-menu-add-all"
            width: parent.width
            text: S.addAllToCurrentPlaylist
            onClicked: menu.resolveWith("addAll")
        }
        ItemDelegate {
            objectName: "playlist-menu-delete"
            width: parent.width
            text: S.deletePlaylist
            onClicked: menu.resolveWith("delete")
        }
        onResolved: value => {
            if (value === "addAll") controller.addAllToQueue()
            else if (value === "delete") deleteDialog.open()
        }
    }

    AppBottomSheet {
        id: songSheet
        objectName: "playlist-song-sheet"
        readonly property var chosen: page.chosenRow >= 0 && visible ? controller.songs.rowAt(page.chosenRow) : ({})
        Item {
            width: parent ? parent.width : 0
            height: 84
            SharedMusicCover {
                id: songSheetCover
                objectName: "playlist-song-sheet-cover"
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                size: 56
                cornerRadius: 8
                title: songSheet.chosen.title || ""
                source: "qrc:/Vessany/assets/images/icon_music_cover.svg"
            }
            Column {
                anchors { left: songSheetCover.right; leftMargin: 12; right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                spacing: 4
                Label {
                    objectName: "playlist-song-sheet-title"
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    text: songSheet.chosen.title || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: songSheet.textColor
                    font.pixelSize: 16
                }
                Label {
                    objectName: "playlist-song-sheet-artist"
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    text: SongRowRules.artistText(songSheet.chosen.artist || "", LocaleProvider.localeName)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: songSheet.secondaryTextColor
                    font.pixelSize: 13
                }
            }
        }
        Rectangle { width: parent.width; height: 1; color: Qt.rgba(0.5, 0.5, 0.5, 0.25) }
        SheetActionEntry {
            objectName: "playlist-song-add-to-queue"
            width: parent.width
            theme: songSheet.theme
            entryColor: songSheet.textColor
            iconSource: "qrc:/Vessany/assets/images/svg/icon_library_queue_add.svg"
            text: S.addToPlaylistAction
            onClicked: songSheet.resolveWith("queue")
        }
        SheetActionEntry {
            objectName: "playlist-song-remove"
            width: parent.width
            theme: songSheet.theme
            entryColor: songSheet.textColor
            iconSource: "qrc:/Vessany/assets/images/svg/icon_playlist_delete.svg"
            text: S.playlistSongRemoveFromPlaylist
            onClicked: songSheet.resolveWith("remove")
        }
        SheetActionEntry {
            objectName: "playlist-song-favorite"
            readonly property bool favorite: songSheet.opened && controller.favoriteRevision >= 0 && controller.isFavoriteRow(page.chosenRow)
            width: parent.width
            theme: songSheet.theme
            entryColor: songSheet.textColor
            iconSource: favorite ? "qrc:/Vessany/assets/images/svg/icon_player_heart_filled.svg"
                                 : "qrc:/Vessany/assets/images/svg/icon_player_heart.svg"
            keepsOwnColours: favorite
            text: favorite ? S.unfavoriteAction : S.favoriteAction
            onClicked: songSheet.resolveWith("favorite")
        }
        SheetActionEntry {
            objectName: "playlist-song-details"
            width: parent.width
            theme: songSheet.theme
            entryColor: songSheet.textColor
            iconSource: "qrc:/Vessany/assets/images/svg/icon_gequxiangqing.svg"
            text: S.viewDetail
            // The details sheet opens once this one has closed.
            onClicked: songSheet.resolveWith("details", LibrarySheetRules.callbackDelayMs("show_details"))
        }
        onResolved: value => {
            if (value === "queue") controller.addRowToQueue(page.chosenRow)
            else if (value === "favorite") controller.toggleFavoriteRow(page.chosenRow)
            else if (value === "remove") removeDialog.open()
            else if (value === "details") detailsSheet.show(SongDetailRules.detailsOf(controller.songRecord(page.chosenRow)))
        }
    }
    MusicDetailBottomSheet {
        id: detailsSheet
        objectName: "playlist-song-details-sheet"
    }

    AppConfirmationDialog {
        id: removeDialog
        objectName: "playlist-song-remove-dialog"
        confirmationKind: AppConfirmationDialog.Destructive
        title: ShellServices.uiText("确认移出", S.localeName)
        message: ShellServices.uiText("确定将这首歌曲从歌单中移出吗？", S.localeName)
        confirmLabel: ShellServices.uiText("移出", S.localeName)
        onAnswered: confirmed => { if (confirmed) controller.removeRow(page.chosenRow) }
    }

    AppConfirmationDialog {
        id: deleteDialog
        objectName: "playlist-delete-dialog"
        confirmationKind: AppConfirmationDialog.Destructive
        title: S.confirmDeleteTitle
        message: S.message("confirmDeletePlaylist", [page.playlistName], S.localeName)
        confirmLabel: S.message("delete", [], S.localeName)
        onAnswered: confirmed => { if (confirmed) controller.deletePlaylist() }
    }
}
