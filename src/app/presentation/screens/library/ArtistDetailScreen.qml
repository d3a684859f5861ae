import QtQuick
import QtQuick.Controls
import Vessany

// One artist of the player's library: photo, name, Play All and Shuffle,
// and two tabs: the songs a page at a time, and the albums made from them.
// An album opens the album page.
Item {
    id: page
    objectName: "artist-detail-page"
    property string artistName
    property string singerPhoto
    // ArtistDetailController.ArtistApi (every library song) or CollectApi (the favourite songs).
    property int dataSource: ArtistDetailController.ArtistApi
    property bool isFavoriteArtist: false
    // LocalDefaultArtwork.suffixFor of the name when the caller chose it; -1: none.
    property int defaultArtworkSuffix: -1
    // The artist's photo on the header and the menu: the one the caller had, else the first
    // one among the songs, else the artist's default picture.
    readonly property string photoUrl: LibraryPageServices.coverUrl(singerPhoto.trim() !== "" ? singerPhoto
                                                                                               : controller.songSingerPhoto)
    readonly property string photoSource: photoUrl !== "" ? photoUrl : "qrc:/Vessany/" + controller.defaultPhotoPath
    readonly property alias artist: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color secondaryColor: ThemeProvider.isLight ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
    readonly property color accent: "#52C8FF"
    function handleBack() { navigation.back() }
    LibraryDetailRoutes {
        id: detail
        from: page
        onChanged: controller.refresh()
    }

    ArtistDetailController {
        id: controller
        services: LibraryDetailServices
        artistName: page.artistName
        dataSource: page.dataSource
        isFavoriteArtist: page.isFavoriteArtist
        defaultArtworkSuffix: page.defaultArtworkSuffix
        onToastRequested: (text, isKey) => ToastUtils.show(isKey ? S.message(text, [], S.localeName)
                                                                 : ShellServices.uiText(text, S.localeName))
    }
    Component.onCompleted: controller.start()

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: ThemeProvider.isLight ? ThemeProvider.pageBackgroundColor : "#074148" }
            GradientStop { position: 0.4; color: ThemeProvider.isLight ? ThemeProvider.pageBackgroundColor : "#021414" }
            GradientStop { position: 0.68; color: ThemeProvider.isLight ? ThemeProvider.pageBackgroundColor : "black" }
        }
    }

    // First in the Tab order, drawn over the list.
    Item {
        z: 2
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        ToolButton {
            objectName: "artist-back"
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
            objectName: "artist-menu"
            // Off while a batch of the menu runs.
            enabled: !artistMenu.controller.running
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 44; height: 44
            Accessible.name: S.more
            ToolTip.visible: hovered
            ToolTip.text: S.more
            onClicked: artistMenu.open()
            DacTintedIcon {
                anchors.centerIn: parent
                width: 22; height: 22
                source: "qrc:/Vessany/assets/images/svg/icon_player_more.svg"
                tint: page.textColor
            }
        }
    }
    GifLoadingWidget {
        objectName: "artist-loading"
        anchors.centerIn: parent
        visible: controller.contentState === ArtistDetailController.Loading
    }
    ErrorStateView {
        objectName: "artist-error"
        anchors.fill: parent
        visible: controller.contentState === ArtistDetailController.Error
        title: S.loadFailed
        message: controller.errorText
        onRetry: controller.refresh()
    }
    Column {
        objectName: "artist-empty"
        visible: controller.contentState === ArtistDetailController.Empty
        anchors.centerIn: parent
        spacing: 8
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: S.noSong; color: page.textColor; font.pixelSize: 18 }
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: S.noSongsForArtist; color: page.secondaryColor; font.pixelSize: 14 }
        Button { anchors.horizontalCenter: parent.horizontalCenter; text: S.reload; onClicked: controller.refresh() }
    }

    Component {
        id: headerComponent
        Column {
            width: page.width
            spacing: 12
            readonly property real avatarSide: Math.max(132, Math.min(180, page.width - 40))
            Item { width: 1; height: 52 }
            Item {
                width: parent.width
                height: parent.avatarSide
                SharedMusicCover {
                    objectName: "artist-photo"
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: parent.height
                    cornerRadius: size / 2
                    title: page.artistName
                    source: page.photoSource
                }
            }
            Label {
                objectName: "artist-name"
                x: 20
                width: parent.width - 40
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 2
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: SongRowRules.artistText(page.artistName, LocaleProvider.localeName)
                color: page.textColor
                font.pixelSize: 24
                font.bold: true
            }
            Item {
                x: 20
                width: parent.width - 40
                height: 56
                Button {
                    objectName: "artist-play-all"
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
                    objectName: "artist-shuffle"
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
            Row {
                // As wide as the rows: a mirrored Row starts its tabs at the leading edge of that width.
                x: 20
                width: parent.width - 40
                spacing: 24
                Repeater {
                    model: [S.songsTab, S.albumsTab]
                    delegate: ToolButton {
                        required property int index
                        required property string modelData
                        objectName: "artist-tab-" + index
                        readonly property bool selected: controller.showsAlbums === (index === 1)
                        text: modelData
                        font.pixelSize: 16
                        font.weight: selected ? Font.DemiBold : Font.Normal
                        contentItem: Label {
                            text: parent.text
                            font: parent.font
                            color: parent.selected ? page.accent : page.secondaryColor
                        }
                        onClicked: controller.showsAlbums = index === 1
                    }
                }
            }
        }
    }
    Component {
        id: footerComponent
        Item {
            width: page.width
            height: 64
            BusyIndicator {
                anchors.centerIn: parent
                width: 24; height: 24
                visible: controller.isLoadingMore
                running: visible
            }
            Label {
                objectName: "artist-no-more"
                anchors.centerIn: parent
                visible: !controller.showsAlbums && !controller.hasMore && !controller.isLoadingMore
                text: S.noMoreData
                color: page.secondaryColor
                font.pixelSize: 14
            }
            Label {
                objectName: "artist-no-albums"
                anchors.centerIn: parent
                visible: controller.showsAlbums && controller.albums.length === 0 && !controller.hasMore
                text: S.noAlbums
                color: page.secondaryColor
                font.pixelSize: 14
            }
        }
    }

    ListView {
        id: list
        objectName: "artist-songs-list"
        visible: !controller.showsAlbums && controller.contentState === ArtistDetailController.Content
        anchors.fill: parent
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoom
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: controller.model
        reuseItems: true
        header: headerComponent
        footer: footerComponent
        delegate: MusicItemWidget {
            required property int index
            required property var row
            objectName: "artist-song-" + index
            width: ListView.view.width
            // Read again when the row at this place changes in place.
            music: row.identity !== undefined ? controller.songRecord(index) : ({})
            // The artist's songs count themselves where other lists show the cover, and name
            // their artist where others name the album.
            showsCover: false
            number: index + 1
            numberColor: page.secondaryColor
            title: row.title
            album: SongRowRules.artistText(row.artist ?? "", LocaleProvider.localeName)
            format: row.format
            isFavorite: row.isFavorite
            isPreparing: controller.preparingIdentity !== "" && row.identity === controller.preparingIdentity
            hasMoreAction: true
            onClicked: controller.playRow(index)
            onMoreTapped: songActions.openOptions(controller.songRecord(index))
        }
        onContentYChanged: if (contentY + height >= contentHeight + originY - 200) controller.nearEnd()
        ScrollBar.vertical: ScrollBar {}
    }
    GridView {
        id: grid
        objectName: "artist-albums-grid"
        visible: controller.showsAlbums && controller.contentState === ArtistDetailController.Content
        anchors.fill: parent
        anchors.leftMargin: 20
        // The floating buttons' lane, on the side they stand (the anchors mirror with them).
        anchors.rightMargin: Math.max(20, ShellServices.bottomChromeScopeOf(grid, grid.parent).trailingLane)
        bottomMargin: ShellServices.bottomChromeScopeOf(grid, grid.parent).listEndRoom
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        // Hidden, the grid holds nothing: the album list changes with every
        // page read ahead, and each change would rebuild its cards unseen.
        model: controller.showsAlbums ? controller.albums : []
        header: Item {
            width: grid.width
            height: headerLoader.height
            Loader { id: headerLoader; x: -20; sourceComponent: headerComponent }
        }
        footer: footerComponent
        // Two columns on a phone-sized window; a wide one gets more, not larger, covers.
        cellWidth: Math.floor(width / Math.max(2, Math.floor(width / 240)))
        cellHeight: Math.round((cellWidth - 12) * 15 / 17) + 51 + 20
        delegate: Item {
            required property int index
            required property var modelData
            width: grid.cellWidth
            height: grid.cellHeight
            AlbumCardWidget {
                objectName: "artist-album-" + parent.index
                x: 6
                width: parent.width - 12
                height: parent.height - 20
                isGridMode: true
                album: parent.modelData.albumName
                artist: page.artistName
                songCount: parent.modelData.songCount
                coverSource: LibraryPageServices.coverUrl(parent.modelData.coverArt ?? "")
                onClicked: detail.openAlbum({ name: parent.modelData.albumName, artist: page.artistName, songCount: parent.modelData.songCount, coverArt: parent.modelData.coverArt })
            }
        }
        ScrollBar.vertical: ScrollBar {}
    }
    PullToRefresh {
        target: controller.showsAlbums ? grid : list
        refreshing: false
        onRefreshRequested: controller.refresh()
    }

    Keys.onEscapePressed: page.handleBack()
    LibrarySongActionsHost {
        id: songActions
        rows: controller.model
        allowLibraryActions: controller.offersLibraryActions
        onSongRemoved: controller.refresh()
    }
    CollectionMenuSheet {
        id: artistMenu
        isArtist: true
        name: page.artistName
        coverSource: page.photoSource
        list: controller
        onRefreshRequested: controller.refresh()
        onClosePage: page.navigation.back(true)
    }
}
