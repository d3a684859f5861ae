import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// One QQ Music singer: portrait, name, the introduction entry, play all and
// follow, then the songs or the albums. The controller decides; this draws
// its state and forwards presses.
Item {
    id: page
    objectName: "qq-artist-detail-page"
    property string screenName
    property var artist: ({})
    property bool initiallyFollowed: false
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property real sc: QqMusicDisplay.designScale(width)
    readonly property StreamingRowModel shown: controller.selectedTab === 0 ? controller.songs : controller.albums
    readonly property var tabNames: ["单曲", "专辑"]
    // A window too low for the header to keep its tabs above the page's foot even without the
    // portrait: the tabs stand in the top bar instead, where the chrome never covers them.
    readonly property bool tabsInTopBar: grid.headerItem !== null && grid.headerItem.tabsDoNotFit
    function handleBack() { navigation.back() }

    QqMusicArtistDetailController {
        id: controller
        services: QqMusicPageServices
        localeName: S.localeName
        artist: page.artist
        initiallyFollowed: page.initiallyFollowed
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { properties: properties })
    }
    Component.onCompleted: controller.refresh()

    QqMusicCoverGradient { id: coverColors; artwork: DeviceCoverArtworkSource; url: controller.coverUrl }
    Rectangle { anchors.fill: parent; color: "black" }
    // The portrait's colours once it gives them; the section's green-grey until then.
    CoverToBlackGradientBackground {
        objectName: "qq-artist-background"
        anchors.fill: parent
        topColor: "#2B3A35"
        paletteColors: coverColors.colors
    }
    Item {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 54 * page.sc
        QqMusicBackButton {
            objectName: "qq-detail-back"
            onClicked: page.navigation.back()
        }
        QqMusicMoreIcon {
            objectName: "qq_music_detail_top_more"
            vertical: false
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            onClicked: artistSheet.open()
        }
        Row {
            anchors.centerIn: parent
            spacing: 24 * page.sc
            visible: page.tabsInTopBar
            Repeater { model: page.tabsInTopBar ? page.tabNames : []; delegate: artistTab }
        }
    }
    // The singer's sheet: its one entry adds every playable song to the player's queue.
    Menu {
        id: artistSheet
        // Followed by the navigator: Escape closes the sheet first, not the page under it.
        // A small menu: the bottom bar stays.
        readonly property bool keepsBottomChrome: true
        Component.onCompleted: RootPopupRouteProvider.follow(artistSheet)
        x: page.width - width - 12
        y: topBar.height
        MenuItem {
            objectName: "qq-artist-add-all"
            text: ShellServices.uiText("全部添加到当前播放列表", S.localeName)
            onTriggered: controller.addAllToQueue()
        }
    }
    GridView {
        id: grid
        objectName: "qq-artist-list"
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        readonly property bool songs: controller.selectedTab === 0
        readonly property real side: 20 * page.sc
        // A song row ends short of the list's edge; its more button keeps clear of the floating volume button.
        readonly property real rowEnd: 12 * page.sc
        readonly property QtObject chrome: ShellServices.bottomChromeScopeOf(grid, grid.parent)
        readonly property real rowLane: Math.max(0, chrome.trailingLane - rowEnd)
        readonly property real albumWidth: QqMusicDisplay.albumCardWidth(width - 2 * side, 16 * page.sc, page.sc)
        cellWidth: songs ? width : albumWidth + 16 * page.sc
        // Whole pixels: a fractional row height makes the grid's content height flicker by a rounding
        // error as rows enter and leave its cache, and each flicker put a pull back at the top mid-drag.
        cellHeight: Math.round(songs ? 56 * page.sc + 20 * page.sc : albumWidth * 53 / 43 + 20 * page.sc)
        leftMargin: songs ? 0 : side
        model: page.shown
        header: artistHeader
        // Inside the footer "page" names its list page, so these are read from the grid.
        readonly property real sc: page.sc
        readonly property StreamingRowModel shownRows: page.shown
        footer: StreamingMoreFooter {
            width: grid.width
            rows: grid.shownRows
            page: controller.list
            prefix: "qq-artist"
            accent: "#00F285"
            textColor: "#9EA1A8"
            sc: grid.sc
            loadingHeight: 56 * grid.sc
            // The page's own now-playing bar's room outside the shell; inside, the shell's.
            bottomRoom: grid.chrome.listEndRoomOr(108 * grid.sc)
        }
        onContentYChanged: nearEnd()
        onContentHeightChanged: Qt.callLater(nearEnd)
        function nearEnd() {
            if (contentHeight > 0 && contentY + height >= contentHeight + originY - 180 * page.sc) controller.loadMore()
        }
        delegate: Item {
            id: cell
            required property var record
            readonly property var row: record
            required property int index
            required property string mark
            width: grid.cellWidth
            height: grid.cellHeight
            QqMusicPurchasedSongTile {
                objectName: "qq-artist-song-" + cell.index
                visible: grid.songs
                enabled: visible
                // From the leading edge, so a mirrored page keeps the same margins on its own sides.
                anchors { left: parent.left; right: parent.right; leftMargin: 20 * page.sc; rightMargin: grid.rowEnd }
                trailingLane: grid.rowLane
                song: cell.row
                index: cell.index
                numbered: true
                sc: page.sc
                playbackState: grid.songs ? cell.mark : "idle"
                onPressed_: controller.playSong(cell.index)
                onMorePressed: controller.list.openMore(cell.index)
            }
            QqMusicAlbumCard {
                objectName: "qq-artist-album-" + cell.index
                visible: !grid.songs
                enabled: visible
                width: grid.albumWidth
                height: parent.height - 20 * page.sc
                sc: page.sc
                album: cell.row
                onTapped: controller.openAlbum(cell.index)
            }
        }
    }
    PullToRefresh {
        target: grid
        accent: "#00F285"
        refreshing: controller.songs.state.loading || controller.albums.state.loading
        onRefreshRequested: controller.refresh()
    }

    // A tab: its name, green with a bar under it while chosen.
    Component {
        id: artistTab
        Item {
            id: tab
            required property string modelData
            required property int index
            objectName: "qq-artist-tab-" + index
            width: label.implicitWidth
            height: 34 * page.sc
            Text {
                id: label
                text: ShellServices.uiText(tab.modelData, S.localeName)
                color: controller.selectedTab === tab.index ? "#00F285" : "white"
                font.pixelSize: 16 * page.sc
                font.weight: controller.selectedTab === tab.index ? Font.DemiBold : Font.Normal
            }
            Rectangle {
                visible: controller.selectedTab === tab.index
                anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
                width: 16 * page.sc; height: 3 * page.sc; radius: height / 2
                color: "#00F285"
            }
            PressArea { onClicked: controller.selectedTab = tab.index }
        }
    }
    Component {
        id: artistHeader
        Column {
            id: header
            width: grid.width
            spacing: 14 * page.sc
            topPadding: 8 * page.sc
            // In a low window the portrait gives way, down to none, so the tabs stand above what the
            // chrome floats over the page's foot and take their own press; lower still, they go up
            // into the top bar. Summed by each item's own condition: `visible` reads false while a
            // page covers this one.
            readonly property bool hasEntry: controller.description !== ""
            readonly property real tabsHeight: 34 * page.sc
            readonly property real besidePortrait: topPadding + nameLabel.height + (hasEntry ? entry.height + spacing : 0)
                                                   + actions.height + tabsHeight + 2 * spacing
            readonly property real room: grid.height - grid.chrome.footRoom
            readonly property bool tabsDoNotFit: besidePortrait > room
            readonly property real portraitSide: tabsDoNotFit ? 150 * page.sc : Math.min(150 * page.sc, room - besidePortrait - spacing)
            QqMusicCover {
                objectName: "qq-artist-portrait"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: header.portraitSide >= 48 * page.sc
                width: Math.max(0, header.portraitSide)
                height: width
                round: true
                bordered: false
                source: controller.coverSource
                placeholder: "qrc:/Vessany/assets/images/svg/qq_music_default_artist_cover.svg"
            }
            Text {
                id: nameLabel
                objectName: "qq-artist-name"
                width: parent.width - 40 * page.sc
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: controller.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: 22 * page.sc
                font.weight: Font.Bold
            }
            ForwardLabel {
                id: entry
                objectName: "qq_music_artist_description_entry"
                visible: header.hasEntry
                anchors.horizontalCenter: parent.horizontalCenter
                text: ShellServices.uiText("艺人简介", S.localeName)
                color: "#B9BBBE"
                pixelSize: 13 * page.sc
                PressArea { anchors.margins: -8; onClicked: controller.openDescription() }
            }
            QqMusicArtistDetailActions {
                id: actions
                anchors.horizontalCenter: parent.horizontalCenter
                sc: page.sc
                collected: controller.followed
                busy: controller.followBusy
                canPlayAll: controller.list.canPlayAll
                onPlayAllPressed: controller.playAll()
                onSecondPressed: controller.toggleFollow()
            }
            Row {
                id: tabs
                visible: !page.tabsInTopBar
                // As wide as the rows: a mirrored Row starts its tabs at the leading edge of that width.
                x: 20 * page.sc
                width: parent.width - 40 * page.sc
                spacing: 24 * page.sc
                Repeater { model: page.tabsInTopBar ? [] : page.tabNames; delegate: artistTab }
            }
            Item {
                width: parent.width
                height: 80 * page.sc
                visible: page.shown.state.loading || page.shown.state.failed || page.shown.state.signedOut
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: page.shown.state.loading
                    running: visible
                    width: 28; height: 28
                    Material.accent: "#00F285"
                }
                Text {
                    objectName: "qq-detail-retry"
                    anchors.centerIn: parent
                    visible: page.shown.state.failed || page.shown.state.signedOut
                    width: Math.min(implicitWidth, parent.width - 40)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    textFormat: Text.PlainText
                    text: (page.shown.state.message.trim() !== "" ? LibrarySheetRules.uiText(page.shown.state.message, S.localeName) : S.loadFailed) + " · " + S.retry
                    color: "#9EA1A8"
                    font.pixelSize: 14 * page.sc
                    PressArea { anchors.margins: -10; onClicked: page.shown.state.retry() }
                }
            }
            Item { width: 1; height: 4 * page.sc }
        }
    }
}
