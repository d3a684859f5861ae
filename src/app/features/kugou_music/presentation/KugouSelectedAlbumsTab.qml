import QtQuick
import QtQuick.Controls
import Vessany

// The curated albums: the recommend home's row, a pinned filter bar and the
// paged grid of the applied tag filter.
Item {
    id: tab
    objectName: "kugouCuratedTab"
    required property KugouMusicPageController section
    readonly property alias controller: controller
    readonly property StreamingListPage gridPage: controller.grid
    readonly property StreamingLoadState loadState: gridPage ? gridPage.state : null
    readonly property color accent: "#E6B07A"
    readonly property color highlight: "#FFD2A6"
    signal open(string route, var properties)
    function ui(text) { return ShellServices.uiText(text, S.localeName) }
    function showFilterSheet() {
        const sheet = filterSheet.createObject(tab)
        sheet.closed.connect(() => sheet.destroy())
        sheet.open()
    }

    KugouCuratedTabController {
        id: controller
        objectName: "kugouCuratedTabController"
        section: tab.section
        onOpenRoute: (route, properties) => tab.open(route, properties)
        onMessage: text => ToastUtils.show(tab.ui(text), 2000)
        onCatalogueMessage: key => ToastUtils.show(S[key], 2000)
    }
    Component {
        id: filterSheet
        KugouFeaturedFilterSheet { section: tab.section }
    }

    Binding { target: tab.gridPage; property: "localeName"; value: S.localeName; when: tab.gridPage !== null }
    Rectangle { anchors.fill: parent; color: "#050505" }

    AccentSpinner {
        objectName: "kugou-curated-loading"
        visible: controller.view === "state" && (!tab.loadState || tab.loadState.loading)
        running: visible
        anchors.centerIn: parent
        accent: tab.accent
    }
    // The grid's first page failed (its words and "重试"), or came empty.
    component GridStatus: Column {
        property string namePrefix
        property bool failedOnly: false
        visible: tab.loadState !== null && (tab.loadState.failed || (!failedOnly && !tab.loadState.loading))
        width: Math.min(parent.width - 48, 420)
        spacing: 14
        Text {
            objectName: parent.namePrefix + "-message"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: tab.loadState && tab.loadState.failed ? tab.loadState.message : tab.ui("暂无专辑")
            textFormat: Text.PlainText
            color: "#8D8E91"; font.pixelSize: 14
        }
        Button {
            objectName: parent.namePrefix + "-retry"
            visible: tab.loadState !== null && tab.loadState.failed
            anchors.horizontalCenter: parent.horizontalCenter
            text: tab.ui("重试")
            onClicked: tab.gridPage.reload()
        }
    }
    GridStatus {
        objectName: "kugou-curated-status"
        namePrefix: "kugou-curated"
        visible: controller.view === "state" && tab.loadState !== null && !tab.loadState.loading
        anchors.centerIn: parent
    }

    GridView {
        id: grid
        objectName: "kugou-curated-grid"
        visible: controller.view === "content"
        // Each cell ends in its 12-point gap: the last column's makes up the right margin.
        anchors { fill: parent; leftMargin: 14; rightMargin: 2 }
        readonly property var geometry: controller.gridGeometry(width)
        cellWidth: geometry.cellWidth
        cellHeight: geometry.cellHeight
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        bottomMargin: ShellServices.bottomChromeScopeOf(grid, grid.parent).listEndRoomOr(92)
        model: tab.gridPage ? tab.gridPage.rows : null
        header: Column {
            width: grid.width - 12
            spacing: 12
            KugouCardLane {
                objectName: "kugou-curated-row"
                visible: controller.rowAlbums.count > 0
                width: parent.width
                height: (controller.rowAlbums.count > 0) ? 268 : 0
                model: controller.rowAlbums
                delegate: KugouMusicSelectedAlbumCard {
                    required property var record
                    required property int index
                    objectName: "kugou-curated-row-" + index
                    playKey: "kugou-curated-row-play-" + index
                    item: record
                    onClicked: controller.openRowAlbum(index)
                    onPlay: controller.playRowAlbum(index)
                }
            }
            Item { width: 1; height: 65 }
            Item {
                width: parent.width
                visible: !tab.gridPage || tab.gridPage.rows.count === 0
                height: (!tab.gridPage || tab.gridPage.rows.count === 0) ? tab.height * 0.18 : 0
                // Under the home's row, the grid's own failure.
                GridStatus { namePrefix: "kugou-curated-grid"; failedOnly: true; anchors.centerIn: parent }
            }
        }
        delegate: AbstractButton {
            id: cell
            required property string title
            required property string subtitle
            required property string cover
            required property string quality
            required property int index
            objectName: "kugou-curated-album-" + index
            width: grid.geometry.cardWidth
            height: grid.geometry.cardHeight
            onClicked: controller.openGridAlbum(index)
            background: Item {}
            contentItem: Column {
                spacing: 6
                Item {
                    width: cell.width; height: cell.width
                    readonly property real roundedCornersRadius: 10
                    Rectangle { anchors.fill: parent; radius: 10; color: "#1C1C1E" }
                    Image {
                        anchors.fill: parent
                        source: cell.cover
                        visible: status === Image.Ready
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        layer.enabled: visible
                        layer.effect: RoundedCornersMask {}
                    }
                    KugouMusicQualityIcon {
                        anchors { right: parent.right; top: parent.top; margins: 8 }
                        iconSource: cell.quality
                    }
                }
                StreamingRowText { objectName: "kugou-curated-album-title-" + cell.index; width: cell.width; text: ShellServices.uiText(cell.title, S.localeName); color: "white"; font.pixelSize: 12 }
                StreamingRowText { width: cell.width; text: tab.ui(cell.subtitle || "-"); color: "#8D8E91"; font.pixelSize: 11 }
            }
            FocusRing {}
        }
        // The next page on its way, or the words of the one that failed with its Retry.
        footer: StreamingMoreFooter {
            width: grid.width
            rows: tab.gridPage ? tab.gridPage.rows : null
            page: tab.gridPage
            prefix: "kugou-curated"
            accent: tab.accent
        }
        onContentYChanged: if (tab.gridPage && contentHeight > 0 && contentY + height >= contentHeight + originY - 240) tab.gridPage.loadMore()
    }

    // The filter bar, pinned once the row has scrolled past.
    AbstractButton {
        id: filterBar
        objectName: "kugou-curated-filter"
        visible: controller.view === "content"
        readonly property real rowHeight: controller.rowAlbums.count > 0 ? 268 + 12 : 0
        x: 14; width: parent.width - 28
        y: Math.max(0, grid.originY + rowHeight - grid.contentY) + 6
        height: 53
        onClicked: tab.showFilterSheet()
        background: Rectangle { radius: 12; color: grid.contentY > grid.originY + filterBar.rowHeight ? Qt.rgba(0.12, 0.12, 0.12, 0.92) : "#1A1A1A" }
        contentItem: Item {
            Text {
                objectName: "kugou-curated-filter-label"
                anchors { left: parent.left; leftMargin: 16; right: more.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                text: tab.ui(controller.filterLabel)
                horizontalAlignment: Text.AlignLeft  // at the bar's start, whatever the filter's script
                textFormat: Text.PlainText
                color: controller.filterActive ? tab.highlight : "#E5E5E5"
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            ForwardLabel {
                id: more
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                text: tab.ui("筛选")
                color: "#BDBDBD"
            }
        }
        FocusRing {}
    }
    PullToRefresh {
        target: grid
        accent: tab.accent
        refreshing: controller.refreshing
        onRefreshRequested: controller.refresh()
    }
}
