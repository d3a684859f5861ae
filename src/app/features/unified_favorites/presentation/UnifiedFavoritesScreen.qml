import QtQuick
import QtQuick.Controls
import Vessany

// My Favorites: one tab per source, each with its sections' first entries.
Item {
    id: page
    objectName: "favorites-screen"
    property string screenName
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property bool light: ThemeProvider.isLight
    readonly property color textColor: light ? "black" : "white"
    readonly property color secondaryColor: light ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
    readonly property color tileColor: light ? Qt.rgba(0, 0, 0, 0.04) : Qt.rgba(1, 1, 1, 0.06)
    readonly property color accent: "#2A73FF"
    function handleBack() { navigation.back() }

    // The search of the source shown: the Search tab's for the library and the recent plays.
    function openSearch() {
        const route = controller.searchRoute()
        // A service's search takes the bar every service page takes.
        AppNavigator.push(page, route, route === "SearchScreen" ? { bottomBarBehavior: BottomBarBehavior.Fixed } : {})
    }

    function open(route, properties, sectionId, bottomBar) {
        const opened = AppNavigator.push(page, route, { bottomBarBehavior: bottomBar, properties: properties })
        if (opened) opened.finished.connect(() => controller.reloadSection(sectionId))
    }

    UnifiedFavoritesController {
        id: controller
        services: FavoriteHubServices
        settings: DeviceSettingsProvider
        playlists: PlaylistServices
        localeName: S.localeName
        onNotice: text => ToastUtils.show(text)
        onNoticeKey: key => ToastUtils.show(S.message(key, [], S.localeName))
        onSongActionsRequested: (record, libraryActions, removable) => {
            songActions.offersRemoveRecent = removable
            if (libraryActions) songActions.openOptions(record)
            else if (removable) removeOnly.popup()
            // A streaming service's own song actions come with its pages.
            else ToastUtils.show(ShellServices.uiText("暂不支持此来源的歌曲操作", S.localeName), 2000)
        }
        onOpenRoute: (route, properties, sectionId, bottomBar) => page.open(route, properties, sectionId, bottomBar)
        onOpenServicePage: (route, properties, source) => {
            const opened = AppNavigator.push(page, route, { properties: properties })
            if (opened) opened.finished.connect(() => { if (page) controller.servicePageClosed(source) })
        }
        onSignInPageRequested: (route, properties) => {
            const opened = AppNavigator.push(page, route, { properties: properties })
            if (opened) opened.finished.connect(result => { if (page) controller.signInPageFinished(result === true) })
        }
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    // ---- header -------------------------------------------------------------------------
    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        ToolButton {
            objectName: "favorites-back"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            Accessible.name: S.back
            ToolTip.visible: hovered
            ToolTip.text: S.back
            onClicked: page.handleBack()
            BackChevron {
                anchors.centerIn: parent
                width: 24; height: 24
                tint: page.textColor
            }
        }
        Row {
            anchors.centerIn: parent
            height: 24
            spacing: 8
            DacTintedIcon {
                width: 24; height: 24
                source: "qrc:/Vessany/assets/images/svg/icon_home_feature_favorite.svg"
                tint: "#FF5A6E"
            }
            Label {
                objectName: "favorites-title"
                anchors.verticalCenter: parent.verticalCenter
                // Between the back and search buttons, whatever the language: a longer title elides.
                width: Math.min(implicitWidth, header.width - 2 * (4 + 44 + 8) - 24 - parent.spacing)
                elide: Text.ElideRight
                text: S.unifiedFavoritesTitle
                color: page.textColor
                font.pixelSize: 16
                font.bold: true
            }
        }
        ToolButton {
            objectName: "favorites-search"
            anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            Accessible.name: S.search
            ToolTip.visible: hovered
            ToolTip.text: S.search
            onClicked: page.openSearch()
            DacTintedIcon {
                anchors.centerIn: parent
                width: 24; height: 24
                source: "qrc:/Vessany/assets/images/svg/icon_music_library_search.svg"
                tint: page.textColor
            }
        }
    }

    // ---- source tabs --------------------------------------------------------------------
    ListView {
        id: tabs
        objectName: "favorites-tabs"
        anchors { left: parent.left; right: parent.right; top: header.bottom; leftMargin: 12; rightMargin: 12 }
        height: 40
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        model: controller.tabs
        highlightMoveDuration: 180
        // However the source was chosen, and whatever the window's width, the
        // selected tab stays in the strip.
        readonly property int selectedIndex: {
            const all = controller.tabs
            for (let i = 0; i < all.length; ++i)
                if (all[i].source === controller.currentSource) return i
            return -1
        }
        function showSelected() { if (selectedIndex >= 0) positionViewAtIndex(selectedIndex, ListView.Contain) }
        onSelectedIndexChanged: Qt.callLater(showSelected)
        onWidthChanged: Qt.callLater(showSelected)
        delegate: ItemDelegate {
            id: tab
            required property var modelData
            required property int index
            readonly property bool selected: modelData.source === controller.currentSource
            objectName: "favorites-tab-" + modelData.name
            height: 32
            y: (ListView.view.height - height) / 2
            leftPadding: 14; rightPadding: 14
            focusPolicy: Qt.TabFocus
            Accessible.role: Accessible.PageTab
            Accessible.selected: selected
            FocusRing { }
            onClicked: {
                controller.selectSource(modelData.source)
                tabs.positionViewAtIndex(index, ListView.Center)
            }
            background: Rectangle {
                radius: 16
                color: tab.selected ? "#242A73FF" : "transparent"
                Behavior on color { ColorAnimation { duration: 160 } }
            }
            contentItem: Label {
                text: tab.modelData.title
                font.pixelSize: 13
                color: tab.selected ? page.accent : page.secondaryColor
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    // ---- content ------------------------------------------------------------------------
    Item {
        id: content
        anchors { left: parent.left; right: parent.right; top: tabs.bottom; bottom: parent.bottom }

        BusyIndicator {
            objectName: "favorites-checking"
            anchors.centerIn: parent
            visible: controller.contentKind === "checking"
            running: visible
        }

        // A source that cannot be read now. Its button stands above the shell's foot room (the
        // mini player, the tabs, the volume button's gap); where the window is too low for that,
        // the panel scrolls it clear.
        Flickable {
            id: panelArea
            objectName: "favorites-panel"
            readonly property real footRoom: ShellServices.bottomChromeScopeOf(panelArea, panelArea.parent).footRoom
            anchors.fill: parent
            visible: controller.contentKind === "panel"
            bottomMargin: footRoom
            contentHeight: Math.max(height + 1 - footRoom, panelColumn.height)
            boundsBehavior: Flickable.DragOverBounds
            Column {
                id: panelColumn
                width: parent.width
                // What it shows below its padding.
                readonly property real body: panelMessage.height + (panelHint.visible ? spacing + panelHint.height : 0)
                                             + spacing + panelRetry.height
                // Its place in a tall window; in a low one it rises to end above the foot room.
                topPadding: Math.max(8, Math.min(Math.max(40, page.height * 0.58 / 2 - 90),
                                                 panelArea.height - panelArea.footRoom - body - 8))
                spacing: 12
                Label {
                    id: panelMessage
                    objectName: "favorites-panel-message"
                    width: Math.min(parent.width - 48, 420)
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: controller.panel.message || S.unifiedFavoritesSourceUnavailable
                    color: page.textColor
                    font.pixelSize: 16
                    font.weight: Font.Medium
                }
                // The retry hint speaks of pulling down; on a desktop the button says it.
                Label {
                    id: panelHint
                    width: Math.min(parent.width - 48, 420)
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    visible: controller.panel.signIn === true
                    text: S.unifiedFavoritesLoginHint
                    color: page.secondaryColor
                    font.pixelSize: 13
                }
                Button {
                    id: panelRetry
                    objectName: "favorites-panel-retry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: controller.panel.signIn ? S.unifiedFavoritesGoToLogin : S.unifiedFavoritesRetryCheck
                    onClicked: controller.panel.signIn ? controller.signIn() : controller.retryCheck()
                }
            }
        }
        PullToRefresh {
            target: panelArea
            refreshing: false
            onRefreshRequested: controller.retryCheck()
        }

        // The sections of the library and the streaming services.
        ListView {
            id: sectionList
            objectName: "favorites-sections"
            anchors.fill: parent
            // What the hub shows, not whether it is seen: a page over the hub hides it, and a
            // model emptied then would build the list anew from its top on the way back.
            readonly property bool shows: controller.contentKind === "sections"
            visible: shows
            clip: true
            topMargin: 8
            bottomMargin: ShellServices.bottomChromeScopeOf(sectionList, sectionList.parent).listEndRoom
            spacing: 20
            boundsBehavior: Flickable.DragOverBounds
            // Sections just out of sight are built at once, as their rows are, so none is
            // still being built when the hub drops it.
            cacheBuffer: 0
            displayMarginBeginning: 320
            displayMarginEnd: 320
            // Merged by id: a section that arrives updates its own row, and the rows already built
            // (or still being built between frames) stay, instead of the whole list built anew.
            model: KeyedVariantListModel { keyField: "id"; values: sectionList.shows ? controller.sections : [] }
            // A streaming service's tab leads into its own pages first.
            header: Item {
                width: sectionList.width
                // Its own choice too: a page over the hub leaves the sections below where they stood.
                readonly property bool shows: controller.entryCard.source !== undefined
                height: shows ? entry.height + 20 : 0
                FavoriteSourceEntryCard {
                    id: entry
                    objectName: "favorites-entry-card"
                    visible: parent.shows
                    anchors { left: parent.left; right: parent.right; leftMargin: 16; rightMargin: 16 }
                    info: controller.entryCard
                    textColor: page.textColor
                    secondaryColor: page.secondaryColor
                    tileColor: page.tileColor
                    onClicked: controller.openSource(controller.entryCard.source)
                }
            }
            delegate: FavoriteSectionView {
                width: ListView.view.width
                textColor: page.textColor
                secondaryColor: page.secondaryColor
                tileColor: page.tileColor
                controller: page.controller
                onCreateRequested: creator.requestName()
                onSongActionsRequested: (sectionId, index) => page.openSongActions(sectionId, index)
            }
        }
        PullToRefresh {
            target: sectionList
            refreshing: controller.refreshing
            onRefreshRequested: controller.refresh()
        }

        // The recent plays: one long list.
        ListView {
            id: recentList
            objectName: "favorites-recent-list"
            readonly property var section: controller.recent
            // Its rows' more buttons end short of the floating volume button's lane, mirrored in Arabic.
            anchors { fill: parent; leftMargin: 16; rightMargin: Math.max(16, ShellServices.bottomChromeScopeOf(recentList, recentList.parent).trailingLane) }
            readonly property bool shows: controller.contentKind === "recent"
            visible: shows
            clip: true
            topMargin: 8
            bottomMargin: ShellServices.bottomChromeScopeOf(recentList, recentList.parent).listEndRoom
            spacing: 20
            boundsBehavior: Flickable.DragOverBounds
            model: shows && section.items ? section.items : []
            onContentYChanged: {
                if (!shows || !section.hasMore || section.loadingMore || section.loadMoreError) return
                if (contentHeight - (contentY + height) <= 240) controller.loadMore(section.id)
            }
            delegate: FavoriteSongTile {
                required property var modelData
                required property int index
                objectName: "favorites-recent-row-" + index
                width: ListView.view.width
                height: 54
                item: modelData
                artworkSize: 54
                textColor: page.textColor
                secondaryColor: page.secondaryColor
                onClicked: controller.openItem(recentList.section.id, index)
                hasActions: modelData.hasActions === true
                onMoreRequested: page.openSongActions(recentList.section.id, index)
            }
            footer: Item {
                width: ListView.view.width
                height: recentList.section.hasMore ? 46 : 0
                visible: recentList.section.hasMore === true
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 22; height: 22
                    visible: !recentList.section.loadMoreError
                    running: visible
                }
                Button {
                    objectName: "favorites-recent-more-retry"
                    anchors.centerIn: parent
                    flat: true
                    visible: !!recentList.section.loadMoreError
                    text: S.retry
                    onClicked: controller.loadMore(recentList.section.id)
                }
            }
        }
        Column {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            visible: controller.contentKind === "recent" && (recentList.section.items || []).length === 0
            spacing: 20
            Repeater {
                model: recentList.section.body === "skeleton" ? 5 : 0
                Rectangle { width: parent.width; height: 54; radius: 6; color: page.tileColor }
            }
            FavoriteSectionFailure {
                objectName: "favorites-recent-failure"
                width: parent.width
                visible: recentList.section.body === "failure"
                message: recentList.section.errorText || ""
                textColor: page.secondaryColor
                tileColor: page.tileColor
                onRetry: controller.retrySection(recentList.section.id)
            }
            Label {
                objectName: "favorites-recent-empty"
                width: parent.width
                height: page.height / 2
                visible: recentList.section.body === "none"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: S.unifiedFavoritesNoContent
                color: page.secondaryColor
                font.pixelSize: 13
            }
        }
        PullToRefresh {
            target: recentList
            refreshing: controller.refreshing
            onRefreshRequested: controller.refresh()
        }
    }

    // The song whose actions are open.
    property string actionSection
    property int actionIndex: -1
    function openSongActions(sectionId, index) {
        page.actionSection = sectionId
        page.actionIndex = index
        controller.openSongActions(sectionId, index)
    }
    LibrarySongActionsHost {
        id: songActions
        allowLibraryActions: false
        offersPlayNext: false
        onRemoveRecentChosen: controller.removeRecent(page.actionSection, page.actionIndex)
        // Un-liked here, the song leaves its section and the next play's queue.
        onFavoriteChanged: controller.reloadSection(page.actionSection)
    }
    Menu {
        id: removeOnly
        objectName: "favorites-recent-remove-menu"
        MenuItem {
            objectName: "favorites-recent-remove-item"
            text: S.localLibraryRemoveRecentRecord
            onTriggered: controller.removeRecent(page.actionSection, page.actionIndex)
        }
    }

    LocalPlaylistCreator {
        id: creator
        onNameChosen: name => controller.createPlaylist(name)
    }
}
