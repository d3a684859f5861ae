import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The library at a glance: play the library, four counts that open their
// tabs, and the recently added songs, albums and new artists.
Item {
    id: tab
    property int refreshCounter: 0
    readonly property alias overview: controller
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color boxColor: ThemeProvider.isLight ? Qt.rgba(0, 0, 0, 0.05) : Qt.rgba(1, 1, 1, 0.06)
    signal navigateToTab(int index)
    signal overviewLoaded(real songs, real albums, real artists, real sources)

    LibraryOverviewController {
        id: controller
        services: LibraryPageServices
        refreshCounter: tab.refreshCounter
        onNavigateToTab: index => tab.navigateToTab(index)
        onOverviewLoaded: (songs, albums, artists, sources) => tab.overviewLoaded(songs, albums, artists, sources)
        onToastRequested: key => ToastUtils.show(S.message(key, [], S.localeName))
    }
    Component.onCompleted: controller.load()

    LibraryDetailRoutes {
        id: detail
        from: tab
        onChanged: controller.load()
    }
    // A recent song's options: the library's shared song actions over the strip's rows.
    LibrarySongActionsHost {
        id: songActions
        rows: controller.recentSongRows
        onSongRemoved: controller.load()
    }

    function openList(route, rows) {
        const opened = AppNavigator.push(tab, route, {
            bottomBarBehavior: BottomBarBehavior.HideOnScroll,
            properties: { source: rows }
        })
        if (opened) opened.finished.connect(() => controller.load())
    }

    Column {
        objectName: "library-overview-empty"
        visible: controller.showsEmptyView
        anchors.centerIn: parent
        spacing: 8
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.noMusic
            color: tab.textColor
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.noMusicFilesFound
            color: ThemeProvider.secondaryTextColor
            font.pixelSize: 14
        }
    }

    Flickable {
        id: scroller
        objectName: "library-overview-scroller"
        visible: !controller.showsEmptyView
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 24
        // Its end scrolls clear of the mini player and the tabs, as the other tabs' lists do.
        bottomMargin: ShellServices.bottomChromeScopeOf(scroller, scroller.parent).listEndRoom
        boundsBehavior: Flickable.DragOverBounds
        clip: true

        // What of the floating volume button's lane the trailing column keeps free, beyond the page's own margin.
        readonly property real lane: Math.max(0, ShellServices.bottomChromeScopeOf(scroller, scroller.parent).trailingLane - 16)

        ColumnLayout {
            id: content
            x: 16
            width: scroller.width - 32
            spacing: 16

            Item { Layout.preferredHeight: 4 }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Button {
                    objectName: "library-play-all"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    enabled: !controller.isStartingPlayback
                    text: S.playAll
                    icon.source: "qrc:/Vessany/assets/images/svg/icon_music_library_play.svg"
                    icon.color: "white"
                    palette.buttonText: "white"
                    background: Rectangle { radius: 24; color: parent.enabled ? "#2A73FF" : Qt.rgba(0.16, 0.45, 1, 0.4) }
                    onClicked: controller.playLibrary(false)
                }
                Button {
                    objectName: "library-shuffle"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    enabled: !controller.isStartingPlayback
                    text: S.shuffle
                    icon.source: "qrc:/Vessany/assets/images/svg/icon_player_mode_shuffle.svg"
                    icon.color: ThemeProvider.isLight ? "black" : "white"
                    palette.buttonText: ThemeProvider.isLight ? "black" : "white"
                    background: Rectangle {
                        radius: 24
                        color: "transparent"
                        border.width: 1
                        border.color: parent.palette.buttonText
                        opacity: parent.enabled ? 1 : 0.4
                    }
                    onClicked: controller.playLibrary(true)
                }
            }

            GridLayout {
                Layout.fillWidth: true
                // The cards' trailing column keeps clear of the floating volume button's lane (mirrored with the page).
                Layout.rightMargin: scroller.lane
                columns: 2
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: [
                        { name: "songs", title: S.allSongsStat, icon: "icon_music_library_song", tab: 1 },
                        { name: "albums", title: S.albumTotalStat, icon: "icon_music_library_album", tab: 2 },
                        { name: "artists", title: S.artistCountStat, icon: "icon_music_library_artist", tab: 3 },
                        { name: "sources", title: S.scanSourcesStat, icon: "icon_music_library_source", tab: 5 }
                    ]
                    LibraryStatCard {
                        required property var modelData
                        required property int index
                        objectName: "library-stat-" + modelData.name
                        Layout.fillWidth: true
                        title: modelData.title
                        iconName: modelData.icon
                        value: controller.statTexts[index]
                        onClicked: tab.navigateToTab(modelData.tab)
                    }
                }
            }

            LibrarySectionHeader {
                objectName: "library-section-recent-songs"
                Layout.fillWidth: true
                title: S.recentLibrarySongs
                onClicked: tab.openList("RecentlyAddedSongsScreen", controller.allRecentSongs)
            }
            LibraryEmptySection {
                objectName: "library-empty-recent-songs"
                visible: controller.recentSongColumns.length === 0
                loading: controller.isLoading
                Layout.fillWidth: true
                Layout.preferredHeight: 58
            }
            // Columns of three from the leading edge (the right one in a right-to-left language): all
            // of them when they fit, else the whole ones that fit and the next one's covers alone.
            ListView {
                id: recentSongsStrip
                objectName: "library-strip-recent-songs"
                visible: controller.recentSongColumns.length > 0
                Layout.fillWidth: true
                // The last column's more buttons stay clear of the volume button, as the cards above do.
                Layout.rightMargin: scroller.lane
                Layout.preferredHeight: 202
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: controller.recentSongColumns
                // Every column is built, so Tab reads each row across all of them.
                cacheBuffer: 2 * width
                FocusReadingOrder { scope: recentSongsStrip; mirrored: recentSongsStrip.LayoutMirroring.enabled }
                delegate: Column {
                    id: songColumn
                    required property var modelData
                    required property int index
                    width: controller.recentColumnWidth(recentSongsStrip.width, recentSongsStrip.count)
                    Repeater {
                        model: songColumn.modelData
                        MusicItemWidget {
                            required property var modelData
                            required property int index
                            objectName: "library-recent-song-"
                                        + (songColumn.index * 3 + index)
                            width: parent ? parent.width : 0
                            height: 66
                            leftPadding: 4
                            rowPadding: 0
                            music: modelData.record
                            title: modelData.title
                            album: modelData.album
                            format: modelData.format
                            coverSource: LibraryPageServices.coverUrl(modelData.coverArt ?? "")
                            isFavorite: modelData.isFavorite
                            isPreparing: controller.pendingPlayIdentity !== ""
                                         && modelData.identity === controller.pendingPlayIdentity
                            hasMoreAction: true
                            onClicked: controller.playRecentSong(modelData.identity)
                            onMoreTapped: songActions.openOptions(controller.recentSongRecord(modelData.identity))
                        }
                    }
                }
            }

            LibrarySectionHeader {
                objectName: "library-section-recent-albums"
                Layout.fillWidth: true
                title: S.recentLibraryAlbums
                onClicked: tab.openList("RecentlyAddedAlbumsScreen", controller.allRecentAlbums)
            }
            LibraryEmptySection {
                objectName: "library-empty-recent-albums"
                visible: controller.recentAlbums.length === 0
                loading: controller.isLoading
                Layout.fillWidth: true
                Layout.preferredHeight: 150
            }
            ListView {
                objectName: "library-strip-recent-albums"
                visible: count > 0
                Layout.fillWidth: true
                Layout.rightMargin: -16
                Layout.preferredHeight: 142
                orientation: ListView.Horizontal
                spacing: 12
                clip: true
                model: controller.recentAlbums
                delegate: AlbumCardWidget {
                    required property int index
                    required property var modelData
                    objectName: "library-recent-album-" + index
                    width: 94
                    isGridMode: true
                    album: modelData.name
                    artist: modelData.artist
                    songCount: modelData.songCount
                    coverSource: LibraryPageServices.coverUrl(modelData.coverArt ?? "")
                    onClicked: detail.openAlbum(modelData)
                }
            }

            LibrarySectionHeader {
                objectName: "library-section-new-artists"
                Layout.fillWidth: true
                title: S.newArtists
                onClicked: tab.openList("NewArtistsScreen", controller.allNewArtists)
            }
            LibraryEmptySection {
                objectName: "library-empty-new-artists"
                visible: controller.newArtists.length === 0
                loading: controller.isLoading
                Layout.fillWidth: true
                Layout.preferredHeight: 128
            }
            ListView {
                objectName: "library-strip-new-artists"
                visible: count > 0
                Layout.fillWidth: true
                Layout.rightMargin: -16
                Layout.preferredHeight: 126
                orientation: ListView.Horizontal
                spacing: 12
                clip: true
                model: controller.newArtists
                delegate: ArtistCardWidget {
                    required property int index
                    required property var modelData
                    objectName: "library-new-artist-" + index
                    width: 94
                    isGridMode: true
                    name: modelData.name
                    songCount: modelData.songCount
                    isFollowed: modelData.followed
                    onClicked: detail.openArtist(modelData)
                }
            }
        }
    }
    PullToRefresh {
        target: scroller
        refreshing: controller.isLoading
        onRefreshRequested: controller.load()
    }
}
