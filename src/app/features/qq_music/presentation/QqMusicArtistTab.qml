import QtQuick
import Vessany

// The singer tab: a grid of round portraits, three a row, paging near its end.
Item {
    id: tab
    objectName: "qq-artist-tab"
    required property Item page
    readonly property var singers: page.controller.artists
    readonly property real sc: page.sc
    Component.onCompleted: Qt.callLater(() => { if (tab.page) tab.page.controller.firstLoad(3) })

    QqMusicStateView {
        anchors.fill: parent
        page: tab.page
        name: "artist"
        visible: tab.singers.state !== "content"
        mode: tab.singers.state === "content" ? "loading" : tab.singers.state
        error: tab.singers.error
        onRetry: tab.page.controller.refresh(3)
    }
    GridView {
        id: grid
        objectName: "qq-artist-grid"
        // The trailing column ends short of the floating volume button's lane (the anchors mirror with the
        // window); each cell's card leaves 12 at its trailing side.
        anchors { fill: parent; leftMargin: 20 * tab.sc
                  rightMargin: Math.max(8 * tab.sc, ShellServices.bottomChromeScopeOf(grid, tab).trailingLane - 12 * tab.sc) }
        visible: tab.singers.state === "content"
        // Room past the last row for the chrome that floats over the page's foot.
        bottomMargin: ShellServices.bottomChromeScopeOf(grid, tab).listEndRoomOr(132 * tab.sc)
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        cellWidth: width / 3
        cellHeight: (135 + 32) * tab.sc
        model: tab.singers.tiles
        onContentYChanged: {
            if (!visible) return
            const left = Math.max(0, contentHeight + bottomMargin - height - (contentY - originY))
            if (left <= 280) tab.page.controller.loadMore(3)
        }
        delegate: Item {
            id: cell
            required property int index
            required property string title
            required property string cover
            width: grid.cellWidth
            height: grid.cellHeight
            // The 12 between cards trails each one: on its left in a mirrored grid.
            Item {
                id: card
                objectName: "qq-artist-card-" + cell.index
                x: cell.LayoutMirroring.enabled ? 12 * tab.sc : 0
                width: grid.cellWidth - 12 * tab.sc
                height: 135 * tab.sc
                QqMusicCover {
                    id: portrait
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(108 * tab.sc, parent.width, parent.height - 26 * tab.sc)
                    height: width
                    round: true
                    source: cell.cover
                    placeholder: "qrc:/Vessany/assets/images/svg/qq_music_default_artist_cover.svg"
                }
                Text {
                    anchors { left: parent.left; right: parent.right; top: portrait.bottom; topMargin: 8 * tab.sc }
                    horizontalAlignment: Text.AlignHCenter
                    text: cell.title
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 14 * tab.sc
                }
                PressArea { onClicked: tab.page.controller.openArtist(cell.index) }
            }
        }
    }
    PullToRefresh {
        id: pull
        target: grid
        onRefreshRequested: { refreshing = true; tab.page.controller.refresh(3) }
    }
    Connections {
        target: tab.page.controller
        function onRefreshFinished(t) { if (t === 3) pull.refreshing = false }
    }
}
