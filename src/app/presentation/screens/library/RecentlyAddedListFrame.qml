import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The frame of the recently added songs, albums and new artists: a title
// with a back arrow over a pull-to-refresh list of at most 20 rows.
Item {
    id: frame
    objectName: "recently-added-list"
    property string screenName
    property alias kind: list.kind
    property var source: []
    property string title
    property string emptyTitle
    property string emptyDetail
    readonly property alias list: list
    readonly property PageNavigation navigation: PageNavigation { page: frame }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    function handleBack() { navigation.back() }

    RecentlyAddedListController {
        id: list
        services: LibraryPageServices
        source: frame.source
        onToastRequested: text => ToastUtils.show(text)
        onMessageRequested: key => ToastUtils.show(S.message(key, [], S.localeName))
    }

    LibraryDetailRoutes {
        id: detail
        from: frame
        onChanged: list.refresh()
    }
    // A song's options: the library's shared song actions over the list's rows.
    LibrarySongActionsHost {
        id: songActions
        rows: list.songRows
        onSongRemoved: list.refresh()
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    Item {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 48
        ToolButton {
            objectName: "recently-added-back"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 44; height: 44
            Accessible.name: S.back
            onClicked: frame.handleBack()
            BackChevron {
                anchors.centerIn: parent
                width: 22; height: 22
                tint: frame.textColor
            }
        }
        Label {
            objectName: "recently-added-title"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 120)
            elide: Text.ElideRight
            text: frame.title
            color: frame.textColor
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
    }

    Column {
        objectName: "recently-added-empty"
        visible: list.rows.length === 0
        anchors.centerIn: parent
        spacing: 8
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: frame.emptyTitle
            color: frame.textColor
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: frame.emptyDetail
            color: ThemeProvider.secondaryTextColor
            font.pixelSize: 14
        }
    }

    ListView {
        id: rows
        // Rows keep their trailing buttons clear of the floating volume button, less what lies right of the list.
        readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(rows, rows.parent).trailingLane
                                                    - anchors.rightMargin)
        objectName: "recently-added-rows"
        visible: list.rows.length > 0
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        topMargin: 8
        bottomMargin: Math.max(24, ShellServices.bottomChromeScopeOf(rows, rows.parent).listEndRoom)
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: list.rows
        delegate: Loader {
            required property var modelData
            required property int index
            objectName: "recently-added-row-" + index
            // A song row keeps the lane inside itself; a card row ends before it.
            width: ListView.view.width - (list.kind === RecentlyAddedListController.Songs ? 0 : rows.rowLane)
            sourceComponent: list.kind === RecentlyAddedListController.Songs ? songRow
                           : list.kind === RecentlyAddedListController.Albums ? albumRow : artistRow
            property var row: modelData
        }
    }
    PullToRefresh {
        target: rows
        refreshing: list.isRefreshing
        onRefreshRequested: list.refresh()
    }

    Component {
        id: songRow
        MusicItemWidget {
            trailingLane: rows.rowLane
            // Read again when the row at this place changes in place.
            music: parent.row.identity !== undefined ? list.songRecord(parent.index) : ({})
            title: parent.row.title
            album: parent.row.album
            format: parent.row.format
            coverSource: LibraryPageServices.coverUrl(parent.row.coverArt ?? "")
            isFavorite: parent.row.isFavorite
            isPreparing: list.pendingPlayIdentity !== "" && parent.row.identity === list.pendingPlayIdentity
            hasMoreAction: true
            onClicked: list.playRow(parent.index)
            onMoreTapped: songActions.openOptions(list.songRecord(parent.index))
        }
    }
    Component {
        id: albumRow
        AlbumCardWidget {
            album: parent.row.name
            artist: parent.row.artist
            songCount: parent.row.songCount
            coverSource: LibraryPageServices.coverUrl(parent.row.coverArt ?? "")
            onClicked: detail.openAlbum(parent.row)
        }
    }
    Component {
        id: artistRow
        ArtistCardWidget {
            name: parent.row.name
            songCount: parent.row.songCount
            isFollowed: parent.row.followed
            onClicked: detail.openArtist(parent.row)
        }
    }
}
