import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// QQ Music's newest singles or albums under the player's filters.
Item {
    id: page
    objectName: "qq-new-content-page"
    property string screenName
    property string contentType: "songs"
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property real sc: QqMusicDisplay.designScale(width)
    function handleBack() { navigation.back() }

    // The filters and their kept answers hang over the list (`aside`).
    StreamingListController {
        id: controller
        route: "QqMusicNewContentPage"
        services: QqMusicPageServices
        given: ({ contentType: page.contentType })
        localeName: S.localeName
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { properties: properties })
    }
    readonly property QtObject filters: controller.aside
    readonly property StreamingRowModel rows: controller.list ? controller.list.rows : null

    Rectangle { anchors.fill: parent; color: "black" }
    QqMusicLibraryHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        sc: page.sc
        title: controller.title
        onBackPressed: page.navigation.back()
    }
    // The filters side by side, equally wide, at least 56 each (then it scrolls sideways).
    QqMusicNewContentTabBar {
        id: filterBar
        anchors { left: parent.left; right: parent.right; top: header.bottom }
        height: 46 * page.sc
        sc: page.sc
        filters: page.filters ? page.filters.filters : null
        selectedId: page.filters ? page.filters.selectedFilterId : ""
        onChosen: filterId => page.filters.selectFilter(filterId)
    }
    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: filterBar.bottom; bottom: parent.bottom }
        // Rows already shown stay through a pull; only an empty list shows its state.
        StreamingStateView {
            objectName: "qq-new-content-state"
            anchors.fill: parent
            loadState: page.rows ? page.rows.state : null
            visible: shows && page.rows !== null && page.rows.count === 0
            accent: "#00F285"
            loadingComponent: Item {
                BusyIndicator {
                    objectName: "qq-new-content-loading"
                    anchors.centerIn: parent
                    running: visible
                    Material.accent: "#00F285"
                }
            }
            failedComponent: Item {
                QqMusicErrorView {
                    anchors.centerIn: parent
                    error: page.rows.state.message
                    onRetry: page.rows.state.retry()
                }
            }
            signedOutComponent: failedComponent
            emptyComponent: QqMusicBlankView {
                text: ShellServices.uiText("暂时没有内容，下拉刷新试试", S.localeName)
                onRefreshRequested: page.filters.reload()
            }
        }
        GridView {
            id: grid
            objectName: "qq-new-content-list"
            anchors.fill: parent
            visible: count > 0
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            readonly property bool songs: page.contentType !== "albums"
            readonly property real side: 20 * page.sc
            // A song row ends short of the list's edge; its more button keeps clear of the floating volume button.
            readonly property real rowEnd: 12 * page.sc
            readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(grid, grid.parent).trailingLane - rowEnd)
            readonly property real albumWidth: QqMusicDisplay.albumCardWidth(width - 2 * side, 16 * page.sc, page.sc)
            leftMargin: songs ? 0 : side
            topMargin: 12 * page.sc
            cellWidth: songs ? width : albumWidth + 16 * page.sc
            cellHeight: songs ? 76 * page.sc : albumWidth * 47 / 43 + 20 * page.sc
            model: page.rows
            footer: Item { width: grid.width; height: ShellServices.bottomChromeScopeOf(grid, grid.parent).listEndRoomOr(108 * page.sc) }
            delegate: Item {
                id: cell
                required property var record
                readonly property var row: record
                required property int index
                required property string mark
                width: grid.cellWidth
                height: grid.cellHeight
                QqMusicPurchasedSongTile {
                    objectName: "qq-new-song-" + cell.index
                    visible: grid.songs
                    enabled: visible
                    // From the leading edge, so a mirrored page keeps the same margins on its own sides.
                    anchors { left: parent.left; right: parent.right; leftMargin: 20 * page.sc; rightMargin: grid.rowEnd }
                    trailingLane: grid.rowLane
                    song: cell.row
                    index: cell.index
                    sc: page.sc
                    playbackState: grid.songs ? cell.mark : "idle"
                    onPressed_: controller.open(cell.index)
                    onMorePressed: controller.list.openMore(cell.index)
                }
                QqMusicAlbumCard {
                    objectName: "qq-new-album-" + cell.index
                    visible: !grid.songs
                    enabled: visible
                    width: grid.albumWidth
                    height: parent.height - 20 * page.sc
                    sc: page.sc
                    album: cell.row
                    showsSecondLine: false
                    onTapped: controller.open(cell.index)
                }
            }
        }
        PullToRefresh {
            target: grid
            accent: "#00F285"
            onRefreshRequested: page.filters.reload()
        }
    }
}
