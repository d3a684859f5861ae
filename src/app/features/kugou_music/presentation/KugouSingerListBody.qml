import QtQuick
import QtQuick.Controls
import Vessany

// A full list of songs or albums (a singer's, a category's) under a title
// bar with the back and, where the list has orders, sort buttons: a spinner,
// the failure with "重试" or the empty text while it has no rows; more rows
// within 220 points of the end, and a next page that failed retried at the end.
Item {
    id: body
    // The list's controller (a singer's or a category's route); its aside holds the orders and album sheets.
    required property StreamingListController controller
    property bool sortable: true
    // The start of every part's object name.
    property string namePrefix: "kugou-singer"
    // More rows once the end is this near.
    readonly property real loadMoreDistance: 220
    readonly property bool albums: controller.rowStyle === StreamingRowStyle.Album
    readonly property StreamingListPage listPage: controller.list
    readonly property StreamingRowModel model: listPage ? listPage.rows : null
    readonly property StreamingLoadState loadState: model ? model.state : null
    readonly property bool loading: loadState !== null && loadState.loading
    readonly property bool failed: loadState !== null && loadState.failed
    readonly property bool empty: !model || model.count === 0
    // The bar's title in the window's language; a category's page gives its own.
    property string title: ui(controller.title)
    signal backRequested()
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    Binding { target: body.loadState; when: body.loadState !== null; property: "localeName"; value: S.localeName }
    Rectangle { anchors.fill: parent; color: "#050505" }
    Item {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 48
        BackButton {
            tint: "white"
            objectName: body.namePrefix + "-list-back"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            onClicked: body.backRequested()
        }
        Text {
            objectName: body.namePrefix + "-list-title"
            anchors { left: parent.left; right: parent.right; leftMargin: 56; rightMargin: 56; verticalCenter: parent.verticalCenter }
            horizontalAlignment: Text.AlignHCenter
            text: body.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        RoundButton {
            objectName: body.namePrefix + "-list-sort"
            visible: body.sortable
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
            width: 32; height: 32
            text: "\u21C5"
            palette.button: Qt.rgba(1, 1, 1, 0.08)
            palette.buttonText: "white"
            Accessible.name: body.ui("排序")
            onClicked: { sortSheet.labels = body.controller.aside.sortLabels; sortSheet.current = body.controller.aside.sortIndex; sortSheet.open() }
        }
    }
    KugouSortSheet {
        id: sortSheet
        onChosen: index => body.controller.aside.chooseSort(index)
    }
    KugouSpinner {
        objectName: body.namePrefix + "-list-loading"
        anchors.centerIn: list
        visible: body.empty && body.loading
        running: visible
    }
    Column {
        anchors { left: parent.left; right: parent.right; verticalCenter: list.verticalCenter; margins: 24 }
        spacing: 12
        visible: body.empty && !body.loading
        Text {
            objectName: body.namePrefix + "-list-status"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: body.failed ? body.loadState.message : body.ui(body.controller.emptyKey)
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 14
        }
        Button {
            objectName: body.namePrefix + "-list-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: body.failed
            text: body.ui("重试")
            flat: true
            palette.buttonText: "#E6B07A"
            onClicked: body.listPage.reload()
        }
    }
    ListView {
        id: list
        objectName: body.namePrefix + "-list"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
        visible: !body.empty
        model: body.model
        bottomMargin: body.albums ? 24 : 104
        // Rows keep their more icon clear of the floating volume button, less the rows' own padding.
        readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(list, list.parent).trailingLane - 8)
        boundsBehavior: Flickable.DragAndOvershootBounds
        // A pull past the top reloads from page one; the rows stay until it answers.
        onDragEnded: if (verticalOvershoot < -72 && body.listPage) body.listPage.reload()
        onContentYChanged: {
            if (body.listPage && contentHeight - (contentY + height) <= body.loadMoreDistance) body.listPage.loadMore()
        }
        // The next page on its way, or the words of the one that failed with its Retry.
        footer: StreamingMoreFooter {
            width: list.width
            rows: body.model
            prefix: body.namePrefix + "-list"
            accent: "#E6B07A"
            textColor: Qt.rgba(1, 1, 1, 0.6)
            loadingHeight: 40
            loadingComponent: Item { KugouSpinner { anchors.centerIn: parent; width: 24; height: 24; running: visible } }
        }
        delegate: ItemDelegate {
            id: rowItem
            focusPolicy: Qt.TabFocus
            objectName: body.namePrefix + "-row-" + index
            required property int index
            required property string title
            required property string subtitle
            required property string cover
            required property string quality
            required property string mark
            readonly property bool playing: mark === "playing"
            readonly property bool preparing: mark === "preparing"
            width: ListView.view.width
            height: body.albums ? 72 : 66
            leftPadding: 16
            rightPadding: 8
            background: Rectangle { color: rowItem.down ? Qt.rgba(1, 1, 1, 0.05) : "transparent" }
            onClicked: body.controller.open(index)
            contentItem: Item {
                Item {
                    id: art
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    width: body.albums ? 66 : 52
                    height: body.albums ? 58 : 52
                    Rectangle {
                        // The record behind an album's sleeve.
                        visible: body.albums
                        x: 20; y: 7; width: 34; height: 34; radius: 17
                        color: "#151515"; border.color: "#2E2E2E"; border.width: 5
                    }
                    SharedMusicCover {
                        size: body.albums ? 48 : 52
                        cornerRadius: 8
                        title: rowItem.title
                        source: KugouScreenRules.isWebImage(rowItem.cover) ? rowItem.cover : ""
                    }
                    KugouPlayingCoverOverlay {
                        objectName: body.namePrefix + "-row-playing"
                        width: 52; height: 52
                        radius: 8
                        visible: !body.albums && rowItem.playing
                        size: 20
                    }
                    Rectangle {
                        objectName: body.namePrefix + "-row-preparing"
                        width: 52; height: 52
                        radius: 8
                        visible: !body.albums && rowItem.preparing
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
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        text: rowItem.title || "-"
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: rowItem.preparing ? "#E6B07A" : rowItem.playing ? "#FFD2A6" : "#F3EEE8"
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                    Row {
                        width: parent.width
                        spacing: 6
                        KugouCollectionQualityTag { id: rowQualityTag; label: rowItem.quality; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            horizontalAlignment: Text.AlignLeft
                            width: parent.width - (rowQualityTag.visible ? rowQualityTag.width + parent.spacing : 0)
                            text: body.albums ? body.ui(rowItem.subtitle) : (rowItem.subtitle.length > 0 ? rowItem.subtitle : body.ui("未知歌手"))
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Qt.rgba(1, 1, 1, 0.55)
                            font.pixelSize: 12
                        }
                    }
                }
                ToolButton {
                    id: more
                    objectName: body.namePrefix + "-row-more"
                    anchors { right: parent.right; rightMargin: list.rowLane; verticalCenter: parent.verticalCenter }
                    text: "\u22EE"
                    opacity: 0.38
                    palette.buttonText: "white"
                    Accessible.name: S.more
                    onClicked: body.albums ? body.controller.aside.openAlbumMore(rowItem.index) : body.listPage.openMore(rowItem.index)
                }
            }
        }
    }
}
