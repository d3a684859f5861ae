import QtQuick
import QtQuick.Controls
import Vessany

// The playlist square: tag chips over a grid of the tag's playlists, three columns or more as the width allows.
Item {
    id: tab
    objectName: "netease-playlist-tab"
    readonly property alias controller: controller
    signal open(string route, var properties)

    NetEasePlaylistTabController {
        id: controller
        screens: NetEaseMusicScreens
        localeName: S.localeName
        onOpenRoute: (route, properties) => tab.open(route, properties)
    }
    Component.onCompleted: controller.start()

    BusyIndicator {
        anchors.centerIn: parent
        visible: controller.categoriesState.loading && controller.categories.length === 0
        running: visible
    }

    GridView {
        id: grid
        objectName: "netease-playlist-grid"
        readonly property var cell: controller.gridCell(tab.width)
        // The cells and their gaps fit exactly; a little slack keeps the last column.
        anchors { fill: parent; leftMargin: 20; rightMargin: 6 }
        visible: !(controller.categoriesState.loading && controller.categories.length === 0)
        clip: true
        cellWidth: cell.cellWidth + 12
        cellHeight: cell.cellHeight + 8
        boundsBehavior: Flickable.DragOverBounds
        bottomMargin: ShellServices.bottomChromeScopeOf(grid, grid.parent).listEndRoomOr(102)
        model: controller.playlists
        onDragEnded: if (contentY < -originY - 70) controller.start()
        onContentYChanged: controller.scrolled(contentY - originY + height, contentHeight)
        // A first page that does not fill the window asks for the next one without a scroll.
        onContentHeightChanged: controller.scrolled(contentY - originY + height, contentHeight)
        header: Column {
            width: grid.width - 12
            ListView {
                objectName: "netease-playlist-chips"
                width: parent.width
                height: 34
                orientation: ListView.Horizontal
                spacing: 28
                clip: true
                model: controller.categories
                delegate: AbstractButton {
                    id: chip
                    required property string modelData
                    required property int index
                    objectName: "netease-chip-" + index
                    readonly property bool selected: modelData === controller.selectedCategory
                    width: chipLabel.implicitWidth
                    height: 30
                    onClicked: controller.selectCategory(modelData)
                    contentItem: Item {
                        Label {
                            id: chipLabel
                            text: ShellServices.uiText(chip.modelData, S.localeName)
                            textFormat: Text.PlainText
                            color: chip.selected ? "#DFEAF0" : "#848B91"
                            font.pixelSize: 16
                        }
                        Rectangle {
                            anchors { top: chipLabel.bottom; topMargin: 4; horizontalCenter: chipLabel.horizontalCenter }
                            height: 2; radius: 1
                            color: "#FF3A3A"
                            width: chip.selected ? 18 : 0
                            Behavior on width { NumberAnimation { duration: 180 } }
                        }
                    }
                }
            }
            Item { width: 1; height: 14 }
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: controller.playlists.state.loading && controller.playlists.count === 0
                running: visible
            }
            Label {
                objectName: "netease-playlist-message"
                visible: controller.playlists.count === 0 && !controller.playlists.state.loading && !controller.categoriesState.loading
                width: parent.width
                topPadding: 40
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: controller.message.length > 0 ? controller.message : S.neteaseNoDisplayContent
                color: controller.message.length > 0 ? "#FF7A7A" : "#8D8E91"
            }
            // A failed load (the tags', or the tag's first page) asks again.
            Button {
                objectName: "netease-playlist-tab-retry"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: controller.categoriesState.failed
                         || (controller.playlists.count === 0 && (controller.playlists.state.failed || controller.playlists.state.signedOut))
                text: S.retry
                flat: true
                palette.buttonText: "#FF3A3A"
                onClicked: controller.categoriesState.failed ? controller.categoriesState.retry() : controller.playlists.state.retry()
            }
        }
        // The next page's ring, or its failure with a Retry of that page alone.
        footer: StreamingMoreFooter {
            accent: "#FF3A3A"
            width: grid.width - 12
            rows: controller.playlists
            prefix: "netease-playlist-tab"
            idleHeight: 40
            loadingHeight: 40
        }
        // Whole columns to the page's edge: the trailing one's press and title end short of the
        // volume button's lane, less the grid's own inset, its cover drawn whole under the button.
        delegate: Item {
            id: gridCard
            required property string title
            required property string cover
            required property int index
            objectName: "netease-playlist-" + index
            width: grid.cell.cellWidth
            height: grid.cell.cellHeight
            TrailingColumnLane {
                id: cardLane
                view: grid
                column: gridCard
                lane: Math.max(0, ShellServices.bottomChromeScopeOf(grid, grid.parent).trailingLane - 6)
                mirrored: grid.LayoutMirroring.enabled
            }
            NetEaseCardCover { objectName: "netease-square-cover"; width: gridCard.width; height: gridCard.width; url: gridCard.cover; iconSize: 24 }
            AbstractButton {
                objectName: "netease-square-press"
                anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                width: gridCard.width - cardLane.clearance
                onClicked: controller.openPlaylist(gridCard.index)
                contentItem: Item {
                    Label {
                        objectName: "netease-square-title"
                        y: gridCard.width + 8
                        width: parent.width
                        // From the cover's reading side, whatever the title's own script.
                        horizontalAlignment: Text.AlignLeft
                        text: gridCard.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        lineHeight: 1.2
                        color: "#DFEAF0"
                        font.pixelSize: 14
                    }
                }
            }
        }
    }
}
