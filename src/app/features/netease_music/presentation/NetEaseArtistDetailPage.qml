import QtQuick
import QtQuick.Controls
import Vessany

// One NetEase artist: the picture, the name, play all, then its songs or its
// albums on two tabs. The controller decides; this draws and forwards presses.
Item {
    id: page
    objectName: "netease-artist-page"
    property string screenName
    property var card: ({})
    readonly property alias controller: controller
    readonly property QtObject chromeScope: ShellServices.bottomChromeScopeOf(page, page.parent)
    // The name's top edge on the page, per view; the bar turns solid once it is 8 px from the top.
    property real songsNameTop: height
    property real albumsNameTop: height
    readonly property bool pinned: (controller.currentTab === 0 ? songsNameTop : albumsNameTop) <= 8

    function open(route, properties) {
        AppNavigator.push(page, route, { properties: properties || {} })
    }
    function nearEnd(view) { return view.contentHeight > 0 && view.contentY + view.height >= view.contentHeight + view.originY - 260 }

    NetEaseArtistDetailController {
        id: controller
        screens: NetEaseMusicScreens
        localeName: S.localeName
        card: page.card
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => page.open(route, properties)
    }
    Component.onCompleted: controller.start()

    // The cover's colours fading to black, as the controller reads them.
    Rectangle {
        objectName: "netease-detail-background"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: controller.background[0] }
            GradientStop { position: 0.55; color: controller.background[1] }
            GradientStop { position: 1.0; color: controller.background[2] }
        }
    }

    Component {
        id: headerComponent
        Column {
            id: head
            property Flickable owner
            width: owner ? owner.width : 0
            spacing: 12
            Item { width: 1; height: 8 }
            NetEaseCardCover {
                objectName: "netease-artist-avatar"
                anchors.horizontalCenter: parent.horizontalCenter
                readonly property real side: Math.max(132, Math.min(180, head.width - 40))
                width: side; height: side
                round: true
                iconSize: 36
                url: controller.avatarUrl
            }
            Label {
                objectName: "netease-artist-name"
                width: parent.width - 40
                x: 20
                text: controller.name
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 22
                font.bold: true
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                readonly property real pageY: { head.owner ? head.owner.contentY : 0; return mapToItem(page, 0, 0).y }
                onPageYChanged: if (head.owner === songsView) page.songsNameTop = pageY; else page.albumsNameTop = pageY
            }
            NetEaseDetailActionsRow {
                objectName: "netease-artist-actions"
                x: 20
                width: parent.width - 40
                actions: controller.actions
                canPlayAll: controller.list.canPlayAll
                onPlayAll: controller.playAll()
            }
            Row {
                objectName: "netease-artist-tabs"
                // As wide as the rows: a mirrored Row starts its tabs at the leading edge of that width.
                x: 20
                width: parent.width - 40
                spacing: 24
                Repeater {
                    model: [S.neteaseArtistSongsTab, S.neteaseAlbumLabel]
                    delegate: AbstractButton {
                        id: tabButton
                        required property string modelData
                        required property int index
                        readonly property bool selected: controller.currentTab === index
                        objectName: "netease-artist-tab-" + index
                        implicitWidth: Math.max(tabLabel.implicitWidth, 20)
                        implicitHeight: tabLabel.implicitHeight + 6
                        background: null
                        onClicked: controller.list.tab = index
                        contentItem: Item {
                            Label {
                                id: tabLabel
                                text: tabButton.modelData
                                color: tabButton.selected ? "#FF3A3A" : "#8E8E93"
                                font.pixelSize: 16
                                font.weight: Font.Medium
                            }
                            Rectangle {
                                objectName: "netease-artist-tab-bar-" + tabButton.index
                                anchors { top: tabLabel.bottom; topMargin: 4; horizontalCenter: tabLabel.horizontalCenter }
                                height: 2; radius: 2
                                color: "#FF3A3A"
                                width: tabButton.selected ? 20 : 0
                                Behavior on width { NumberAnimation { duration: 180 } }
                            }
                        }
                    }
                }
            }
            Item {
                objectName: "netease-artist-message"
                width: parent.width
                // The albums tab of a loaded detail draws its grid's own state below.
                readonly property bool empty: controller.currentTab === 0 ? controller.songs.count === 0
                                                                         : controller.albums.count === 0 && !controller.hasDetail
                visible: empty
                // From the state, not `visible`: a covered page reads hidden, and its view would lose its place.
                height: empty ? 42 + messageColumn.height + 42 : 0
                Column {
                    id: messageColumn
                    anchors.centerIn: parent
                    spacing: 12
                    AccentSpinner {
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: controller.songs.state.loading && !controller.hasDetail
                        running: visible
                        accent: "#E5484D"
                    }
                    Label {
                        objectName: "netease-artist-error"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: !(controller.songs.state.loading && !controller.hasDetail)
                        width: Math.min(implicitWidth, head.width - 40)
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        text: controller.errorText !== "" ? controller.errorText
                              : controller.currentTab === 0 ? S.noSongsForArtist : S.noAlbums
                        textFormat: Text.PlainText
                        color: "#8E8E93"
                    }
                    Button {
                        objectName: "netease-artist-retry"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: !controller.songs.state.loading && controller.errorText !== ""
                        text: S.retry
                        flat: true
                        onClicked: controller.reload()
                    }
                }
            }
            NetEaseDetailStateView {
                objectName: "netease-artist-albums-state"
                width: parent.width
                readonly property bool wanted: controller.currentTab === 1 && controller.hasDetail && controller.albums.count === 0 && shows
                visible: wanted
                height: wanted ? 42 + 80 + 42 : 0
                loadState: controller.albums.state
                prefix: "netease-artist-albums"
                messageName: "netease-artist-albums-message"
                errorText: controller.albums.state.message
                emptyText: S.noAlbums
                errorColor: "#8E8E93"
                emptyColor: "#8E8E93"
                retryColor: ""
                textWidth: head.width - 40
            }
            Item { width: 1; height: 4 }
        }
    }

    ListView {
        id: songsView
        objectName: "netease-artist-songs"
        // Rows keep their more icon clear of the floating volume button, less the rows' own margin.
        readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(songsView, songsView.parent).trailingLane - 20)
        anchors.fill: parent
        visible: controller.currentTab === 0
        topMargin: topBar.height
        clip: true
        spacing: 15
        boundsBehavior: Flickable.DragOverBounds
        model: controller.songs
        header: Loader { sourceComponent: headerComponent; onLoaded: item.owner = songsView }
        footer: StreamingMoreFooter {
            accent: "#FF3A3A"
            // The view's own width: inside the footer "page" names its list page, not this page.
            width: songsView.width
            prefix: "netease-artist"
            rows: controller.songs
            page: controller.list
            idleHeight: 24
            loadingHeight: 56
            trailingLane: songsView.rowLane + 20
        }
        onContentYChanged: if (visible && page.nearEnd(songsView)) controller.loadMore()
        delegate: NetEaseDetailSongRow {
            required property var record
            required property string mark
            required property int index
            objectName: "netease-artist-song-" + index
            x: 20
            width: songsView.width - 40
            trailingLane: songsView.rowLane
            kind: "artist"
            song: record
            playback: mark
            fallbackArtist: controller.name
            onTapped: controller.playSong(index)
            onMore: controller.list.openMore(index)
        }
    }

    GridView {
        id: albumsView
        objectName: "netease-artist-albums"
        anchors { fill: parent; leftMargin: 20; rightMargin: 20 }
        visible: controller.currentTab === 1
        topMargin: topBar.height
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        // Two cards a row, 12 apart; rows 20 apart.
        readonly property real cardWidth: (width - 12) / 2
        cellWidth: width / 2
        cellHeight: cardWidth * 15 / 17 + 51.2 + 20
        model: controller.albums
        header: Loader { sourceComponent: headerComponent; onLoaded: item.owner = albumsView }
        footer: StreamingMoreFooter {
            accent: "#FF3A3A"
            width: albumsView.width
            prefix: "netease-artist-albums"
            rows: controller.albums
            page: controller.list
            idleHeight: 24
            loadingHeight: 56
        }
        onContentYChanged: if (visible && page.nearEnd(albumsView)) controller.loadMore()
        delegate: Item {
            id: cell
            required property string title
            required property string subtitle
            required property string cover
            required property int index
            width: albumsView.cellWidth
            height: albumsView.cellHeight
            NetEaseArtistAlbumCard {
                objectName: "netease-artist-album-" + cell.index
                x: cell.index % 2 === 0 ? 0 : albumsView.cellWidth - albumsView.cardWidth
                width: albumsView.cardWidth
                album: ({ title: cell.title, subtitle: cell.subtitle, coverUrl: cell.cover })
                onTapped: controller.openAlbum(cell.index)
            }
        }
    }

    NetEaseDetailTopBar {
        id: topBar
        objectName: "netease-artist-top-bar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: controller.name
        pinned: page.pinned
        backgroundColor: controller.pinnedColor
        onBack: page.chromeScope.closePlayerStreamingOverlayOrPop(page)
        onMore: controller.openMoreSheet()
    }
}
