import QtQuick
import QtQuick.Controls
import Vessany

// One NetEase album (or today's songs as one): cover, title, the artist as a
// link, play all and collect, then the songs. The controller decides; this
// draws and forwards presses.
Item {
    id: page
    objectName: "netease-album-page"
    property string screenName
    property var card: ({})
    property bool isDailyRecommendEntry: false
    readonly property alias controller: controller
    readonly property QtObject chromeScope: ShellServices.bottomChromeScopeOf(page, page.parent)
    // The big title's top edge on the page; the bar turns solid once it is 8 px from the top.
    property real titleTop: height
    readonly property bool pinned: titleTop <= 8

    function open(route, properties) {
        AppNavigator.push(page, route, { properties: properties || {} })
    }

    NetEaseAlbumDetailController {
        id: controller
        screens: NetEaseMusicScreens
        localeName: S.localeName
        card: page.card
        dailyRecommendEntry: page.isDailyRecommendEntry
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

    ListView {
        id: list
        objectName: "netease-album-list"
        // Rows keep their more icon clear of the floating volume button, less the rows' own margin.
        readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(list, list.parent).trailingLane - 20)
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: parent.bottom }
        topMargin: topBar.height
        // The end room every list keeps for the shell's chrome, which decides it.
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoom
        clip: true
        spacing: 18
        boundsBehavior: Flickable.DragOverBounds
        model: controller.list.rows
        // After a failed next page its Retry asks again, not every move of the list (the page's rule).
        onContentYChanged: if (contentHeight > 0 && contentY + height >= originY + contentHeight - 260) controller.loadMore()

        header: Column {
            width: list.width
            spacing: 12
            Item { width: 1; height: 8 }
            NetEaseCardCover {
                objectName: "netease-album-cover"
                anchors.horizontalCenter: parent.horizontalCenter
                readonly property real side: Math.max(176, Math.min(248, list.width - 40))
                width: side; height: side
                radius: 12
                iconSize: 30
                url: controller.coverUrl
            }
            Label {
                id: titleLabel
                objectName: "netease-album-title"
                width: parent.width - 40
                x: 20
                text: controller.title
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 22
                font.bold: true
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                readonly property real pageY: { list.contentY; list.originY; return mapToItem(page, 0, 0).y }
                onPageYChanged: page.titleTop = pageY
            }
            Label {
                objectName: "netease-album-artist"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width - 40)
                text: controller.subtitle
                textFormat: Text.PlainText
                color: "#C8CDD3"
                font.pixelSize: 15
                font.underline: true
                elide: Text.ElideRight
                PressArea {
                    objectName: "netease-album-artist-link"
                    anchors.fill: parent
                    Accessible.role: Accessible.Link
                    Accessible.name: controller.subtitle
                    onClicked: controller.openArtist()
                }
            }
            NetEaseDetailActionsRow {
                objectName: "netease-album-actions"
                x: 20
                width: parent.width - 40
                actions: controller.actions
                canPlayAll: controller.list.canPlayAll
                onPlayAll: controller.list.playAll()
                onCollect: controller.toggleCollect()
            }
            NetEaseDetailStateView {
                objectName: "netease-album-message"
                width: parent.width
                visible: list.count === 0 && shows
                height: (list.count === 0 && shows) ? 140 : 0
                loadState: controller.list.state
                prefix: "netease-album"
                messageName: "netease-album-error"
                errorText: controller.errorText
                emptyText: S.noSongsInAlbum
                errorColor: "#8E8E93"
                emptyColor: "#8E8E93"
                retryColor: ""
                textWidth: list.width - 40
            }
        }

        delegate: NetEaseDetailSongRow {
            required property var record
            required property string mark
            required property int index
            objectName: "netease-album-song-" + index
            x: 20
            width: list.width - 40
            trailingLane: list.rowLane
            kind: "album"
            song: record
            playback: mark
            onTapped: controller.list.play(index)
            onMore: controller.list.openMore(index)
        }

        footer: StreamingMoreFooter {
            accent: "#FF3A3A"
            width: list.width
            prefix: "netease-album"
            rows: controller.list.rows
            page: controller.list
            idleHeight: 24
            loadingHeight: 56
            trailingLane: list.rowLane + 20
        }
    }

    NetEaseDetailTopBar {
        id: topBar
        objectName: "netease-album-top-bar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: controller.title
        pinned: page.pinned
        backgroundColor: controller.pinnedColor
        // Today's songs have no more sheet.
        moreStyle: controller.dailyMode ? "none" : "imageOnly"
        onBack: page.chromeScope.closePlayerStreamingOverlayOrPop(page)
        onMore: controller.openMoreSheet()
    }
}
