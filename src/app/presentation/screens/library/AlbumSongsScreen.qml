import QtQuick
import QtQuick.Controls
import Vessany

// One album of the player's library: cover, title, artist, count and year,
// Play All and Shuffle, and its songs a page at a time. A row tap plays the
// album from that song; the row shows "preparing" until the player confirms.
Item {
    id: page
    objectName: "album-songs-page"
    property string albumName
    property string albumLookupName
    property string artistName
    property int songCount: 0
    property string coverArt
    // The player whose library this is; empty: the one stored as chosen.
    property string deviceSn
    // The album's own default picture when it has no cover; empty: the one its name picks.
    property string defaultArtworkSuffix
    // "albumApi" or "collectApi".
    property string dataSource: "albumApi"
    readonly property alias album: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color secondaryColor: ThemeProvider.isLight ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
    readonly property color accent: "#52C8FF"
    function handleBack() { navigation.back() }
    // The header's and the menu's cover: the album's own picture while it has no cover art.
    readonly property string coverSource: controller.albumCoverPath !== "" ? LibraryPageServices.coverUrl(controller.albumCoverPath)
                                                                           : "qrc:/Vessany/" + controller.defaultCoverPath
    readonly property string coverFallback: "qrc:/Vessany/" + controller.failedCoverPath

    AlbumSongsController {
        id: controller
        services: LibraryDetailServices
        artwork: DeviceCoverArtworkSource
        coverArt: page.coverArt
        albumName: page.albumName
        albumLookupName: page.albumLookupName
        deviceSn: page.deviceSn
        defaultArtworkSuffix: page.defaultArtworkSuffix
        songCount: page.songCount
        dataSource: page.dataSource === "collectApi" ? AlbumSongsController.CollectApi : AlbumSongsController.AlbumApi
        onToastRequested: (text, isKey) => ToastUtils.show(isKey ? S.message(text, [], S.localeName)
                                                                 : ShellServices.uiText(text, S.localeName))
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: "black" }
    Rectangle { anchors.fill: parent; visible: ThemeProvider.isLight; color: ThemeProvider.pageBackgroundColor }
    // The cover's colours fading to black; its own grey while the cover has none.
    CoverToBlackGradientBackground {
        anchors.fill: parent
        visible: !ThemeProvider.isLight
        paletteColors: controller.gradientColors
    }

    // First in the Tab order, drawn over the list.
    Item {
        id: bar
        z: 2
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        ToolButton {
            objectName: "album-back"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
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
            objectName: "album-menu"
            // Off while a batch of the menu runs.
            enabled: !albumMenu.controller.running
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 44; height: 44
            Accessible.name: S.more
            ToolTip.visible: hovered
            ToolTip.text: S.more
            onClicked: albumMenu.open()
            DacTintedIcon {
                anchors.centerIn: parent
                width: 22; height: 22
                source: "qrc:/Vessany/assets/images/svg/icon_player_more.svg"
                tint: page.textColor
            }
        }
    }
    GifLoadingWidget {
        objectName: "album-loading"
        anchors.centerIn: parent
        visible: controller.contentState === AlbumSongsController.Loading
    }
    ErrorStateView {
        objectName: "album-error"
        anchors.fill: parent
        visible: controller.contentState === AlbumSongsController.Error
        title: S.loadFailed
        message: controller.errorText
        onRetry: controller.refresh()
    }
    EmptyStateView {
        objectName: "album-empty"
        anchors.fill: parent
        visible: controller.contentState === AlbumSongsController.Empty
        title: S.noSong
        message: S.noSongsInAlbum
    }

    ListView {
        id: list
        objectName: "album-songs-list"
        visible: controller.contentState === AlbumSongsController.Content
        anchors.fill: parent
        // Below the bar, not under it: a row scrolled up never passes behind its buttons.
        anchors.topMargin: bar.height
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoom
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: controller.model
        reuseItems: true
        header: Column {
            width: list.width
            spacing: 12
            readonly property real coverSide: Math.max(176, Math.min(248, list.width - 40))
            Item {
                width: parent.width
                height: parent.coverSide
                SharedMusicCover {
                    objectName: "album-cover"
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: parent.height
                    cornerRadius: 24
                    title: page.albumName
                    source: page.coverSource
                    defaultSource: page.coverFallback
                }
            }
            Label {
                objectName: "album-title"
                x: 20
                width: parent.width - 40
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: SongRowRules.albumText(page.albumName, LocaleProvider.localeName)
                color: page.textColor
                font.pixelSize: 24
                font.bold: true
            }
            Label {
                objectName: "album-subtitle"
                x: 20
                width: parent.width - 40
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: {
                    const parts = []
                    if (page.artistName.trim() !== "")
                        parts.push(SongRowRules.artistText(page.artistName.trim(), LocaleProvider.localeName))
                    parts.push(S.message("songsCountShort", [controller.headerSongCount], S.localeName))
                    if (controller.releaseYear > 0) parts.push(String(controller.releaseYear))
                    // Each run isolated: the count's number must not join the year.
                    return SongRowRules.joinRuns(parts, " · ", LocaleProvider.rightToLeft)
                }
                color: page.secondaryColor
                font.pixelSize: 16
            }
            Item {
                x: 20
                width: parent.width - 40
                height: 56
                Button {
                    objectName: "album-play-all"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    flat: true
                    text: S.playAll
                    font.capitalization: Font.MixedCase
                    icon.source: "qrc:/Vessany/assets/images/svg/icon_music_library_play.svg"
                    icon.color: page.accent
                    onClicked: controller.playAll(false)
                }
                Button {
                    objectName: "album-shuffle"
                    anchors.right: parent.right
                    // Clear of the floating volume button's lane, as the song rows under it are.
                    anchors.rightMargin: Math.max(0, ShellServices.bottomChromeScopeOf(page, page.parent).trailingLane - 20)
                    anchors.verticalCenter: parent.verticalCenter
                    flat: true
                    text: S.shuffle
                    font.capitalization: Font.MixedCase
                    icon.source: "qrc:/Vessany/assets/images/svg/icon_player_mode_shuffle.svg"
                    icon.color: page.textColor
                    onClicked: controller.playAll(true)
                }
            }
        }
        delegate: MusicItemWidget {
            required property int index
            required property var row
            objectName: "album-song-" + index
            width: ListView.view.width
            // Read again when the row at this place changes in place.
            music: row.identity !== undefined ? controller.songRecord(index) : ({})
            coverSource: LibraryPageServices.coverUrl(row.coverArt ?? "")
            playingVeil: true
            title: row.title
            album: row.artist
            format: row.format
            isFavorite: row.isFavorite
            isPreparing: controller.preparingIdentity !== "" && row.identity === controller.preparingIdentity
            hasMoreAction: true
            onClicked: controller.playRow(index)
            onMoreTapped: songActions.openOptions(controller.songRecord(index))
        }
        footer: Item {
            width: list.width
            height: 48
            BusyIndicator {
                anchors.centerIn: parent
                width: 24; height: 24
                visible: controller.isLoadingMore
                running: visible
            }
            Label {
                objectName: "album-loaded-all"
                anchors.centerIn: parent
                visible: controller.showsLoadedAll && !controller.isLoadingMore
                text: S.message("loadedAllSongs", [controller.loadedCount], S.localeName)
                color: page.secondaryColor
                font.pixelSize: 14
            }
        }
        onContentYChanged: if (contentY + height >= contentHeight + originY - 200) controller.nearEnd()
        ScrollBar.vertical: ScrollBar {}
    }
    PullToRefresh {
        target: list
        refreshing: false
        onRefreshRequested: controller.refresh()
    }

    Keys.onEscapePressed: page.handleBack()
    LibrarySongActionsHost {
        id: songActions
        rows: controller.model
        deviceSn: controller.pageDeviceSn
        allowLibraryActions: page.dataSource !== "collectApi"
        onSongRemoved: controller.refresh()
    }
    CollectionMenuSheet {
        id: albumMenu
        name: page.albumLookupName !== "" ? page.albumLookupName : page.albumName
        title: page.albumName
        artist: page.artistName
        favoritesList: page.dataSource === "collectApi"
        songCount: page.songCount
        shownCount: controller.headerSongCount
        releaseYear: controller.releaseYear
        coverSource: page.coverSource
        coverFallback: page.coverFallback
        list: controller
        onRefreshRequested: controller.refresh()
        onClosePage: page.navigation.back(true)
    }
}
