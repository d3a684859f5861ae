import QtQuick
import QtQuick.Controls
import Vessany

// The recommend tab: banners, the free-songs block, hot albums, editors'
// picks, curated albums and recommended playlists, all from the section state.
Item {
    id: tab
    objectName: "kugouRecommendTab"
    required property KugouMusicPageController section
    readonly property alias controller: controller
    readonly property color accent: "#E6B07A"
    signal open(string route, var properties)
    // Opens a page and answers its route, or null when none opened; without it the tab only asks through open().
    property var opener: null

    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    KugouRecommendTabController {
        id: controller
        objectName: "kugouRecommendTabController"
        section: tab.section
        music: MusicProvider
        onOpenRoute: (route, properties) => {
            if (!tab.opener) return tab.open(route, properties)
            if (!tab.opener(route, properties)) controller.routeRefused(route)
        }
        onMessage: text => ToastUtils.show(tab.ui(text), 2000)
        onCatalogueMessage: key => ToastUtils.show(S[key], 2000)
    }

    Flickable {
        id: scroller
        objectName: "kugou-recommend-list"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        // The section at the list's top and how far the top lies into it. The sections come
        // apart (the account, the free songs, the home, a failure): one that comes, grows or
        // shrinks above it leaves the user where they were reading, not moved by its height.
        property Item readingAt: null
        property real readingInto: 0
        property bool keepingPlace: false
        // The content height the place was last kept for: the list's own clamp to a new height
        // moves it before that height is reported, and is no move of the user's.
        property real placedHeight: 0
        function sections() { return [bannerStrip].concat(Array.from(blocks.children)) }
        function shown(section) { return section.visible && section.height > 0 }
        function sectionTop(section) { return section.mapToItem(column, 0, 0).y }
        function rememberPlace() {
            readingAt = null
            // At the top the list stays at its top: what comes above shows.
            if (contentY <= 0) return
            for (const section of sections()) {
                if (!shown(section)) continue
                const top = sectionTop(section)
                if (top + section.height > contentY) {
                    readingAt = section
                    readingInto = contentY - top
                    return
                }
            }
        }
        function keepPlace() {
            // Under a finger the list follows the finger.
            if (dragging || !readingAt) return rememberPlace()
            let at = readingAt
            let into = readingInto
            if (!shown(at)) {
                // Gone from under the top (the home's spinner): the next section takes the top.
                const all = sections()
                at = null
                into = 0
                for (let i = all.indexOf(readingAt) + 1; i < all.length && !at; ++i)
                    if (shown(all[i])) at = all[i]
                if (!at) return rememberPlace()
            }
            keepingPlace = true
            contentY = Math.max(0, Math.min(sectionTop(at) + into, contentHeight - height))
            keepingPlace = false
            // Kept even where the list is too short for it yet: the sections below may still come.
            readingAt = at
            readingInto = into
        }
        onContentYChanged: if (!keepingPlace && contentHeight === placedHeight) rememberPlace()
        // The column lays its sections out before it reports its height: they stand where they go.
        onContentHeightChanged: {
            keepPlace()
            placedHeight = contentHeight
        }
        Column {
            id: column
            width: scroller.width
            KugouMusicBannerCarousel {
                id: bannerStrip
                objectName: "kugou-banners"
                width: parent.width
                banners: controller.banners
                onTapped: index => controller.openBanner(index)
            }
            Column {
                id: blocks
                x: 14
                width: parent.width - 28
                topPadding: 18
                bottomPadding: ShellServices.bottomChromeScopeOf(scroller, scroller.parent).listEndRoomOr(104)
                spacing: 14
                // The card grids keep the floating buttons' lane, less the column's own margin there.
                readonly property real gridLane: Math.max(0, ShellServices.bottomChromeScopeOf(blocks, scroller).trailingLane - 14)

                // Free songs.
                Column {
                    objectName: "kugou-free-songs-block"
                    visible: controller.freeSongsVisible
                    width: parent.width
                    spacing: 10
                    Item {
                        width: parent.width; height: 30
                        KugouMusicSectionHeader { anchors.fill: parent; title: S.kugouFreeSongsNewcomer }
                        ToolButton {
                            objectName: "kugou_free_songs_dismiss"
                            // The close keeps the floating buttons' lane, as the cards below do.
                            anchors { right: parent.right; rightMargin: blocks.gridLane; verticalCenter: parent.verticalCenter }
                            text: "\u2715"
                            ToolTip.visible: hovered
                            ToolTip.text: S.closeLabel
                            onClicked: controller.dismissFreeSongs()
                        }
                    }
                    AbstractButton {
                        objectName: "kugou-free-songs-card"
                        visible: controller.freeSongsLoaded
                        width: parent.width; height: controller.freeSongsLoaded ? 120 : 0
                        onClicked: controller.openFreeSongs(false)
                        background: Rectangle {
                            radius: 14
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: "#3B2A1C" }
                                GradientStop { position: 1; color: "#17110C" }
                            }
                        }
                        contentItem: Item {
                            Column {
                                anchors { left: parent.left; leftMargin: 16; right: freePlay.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                                spacing: 6
                                Text { width: parent.width; horizontalAlignment: Text.AlignLeft; text: controller.freeSongs.title || S.kugouFreeSongsTitle; textFormat: Text.PlainText; color: "white"; font.pixelSize: 16; font.weight: Font.Bold; elide: Text.ElideRight }
                                Text { width: parent.width; horizontalAlignment: Text.AlignLeft; text: controller.freeSongs.subtitle || ""; textFormat: Text.PlainText; color: Qt.rgba(1, 1, 1, 0.55); font.pixelSize: 12; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
                            }
                            KugouPlayAllButton {
                                id: freePlay
                                objectName: "kugou-free-songs-play-all"
                                visible: (controller.freeSongs.record ? controller.freeSongs.record.songCount || 0 : 0) > 0
                                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                                onClicked: controller.openFreeSongs(true)
                            }
                        }
                        FocusRing {}
                    }
                    AccentSpinner {
                        visible: !controller.freeSongsLoaded && !controller.freeSongsFailed
                        running: visible
                        height: (!controller.freeSongsLoaded && !controller.freeSongsFailed) ? 100 : 0
                        anchors.horizontalCenter: parent.horizontalCenter
                        accent: tab.accent
                    }
                    // Anchored, not placed: it starts at the reading side and stops short of the lane.
                    Row {
                        objectName: "kugou-free-songs-failure"
                        visible: controller.freeSongsFailed
                        anchors { left: parent.left; right: parent.right; rightMargin: blocks.gridLane }
                        spacing: 8
                        Text {
                            objectName: "kugou-free-songs-failure-text"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width - freeRetry.width - parent.spacing)
                            text: S.kugouFreeSongsLoadFailed; textFormat: Text.PlainText; color: "#BDBDBD"; font.pixelSize: 13
                            elide: Text.ElideRight
                        }
                        Button { id: freeRetry; objectName: "kugou-free-songs-retry"; text: S.retry; flat: true; onClicked: controller.retryFreeSongs() }
                    }
                }

                KugouLoadStateView {
                    objectName: "kugou-recommend-state"
                    width: parent.width
                    height: shows ? 240 : 0
                    loadState: controller.homeState
                }
                // A refresh that failed over cards already shown: they stay, with its words and Retry.
                Rectangle {
                    objectName: "kugou-recommend-error"
                    visible: controller.homeState.loaded && controller.errorText !== ""
                    width: parent.width
                    height: (controller.homeState.loaded && controller.errorText !== "") ? Math.max(errorLabel.implicitHeight, errorRetry.implicitHeight) + 16 : 0
                    radius: 12
                    color: Qt.rgba(0.75, 0.25, 0.2, 0.22)
                    border.color: Qt.rgba(0.9, 0.4, 0.3, 0.4)
                    Text {
                        id: errorLabel
                        objectName: "kugou-recommend-error-text"
                        anchors { left: parent.left; leftMargin: 14; right: errorRetry.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        text: "\u24D8  " + tab.ui(controller.errorText)
                        textFormat: Text.PlainText
                        color: "#FFD9CF"; font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                    Button {
                        id: errorRetry
                        objectName: "kugou-recommend-error-retry"
                        anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
                        text: tab.ui("重试")
                        flat: true
                        palette.buttonText: tab.accent
                        onClicked: controller.retryHome()
                    }
                }

                // Hot albums.
                KugouMusicSectionHeader { visible: controller.hotAlbums.count > 0; width: parent.width; title: tab.ui("热门新专") }
                KugouCardLane {
                    id: hotList
                    objectName: "kugou-hot-albums"
                    visible: controller.hotAlbums.count > 0
                    readonly property real cardWidth: Math.max(136, Math.min(188, (blocks.width - 52) / 2))
                    width: parent.width
                    height: (controller.hotAlbums.count > 0) ? cardWidth * 258 / 188 : 0
                    model: controller.hotAlbums
                    delegate: KugouMusicHorizontalCard {
                        required property var record
                        required property int index
                        objectName: "kugou-hot-album-" + index
                        width: hotList.cardWidth
                        item: record
                        onClicked: controller.openHotAlbum(index)
                    }
                }

                // Editors' picks.
                KugouMusicSectionHeader { visible: controller.editorPicks.count > 0; width: parent.width; title: tab.ui("编辑精选") }
                // Side by side as the width allows, each card between its smallest and largest width.
                Grid {
                    id: picksGrid
                    objectName: "kugou-picks"
                    visible: controller.editorPicks.count > 0
                    // Mirrored with the page, the lane stays on the side the buttons stand.
                    anchors { left: parent.left; right: parent.right; rightMargin: blocks.gridLane }
                    columns: KugouScreenRules.featureColumns(width)
                    spacing: 12
                    readonly property real cardWidth: KugouScreenRules.featureWidth(width)
                    Repeater {
                        model: controller.editorPicks
                        KugouMusicVerticalFeatureCard {
                            required property var record
                            required property int index
                            objectName: "kugou-pick-" + index
                            playKey: "kugou-pick-play-" + index
                            width: picksGrid.cardWidth
                            item: record
                            onClicked: controller.openPick(index)
                            onPlay: controller.playPick(index)
                        }
                    }
                }

                // Curated albums.
                KugouMusicSectionHeader {
                    objectName: "kugou-recommend-curated-header"
                    visible: controller.curatedAlbums.count > 0
                    width: parent.width
                    title: tab.ui("甄选专辑")
                    trailing: tab.ui("更多")
                }
                KugouCardLane {
                    objectName: "kugou-recommend-curated"
                    visible: controller.curatedAlbums.count > 0
                    width: parent.width
                    height: (controller.curatedAlbums.count > 0) ? 268 : 0
                    model: controller.curatedAlbums
                    delegate: KugouMusicSelectedAlbumCard {
                        required property var record
                        required property int index
                        objectName: "kugou-recommend-curated-" + index
                        playKey: "kugou-recommend-curated-play-" + index
                        item: record
                        onClicked: controller.openCuratedAlbum(index)
                        onPlay: controller.playCuratedAlbum(index)
                    }
                }

                // Recommended playlists.
                KugouMusicSectionHeader {
                    visible: controller.highlights.count > 0 || controller.showcases.count > 0
                    width: parent.width
                    title: tab.ui("推荐歌单")
                }
                // Side by side as the width allows, each card between its smallest and largest width.
                Grid {
                    id: highlightsGrid
                    objectName: "kugou-highlights"
                    visible: controller.highlights.count > 0
                    // Mirrored with the page, the lane stays on the side the buttons stand.
                    anchors { left: parent.left; right: parent.right; rightMargin: blocks.gridLane }
                    columns: KugouScreenRules.featureColumns(width)
                    spacing: 12
                    readonly property real cardWidth: KugouScreenRules.featureWidth(width)
                    Repeater {
                        model: controller.highlights
                        KugouMusicVerticalFeatureCard {
                            required property var record
                            required property int index
                            objectName: "kugou-highlight-" + index
                            playKey: "kugou-highlight-play-" + index
                            width: highlightsGrid.cardWidth
                            item: record
                            onClicked: controller.openHighlight(index)
                            onPlay: controller.playHighlight(index)
                        }
                    }
                }
                Repeater {
                    model: controller.showcases
                    KugouMusicPlaylistShowcase {
                        required property var record
                        required property int index
                        objectName: "kugou-showcase-" + index
                        width: Math.min(blocks.width, 520)
                        showcase: record
                        onClicked: controller.openShowcase(index)
                    }
                }
            }
        }
    }
    PullToRefresh {
        target: scroller
        accent: tab.accent
        refreshing: controller.loading
        onRefreshRequested: controller.refresh()
    }
}
