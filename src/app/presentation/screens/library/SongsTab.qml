import QtQuick
import QtQuick.Controls
import Vessany

// Every song of the player, a page at a time: the next page only once the
// list is within 200 px of its end. A tap plays the song; the heart and the
// more button act on it through the shared song actions.
Item {
    id: tab
    property string deviceSn
    property bool shown: false
    property string sortType
    property string formatFilter
    property int refreshCounter: 0
    property SongSelectionController selection: null
    property var totalSongs: null
    // A running batch holds the selection still.
    property bool selectionLocked: false
    readonly property bool selecting: selection !== null && selection.selectionMode
    readonly property alias songs: controller
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    signal sortTypeResolved(string sortId)
    signal refreshed()

    SongsTabController {
        id: controller
        services: LibraryPageServices
        deviceSn: tab.deviceSn
        active: tab.shown
        sortType: tab.sortType
        formatFilter: tab.formatFilter
        refreshCounter: tab.refreshCounter
        selection: tab.selection
        totalSongs: tab.totalSongs
        onSortTypeResolved: sortId => tab.sortTypeResolved(sortId)
        onRefreshed: tab.refreshed()
        onToastRequested: key => ToastUtils.show(S.message(key, [], S.localeName))
    }
    Component.onCompleted: controller.start()

    Column {
        objectName: "songs-loading"
        visible: controller.contentState === SongsTabController.Loading
        anchors.centerIn: parent
        spacing: 10
        BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: visible }
        Label { text: S.loadingMusicList; color: ThemeProvider.secondaryTextColor; font.pixelSize: 14 }
    }
    Column {
        objectName: "songs-error"
        visible: controller.contentState === SongsTabController.Error
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 10
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: S.loadFailed
            color: tab.textColor
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        Label {
            objectName: "songs-error-text"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: controller.errorIsKey ? S.message(controller.errorText, [], S.localeName)
                                        : controller.deviceText(controller.errorText, S.localeName)
            color: ThemeProvider.secondaryTextColor
            font.pixelSize: 14
        }
        Button {
            objectName: "songs-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.retry
            onClicked: controller.refresh()
        }
    }
    Column {
        objectName: "songs-empty"
        visible: controller.contentState === SongsTabController.Empty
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

    ListView {
        id: list
        objectName: "songs-list"
        visible: controller.contentState === SongsTabController.Content
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: controller.model
        reuseItems: true
        // Room below the last row for the mini player.
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoom
        delegate: MusicItemWidget {
            required property int index
            required property var row
            objectName: "song-row-" + index
            width: ListView.view.width
            // Read again when the row at this place changes in place.
            music: row.identity !== undefined ? controller.songRecord(index) : ({})
            title: row.title
            album: row.album
            format: row.format
            // The player's cover; else the file the cover sync kept for the song.
            coverSource: row.coverArt ? LibraryPageServices.coverUrl(row.coverArt)
                                      : row.localPath ? "file://" + row.localPath : ""
            isFavorite: row.isFavorite
            isPreparing: controller.pendingPlayIdentity !== "" && row.identity === controller.pendingPlayIdentity
            hasFavoriteAction: !tab.selecting
            hasMoreAction: !tab.selecting
            isSelectionMode: tab.selecting
            isSelected: tab.selecting && tab.selection.revision >= 0 && tab.selection.isSelected(row.identity)
            onClicked: {
                if (tab.selecting) {
                    if (!tab.selectionLocked) controller.toggleSelection(index)
                } else {
                    controller.playRow(index)
                }
            }
            onLongPressed: if (!tab.selecting && !tab.selectionLocked) controller.toggleSelection(index)
            onFavoriteTapped: songActions.toggleFavorite(controller.songRecord(index))
            onMoreTapped: songActions.openOptions(controller.songRecord(index))
        }
        footer: Item {
            width: list.width
            height: 44
            Row {
                anchors.centerIn: parent
                spacing: 8
                visible: controller.isLoadingMore
                BusyIndicator { width: 20; height: 20; running: visible }
                Label { text: S.loading; color: "#52C8FF"; font.pixelSize: 13 }
            }
            Label {
                objectName: "songs-footer-all-loaded"
                anchors.centerIn: parent
                visible: !controller.isLoadingMore && !controller.hasMore && list.count > 0
                text: S.loadedAllData
                color: ThemeProvider.secondaryTextColor
                font.pixelSize: 13
            }
        }
        // The rows in view: the list holds the pages around them and asks again for any it let go.
        // Reckoned from the rows' height: right after a jump the delegates there are not made yet.
        // While the thumb is dragged the rows are only passed: their pages are read if it stays.
        function reportShownRows() {
            if (count === 0 || jumping) return
            const top = Math.max(0, contentY - originY)
            const first = Math.floor(top / span.rowHeight), last = Math.floor((top + height) / span.rowHeight)
            if (fastScroll.dragging) controller.passRows(first, last)
            else controller.showRows(first, last)
        }
        function nearEndCheck() { if (contentY + height >= contentHeight + originY - 200) controller.nearEnd() }
        // A jump reports only where it lands: the pages where the list stood are not worth a read.
        property bool jumping: false
        // End: the library's last song, however few pages are read yet.
        function jumpToEnd() {
            jumping = true
            controller.spanLibrary()
            positionViewAtEnd()
            jumping = false
            reportShownRows()
        }
        // The fast-scroll strip: the view's top at `fraction` of the whole library, at once.
        function jumpToFraction(fraction) {
            jumping = true
            if (controller.spanLibrary()) forceLayout()
            const top = originY - topMargin
            const end = Math.max(top, originY + contentHeight + bottomMargin - height)
            contentY = top + (end - top) * Math.max(0, Math.min(1, fraction))
            jumping = false
            reportShownRows()
        }
        onContentYChanged: {
            reportShownRows()
            nearEndCheck()
        }
        onCountChanged: reportShownRows()
    }
    // The thumb spans the whole library, not only the rows loaded; the strip over it takes the presses.
    ScrollBar {
        id: span
        objectName: "songs-scrollbar"
        visible: list.visible && size < 1
        interactive: false
        orientation: Qt.Vertical
        anchors.top: list.top
        anchors.bottom: list.bottom
        // The strip over it ends there too: thumb and strip read the same height.
        anchors.bottomMargin: fastScroll.footRoom
        anchors.right: list.right
        policy: ScrollBar.AlwaysOn
        readonly property real rowHeight: list.count > 0 ? Math.max(1, (list.contentHeight - (list.footerItem ? list.footerItem.height : 0)) / list.count) : 1
        readonly property real spanHeight: Math.max(list.contentHeight,
            rowHeight * controller.scrollSpanRows(list.count, controller.hasMore, tab.totalSongs))
        size: spanHeight > 0 ? Math.min(1, list.height / spanHeight) : 1
        position: spanHeight > 0 ? (list.contentY - list.originY) / spanHeight : 0
    }
    // The fast-scroll strip, 16 wide over the list's right edge, from the list's top down to the
    // floating volume button's room: a press, and every move of a drag, puts the view at that
    // height's share of the library (its top the first song, its foot the last).
    // Tab reaches it too: Up and Down move the view a tenth of the library, Home and End to
    // its ends, as a slider's keys move it.
    AbstractButton {
        id: fastScroll
        objectName: "songs-fast-scroll"
        visible: list.visible
        anchors.top: list.top
        anchors.bottom: list.bottom
        anchors.bottomMargin: footRoom
        anchors.horizontalCenter: list.right
        width: 16
        readonly property real footRoom: Math.min(ShellServices.bottomChromeScopeOf(fastScroll, fastScroll.parent).footRoom,
                                                  list.height / 2)
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.ScrollBar
        background: Item { }
        contentItem: Item { }
        readonly property real shownFraction: {
            const top = list.originY - list.topMargin
            const end = Math.max(top, list.originY + list.contentHeight + list.bottomMargin - list.height)
            return end > top ? (list.contentY - top) / (end - top) : 0
        }
        Keys.onPressed: event => {
            const to = event.key === Qt.Key_Up ? shownFraction - 0.1 : event.key === Qt.Key_Down ? shownFraction + 0.1
                     : event.key === Qt.Key_Home ? 0 : event.key === Qt.Key_End ? 1 : -1
            if (to === -1) return
            event.accepted = true
            list.jumpToFraction(Math.max(0, Math.min(1, to)))
        }
        FocusRing { }
        // A drag only passes rows on its way; what it lands on is read once it lets go.
        property bool dragging: false
        MouseArea {
            id: thumbArea
            anchors.fill: parent
            preventStealing: true
            cursorShape: Qt.SizeVerCursor
            onPressed: mouse => {
                fastScroll.dragging = true
                if (height > 0) list.jumpToFraction(mouse.y / height)
            }
            onPositionChanged: mouse => { if (pressed && height > 0) list.jumpToFraction(mouse.y / height) }
            onReleased: landed()
            onCanceled: landed()
            function landed() {
                fastScroll.dragging = false
                list.reportShownRows()
            }
        }
    }
    LibrarySongActionsHost {
        id: songActions
        rows: controller.model
        deviceSn: tab.deviceSn
        onSongRemoved: controller.refresh()
    }
    PullToRefresh {
        target: list
        refreshing: false
        onRefreshRequested: controller.refresh()
    }
}
