import QtQuick
import QtQuick.Controls
import Vessany

// The category library: a two-column grid of category cards, or the spinner,
// the failure with "重试", or the empty text; every state can be pulled.
Item {
    id: tab
    objectName: "kugouCategoryTab"
    required property KugouMusicPageController section
    readonly property alias controller: controller
    readonly property var spacing: controller.spacing(width)
    readonly property color accent: "#E6B07A"
    signal open(string route, var properties)
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    KugouCategoryTabController {
        id: controller
        objectName: "kugouCategoryTabController"
        section: tab.section
        onOpenRoute: (route, properties) => tab.open(route, properties)
        onMessage: text => ToastUtils.show(tab.ui(text), 2000)
    }

    Rectangle { anchors.fill: parent; color: "#050505" }

    GridView {
        id: grid
        objectName: "kugou-category-grid"
        visible: controller.view === "grid"
        // The trailing column ends short of the floating buttons' lane, on the side they stand (the anchors
        // mirror with them).
        anchors { fill: parent; leftMargin: tab.spacing.side
                  rightMargin: Math.max(tab.spacing.side, ShellServices.bottomChromeScopeOf(grid, grid.parent).trailingLane) }
        topMargin: tab.spacing.top
        bottomMargin: ShellServices.bottomChromeScopeOf(grid, grid.parent).listEndRoomOr(92)
        cellWidth: width / 2
        cellHeight: 90 + tab.spacing.row
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        model: controller.categories
        delegate: Item {
            required property var record
            required property int index
            width: grid.cellWidth
            height: grid.cellHeight
            KugouMusicCategoryCard {
                objectName: "kugou-category-" + parent.index
                // The gap between the two columns: at the end of the leading cell, the start
                // of the trailing one, on whichever side the grid lays them out.
                readonly property bool leadingColumn: parent.index % 2 === 0
                x: leadingColumn !== (grid.effectiveLayoutDirection === Qt.RightToLeft) ? 0 : tab.spacing.column / 2
                width: grid.cellWidth - tab.spacing.column / 2
                height: 90
                item: parent.record
                onClicked: controller.open(parent.index)
            }
        }
    }

    Flickable {
        id: statusView
        objectName: "kugou-category-status"
        visible: controller.view !== "grid"
        anchors { fill: parent; leftMargin: 24; rightMargin: 24; topMargin: 4; bottomMargin: 92 }
        contentHeight: height + 1
        boundsBehavior: Flickable.DragOverBounds
        Column {
            width: parent.width
            y: statusView.height * 0.28
            spacing: 14
            AccentSpinner {
                visible: controller.view === "loading"
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
                accent: tab.accent
            }
            Text {
                objectName: "kugou-category-message"
                visible: controller.view !== "loading"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: controller.view === "error" ? tab.ui(controller.errorText) : tab.ui("暂无分类内容")
                textFormat: Text.PlainText
                color: "#8D8E91"; font.pixelSize: 14
            }
            Button {
                objectName: "kugou-category-retry"
                visible: controller.view === "error"
                anchors.horizontalCenter: parent.horizontalCenter
                text: tab.ui("重试")
                palette.button: tab.accent
                onClicked: controller.reload()
            }
        }
    }
    PullToRefresh {
        target: grid.visible ? grid : statusView
        accent: tab.accent
        visible: controller.view !== "loading" && (refreshing || progress > 0)
        refreshing: false
        onRefreshRequested: if (controller.view !== "loading") controller.reload()
    }
}
