import QtQuick
import QtQuick.Controls
import Vessany

// The library's genre tab: a two-column grid of genre cards, each with its
// picture, name and song count; a card opens that genre's songs.
Item {
    id: tab
    property string deviceSn
    property int refreshCounter: 0
    // Loads once first shown.
    property bool shown: true
    readonly property alias genres: controller
    signal genreCountChanged(int count)

    GenreListController {
        id: controller
        services: LibraryPageServices
        deviceSn: tab.deviceSn
        refreshCounter: tab.refreshCounter
        onGenreCountChanged: count => tab.genreCountChanged(count)
    }
    Component.onCompleted: if (shown) controller.start()
    onShownChanged: if (shown) controller.start()

    function cardName(card) {
        return card.nameKey !== "" ? S.message(card.nameKey, [], S.localeName) : card.displayName
    }
    function open(card) {
        controller.prepareOpen()
        AppNavigator.push(tab, "GenreSongsScreen", {
            bottomBarBehavior: BottomBarBehavior.HideOnScroll,
            properties: { genreName: cardName(card), genreKey: card.jsonKey, deviceSn: tab.deviceSn,
                          songCount: card.songCount }
        })
    }

    Column {
        objectName: "genres-loading"
        visible: controller.contentState === GenreListController.Loading
        anchors.centerIn: parent
        spacing: 10
        BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: visible }
        Label {
            text: S.loadingMusicList
            color: ThemeProvider.secondaryTextColor
            font.pixelSize: 14
        }
    }
    ErrorStateView {
        objectName: "genres-error"
        anchors.fill: parent
        visible: controller.contentState === GenreListController.Error
        title: S.loadFailed
        message: S.dataFetchFailed
        onRetry: controller.refresh()
    }
    EmptyStateView {
        objectName: "genres-empty"
        anchors.fill: parent
        visible: controller.contentState === GenreListController.Empty
        preset: "music"
    }

    GridView {
        id: grid
        objectName: "genres-grid"
        visible: controller.contentState === GenreListController.Content
        anchors.fill: parent
        anchors.leftMargin: 20
        // The floating buttons' lane, on the side they stand (the anchors mirror with them).
        anchors.rightMargin: Math.max(4, ShellServices.bottomChromeScopeOf(grid, grid.parent).trailingLane)
        topMargin: 8
        bottomMargin: ShellServices.bottomChromeScopeOf(grid, grid.parent).listEndRoom
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: controller.genres
        // Two columns 16 apart, cards 85 high with 16 between the rows.
        cellWidth: Math.floor(width / 2)
        cellHeight: 85 + 16
        delegate: Item {
            id: cell
            required property int index
            required property var modelData
            width: grid.cellWidth
            height: grid.cellHeight
            ItemDelegate {
                focusPolicy: Qt.TabFocus
                objectName: "genre-card-" + cell.index
                width: parent.width - 16
                height: 85
                // The picture fills the card: no style padding or inset around it.
                padding: 0
                topPadding: 0; bottomPadding: 0; leftPadding: 0; rightPadding: 0
                topInset: 0; bottomInset: 0; leftInset: 0; rightInset: 0
                Accessible.name: tab.cardName(cell.modelData)
                onClicked: tab.open(cell.modelData)
                background: Rectangle {
                    radius: 12
                    color: "#6B7280"
                }
                contentItem: Item {
                    // The picture is drawn round itself (as a cover is), which both renderers draw.
                    Image {
                        id: picture
                        anchors.fill: parent
                        visible: false
                        source: cell.modelData.picture
                        sourceSize: Qt.size(400, 256)
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                    }
                    RoundedLayerMask {
                        id: tilePicture
                        objectName: "genre-card-picture"
                        anchors.fill: parent
                        visible: picture.status === Image.Ready
                        source: picture
                        radius: 12
                        cropsToFill: true
                        // The picture's glyph stands opposite the name: it turns with the page.
                        transform: Scale { origin.x: tilePicture.width / 2; xScale: tilePicture.LayoutMirroring.enabled ? -1 : 1 }
                    }
                    Label {
                        anchors.centerIn: parent
                        visible: picture.status === Image.Error
                        text: "\u266A"
                        color: "white"
                        font.pixelSize: 28
                    }
                    // Keeps the white texts legible over light pictures.
                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        gradient: Gradient {
                            GradientStop { position: 0.5; color: "transparent" }
                            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.6) }
                        }
                    }
                    Label {
                        objectName: "genre-card-name"
                        horizontalAlignment: Text.AlignLeft
                        x: 12; y: 12
                        width: parent.width - 24
                        text: tab.cardName(cell.modelData)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "white"
                        font.pixelSize: 16
                        font.bold: true
                    }
                    Label {
                        objectName: "genre-card-count"
                        horizontalAlignment: Text.AlignLeft
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 12 }
                        elide: Text.ElideRight
                        text: S.message("songsCountShort", [cell.modelData.songCount], S.localeName)
                        color: "white"
                        font.pixelSize: 13
                    }
                }
            }
        }
        ScrollBar.vertical: ScrollBar {}
    }
    PullToRefresh {
        target: grid
        refreshing: false
        onRefreshRequested: controller.refresh()
    }
}
