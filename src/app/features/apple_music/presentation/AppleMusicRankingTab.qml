import QtQuick
import QtQuick.Controls
import Vessany

// The ranking tab: the hot songs in pages of four, then the chart rows.
Item {
    id: tab
    required property AppleMusicSectionController controller
    // Set by the section: the room under the content and the width its trailing side keeps free.
    property real bottomRoom: 92
    property real trailingLane: 0
    readonly property real trailingRoom: Math.max(16, trailingLane)
    objectName: "am-ranking-tab"
    readonly property int pageCount: controller.rankPageCount

    AppleMusicConfigError {
        anchors.fill: parent
        visible: tab.controller.rankingConfigError !== ""
        message: tab.controller.rankingConfigError
        accent: tab.controller.accent
        onRetry: tab.controller.reloadRanking()
    }
    Flickable {
        id: list
        objectName: "am-ranking-list"
        anchors.fill: parent
        visible: tab.controller.rankingConfigError === ""
        contentHeight: content.height + 16 + tab.bottomRoom
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        Column {
            id: content
            // The floating volume button's lane stays free on the side it stands, mirrored in Arabic.
            x: LayoutMirroring.enabled ? tab.trailingRoom : 16
            y: 16
            width: list.width - 16 - tab.trailingRoom
            spacing: 0
            AppleMusicInlineError {
                width: content.width
                visible: tab.controller.rankingError !== "" && !tab.controller.rankingLoad.loading
                message: tab.controller.rankingError
                accent: tab.controller.accent
                onRetry: tab.controller.reloadRanking()
            }
            Item { width: 1; height: tab.controller.rankingError !== "" && !tab.controller.rankingLoad.loading ? 12 : 0 }
            Item {
                width: content.width
                height: 30
                Row {
                    id: songsHeader
                    // Anchored, so it starts where the language reads from, as the lanes' titles do.
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        text: ShellServices.uiText("热门歌曲排行", S.localeName)
                        color: "white"
                        font.pixelSize: 20
                        font.bold: true
                    }
                    AppleMusicGlyph { width: 18; height: 18; kind: "chevron"; tint: Qt.rgba(1, 1, 1, 0.6); anchors.verticalCenter: parent.verticalCenter }
                }
                PressArea {
                    objectName: "am-rank-songs-header"
                    anchors.fill: songsHeader
                    onClicked: tab.controller.openRow("rank_songs")
                }
            }
            Item { width: 1; height: 12 }
            Item {
                width: content.width
                height: tab.pageCount > 0 ? 256 : tab.controller.rankingLoad.loading ? 320 : 220
                AccentSpinner {
                    anchors.centerIn: parent
                    visible: tab.controller.rankingLoad.loading && tab.pageCount === 0
                    running: visible
                    accent: tab.controller.accent
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 6
                    visible: !tab.controller.rankingLoad.loading && tab.pageCount === 0
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: tab.controller.rankingError !== "" ? ShellServices.uiText(tab.controller.rankingError, S.localeName)
                                                                 : ShellServices.uiText("暂无内容", S.localeName)
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 13
                    }
                    AppleMusicTextButton {
                        objectName: "am-rank-songs-retry"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: tab.controller.rankingError !== ""
                        text: ShellServices.uiText("重试", S.localeName)
                        tint: tab.controller.accent
                        onClicked: tab.controller.reloadRanking()
                    }
                }
                ListView {
                    id: pager
                    objectName: "am-rank-pager"
                    anchors.fill: parent
                    visible: tab.pageCount > 0
                    orientation: ListView.Horizontal
                    snapMode: ListView.SnapOneItem
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    spacing: 10
                    model: tab.controller.rankPageCount
                    // Each page takes 0.82 of the width, so the next one shows at the edge.
                    readonly property real pageWidth: width * 0.82
                    delegate: Column {
                        id: pageColumn
                        required property int index
                        // A StreamingRowModel: a call's answer, so untyped here.
                        readonly property var tiles: tab.controller.rankPage(index)
                        objectName: "am-rank-page-" + index
                        width: pager.pageWidth
                        spacing: 8
                        Repeater {
                            model: pageColumn.tiles
                            delegate: AppleMusicRankSongTile {
                                width: pageColumn.width
                                controller: tab.controller
                            }
                        }
                        // A short page keeps the grid of four.
                        Repeater {
                            model: pageColumn.tiles ? 4 - pageColumn.tiles.count : 0
                            delegate: Item { width: 1; height: 58 }
                        }
                    }
                }
            }
            Repeater {
                model: tab.controller.rankingLanes
                delegate: Column {
                    id: rankingLane
                    required property string rowId
                    required property string title
                    required property var record
                    width: content.width
                    Item { width: 1; height: 32 }
                    AppleMusicModuleSection {
                        width: content.width
                        rowId: rankingLane.rowId
                        title: rankingLane.title
                        record: rankingLane.record
                        controller: tab.controller
                        cardWidth: 140
                        titleSize: 16
                    }
                }
            }
        }
    }
    PullToRefresh {
        target: list
        accent: tab.controller.accent
        onRefreshRequested: tab.controller.reloadRanking()
    }
}
