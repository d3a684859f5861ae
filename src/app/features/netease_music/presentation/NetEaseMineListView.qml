import QtQuick
import QtQuick.Controls
import Vessany

// One of the listener's NetEase lists in full, as the four mine pages draw
// it: a bar with back and the title, then a spinner, the error with retry,
// the empty text, a two-column grid of playlists, albums or artists, or the
// songs, as the list's route draws its rows. `route` names the list;
// `knownCount` is the opener's count.
Item {
    id: view
    required property string route
    property int knownCount: 0
    // Whether a pull (or F5) loads the list again; else only its Retry does.
    property bool pullable: true
    property real topInset: 0
    readonly property alias controller: controller
    readonly property int rowStyle: controller.rowStyle
    readonly property bool songs: rowStyle === StreamingRowStyle.Song
    // Two columns on a phone; a wide window adds columns rather than blowing the cards up.
    readonly property int columns: Math.max(2, Math.floor((width - 40 + 16) / 216))
    readonly property real cellWidth: Math.floor((width - 40 - 16 * (columns - 1)) / columns)
    signal back()
    signal openRoute(string route, var properties)

    StreamingListController {
        id: controller
        route: view.route
        services: NetEaseMusicScreens
        given: ({ knownCount: view.knownCount })
        localeName: S.localeName
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => view.openRoute(route, properties)
    }
    readonly property StreamingListPage listPage: controller.list
    readonly property bool reloading: !!listPage && listPage.state.loading && controller.count > 0

    Rectangle { anchors.fill: parent; color: "black" }

    Item {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: view.topInset + 10 }
        height: 32
        NetEaseBackButton {
            objectName: "netease-mine-back"
            // Anchored, so it stands at the leading edge in a mirrored layout too.
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            onClicked: view.back()
        }
        Label {
            objectName: "netease-mine-title"
            anchors { left: parent.left; right: parent.right; leftMargin: 56; rightMargin: 56; verticalCenter: parent.verticalCenter }
            horizontalAlignment: Text.AlignHCenter
            text: controller.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 17
            font.bold: true
        }
    }

    // Loading, empty or failed with Retry, one at a time, in NetEase's own looks.
    NetEaseDetailStateView {
        anchors.fill: parent
        visible: controller.count === 0 && shows
        loadState: view.listPage ? view.listPage.state : null
        prefix: "netease-mine"
        errorText: controller.errorText
        emptyText: controller.emptyText
        errorColor: "#FF6B6B"
        textWidth: view.width - 60
    }

    GridView {
        id: grid
        objectName: "netease-mine-grid"
        visible: !view.songs && controller.count > 0
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom; leftMargin: 20; rightMargin: 4; topMargin: 16 }
        cellWidth: view.cellWidth + 16
        cellHeight: view.cellWidth + (view.rowStyle === StreamingRowStyle.Playlist ? 54 : 34)
        bottomMargin: 112
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: view.songs || !view.listPage ? null : view.listPage.rows
        focus: !view.songs
        Keys.onPressed: (event) => {
            if (event.key !== Qt.Key_F5 || !view.pullable) return
            event.accepted = true
            gridPull.requestRefresh()
        }
        delegate: AbstractButton {
            id: cell
            required property string title
            required property string subtitle
            required property string cover
            required property int index
            objectName: "netease-mine-card-" + index
            width: view.cellWidth
            height: grid.cellHeight - 8
            Accessible.name: title
            background: Item {}
            onClicked: controller.open(index)
            contentItem: Column {
                spacing: 6
                Item {
                    width: view.cellWidth
                    height: view.cellWidth
                    NetEaseVinylDisc {
                        visible: view.rowStyle === StreamingRowStyle.Album
                        x: parent.width * 0.16
                        width: parent.width * 0.84; height: width
                    }
                    NetEaseCardCover {
                        width: view.rowStyle === StreamingRowStyle.Album ? parent.width * 0.84 : parent.width
                        height: width
                        url: cell.cover
                        radius: view.rowStyle === StreamingRowStyle.Album ? 12 : 14
                        round: view.rowStyle === StreamingRowStyle.Singer
                    }
                }
                Label {
                    width: view.cellWidth
                    horizontalAlignment: view.rowStyle === StreamingRowStyle.Singer ? Text.AlignHCenter : Text.AlignLeft
                    text: cell.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 14
                }
                StreamingRowText {
                    // A playlist says its track count under its title.
                    visible: view.rowStyle === StreamingRowStyle.Playlist
                    width: view.cellWidth
                    text: cell.subtitle
                    color: "#8D8E91"
                    font.pixelSize: 12
                }
            }
        }
    }
    PullToRefresh {
        id: gridPull
        // The playlist grids reload only by their retry.
        target: view.pullable ? grid : null
        refreshing: view.reloading
        accent: "#E5484D"
        onRefreshRequested: view.listPage.reload()
    }

    ListView {
        id: list
        objectName: "netease-mine-songs"
        // Rows keep their more icon clear of the floating volume button, less what lies right of the list.
        readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(list, list.parent).trailingLane
                                                    - anchors.rightMargin)
        visible: view.songs && controller.count > 0
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom; leftMargin: 20; rightMargin: 20; topMargin: 16 }
        spacing: 18
        bottomMargin: 112
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: view.songs && view.listPage ? view.listPage.rows : null
        focus: view.songs
        Keys.onPressed: (event) => {
            if (event.key !== Qt.Key_F5) return
            event.accepted = true
            listPull.requestRefresh()
        }
        delegate: Item {
            id: songRow
            required property string title
            required property string subtitle
            required property string cover
            required property string mark
            required property int index
            objectName: "netease-mine-song-" + index
            width: list.width
            height: 48
            PressArea { anchors.fill: parent; Accessible.name: songRow.title; onClicked: controller.open(songRow.index) }
            NetEaseCardCover {
                id: songCover
                objectName: "netease-mine-song-cover"
                // Anchored, so it stands at the leading edge in a mirrored layout too.
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                width: 48; height: 48
                radius: 8
                url: songRow.cover
                iconSize: 18
                NetEasePlaybackCoverOverlay {
                    anchors.fill: parent
                    playback: songRow.mark
                    size: 18
                    cornerRadius: 8
                }
            }
            Column {
                anchors { left: songCover.right; leftMargin: 10; right: songMore.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                spacing: 4
                StreamingRowText {
                    objectName: "netease-mine-song-title"
                    width: parent.width
                    text: songRow.title
                    color: songRow.mark === "idle" ? "#F2F2F2" : "#E5484D"
                    font.pixelSize: 15
                }
                StreamingRowText {
                    width: parent.width
                    text: songRow.subtitle
                    color: "#8D8E91"
                    font.pixelSize: 12
                }
            }
            NetEaseMoreIcon {
                id: songMore
                anchors { right: parent.right; rightMargin: list.rowLane; verticalCenter: parent.verticalCenter }
                size: 22
                width: 34; height: 34
                assetPath: "qrc:/Vessany/assets/images/netease/icon_more.svg"
                PressArea {
                    objectName: "netease-mine-song-more"
                    anchors.fill: parent
                    Accessible.name: S.more
                    onClicked: view.listPage.openMore(songRow.index)
                }
            }
        }
    }
    PullToRefresh {
        id: listPull
        target: list
        refreshing: view.reloading
        accent: "#E5484D"
        onRefreshRequested: view.listPage.reload()
    }
}
