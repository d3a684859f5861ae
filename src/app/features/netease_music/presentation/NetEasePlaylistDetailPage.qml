import QtQuick
import QtQuick.Controls
import Vessany

// One NetEase playlist: cover, title and creator over the cover's colours,
// play all and collect, the songs paged as the list nears its end. The
// controller decides; this draws and forwards presses.
Item {
    id: page
    objectName: "netease-playlist-detail-page"
    property string screenName
    property var card: ({})
    property var initiallyCollected: undefined
    property bool createdByUser: false
    property real topInset: 0
    readonly property alias controller: controller
    readonly property QtObject chromeScope: ShellServices.bottomChromeScopeOf(page, page.parent)
    readonly property real coverSide: Math.max(180, Math.min(260, width - 40))

    function handleBack() { chromeScope.closePlayerStreamingOverlayOrPop(page) }
    function open(route, properties) {
        AppNavigator.push(page, route, { properties: properties || {} })
    }
    // Only a move of the list asks for the next page; a change of its length only re-checks the pin.
    function followScroll(moved) {
        const title = list.headerItem ? list.headerItem.titleItem : null
        if (!title) return
        const maxY = list.contentHeight + list.topMargin + list.bottomMargin - list.height
        controller.scrolled(moved ? list.contentY - list.originY + list.topMargin : -1, maxY,
                            title.mapToItem(page, 0, 0).y, page.topInset)
    }

    NetEasePlaylistDetailController {
        id: controller
        screens: NetEaseMusicScreens
        localeName: S.localeName
        card: page.card
        initiallyCollected: page.initiallyCollected
        createdByUser: page.createdByUser
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => page.open(route, properties)
        onReleaseWindowImages: if (page.Window.window) page.Window.window.releaseResources()
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: "black" }
    CoverToBlackGradientBackground {
        anchors.fill: parent
        paletteColors: controller.gradient
    }

    ListView {
        id: list
        // Rows keep their more icon clear of the floating volume button, less what lies right of the list.
        readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(list, list.parent).trailingLane
                                                    - rightMargin)
        objectName: "netease-playlist-list"
        anchors.fill: parent
        topMargin: page.topInset + 52
        // The end room every list keeps for the shell's chrome, which decides it.
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoom
        leftMargin: 20
        rightMargin: 20
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: controller.list.rows
        spacing: 20
        clip: true
        focus: true
        // What a pull at the top asks for, without a touch.
        Keys.onPressed: (event) => {
            if (event.key !== Qt.Key_F5) return
            event.accepted = true
            pull.requestRefresh()
        }
        onContentYChanged: page.followScroll(true)
        onContentHeightChanged: page.followScroll(false)
        header: Column {
            readonly property alias titleItem: bigTitle
            width: list.width - list.leftMargin - list.rightMargin
            spacing: 10
            NetEaseNativeImage {
                objectName: "netease-playlist-cover"
                anchors.horizontalCenter: parent.horizontalCenter
                width: page.coverSide; height: page.coverSide
                imageUrl: controller.coverUrl
                placeholderComponent: NetEaseNoSpinnerLoading { icon: "note"; iconSize: 30; radius: 16 }
            }
            Label {
                id: bigTitle
                objectName: "netease-playlist-title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: controller.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font.pixelSize: 22
                font.bold: true
            }
            Label {
                objectName: "netease-playlist-subtitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: controller.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "#B8B8BC"
                font.pixelSize: 14
            }
            NetEaseDetailActionsRow {
                width: parent.width
                actions: controller.actions
                canPlayAll: controller.list.canPlayAll
                onPlayAll: controller.list.playAll()
                onCollect: controller.toggleCollect()
            }
            // Loading, empty or failed, one at a time, in NetEase's own looks.
            NetEaseDetailStateView {
                width: parent.width
                visible: controller.songCount === 0 && shows
                height: (controller.songCount === 0 && shows) ? 160 : 0
                loadState: controller.list.state
                prefix: "netease-playlist"
                errorText: controller.errorText
                textWidth: list.width - 60
            }
            Item { width: 1; height: 2 }
        }
        delegate: NetEaseDetailSongRow {
            required property var record
            required property string mark
            required property bool favourite
            required property int index
            objectName: "netease-playlist-song-" + index
            width: list.width - list.leftMargin - list.rightMargin
            kind: "playlist"
            song: record
            liked: favourite
            playback: mark
            trailingLane: list.rowLane
            onTapped: controller.list.play(index)
            onMore: controller.list.openMore(index)
        }
        footer: StreamingMoreFooter {
            accent: "#FF3A3A"
            width: list.width - list.leftMargin - list.rightMargin
            prefix: "netease-playlist"
            rows: controller.list.rows
            page: controller.list
            idleHeight: 48
            trailingLane: list.rowLane
        }
    }
    PullToRefresh {
        id: pull
        target: list
        refreshing: controller.list.state.loading && controller.songCount > 0
        accent: "#E5484D"
        onRefreshRequested: controller.reload()
    }

    NetEaseDetailTopBar {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        topInset: page.topInset
        title: controller.title
        pinned: controller.pinned
        backgroundColor: controller.barColor
        moreStyle: "image"
        onBack: page.handleBack()
        onMore: controller.showMore()
    }
}
