import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// The body of a QQ Music library or listing page for one list: its spinner,
// its failure with a retry, its blank view (as the kit's load state says), or
// its rows (song rows, own playlists, a grid of covers or of singers). Pulls
// reload; within 180 of the end the next page is asked for, and a next page
// that failed keeps the rows over a footer Retry. Everything else is the
// controller's.
Item {
    id: libraryContent
    property StreamingListPage list
    property int rowStyle: StreamingRowStyle.Song
    property string emptyText
    property bool cardSubtitles: true
    property var deletingIds: []
    property real sc: 1
    // Room under the last row: QQ's own mini player's where it is drawn, else the shell's.
    property real bottomRoom: ShellServices.bottomChromeScopeOf(libraryContent, libraryContent.parent).listEndRoomOr(108 * sc)
    signal activated(int row)
    signal moreRequested(int row)
    signal deleteRequested(int row)
    readonly property StreamingRowModel shownRows: list ? list.rows : null
    readonly property bool hasRows: shownRows !== null && shownRows.count > 0
    readonly property Flickable flickable: loader.item ? loader.item.flick : null
    objectName: "qq-library-content"

    // Rows already shown stay through a reload; only an empty list shows its state.
    StreamingStateView {
        objectName: "qq-library-state"
        anchors.fill: parent
        loadState: libraryContent.shownRows ? libraryContent.shownRows.state : null
        visible: shows && !libraryContent.hasRows
        accent: "#00F285"
        loadingComponent: Item {
            BusyIndicator {
                objectName: "qq-library-loading"
                anchors.centerIn: parent
                running: visible
                Material.accent: "#00F285"
            }
        }
        failedComponent: Item {
            QqMusicErrorView {
                anchors.centerIn: parent
                error: libraryContent.shownRows ? libraryContent.shownRows.state.message : ""
                onRetry: libraryContent.shownRows.state.retry()
            }
        }
        signedOutComponent: failedComponent
        emptyComponent: Item {
            Flickable {
                id: blank
                objectName: "qq-library-blank"
                anchors.fill: parent
                contentHeight: height + 1
                boundsBehavior: Flickable.DragAndOvershootBounds
                Text {
                    objectName: "qq-blank-text"
                    visible: libraryContent.emptyText !== ""
                    y: blank.height / 3
                    width: blank.width
                    horizontalAlignment: Text.AlignHCenter
                    text: libraryContent.emptyText
                    textFormat: Text.PlainText
                    color: "#8D8E91"
                    font.pixelSize: 14
                }
            }
            PullToRefresh {
                target: blank
                accent: "#00F285"
                onRefreshRequested: libraryContent.list.reload()
            }
        }
    }
    Loader {
        id: loader
        anchors.fill: parent
        active: libraryContent.hasRows
        sourceComponent: libraryContent.rowStyle === StreamingRowStyle.Song || libraryContent.rowStyle === StreamingRowStyle.Playlist ? rows : grid
    }

    function nearEnd(f) {
        if (f.contentHeight > 0 && f.contentY + f.height >= f.contentHeight - 180 * libraryContent.sc) libraryContent.list.loadMore()
    }

    Component {
        id: rows
        Item {
            readonly property Flickable flick: listView
            ListView {
                id: listView
                objectName: "qq-library-rows"
                anchors.fill: parent
                anchors.leftMargin: 20 * libraryContent.sc
                anchors.rightMargin: 12 * libraryContent.sc
                // Song rows and own playlists keep their more button clear of the floating volume button, less the margin right of the list.
                readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(listView, listView.parent).trailingLane
                                                            - anchors.rightMargin)
                topMargin: 12 * libraryContent.sc
                spacing: 20 * libraryContent.sc
                clip: true
                boundsBehavior: Flickable.DragAndOvershootBounds
                model: libraryContent.shownRows
                onContentYChanged: libraryContent.nearEnd(listView)
                // Later, not inside the change: the footer's own height follows the next page's load.
                onContentHeightChanged: Qt.callLater(libraryContent.nearEnd, listView)
                // A first page too short to scroll asks for the next once it has settled.
                onCountChanged: Qt.callLater(libraryContent.nearEnd, listView)
                footer: StreamingMoreFooter {
                    width: listView.width
                    rows: libraryContent.shownRows
                    page: libraryContent.list
                    prefix: "qq-library"
                    accent: "#00F285"
                    textColor: "#9EA1A8"
                    sc: libraryContent.sc
                    loadingHeight: 56 * libraryContent.sc
                    bottomRoom: libraryContent.bottomRoom
                }
                delegate: libraryContent.rowStyle === StreamingRowStyle.Song ? songRow : playlistRow
            }
            PullToRefresh {
                target: listView
                accent: "#00F285"
                refreshing: libraryContent.shownRows.state.loading
                onRefreshRequested: libraryContent.list.reload()
            }
        }
    }
    Component {
        id: songRow
        QqMusicPurchasedSongTile {
            required property var record
            readonly property var row: record
            required property int index
            required property string mark
            objectName: "qq-library-song-" + index
            width: ListView.view.width
            song: row
            sc: libraryContent.sc
            playbackState: mark
            trailingLane: ListView.view.rowLane
            onPressed_: libraryContent.activated(index)
            onMorePressed: libraryContent.moreRequested(index)
        }
    }
    Component {
        id: playlistRow
        Item {
            id: tile
            required property var record
            readonly property var row: record
            required property int index
            readonly property bool deleting: libraryContent.deletingIds.indexOf(row.folderId) >= 0
            objectName: "qq-own-playlist-" + index
            width: ListView.view.width
            height: 60 * libraryContent.sc
            QqMusicInteractiveItem {
                anchors { left: parent.left; right: menu.left; top: parent.top; bottom: parent.bottom }
                onTapped: libraryContent.activated(tile.index)
                QqMusicCover {
                    id: cover
                    width: 60 * libraryContent.sc
                    height: width
                    radius: 6 * libraryContent.sc
                    source: tile.row.cover
                }
                Column {
                    anchors { left: cover.right; leftMargin: 12 * libraryContent.sc; right: parent.right; verticalCenter: parent.verticalCenter }
                    spacing: 4 * libraryContent.sc
                    Text {
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        text: tile.row.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "white"
                        font.pixelSize: 15 * libraryContent.sc
                    }
                    Text {
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        visible: text !== ""
                        text: tile.row.secondary
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "#8D8E91"
                        font.pixelSize: 12 * libraryContent.sc
                    }
                }
            }
            Item {
                id: menu
                // Clear of the floating volume button's lane, as the song rows' more buttons are.
                anchors { right: parent.right; rightMargin: tile.ListView.view.rowLane; verticalCenter: parent.verticalCenter }
                width: 40
                height: 40
                BusyIndicator {
                    objectName: "qq-own-playlist-deleting-" + tile.index
                    anchors.centerIn: parent
                    visible: tile.deleting
                    running: visible
                    width: 24; height: 24
                    Material.accent: "#00F285"
                }
                QqMusicMoreIcon {
                    objectName: "qq-own-playlist-menu-" + tile.index
                    anchors.centerIn: parent
                    visible: !tile.deleting
                    ToolTip.text: S.deletePlaylist
                    onClicked: libraryContent.deleteRequested(tile.index)
                }
            }
        }
    }
    Component {
        id: grid
        Item {
            readonly property Flickable flick: gridView
            readonly property int columns: libraryContent.rowStyle === StreamingRowStyle.SmallCard || libraryContent.rowStyle === StreamingRowStyle.Singer ? 3 : 2
            readonly property real columnGap: (columns === 3 ? 10 : 16) * libraryContent.sc
            // The trailing column ends short of the floating volume button's lane; the columns share what is left.
            readonly property real trailingMargin: Math.max(20 * libraryContent.sc,
                                                            ShellServices.bottomChromeScopeOf(gridView, gridView.parent).trailingLane)
            readonly property real cellWidth: (width - 20 * libraryContent.sc - trailingMargin - (columns - 1) * columnGap) / columns
            GridView {
                id: gridView
                objectName: "qq-library-grid"
                anchors.fill: parent
                // The anchors mirror with the window: the lane stays on the button's side.
                anchors.leftMargin: 20 * libraryContent.sc
                anchors.rightMargin: parent.trailingMargin - parent.columnGap
                topMargin: 12 * libraryContent.sc
                clip: true
                boundsBehavior: Flickable.DragAndOvershootBounds
                cellWidth: parent.cellWidth + parent.columnGap
                // A singer's card keeps its size as the columns widen, so its row stops at the phone's
                // column: grown with a wide one it left a blank under each card taller than a low view.
                cellHeight: libraryContent.rowStyle === StreamingRowStyle.Singer ? Math.min(parent.cellWidth, 114 * libraryContent.sc) + 40 * libraryContent.sc
                                                                                 : parent.cellWidth + 8 * libraryContent.sc + 20 * 14 / 14 * libraryContent.sc
                                                                                   + (libraryContent.cardSubtitles ? 22 * libraryContent.sc : 0) + 20 * libraryContent.sc
                model: libraryContent.shownRows
                onContentYChanged: libraryContent.nearEnd(gridView)
                onContentHeightChanged: Qt.callLater(libraryContent.nearEnd, gridView)
                // A first page too short to scroll asks for the next once it has settled.
                onCountChanged: Qt.callLater(libraryContent.nearEnd, gridView)
                footer: StreamingMoreFooter {
                    width: gridView.width
                    rows: libraryContent.shownRows
                    page: libraryContent.list
                    prefix: "qq-library"
                    accent: "#00F285"
                    textColor: "#9EA1A8"
                    sc: libraryContent.sc
                    loadingHeight: 56 * libraryContent.sc
                    bottomRoom: libraryContent.bottomRoom
                }
                delegate: Item {
                    id: cell
                    required property var record
                    readonly property var row: record
                    required property int index
                    width: gridView.cellWidth
                    height: gridView.cellHeight
                    // The gap between columns trails each card, on the left in a mirrored grid.
                    Item {
                        x: cell.LayoutMirroring.enabled ? gridView.parent.columnGap : 0
                        width: gridView.parent.cellWidth
                        height: parent.height
                        QqMusicFollowedArtistCard {
                            objectName: "qq-library-artist-" + cell.index
                            visible: libraryContent.rowStyle === StreamingRowStyle.Singer
                            enabled: visible
                            anchors.horizontalCenter: parent.horizontalCenter
                            sc: libraryContent.sc
                            artist: ({ name: cell.row.title, cover: cell.row.cover })
                            onTapped: libraryContent.activated(cell.index)
                        }
                        QqMusicAlbumCard {
                            objectName: "qq-library-card-" + cell.index
                            visible: libraryContent.rowStyle !== StreamingRowStyle.Singer
                            enabled: visible
                            width: parent.width
                            height: parent.height - 20 * libraryContent.sc
                            sc: libraryContent.sc
                            album: cell.row
                            showsSecondLine: libraryContent.cardSubtitles
                            onTapped: libraryContent.activated(cell.index)
                        }
                    }
                }
            }
            PullToRefresh {
                target: gridView
                accent: "#00F285"
                refreshing: libraryContent.shownRows.state.loading
                onRefreshRequested: libraryContent.list.reload()
            }
        }
    }
}
