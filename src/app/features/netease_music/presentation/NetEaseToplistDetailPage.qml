import QtQuick
import QtQuick.Controls
import Vessany

// One NetEase chart: the blurred cover behind, cover, title, creator and
// date, play all and collect, the ranked songs. The controller decides;
// this draws and forwards presses.
Item {
    id: page
    objectName: "netease-toplist-detail-page"
    property string screenName
    property var card: ({})
    property real topInset: 0
    readonly property alias controller: controller
    readonly property QtObject chromeScope: ShellServices.bottomChromeScopeOf(page, page.parent)
    readonly property real coverSide: Math.max(176, Math.min(248, width - 40))

    function handleBack() { chromeScope.closePlayerStreamingOverlayOrPop(page) }
    function open(route, properties) {
        AppNavigator.push(page, route, { properties: properties || {} })
    }
    function followScroll() {
        const title = list.headerItem ? list.headerItem.titleItem : null
        if (title) controller.scrolled(title.mapToItem(page, 0, 0).y, page.topInset)
    }

    NetEaseToplistDetailController {
        id: controller
        screens: NetEaseMusicScreens
        localeName: S.localeName
        card: page.card
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => page.open(route, properties)
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: "black" }
    Item {
        objectName: "netease-toplist-background"
        anchors.fill: parent
        clip: true
        NetEaseBlurredBackdrop {
            anchors.fill: parent
            image: controller.backdrop
            enlarge: 1.35
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#B1455135" }
                GradientStop { position: 0.43; color: "#CC21271A" }
                GradientStop { position: 0.67; color: "#F7000000" }
                GradientStop { position: 1.0; color: "black" }
            }
        }
    }

    ListView {
        id: list
        // Rows keep their more icon clear of the floating volume button, less what lies right of the list.
        readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(list, list.parent).trailingLane
                                                    - rightMargin)
        objectName: "netease-toplist-list"
        anchors.fill: parent
        topMargin: page.topInset + 52
        // The end room every list keeps for the shell's chrome, which decides it.
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoom
        leftMargin: 20
        rightMargin: 20
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: controller.list.rows
        spacing: 18
        clip: true
        focus: true
        Keys.onPressed: (event) => {
            if (event.key !== Qt.Key_F5) return
            event.accepted = true
            pull.requestRefresh()
        }
        onContentYChanged: page.followScroll()
        header: Column {
            readonly property alias titleItem: bigTitle
            width: list.width - list.leftMargin - list.rightMargin
            NetEaseNativeImage {
                objectName: "netease-toplist-cover"
                anchors.horizontalCenter: parent.horizontalCenter
                width: page.coverSide; height: page.coverSide
                imageUrl: controller.coverUrl
                placeholderComponent: NetEaseNoSpinnerLoading { icon: "chart"; iconSize: 30; radius: 24 }
            }
            Item { width: 1; height: 16 }
            Label {
                id: bigTitle
                objectName: "netease-toplist-title"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: controller.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                wrapMode: Text.Wrap
                maximumLineCount: 2
                color: "white"
                font.pixelSize: 24
                font.bold: true
            }
            Item { width: 1; height: 8 }
            Label {
                objectName: "netease-toplist-subtitle"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: controller.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "#FF3A3A"
                font.pixelSize: 15
                font.weight: Font.Medium
            }
            Label {
                objectName: "netease-toplist-date"
                horizontalAlignment: Text.AlignLeft
                visible: controller.dateText !== ""
                topPadding: 4
                width: parent.width
                text: controller.dateText
                textFormat: Text.PlainText
                color: "#8D8E91"
                font.pixelSize: 13
            }
            Item { width: 1; height: 16 }
            NetEaseDetailActionsRow {
                width: parent.width
                actions: controller.actions
                canPlayAll: controller.list.canPlayAll
                onPlayAll: controller.list.playAll()
                onCollect: controller.toggleCollect()
            }
            Item { width: 1; height: 24 }
            NetEaseDetailStateView {
                width: parent.width
                visible: controller.songCount === 0 && shows
                height: (controller.songCount === 0 && shows) ? 140 : 0
                loadState: controller.list.state
                prefix: "netease-toplist"
                errorText: controller.errorText
                textWidth: list.width - 60
            }
        }
        delegate: NetEaseDetailSongRow {
            required property var record
            required property string mark
            required property int index
            objectName: "netease-toplist-song-" + index
            width: list.width - list.leftMargin - list.rightMargin
            kind: "toplist"
            song: record
            playback: mark
            trailingLane: list.rowLane
            onTapped: controller.list.play(index)
            onMore: controller.list.openMore(index)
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
        moreStyle: "dots"
        onBack: page.handleBack()
        onMore: controller.showMore()
    }
}
