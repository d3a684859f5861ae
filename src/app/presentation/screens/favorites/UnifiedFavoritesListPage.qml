import QtQuick
import QtQuick.Controls
import Vessany

// Every entry of one favourites section: songs as rows, playlists, albums and
// artists as a grid of two columns (more on a wide window). Pages as the user scrolls and pulls to refresh.
Item {
    id: page
    objectName: "favorites-list-page"
    property string screenName
    // Set by the hub that opens the page.
    property UnifiedFavoritesController hub
    property string sectionId
    readonly property alias list: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property bool songListDesign: controller.songListDesign
    readonly property bool light: ThemeProvider.isLight && !songListDesign
    readonly property color textColor: light ? "black" : "white"
    readonly property color secondaryColor: songListDesign ? "#8D8E91" : light ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
    readonly property color rowColor: songListDesign ? "transparent" : light ? "#F0F1F3" : "#1C1C1E"
    readonly property color tileColor: light ? Qt.rgba(0, 0, 0, 0.04) : Qt.rgba(1, 1, 1, 0.06)
    readonly property real headerHeight: songListDesign ? 62 : 70
    function handleBack() { navigation.back() }

    UnifiedFavoritesListController {
        id: controller
        hub: page.hub
        sectionId: page.sectionId
        localeName: S.localeName
        onNotice: text => ToastUtils.show(text, 2000)
        onOpenRoute: (route, properties, bottomBar) => {
            const opened = AppNavigator.push(page, route, { bottomBarBehavior: bottomBar, properties: properties })
            // The collection may have changed on its page.
            if (opened) opened.finished.connect(() => controller.refresh())
        }
    }
    Component.onCompleted: controller.start()

    Rectangle {
        anchors.fill: parent
        color: page.songListDesign ? "black" : ThemeProvider.pageBackgroundColor
    }

    // ---- header -------------------------------------------------------------------------
    Item {
        id: header
        z: 2
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: page.headerHeight
        ToolButton {
            id: back
            objectName: "favorites-list-back"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            Accessible.name: S.back
            ToolTip.visible: hovered
            ToolTip.text: S.back
            onClicked: page.handleBack()
            BackChevron {
                anchors.centerIn: parent
                width: 24; height: 24
                tint: page.textColor
            }
        }
        Label {
            objectName: "favorites-list-title"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * (back.width + 8))
            text: controller.titleCount >= 0
                  ? S.message("unifiedFavoritesTitleWithCount", [controller.title, controller.titleCount], S.localeName)
                  : controller.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: page.textColor
            font.pixelSize: 20
            font.weight: page.songListDesign ? Font.Medium : Font.DemiBold
        }
    }

    // ---- what covers the content ------------------------------------------------------------
    Item {
        id: content
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }

        BusyIndicator {
            objectName: "favorites-list-loading"
            anchors.centerIn: parent
            visible: controller.body === "spinner"
            running: visible
        }

        Column {
            objectName: "favorites-list-failure"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            spacing: 16
            visible: controller.body === "failure"
            Label {
                objectName: "favorites-list-failure-message"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: controller.errorText
                textFormat: Text.PlainText
                color: page.secondaryColor
                font.pixelSize: 14
            }
            Button {
                objectName: "favorites-list-retry"
                anchors.horizontalCenter: parent.horizontalCenter
                highlighted: true
                text: S.retry
                onClicked: controller.refresh()
            }
        }

        Flickable {
            id: emptyArea
            objectName: "favorites-list-empty"
            anchors.fill: parent
            visible: controller.body === "empty"
            contentHeight: Math.max(height + 1, emptyLabel.height)
            boundsBehavior: Flickable.DragOverBounds
            Label {
                id: emptyLabel
                width: parent.width
                height: page.height * 0.55
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: S.unifiedFavoritesNoFavoriteContent
                color: page.secondaryColor
                font.pixelSize: 13
            }
        }
        PullToRefresh {
            target: emptyArea
            refreshing: controller.refreshing
            onRefreshRequested: controller.refresh()
        }

        // ---- songs ----------------------------------------------------------------------------
        ListView {
            id: songList
            // Rows keep their more button clear of the floating volume button, less the list's own margin.
            readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(songList, songList.parent).trailingLane
                                                        - rightMargin)
            objectName: "favorites-list-songs"
            anchors.fill: parent
            // What the page shows, not whether it is seen: a page pushed over this one hides it, and
            // a model emptied then would bring the list back at its top.
            readonly property bool shows: controller.body === "" && controller.resourceType === "song"
            visible: shows
            clip: true
            leftMargin: 20
            rightMargin: 20
            topMargin: page.songListDesign ? 12 : 20
            // The mini player and the tab bar sit over the last rows.
            bottomMargin: ShellServices.bottomChromeScopeOf(songList, songList.parent).listEndRoom
            spacing: page.songListDesign ? 20 : 8
            boundsBehavior: Flickable.DragOverBounds
            model: shows ? controller.rows : null
            delegate: Rectangle {
                id: songRow
                required property int index
                required property var row
                objectName: "favorites-list-row-" + index
                width: ListView.view.width - songList.leftMargin - songList.rightMargin
                height: page.songListDesign ? 56 : 64
                radius: 8
                color: page.rowColor
                FavoriteSongTile {
                    objectName: "favorites-list-song"
                    anchors { fill: parent; leftMargin: page.songListDesign ? 0 : 8
                              rightMargin: Math.max(page.songListDesign ? 0 : 4, songList.rowLane) }
                    item: Object.assign({}, songRow.row, {
                        state: controller.playbackRevision >= 0 ? controller.stateAt(songRow.index) : "idle"
                    })
                    artworkSize: page.songListDesign ? 56 : 48
                    textColor: page.textColor
                    secondaryColor: page.secondaryColor
                    hasActions: songRow.row.hasActions === true
                    onClicked: controller.open(songRow.index)
                    onMoreRequested: page.openSongActions(songRow.index)
                }
            }
            footer: Item {
                width: songList.width - songList.leftMargin - songList.rightMargin
                height: controller.loadingMore ? 54 : 0
                BusyIndicator {
                    objectName: "favorites-list-more"
                    anchors.centerIn: parent
                    width: 22; height: 22
                    visible: controller.loadingMore
                    running: visible
                }
            }
            onContentYChanged: controller.loadMoreIfNeeded(lastVisible())
            function lastVisible() {
                const i = indexAt(width / 2, contentY + height - 1)
                return i >= 0 ? i : count - 1
            }
            ScrollBar.vertical: ScrollBar {}
        }
        PullToRefresh {
            target: songList
            refreshing: controller.refreshing
            onRefreshRequested: controller.refresh()
        }

        // ---- playlists, albums, artists ------------------------------------------------------
        GridView {
            id: grid
            objectName: "favorites-list-grid"
            readonly property bool artists: controller.resourceType === "artist"
            readonly property real tileWidth: controller.tileWidth(content.width)
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 4
            readonly property bool shows: controller.body === "" && controller.resourceType !== "song"
            visible: shows
            clip: true
            topMargin: 20
            bottomMargin: ShellServices.bottomChromeScopeOf(grid, grid.parent).listEndRoom
            cellWidth: tileWidth + 10
            cellHeight: controller.tileHeight(artists, content.width) + 12
            boundsBehavior: Flickable.DragOverBounds
            model: shows ? controller.rows : null
            delegate: ItemDelegate {
                id: cell
                required property int index
                required property var row
                objectName: "favorites-list-cell-" + index
                width: grid.tileWidth
                height: grid.cellHeight - 12
                padding: 0
                // A tile leads on to its album, artist or playlist: a Tab stop of its own.
                focusPolicy: Qt.TabFocus
                background: Item {}
                FocusRing { }
                onClicked: controller.open(index)
                contentItem: Column {
                    spacing: 8
                    Item {
                        width: grid.tileWidth
                        height: grid.tileWidth
                        PlaylistCoverWidget {
                            visible: cell.row.type === "playlist"
                            size: grid.tileWidth
                            cornerRadius: 8
                            playlistName: cell.row.title
                            coverUrls: cell.row.coverUrls
                            baseUrl: FavoriteHubServices.coverBaseUrl()
                        }
                        SharedMusicCover {
                            visible: cell.row.type !== "playlist"
                            size: grid.tileWidth
                            cornerRadius: grid.artists ? grid.tileWidth / 2 : 8
                            title: cell.row.title
                            source: cell.row.artwork
                        }
                    }
                    Label {
                        width: grid.tileWidth
                        text: cell.row.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: grid.artists ? Text.AlignHCenter : Text.AlignLeft
                        color: page.textColor
                        font.pixelSize: 16
                    }
                    Label {
                        width: grid.tileWidth
                        visible: !grid.artists
                        text: cell.row.subtitle
                              || (cell.row.itemCount !== undefined && cell.row.itemCount !== null
                                  ? S.message("songsCountShort", [cell.row.itemCount], S.localeName) : "")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: page.secondaryColor
                        font.pixelSize: 14
                    }
                }
            }
            footer: Item {
                width: grid.width
                height: controller.loadingMore ? 54 : 0
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 22; height: 22
                    visible: controller.loadingMore
                    running: visible
                }
            }
            onContentYChanged: {
                const i = indexAt(width / 2, contentY + height - 1)
                controller.loadMoreIfNeeded(i >= 0 ? i : count - 1)
            }
            ScrollBar.vertical: ScrollBar {}
        }
        PullToRefresh {
            target: grid
            refreshing: controller.refreshing
            onRefreshRequested: controller.refresh()
        }
    }

    function openSongActions(row) {
        const record = controller.songRecord(row)
        if (Object.keys(record).length > 0) actions.openOptions(record)
        // A streaming service's own song actions come with its pages.
        else ToastUtils.show(ShellServices.uiText("暂不支持此来源的歌曲操作", S.localeName), 2000)
    }
    LibrarySongActionsHost {
        id: actions
        rows: controller.rows
        allowLibraryActions: false
        offersPlayNext: false
        onFavoriteChanged: controller.refresh()
    }
    Keys.onEscapePressed: page.handleBack()
}
