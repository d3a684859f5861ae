import QtQuick
import QtQuick.Controls
import Vessany

// The genres tab: coloured genre cards, two columns or more as the width allows.
Item {
    id: tab
    required property AppleMusicSectionController controller
    // Set by the section: the room under the content and the width its trailing side keeps free.
    property real bottomRoom: 92
    property real trailingLane: 0
    readonly property real trailingRoom: Math.max(16, trailingLane)
    objectName: "am-genres-tab"
    readonly property int genreCount: controller.genreCards.count
    readonly property real side: controller.genreSide(content.width)
    readonly property int columns: controller.genreColumns(content.width)

    AppleMusicConfigError {
        anchors.fill: parent
        visible: tab.controller.genresConfigError !== ""
        message: tab.controller.genresConfigError
        accent: tab.controller.accent
        onRetry: tab.controller.reloadGenres()
    }
    Flickable {
        id: list
        objectName: "am-genres-list"
        anchors.fill: parent
        visible: tab.controller.genresConfigError === ""
        contentHeight: content.height + 16 + tab.bottomRoom
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        Column {
            id: content
            // The floating volume button's lane stays free on the side it stands, mirrored in Arabic:
            // the grid's columns share what is left.
            x: LayoutMirroring.enabled ? tab.trailingRoom : 16
            y: 16
            width: list.width - 16 - tab.trailingRoom
            AppleMusicInlineError {
                width: content.width
                visible: tab.controller.genresError !== "" && !tab.controller.genresLoad.loading
                message: tab.controller.genresError
                accent: tab.controller.accent
                onRetry: tab.controller.reloadGenres()
            }
            Item { width: 1; height: tab.controller.genresError !== "" && !tab.controller.genresLoad.loading ? 12 : 0 }
            Item {
                width: content.width
                height: 320
                visible: tab.controller.genresLoad.loading && tab.genreCount === 0
                AccentSpinner {
                    anchors.centerIn: parent
                    running: visible
                    accent: tab.controller.accent
                }
            }
            Item {
                width: content.width
                height: 260
                visible: !tab.controller.genresLoad.loading && tab.genreCount === 0
                Text {
                    anchors.centerIn: parent
                    text: ShellServices.uiText("暂无音乐类型", S.localeName)
                    color: Qt.rgba(1, 1, 1, 0.72)
                    font.pixelSize: 14
                }
            }
            Grid {
                id: grid
                objectName: "am-genre-grid"
                visible: tab.genreCount > 0
                // As wide as the list: a row that is not full starts at the leading edge in either direction.
                width: content.width
                columns: tab.columns
                columnSpacing: 12
                rowSpacing: 16
                Repeater {
                    model: tab.controller.genreCards
                    delegate: Item {
                        id: cell
                        required property int index
                        required property string title
                        required property string cover
                        required property var record
                        width: tab.side
                        height: tab.side + 28
                        Item {
                            objectName: "am-genre-" + cell.index
                            width: tab.side
                            height: tab.side + 28
                            AppleMusicGradientTile {
                                id: tile
                                width: tab.side; height: tab.side
                                radius: 14
                                from: cell.record.gradientFrom
                                to: cell.record.gradientTo
                            }
                            Image {
                                anchors.fill: tile
                                source: cell.cover ? RoundedCoverImages.source(cell.cover, 14, tab.side) : ""
                                sourceSize: Qt.size(tab.side * 2, tab.side * 2)
                                asynchronous: true
                            }
                            Text {
                                horizontalAlignment: Text.AlignLeft
                                anchors { top: tile.bottom; topMargin: 8; left: parent.left; right: parent.right }
                                text: cell.title
                                textFormat: Text.PlainText
                                color: "white"
                                font.pixelSize: 14
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            PressArea {
                                anchors.fill: parent
                                Accessible.name: cell.title
                                onClicked: tab.controller.tapItem("genres", cell.index)
                            }
                        }
                    }
                }
            }
        }
    }
    PullToRefresh {
        target: list
        accent: tab.controller.accent
        onRefreshRequested: tab.controller.reloadGenres()
    }
}
