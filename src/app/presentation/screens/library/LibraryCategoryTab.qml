import QtQuick
import QtQuick.Controls
import Vessany

// The player's albums or artists as a list or a three-column grid, a page at
// a time: the next page once the view is within 360 px of its end. Rows have
// a fixed height, so only the rows in view are built.
Item {
    id: tab
    property int kind: LibraryCategoryTabController.Albums
    property string deviceSn
    property bool shown: false
    property bool isGridMode: false
    property int refreshCounter: 0
    readonly property alias category: controller
    readonly property bool albums: kind === LibraryCategoryTabController.Albums
    readonly property string prefix: albums ? "albums" : "artists"
    readonly property Flickable view: isGridMode ? grid : list
    signal libraryChanged()

    LibraryCategoryTabController {
        id: controller
        services: LibraryPageServices
        kind: tab.kind
        deviceSn: tab.deviceSn
        active: tab.shown
        refreshCounter: tab.refreshCounter
        onLibraryChanged: tab.libraryChanged()
        onMessageRequested: (text, key, args) => ToastUtils.show(key !== "" ? S.message(key, args, S.localeName)
                                                                            : ShellServices.uiText(text, S.localeName))
        // Rows have a fixed height, so a letter's row is a computed offset.
        onScrollToRow: row => {
            if (tab.isGridMode) return
            list.positionViewAtIndex(row, ListView.Beginning)
            list.lastContentY = list.contentY
        }
    }
    Component.onCompleted: controller.start()

    LibraryDetailRoutes {
        id: detail
        from: tab
        deviceSn: tab.deviceSn
        onChanged: controller.refresh()
    }

    // The album's or artist's actions, bound to the player shown now; a second
    // card's press while they are open does nothing.
    property string actionsName
    property string actionsSn
    function openActions(row) {
        if (actionsSheet.visible || !row || row.name === undefined) return
        tab.actionsName = row.name
        tab.actionsSn = tab.deviceSn
        if (tab.albums)
            actionsSheet.showAlbum(row.name, row.artist ?? "", row.songCount ?? 0, LibraryPageServices.coverUrl(row.coverArt ?? ""))
        else
            actionsSheet.showArtist(row.name, row.songCount ?? 0, row.photo ? ArtistPhotoImages.source(row.photo) : "")
    }
    AlbumActionsBottomSheet {
        id: actionsSheet
        objectName: tab.prefix + "-actions-sheet"
        onLibraryChanged: (selectedKnown, selected, reload) =>
            controller.collectionActionApplied(tab.actionsSn, tab.actionsName, selectedKnown, selected, reload)
    }

    // The next page once the view is within this of its end.
    readonly property int nearEndPx: 360
    function checkNearEnd(flickable) {
        if (flickable.contentHeight + flickable.originY - (flickable.contentY + flickable.height) < nearEndPx)
            controller.nearEnd()
    }

    Column {
        objectName: tab.prefix + "-loading"
        visible: controller.contentState === LibraryCategoryTabController.Loading
        anchors.centerIn: parent
        spacing: 10
        BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: visible }
        Label {
            text: ShellServices.uiText(tab.albums ? "正在加载专辑列表..." : "正在加载艺人列表...", S.localeName)
            color: ThemeProvider.secondaryTextColor
            font.pixelSize: 14
        }
    }
    Column {
        objectName: tab.prefix + "-error"
        visible: controller.contentState === LibraryCategoryTabController.Error
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 10
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: S.loadFailed
            color: ThemeProvider.isLight ? "black" : "white"
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        Label {
            objectName: tab.prefix + "-error-text"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: controller.errorIsKey ? S.message(controller.errorText, [], S.localeName)
                                        : ShellServices.uiText(controller.errorText, S.localeName)
            color: ThemeProvider.secondaryTextColor
            font.pixelSize: 14
        }
        Button {
            objectName: tab.prefix + "-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.retry
            onClicked: controller.refresh()
        }
    }
    EmptyStateView {
        objectName: tab.prefix + "-empty"
        anchors.fill: parent
        visible: controller.contentState === LibraryCategoryTabController.Empty
        preset: tab.albums ? "album" : "artist"
    }

    Component {
        id: albumCard
        AlbumCardWidget {
            property var row: parent ? parent.row : ({})
            album: row.name ?? ""
            artist: row.artist ?? ""
            songCount: row.songCount ?? 0
            coverSource: LibraryPageServices.coverUrl(row.coverArt ?? "")
            isGridMode: tab.isGridMode
            hasLongPressAction: true
            hasMoreAction: true
            onClicked: detail.openAlbum(row)
            onLongPressed: tab.openActions(row)
            onMoreTapped: tab.openActions(row)
        }
    }
    Component {
        id: artistCard
        ArtistCardWidget {
            property var row: parent ? parent.row : ({})
            // The delegate's index: a reused card is built again for another row.
            readonly property int rowIndex: parent ? parent.index : -1
            name: row.name ?? ""
            songCount: row.songCount ?? 0
            isFollowed: row.followed ?? false
            photoSource: row.photo ?? ""
            hasFollowAction: !tab.isGridMode
            isGridMode: tab.isGridMode
            hasLongPressAction: true
            hasMoreAction: true
            onClicked: detail.openArtist(row)
            onLongPressed: tab.openActions(row)
            onMoreTapped: tab.openActions(row)
            onFollowTapped: controller.toggleFollow(rowIndex)
            // Photos are asked for only for cards that were built.
            onRowIndexChanged: if (rowIndex >= 0) controller.artistCardBuilt(rowIndex)
            Component.onCompleted: if (rowIndex >= 0) controller.artistCardBuilt(rowIndex)
        }
    }

    ListView {
        id: list
        objectName: tab.prefix + "-list"
        // What the tab shows, not whether it is seen: another tab or a page over the library hides
        // it, and a model emptied then would bring the list back at its top.
        readonly property bool shows: !tab.isGridMode && controller.contentState === LibraryCategoryTabController.Content
        visible: shows
        anchors.fill: parent
        anchors.leftMargin: 16
        // Room for the letter bar.
        anchors.rightMargin: 50
        topMargin: 8
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoom
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: shows ? controller.model : null
        reuseItems: true
        // Past the letter bar's 50, what a row's trailing end still gives up to the floating
        // volume button's lane, so its more button never lies under that button.
        readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(list, list.parent).trailingLane - 50)
        delegate: Loader {
            required property int index
            required property var row
            objectName: tab.prefix + "-row-" + index
            x: list.effectiveLayoutDirection === Qt.RightToLeft ? list.rowLane : 0
            width: ListView.view.width - list.rowLane
            height: tab.albums ? 74 : 72
            sourceComponent: tab.albums ? albumCard : artistCard
        }
        // Scrolling up a letter view toward its top, or pulling past it, asks for the earlier letter.
        property real lastContentY: 0
        onContentYChanged: {
            const up = contentY < lastContentY
            lastContentY = contentY
            if (up && !controller.canPullToRefresh && contentY - originY < tab.nearEndPx) {
                controller.requestEarlierLetter()
                return
            }
            tab.checkNearEnd(list)
        }
        onDraggingVerticallyChanged: if (draggingVertically) controller.dragStarted()
        onVerticalOvershootChanged: if (draggingVertically && verticalOvershoot < 0) controller.requestEarlierLetter()
        ScrollBar.vertical: ScrollBar {}
    }
    GridView {
        id: grid
        objectName: tab.prefix + "-grid"
        readonly property bool shows: tab.isGridMode && controller.contentState === LibraryCategoryTabController.Content
        visible: shows
        anchors.fill: parent
        anchors.leftMargin: 16
        // The floating buttons' lane, on the side they stand (the anchors mirror with them).
        anchors.rightMargin: Math.max(16, ShellServices.bottomChromeScopeOf(grid, grid.parent).trailingLane)
        topMargin: 8
        bottomMargin: ShellServices.bottomChromeScopeOf(grid, grid.parent).listEndRoom
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: shows ? controller.model : null
        reuseItems: true
        // Three columns, 12 between them and 16 between rows; a cell is the
        // card's square cover and its two lines of text.
        cellWidth: Math.floor(width / 3)
        cellHeight: Math.round((cellWidth - 12) * 0.9) + 48 + 16
        delegate: Item {
            required property int index
            required property var row
            width: grid.cellWidth
            height: grid.cellHeight
            Loader {
                objectName: tab.prefix + "-cell-" + parent.index
                property var row: parent.row
                readonly property int index: parent.index
                x: 6
                width: parent.width - 12
                height: parent.height - 16
                sourceComponent: tab.albums ? albumCard : artistCard
            }
        }
        onContentYChanged: tab.checkNearEnd(grid)
        ScrollBar.vertical: ScrollBar {}
    }
    AlphabetNavigation {
        objectName: tab.prefix + "-alphabet"
        visible: list.visible
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 8
        // It does not scroll: it ends above the volume button, not at the list's end room, which in a
        // low window leaves its letters too little height.
        anchors.bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).footRoom
        currentLetter: controller.highlightedLetter
        onLetterSelected: letter => controller.letterSelected(letter)
        onLetterReleased: letter => controller.letterReleased(letter)
    }
    // The letter under the finger, large in the middle of the list; it takes no touches.
    Rectangle {
        objectName: tab.prefix + "-letter-bubble"
        visible: controller.highlightedLetter !== "" && list.visible
        anchors.centerIn: list
        width: 80
        height: 80
        radius: 12
        readonly property bool white: ThemeProvider.isLight
        color: white ? Qt.rgba(0, 0, 0, 0.12) : Qt.rgba(1, 1, 1, 0.16)
        Text {
            anchors.centerIn: parent
            text: controller.highlightedLetter
            color: parent.white ? "black" : "white"
            font.pixelSize: 50
            font.bold: true
        }
    }
    PullToRefresh {
        id: pull
        // In a letter view a pull at the top asks for the earlier letters instead.
        readonly property bool allowed: tab.isGridMode || controller.canPullToRefresh
        target: tab.view
        refreshing: false
        visible: allowed && (refreshing || progress > 0)
        onRefreshRequested: if (allowed) controller.refresh()
    }
}
