import QtQuick
import Vessany

// The playlist tab: up to eight category chips over a grid of playlists that
// pages on near its end.
Item {
    id: tab
    objectName: "qq-playlist-tab"
    required property Item page
    readonly property var lists: page.controller.playlists
    readonly property real sc: page.sc
    function loadMore() { if (tab.page) tab.page.controller.loadMore(2) }
    Component.onCompleted: Qt.callLater(() => { if (tab.page) tab.page.controller.firstLoad(2) })
    Connections {
        target: tab.page.controller
        function onPlaylistGridReset() { grid.contentY = grid.originY - grid.topMargin }
    }

    QqMusicFilterBar {
        id: chips
        // Its chips scroll sideways short of the floating volume button's lane, which reaches them in a low window.
        anchors { left: parent.left; right: parent.right; top: parent.top
                  rightMargin: ShellServices.bottomChromeScopeOf(tab, tab.parent).trailingLane }
        page: tab.page
        name: "playlist"
        visible: tab.lists.hasFilters === true
        filters: tab.lists.filters
        selectedId: tab.lists.selectedId
        onChosen: id => tab.page.controller.selectPlaylistFilter(id)
    }
    QqMusicStateView {
        anchors { left: parent.left; right: parent.right; top: chips.bottom; bottom: parent.bottom }
        page: tab.page
        name: "playlist"
        visible: tab.lists.state !== "content"
        mode: tab.lists.state === "content" ? "loading" : tab.lists.state
        error: tab.lists.error
        onRetry: tab.page.controller.refresh(2)
    }
    GridView {
        id: grid
        objectName: "qq-playlist-grid"
        anchors { left: parent.left; right: parent.right; top: chips.bottom; bottom: parent.bottom
                  // The trailing column ends short of the floating volume button's lane (the anchors mirror
                  // with the window); each cell's card leaves 10 at its trailing side.
                  leftMargin: 20 * tab.sc
                  rightMargin: Math.max(10 * tab.sc, ShellServices.bottomChromeScopeOf(grid, tab).trailingLane - 10 * tab.sc) }
        visible: tab.lists.state === "content"
        topMargin: 12 * tab.sc
        // Room past the last row for the chrome that floats over the page's foot.
        bottomMargin: ShellServices.bottomChromeScopeOf(grid, tab).listEndRoomOr(132 * tab.sc)
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        // Three at the phone's width; a wider window gets more columns, not larger covers.
        readonly property int columns: ResponsiveGrid.columns(width, 120 * tab.sc, 210 * tab.sc, 0, 3)
        cellWidth: width / columns
        cellHeight: cellWidth - 10 * tab.sc + 42 * tab.sc + 20 * tab.sc
        model: tab.lists.tiles
        // Within 280 pixels of the end: the next page.
        onContentYChanged: {
            if (!visible) return
            const left = Math.max(0, contentHeight + bottomMargin - height - (contentY - originY))
            // Later: a relayout that brings the end near must not load while the model is being bound.
            if (left <= 280) Qt.callLater(tab.loadMore)
        }
        delegate: Item {
            id: cell
            required property int index
            required property string title
            required property string cover
            width: grid.cellWidth
            height: grid.cellHeight
            // The 10 between cards trails each one: on its left in a mirrored grid.
            Item {
                id: card
                objectName: "qq-playlist-card-" + cell.index
                x: cell.LayoutMirroring.enabled ? 10 * tab.sc : 0
                width: grid.cellWidth - 10 * tab.sc
                height: grid.cellHeight - 20 * tab.sc
                scale: press.pressed ? 0.985 : 1
                QqMusicCover { id: cover; objectName: "qq-playlist-card-cover"; width: parent.width; height: width; source: cell.cover }
                Text {
                    objectName: "qq-playlist-card-title"
                    anchors { left: parent.left; right: parent.right; top: cover.bottom; topMargin: 6 * tab.sc }
                    height: 36 * tab.sc
                    horizontalAlignment: Text.AlignLeft
                    text: cell.title
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 13 * tab.sc
                }
                PressArea { id: press; onClicked: tab.page.controller.activate("pl", cell.index) }
            }
        }
    }
    PullToRefresh {
        id: pull
        target: grid
        onRefreshRequested: { refreshing = true; tab.page.controller.refresh(2) }
    }
    Connections {
        target: tab.page.controller
        function onRefreshFinished(t) { if (t === 2) pull.refreshing = false }
    }
}
