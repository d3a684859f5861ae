import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vessany

// The player's music library: an app bar with the tab's title and actions,
// the tab bar, and the tabs. Back on a tab other than the overview goes to
// the overview; on the overview it leaves the page.
Item {
    id: page
    objectName: "music-management-page"
    property string screenName
    property int initialTabIndex: 0
    readonly property alias pageState: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property var tabLabels: [S.allTab, S.songsTab, S.albumsTab, S.artistsTab, S.genreTab, S.musicSourcesTab]
    readonly property bool selecting: songSelection.selectionMode && controller.currentTabIndex === 1
    readonly property string title: selecting ? S.selected + " " + S.message("songCount", [songSelection.selectedCount], S.localeName)
        : controller.currentTabIndex === 0 ? S.musicLibrary
        : tabLabels[controller.currentTabIndex] + "(" + controller.countTexts[controller.currentTabIndex] + ")"

    MusicManagementController {
        id: controller
        services: LibraryPageServices
        initialTabIndex: page.initialTabIndex
        // Selection mode ends with a tab change and with another player.
        onCurrentTabIndexChanged: songSelection.clear()
        onDeviceSnChanged: {
            songSelection.clear()
            songBatch.restorePending()
        }
    }
    SongSelectionController {
        id: songSelection
        objectName: "music-library-selection"
    }
    SongBatchController {
        id: songBatch
        services: SongBatchServices
        pageServices: LibraryPageServices
        selection: songSelection
        deviceSn: controller.deviceSn
        sortType: controller.songSortType
        formatFilter: controller.songFormatFilter
        onToastRequested: (key, args) => ToastUtils.show(S.message(key, args, S.localeName))
        songActions: DeviceLibrarySongActions
        onSongsFavorited: identities => songsTab.songs.markFavorites(identities)
        onLibraryChanged: controller.refreshAll()
    }
    SongBatchHost { batch: songBatch }
    // The route this page sits in: the sources tab reads its list again only while it is on top.
    property Item ownRoute: null
    Component.onCompleted: {
        ownRoute = navigation.route()
        controller.initialize()
        songBatch.restorePending()
    }

    function handleBack() {
        // In selection mode back only leaves it.
        if (page.selecting) {
            if (!songBatch.running) songSelection.clear()
            return
        }
        if (controller.handleBack() === MusicManagementController.Pop) navigation.back()
    }
    function openSearch() {
        AppNavigator.push(page, "SearchHistoryScreen", { bottomBarBehavior: BottomBarBehavior.HideOnScroll })
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    // Built when asked for: a standing bottom drawer would watch the window's edge all the time.
    Component {
        id: sortSheetComponent
        SongSortSheet {
            id: sheet
            onResolved: value => {
                if (value) controller.songSortType = value
                sheet.destroy()
            }
        }
    }
    Component {
        id: formatSheetComponent
        SongFormatFilterSheet {
            id: formatSheet
            onResolved: value => {
                // Nothing for a dismissal; "" for all formats.
                if (value !== undefined && value !== null) controller.songFormatFilter = value
                formatSheet.destroy()
            }
        }
    }
    function openFormatSheet() {
        const sheet = formatSheetComponent.createObject(page, { selectedFormat: controller.songFormatFilter })
        if (sheet) sheet.open()
    }
    function openSortSheet() {
        const sheet = sortSheetComponent.createObject(page, { current: controller.songSortType })
        if (sheet) sheet.open()
    }

    Connections {
        target: Qt.application
        function onStateChanged() { if (Qt.application.state === Qt.ApplicationActive) controller.appResumed() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            Layout.leftMargin: 4
            Layout.rightMargin: 16
            spacing: 16
            ToolButton {
                objectName: page.selecting ? "music-library-selection-close" : "music-library-back"
                Layout.preferredWidth: 44; Layout.preferredHeight: 44
                Accessible.name: S.back
                ToolTip.visible: hovered
                ToolTip.text: S.back
                onClicked: page.handleBack()
                BackChevron {
                    anchors.centerIn: parent
                    width: 22; height: 22
                    tint: page.textColor
                }
            }
            Label {
                objectName: "music-library-title"
                Layout.fillWidth: true
                text: page.title
                textFormat: Text.PlainText
                // The selected count must stay readable on a narrow window: it shrinks before it elides.
                fontSizeMode: page.selecting ? Text.HorizontalFit : Text.FixedSize
                minimumPixelSize: 13
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: page.textColor
                font.pixelSize: 20
                font.bold: true
            }
            Button {
                objectName: "music-library-select-all"
                visible: page.selecting
                flat: true
                enabled: !songBatch.running
                text: songSelection.areAllSelected ? S.deselectAll : S.selectAll
                font.capitalization: Font.MixedCase
                Material.foreground: "#52C8FF"
                onClicked: songSelection.toggleAll()
            }
            Button {
                objectName: "music-library-batch"
                visible: page.selecting
                enabled: songSelection.selectedCount > 0 && !songBatch.busy
                text: S.more
                font.capitalization: Font.MixedCase
                Material.background: "#52C8FF"
                Material.foreground: "white"
                onClicked: songBatch.open()
            }
            LibraryBarAction {
                objectName: "music-library-view-switch"
                visible: controller.currentTabIndex === 2 || controller.currentTabIndex === 3
                readonly property bool grid: controller.currentTabIndex === 2 ? controller.albumsGridMode
                                                                               : controller.artistsGridMode
                iconName: grid ? "icon_music_view_grid" : "icon_music_view_list"
                tint: page.textColor
                onClicked: controller.toggleCurrentTabView()
            }
            LibraryBarAction {
                objectName: "music-library-song-format-filter"
                visible: controller.currentTabIndex === 1 && !page.selecting
                iconName: "icon_list_filter"
                tint: controller.songFormatFilter !== "" ? "#2F78F6" : page.textColor
                label: S.songAudioFormatTitle
                onClicked: page.openFormatSheet()
            }
            LibraryBarAction {
                objectName: "music-library-song-sort"
                visible: controller.currentTabIndex === 1 && !page.selecting
                iconName: "icon_sort"
                tint: page.textColor
                label: S.sortBy
                onClicked: page.openSortSheet()
            }
            LibraryBarAction {
                objectName: "music-library-add-source"
                visible: controller.currentTabIndex === 5
                iconName: "icon_music_library_add_source"
                tint: page.textColor
                label: S.addFolderTitle
                onClicked: if (scanTab.item) scanTab.item.addFolder()
            }
            LibraryBarAction {
                objectName: "music-library-search"
                visible: !page.selecting
                iconName: "icon_music_library_search"
                tint: page.textColor
                label: S.search
                onClicked: page.openSearch()
            }
        }

        AppTabBar {
            id: tabs
            objectName: "music-library-tabs"
            Layout.fillWidth: true
            Layout.preferredHeight: 38
            Layout.leftMargin: 12
            // The pills and the underline stay inside the strip, which is drawn over the tab
            // below it: rows scrolled up end at its edge, never under its texts.
            contentHeight: 38
            z: 1
            labels: page.tabLabels
            selectedIndex: controller.currentTabIndex
            Material.accent: "#2A73FF"
            background: Rectangle { color: ThemeProvider.pageBackgroundColor }
            delegate: TabButton {
                required property int index
                objectName: "music-library-tab-" + index
                width: implicitWidth
                text: tabs.labels[index]
                onClicked: controller.selectTab(index)
                background: Rectangle {
                    radius: 46
                    color: parent.checked ? Qt.rgba(1, 1, 1, 0.10) : "transparent"
                }
                contentItem: Text {
                    text: parent.text
                    font.pixelSize: 16
                    font.weight: parent.checked ? Font.Medium : Font.Normal
                    color: parent.checked ? "#2A73FF" : "#8D8E91"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    leftPadding: 12; rightPadding: 12
                }
            }
        }

        // An unfinished batch of this player, on the songs tab.
        ItemDelegate {
            focusPolicy: Qt.TabFocus
            objectName: "music-library-pending-batch-task"
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            visible: controller.currentTabIndex === 1 && songBatch.hasPendingTask
            onClicked: songBatch.open()
            background: Rectangle { color: Qt.rgba(0x52 / 255, 0xC8 / 255, 1, 0.12) }
            contentItem: Row {
                spacing: 10
                leftPadding: 16
                DacTintedIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18; height: 18
                    source: "qrc:/Vessany/assets/images/search/icon_history.svg"
                    tint: "#52C8FF"
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: S.libraryBatchPending
                    color: "#52C8FF"
                    font.pixelSize: 14
                }
                ForwardChevron {
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#52C8FF"
                    font.pixelSize: 18
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            currentIndex: controller.currentTabIndex
            LibraryOverviewTab {
                objectName: "library-overview-tab"
                refreshCounter: controller.overviewRefreshCounter
                onNavigateToTab: index => controller.selectTab(index)
                onOverviewLoaded: (songs, albums, artists, sources) =>
                    controller.takeOverviewCounts(songs, albums, artists, sources)
            }
            SongsTab {
                id: songsTab
                objectName: "library-songs-tab"
                deviceSn: controller.deviceSn
                shown: controller.currentTabIndex === 1
                sortType: controller.songSortType
                formatFilter: controller.songFormatFilter
                refreshCounter: controller.refreshCounter
                selection: songSelection
                totalSongs: controller.totalSongCount
                selectionLocked: songBatch.running
                onSortTypeResolved: sortId => controller.songSortType = sortId
                onRefreshed: controller.refreshOverview()
            }
            LibraryTabLoader {
                shown: controller.currentTabIndex === 2
                sourceComponent: Component {
                    LibraryCategoryTab {
                        objectName: "library-albums-tab"
                        kind: LibraryCategoryTabController.Albums
                        deviceSn: controller.deviceSn
                        shown: controller.currentTabIndex === 2
                        isGridMode: controller.albumsGridMode
                        refreshCounter: controller.refreshCounter
                        onLibraryChanged: controller.refreshOverview()
                    }
                }
            }
            LibraryTabLoader {
                shown: controller.currentTabIndex === 3
                sourceComponent: Component {
                    LibraryCategoryTab {
                        objectName: "library-artists-tab"
                        kind: LibraryCategoryTabController.Artists
                        deviceSn: controller.deviceSn
                        shown: controller.currentTabIndex === 3
                        isGridMode: controller.artistsGridMode
                        refreshCounter: controller.refreshCounter
                        onLibraryChanged: controller.refreshOverview()
                    }
                }
            }
            LibraryTabLoader {
                shown: controller.currentTabIndex === 4
                sourceComponent: Component {
                    GenreListScreen {
                        objectName: "library-genres-tab"
                        shown: controller.currentTabIndex === 4
                        deviceSn: controller.deviceSn
                        refreshCounter: controller.refreshCounter
                        onGenreCountChanged: count => controller.takeGenreCount(count)
                    }
                }
            }
            LibraryTabLoader {
                id: scanTab
                shown: controller.currentTabIndex === 5
                sourceComponent: Component {
                    ScanLibraryTab {
                        objectName: "library-sources-tab"
                        shown: controller.currentTabIndex === 5
                        deviceSn: controller.deviceSn
                        refreshCounter: controller.refreshCounter
                        knownSourceCount: controller.countTexts[5] === "--" ? null : Number(controller.countTexts[5])
                        active: controller.currentTabIndex === 5 && (page.ownRoute === null || page.ownRoute.isCurrent)
                        onRefreshAll: controller.refreshAll()
                        onSourceCountChanged: count => controller.takeSourceCount(count)
                    }
                }
            }
        }
    }
}
