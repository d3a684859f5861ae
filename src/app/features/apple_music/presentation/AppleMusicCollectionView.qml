import QtQuick
import QtQuick.Controls
import Vessany

// The pages behind the section's rows: a grid of cards (a home row, a genre,
// a ranking, a collection of the library) or the library's songs as rows.
Item {
    id: page
    property string screenName
    // The list's route: which of the section's pages this is.
    property string route
    property string sectionKey
    property string title
    // The catalogue's words for the title, where its text alone would read as something else.
    property string titleKey
    property string genreId
    property string collectionType
    property var items: []
    // Below a card's artwork: the title's and the subtitle's room.
    property int cardTextRoom: 48
    readonly property int subtitleSize: cardTextRoom === 52 ? 14 : 13
    // A ranking shows what its tab held: nothing to pull again.
    property bool pullsToRefresh: true
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property bool songs: controller.rowStyle === StreamingRowStyle.Song
    // Two cards a row, at most 140 wide, 12 apart.
    readonly property real side: Math.max(0, Math.min((page.width - 32 - 12) / 2, 140))
    readonly property bool shown: controller.count > 0

    function push(route, properties) {
        // A page not built yet takes no properties.
        const built = AppNavigator.pageUrlFor(route).toString().indexOf("ScreenPlaceholderPage") < 0
        AppNavigator.push(page, route, { properties: built ? properties : {} })
    }
    function remainingOf(view) { return view.contentHeight + view.originY - view.contentY - view.height }
    // Pull-to-refresh and "重试": a full load again, not while one runs.
    function reload() { if (controller.list && !controller.list.state.loading) controller.list.reload() }

    StreamingListController {
        id: controller
        route: page.route
        services: AppleMusicScreens
        given: ({ sectionKey: page.sectionKey, title: page.title, genreId: page.genreId,
                  collectionType: page.collectionType, items: page.items })
        localeName: S.localeName
        onOpenRoute: (route, properties) => page.push(route, properties)
        onToast: text => outcome.show(text, false)
    }

    Rectangle { anchors.fill: parent; color: "black" }

    Item {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 54
        ToolButton {
            objectName: "am-collection-back"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            width: 48; height: 48
            Accessible.name: S.back
            contentItem: AppleMusicGlyph { kind: "back"; width: 24; height: 24 }
            onClicked: page.navigation.back()
        }
        Text {
            objectName: "am-collection-title"
            anchors { left: parent.left; right: parent.right; leftMargin: 56; rightMargin: 56; verticalCenter: parent.verticalCenter }
            horizontalAlignment: Text.AlignHCenter
            text: page.titleKey ? S[page.titleKey] : ShellServices.uiText(controller.title, S.localeName)
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 17
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Item {
        id: content
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }

        StreamingStateView {
            id: stateView
            anchors.fill: parent
            // Rows shown stay over a reload: the view speaks only while the list has none.
            visible: shows && !page.shown
            loadState: controller.list ? controller.list.state : null
            accent: "#FB213E"
            loadingComponent: Item {
                AccentSpinner {
                    objectName: "am-collection-loading"
                    anchors.centerIn: parent
                    running: visible
                    accent: "#FB213E"
                }
            }
            emptyComponent: Item {
                Text {
                    objectName: "am-collection-empty"
                    anchors.centerIn: parent
                    text: ShellServices.uiText(controller.emptyKey, S.localeName)
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 15
                }
            }
            failedComponent: failedView
            signedOutComponent: failedView
            Component {
                id: failedView
                Item {
                    Column {
                        anchors.centerIn: parent
                        width: Math.min(parent.width - 48, 420)
                        spacing: 10
                        Text {
                            objectName: "am-collection-error"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: ShellServices.uiText(controller.errorText || "加载失败", S.localeName)
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.8)
                            font.pixelSize: 15
                        }
                        AppleMusicTextButton {
                            objectName: "am-collection-retry"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: ShellServices.uiText("重试", S.localeName)
                            tint: "#FB213E"
                            onClicked: page.reload()
                        }
                    }
                }
            }
        }

        // A later page's load, or its failure with its own Retry; the rows above stay.
        component MoreFooter: StreamingMoreFooter {
            required property Item view
            required property StreamingListPage listPage
            width: view ? view.width : 0
            rows: listPage ? listPage.rows : null
            page: listPage
            prefix: "am-collection"
            accent: "#FB213E"
            textColor: Qt.rgba(1, 1, 1, 0.6)
            loadingHeight: 40
        }

        GridView {
            id: grid
            objectName: "am-collection-grid"
            // Clear of the floating volume button's lane on the side it stands; a cell holds its
            // card and the 12 after it, so in the reading direction that gap counts toward the lane.
            readonly property real lane: ShellServices.bottomChromeScopeOf(grid, grid.parent).trailingLane
            x: LayoutMirroring.enabled ? Math.max(16, lane) : 16
            width: parent.width - (LayoutMirroring.enabled ? Math.max(16, lane) + 4 : 16 + Math.max(4, lane - 12))
            height: parent.height
            visible: !page.songs && page.shown
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            cellWidth: page.side + 12
            cellHeight: page.side + page.cardTextRoom + 16
            model: page.songs || !controller.list ? null : controller.list.rows
            topMargin: 8
            // The last row clears the shell's bottom chrome, or the page's own bar outside it.
            bottomMargin: ShellServices.bottomChromeScopeOf(grid, grid.parent).listEndRoomOr(150)
            onContentYChanged: controller.scrolled(page.remainingOf(grid))
            // A page too short to scroll (a wide window) asks for the next one too.
            onContentHeightChanged: controller.scrolled(page.remainingOf(grid))
            onHeightChanged: controller.scrolled(page.remainingOf(grid))
            footer: MoreFooter { view: grid; listPage: controller.list }
            delegate: Item {
                id: card
                required property int index
                required property string title
                required property string subtitle
                required property string cover
                objectName: "am-collection-card-" + index
                width: page.side
                height: page.side + page.cardTextRoom
                Item {
                    id: art
                    width: page.side; height: page.side
                    AppleMusicGradientTile {
                        anchors.fill: parent
                        radius: 14
                        from: "#3a3b40"
                        to: "#101013"
                        visible: cover.status !== Image.Ready
                    }
                    AppleMusicGlyph {
                        anchors.centerIn: parent
                        width: 34; height: 34
                        kind: "note"
                        tint: Qt.rgba(1, 1, 1, 0.8)
                        visible: cover.status !== Image.Ready
                    }
                    Image {
                        id: cover
                        anchors.fill: parent
                        source: card.cover ? RoundedCoverImages.source(card.cover, 14, page.side) : ""
                        sourceSize: Qt.size(page.side * 2, page.side * 2)
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                    }
                }
                Text {
                    id: cardTitle
                    anchors { top: art.bottom; topMargin: 6; left: parent.left; right: parent.right }
                    text: ShellServices.uiText(card.title, S.localeName)
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 16
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    anchors { top: cardTitle.bottom; topMargin: 2; left: parent.left; right: parent.right }
                    text: ShellServices.uiText(card.subtitle, S.localeName)
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: page.subtitleSize
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                PressArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    Accessible.name: card.title
                    onClicked: controller.open(card.index)
                }
            }
        }

        ListView {
            id: songRows
            objectName: "am-collection-rows"
            anchors.fill: parent
            visible: page.songs && page.shown
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            model: page.songs && controller.list ? controller.list.rows : null
            bottomMargin: ShellServices.bottomChromeScopeOf(songRows, songRows.parent).listEndRoomOr(150)
            // Rows keep their more button clear of the floating volume button, less their own padding.
            readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(songRows, songRows.parent).trailingLane - 6)
            onContentYChanged: controller.scrolled(page.remainingOf(songRows))
            onContentHeightChanged: controller.scrolled(page.remainingOf(songRows))
            onHeightChanged: controller.scrolled(page.remainingOf(songRows))
            footer: MoreFooter { view: songRows; listPage: controller.list }
            delegate: Item {
                id: row
                required property int index
                required property string title
                required property string subtitle
                required property string cover
                required property var record
                required property string mark
                objectName: "am-song-row-" + index
                width: songRows.width
                height: 70
                PressArea {
                    anchors.fill: parent
                    Accessible.name: row.title
                    onClicked: controller.open(row.index)
                }
                AppleMusicSongCover {
                    id: rowCover
                    objectName: "am-song-cover"
                    anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                    url: row.cover
                    letter: row.record.letter
                    AppleMusicPlaybackMark {
                        objectName: row.mark === "preparing" ? "am-song-preparing-" + row.index : "am-song-playing-" + row.index
                        visual: row.mark
                        cornerRadius: rowCover.radius
                        spinner: 20
                        bars: 22
                        accent: "#FB213E"
                    }
                }
                Column {
                    anchors { left: rowCover.right; leftMargin: 12; right: time.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    spacing: 3
                    StreamingRowText {
                        objectName: "am-song-title"
                        width: parent.width
                        text: row.title
                        color: "white"
                        font.pixelSize: 15
                    }
                    StreamingRowText {
                        width: parent.width
                        visible: row.subtitle !== ""
                        text: row.subtitle
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.pixelSize: 12
                    }
                }
                Text {
                    id: time
                    anchors { right: moreButton.left; rightMargin: 4; verticalCenter: parent.verticalCenter }
                    text: row.record.duration
                    color: Qt.rgba(1, 1, 1, 0.5)
                    font.pixelSize: 12
                }
                ToolButton {
                    id: moreButton
                    objectName: "am-song-more-" + row.index
                    anchors { right: parent.right; rightMargin: 6 + songRows.rowLane; verticalCenter: parent.verticalCenter }
                    width: 40; height: 40
                    contentItem: AppleMusicGlyph { kind: "more"; width: 18; height: 18; tint: "#8E8E93" }
                    onClicked: controller.list.openMore(row.index)
                }
            }
        }

        PullToRefresh {
            target: page.songs ? songRows : grid
            visible: page.pullsToRefresh && (refreshing || progress > 0)
            refreshing: controller.list ? controller.list.state.loading : false
            accent: "#FB213E"
            onRefreshRequested: if (page.pullsToRefresh) page.reload()
        }
    }

    MiniPlayer {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        anchors { leftMargin: 12; rightMargin: 12; bottomMargin: 12 }
        isPlaying: MusicProvider.isPlaying
    }
    // The page's own sheet, over the list once it is built.
    Loader {
        anchors.fill: parent
        active: controller.aside !== null
        sourceComponent: AppleMusicSongSheetHost { controller: page.controller.aside }
    }
    AppleMusicOutcomeBar {
        id: outcome
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16; bottomMargin: 84 }
    }
}
