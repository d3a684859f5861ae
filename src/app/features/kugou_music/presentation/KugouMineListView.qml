import QtQuick
import QtQuick.Controls
import Vessany

// One of the account's lists as rows: songs (with their playing mark and
// sheet), playlists, albums or singers; while it has no rows, its state: a
// spinner, the failure with "重试", the empty text, or, signed out, the way to
// sign in here (Kugou's login is made in this app). A next page that failed
// keeps the rows above its own "重试".
Item {
    id: view
    property StreamingListController controller
    readonly property int rowStyle: controller ? controller.rowStyle : StreamingRowStyle.Song
    readonly property KugouMineListAside aside: controller ? controller.aside : null
    property string emptyText
    // Albums and singers stand apart a little more; songs end clear of the mini player.
    property real rowSpacing: rowStyle === StreamingRowStyle.Album ? 14 : rowStyle === StreamingRowStyle.Singer ? 12 : 10
    property real bottomSpace: rowStyle === StreamingRowStyle.Song ? 104 : 24
    function ui(text) { return ShellServices.uiText(text, S.localeName) }
    readonly property StreamingListPage page: controller ? controller.list : null
    readonly property StreamingRowModel model: page ? page.rows : null
    readonly property StreamingLoadState loadState: model ? model.state : null
    readonly property bool empty: !model || model.count === 0
    // Back to the first row with a short ease-out (a tab switch).
    function scrollToTop() {
        toTop.stop()
        toTop.from = list.contentY
        toTop.to = list.originY - list.topMargin
        toTop.start()
    }
    NumberAnimation { id: toTop; target: list; property: "contentY"; duration: 180; easing.type: Easing.OutCubic }

    StreamingStateView {
        anchors.fill: parent
        loadState: view.loadState
        visible: shows && view.empty
        accent: "#E6B07A"
        textColor: Qt.rgba(1, 1, 1, 0.6)
        loadingComponent: Item {
            KugouSpinner {
                objectName: "kugou-mine-list-loading"
                anchors.centerIn: parent
                running: visible
            }
        }
        emptyComponent: mineStatus
        failedComponent: mineStatus
        signedOutComponent: Item {
            Column {
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 12
                Text {
                    objectName: "kugou-mine-list-status"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: S.kugouLoginRequired
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 14
                }
                Button {
                    objectName: "kugou-mine-list-sign-in"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: S.unifiedFavoritesGoToLogin
                    flat: true
                    onClicked: {
                        const page = AppNavigator.push(view, "KugouLoginPage", { properties: {} })
                        if (page) page.finished.connect(result => { if (result === true && view.page) view.page.reload() })
                    }
                }
            }
        }
        Component {
            id: mineStatus
            Item {
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 12
                    readonly property bool failed: !!view.loadState && view.loadState.failed
                    Text {
                        objectName: "kugou-mine-list-status"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: parent.failed ? view.loadState.message : view.emptyText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 14
                    }
                    Button {
                        objectName: "kugou-mine-list-retry"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: !!view.loadState && view.loadState.failed
                        text: view.ui("重试")
                        flat: true
                        onClicked: view.page.reload()
                    }
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "kugou-mine-list"
        anchors.fill: parent
        clip: true
        visible: !view.empty
        model: view.model
        spacing: view.rowSpacing
        topMargin: 12
        bottomMargin: view.bottomSpace
        boundsBehavior: Flickable.DragAndOvershootBounds
        // What of the floating volume button's lane a row's trailing end keeps free, beyond the row's own padding.
        readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(list, list.parent).trailingLane - 8)
        onContentYChanged: {
            if (view.page && view.aside && contentHeight - (contentY + height) <= view.aside.loadMoreDistance) view.page.loadMore()
        }
        footer: StreamingMoreFooter {
            width: list.width
            rows: view.model || null
            page: view.page
            prefix: "kugou-mine-list"
            accent: "#E6B07A"
            textColor: Qt.rgba(1, 1, 1, 0.6)
            loadingHeight: 40
            loadingComponent: Item { KugouSpinner { anchors.centerIn: parent; width: 24; height: 24; running: visible } }
        }
        delegate: ItemDelegate {
            id: rowItem
            focusPolicy: Qt.TabFocus
            objectName: "kugou-mine-row-" + index
            required property int index
            required property string title
            required property string subtitle
            required property string cover
            required property string quality
            required property string mark
            required property var record
            readonly property bool playing: mark === "playing"
            // The tapped song's play, until the player has it.
            readonly property bool preparing: mark === "preparing"
            width: ListView.view.width
            height: view.rowStyle === StreamingRowStyle.Album ? 68 : view.rowStyle === StreamingRowStyle.Singer ? 64
                    : view.rowStyle === StreamingRowStyle.Playlist ? 52 : 62
            leftPadding: 16
            rightPadding: 8
            background: Rectangle { color: rowItem.down ? Qt.rgba(1, 1, 1, 0.05) : "transparent" }
            onClicked: view.controller.open(index)
            contentItem: Item {
                Item {
                    id: art
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    width: view.rowStyle === StreamingRowStyle.Album ? 58 : view.rowStyle === StreamingRowStyle.Playlist ? 46 : 52
                    height: width
                    SharedMusicCover {
                        anchors.fill: parent
                        visible: view.rowStyle !== StreamingRowStyle.Singer
                        size: parent.width
                        cornerRadius: view.rowStyle === StreamingRowStyle.Playlist ? 5 : 6
                        title: rowItem.title || ""
                        source: KugouScreenRules.isWebImage(rowItem.cover || "") ? rowItem.cover : ""
                    }
                    Rectangle {
                        // A followed singer: the picture, else the name's last letters on the singer's own colour.
                        anchors.fill: parent
                        visible: view.rowStyle === StreamingRowStyle.Singer
                        radius: width / 2
                        color: rowItem.record.avatarColor || "#555555"
                        clip: true
                        Text {
                            anchors.centerIn: parent
                            width: parent.width - 8
                            visible: avatarImage.status !== Image.Ready
                            text: view.ui(rowItem.record.avatarText || "")
                            horizontalAlignment: Text.AlignHCenter
                            color: "white"
                            font.pixelSize: 18
                            font.bold: true
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 10
                            maximumLineCount: 1
                        }
                        Image {
                            id: avatarImage
                            anchors.fill: parent
                            fillMode: Image.PreserveAspectCrop
                            source: view.rowStyle === StreamingRowStyle.Singer && KugouScreenRules.isWebImage(rowItem.cover || "") ? rowItem.cover : ""
                        }
                    }
                    KugouPlayingCoverOverlay {
                        objectName: "kugou-mine-row-playing"
                        anchors.fill: parent
                        radius: 6
                        visible: rowItem.playing
                        size: 20
                    }
                    Rectangle {
                        objectName: "kugou-mine-row-preparing"
                        anchors.fill: parent
                        radius: 6
                        visible: rowItem.preparing
                        color: Qt.rgba(0, 0, 0, 0.55)
                        StreamingPreparingMark {
                            anchors.centerIn: parent
                            color: "#E6B07A"
                        }
                    }
                }
                Column {
                    anchors { left: art.right; leftMargin: 12; right: more.left; rightMargin: 4; verticalCenter: parent.verticalCenter }
                    spacing: 4
                    Text {
                        objectName: "kugou-mine-row-title"
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        text: view.rowStyle === StreamingRowStyle.Playlist ? view.ui(rowItem.title || "") : (rowItem.title || "")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: rowItem.playing ? "#FFD2A6" : "white"
                        font.pixelSize: 15
                    }
                    Row {
                        width: parent.width
                        spacing: 6
                        visible: view.rowStyle !== StreamingRowStyle.Singer
                        Rectangle {
                            id: mineQualityTag
                            visible: (rowItem.quality || "").length > 0 && view.rowStyle !== StreamingRowStyle.Playlist
                            width: qualityText.implicitWidth + 8; height: 15; radius: 3
                            color: "transparent"; border.width: 1; border.color: "#E6B07A"
                            anchors.verticalCenter: parent.verticalCenter
                            Text { id: qualityText; objectName: "kugou-mine-row-quality"; anchors.centerIn: parent; text: view.ui(rowItem.quality || ""); color: "#E6B07A"; font.pixelSize: 9 }
                        }
                        Text {
                            objectName: "kugou-mine-row-subtitle"
                            horizontalAlignment: Text.AlignLeft
                            width: parent.width - (mineQualityTag.visible ? mineQualityTag.width + parent.spacing : 0)
                            text: view.rowStyle === StreamingRowStyle.Playlist ? S.message("kugouSongsCount", [rowItem.record.count || 0], S.localeName)
                                                               : view.ui(rowItem.subtitle || "")
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Qt.rgba(1, 1, 1, 0.55)
                            font.pixelSize: 12
                        }
                    }
                }
                ToolButton {
                    id: more
                    objectName: "kugou-mine-row-more"
                    anchors { right: parent.right; rightMargin: list.rowLane; verticalCenter: parent.verticalCenter }
                    visible: view.rowStyle === StreamingRowStyle.Song
                    width: visible ? 40 : 0
                    height: 40
                    Accessible.name: S.more
                    onClicked: view.page.openMore(rowItem.index)
                    Text { anchors.centerIn: parent; text: "\u22EF"; color: Qt.rgba(1, 1, 1, 0.7); font.pixelSize: 20 }
                }
            }
        }
    }
    PullToRefresh {
        target: list
        refreshing: !!view.loadState && view.loadState.loading && !view.empty
        onRefreshRequested: if (view.aside) view.aside.refresh()
    }
}
