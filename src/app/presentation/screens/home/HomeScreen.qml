import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The Home tab: the player's name, the music library card and the recent
// plays, narrow in one column or wide in pairs of sections.
Item {
    id: home
    objectName: "home-screen"
    property string screenName
    readonly property alias controller: controller
    readonly property bool isLight: ThemeProvider.isLight
    readonly property var layout: controller.layoutFor(width, height)
    // The visible sections in the user's order, of those this page draws.
    readonly property var sections: HomeSectionsProvider.visibleIds.filter(id => ["library", "shortcuts", "apps", "recent", "albums", "artists"].indexOf(id) >= 0)

    HomeQuickAppsController {
        id: quickApps
        apps: QuickAppsProvider
        source: DiscoverAppSource
        host: home
        onToastRequested: (key, args, ms) => ToastUtils.show(S.message(key, args, S.localeName), ms)
        onOpenRouteRequested: (name, properties) => AppNavigator.push(home, name, name === "VeLinkBrowseScreen"
            ? { bottomBarBehavior: BottomBarBehavior.Fixed, properties: { updateRequiredHandler: home.mirrorAfterFrame } }
            : { bottomBarBehavior: BottomBarBehavior.HideOnScroll, properties: properties })
        onRemoteScreenRequested: remoteEntry.openAfterLaunch()
        onFullscreenPlayerRequested: PlayerNavigator.openFullscreenPlayer(home)
        onSignInRequested: (name, properties) => {
            const page = AppNavigator.push(home, name, { bottomBarBehavior: BottomBarBehavior.HideOnScroll, properties: properties })
            if (page) page.finished.connect(result => Qt.callLater(() => quickApps.signInFinished(result === true)))
            else quickApps.signInFinished(false)
        }
    }
    RemoteControlEntry { id: remoteEntry; host: home }
    // The player's own screen, once the page that asked for it has gone.
    function mirrorAfterFrame() { Qt.callLater(() => { if (remoteEntry) remoteEntry.open() }) }
    AppLaunchDialog {
        objectName: "home-launch-dialog"
        appName: quickApps.launchDialogApp
    }
    HomeScreenController {
        id: controller
        services: HomeScreenServices
        library: LibraryPageServices
        onToastRequested: key => ToastUtils.show(S.message(key, [], S.localeName))
    }
    // The shell says when Home is the page the user sees.
    property QtObject tabShellController: null
    property Item tabNavigator: null
    Component.onCompleted: {
        tabNavigator = AppNavigator.nearestNavigator(home)
        for (let p = parent; p; p = p.parent) {
            if (p.controller && typeof p.controller.homeBecameVisible === "function") { tabShellController = p.controller; break }
        }
        controller.start()
    }
    Connections {
        target: home.tabShellController
        ignoreUnknownSignals: true
        function onHomeBecameVisible() {
            controller.handleBecameVisible()
            display.homeVisible = true
            display.warmVuPreviews()
            if (!QuickAppsProvider.isLoading) QuickAppsProvider.refreshInstalledApps()
        }
        function onHomeBecameHidden() {
            controller.handleBecameHidden()
            display.homeVisible = false
        }
    }
    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive) controller.setAppActive(true)
            else if (Qt.application.state === Qt.ApplicationSuspended || Qt.application.state === Qt.ApplicationHidden)
                controller.setAppActive(false)
        }
    }

    function openLibrary(tabIndex) {
        AppNavigator.push(home, "MusicManagementPage", {
            bottomBarBehavior: BottomBarBehavior.HideOnScroll,
            properties: { initialTabIndex: tabIndex }
        })
    }
    // What each feature shortcut opens; pages not built yet open the page naming them.
    readonly property var shortcutRoutes: ({
        favorite: { route: "UnifiedFavoritesScreen", bar: BottomBarBehavior.Fixed },
        playlist: { route: "MyPlaylistScreen", bar: BottomBarBehavior.HideOnScroll },
        files: { route: "FileStorageListScreen", bar: BottomBarBehavior.HideOnScroll }
    })
    readonly property var shortcutIcons: ({
        favorite: "icon_home_feature_favorite.svg", playlist: "icon_home_feature_playlist.svg",
        files: "icon_home_feature_files.svg", screenMirroring: "icon_home_feature_screen_mirroring.svg",
        roomCalibration: "icon_home_sound_optimization.svg", remote: "icon_home_remote_control.svg",
        playbackDisplay: "icon_player_display_controls.svg"
    })
    function shortcutLabel(id) {
        return ({ favorite: S.homeShortcutFavorite, playlist: S.homeShortcutPlaylist, files: S.homeShortcutFiles,
                  screenMirroring: S.homeShortcutScreenMirroring, roomCalibration: S.homeShortcutRoomCalibration,
                  playbackDisplay: S.homeShortcutPlaybackDisplay, remote: S.homeShortcutRemote })[id] || id
    }
    function openShortcut(id) {
        if (id === "playbackDisplay") return displaySheet.show()
        // The player's screen opens only through its entry, which holds the realtime session.
        if (id === "screenMirroring") return remoteEntry.open()
        // The remote control player covers the whole shell, tab bar included.
        if (id === "remote") return PlayerNavigator.openFullscreenPlayer(home)
        // Sound EQ asks the player first, as now playing does: one without sound
        // processing gets the notice and no page.
        if (id === "roomCalibration") return soundEntry.openIfSupported()
        const target = shortcutRoutes[id]
        if (target) AppNavigator.push(home, target.route, { bottomBarBehavior: target.bar })
    }
    SoundOptimizationEntry {
        id: soundEntry
        sound: SoundProcessingProvider
        onOpenRequested: AppNavigator.push(home, "SoundOptimizationScreen", { bottomBarBehavior: BottomBarBehavior.Hidden })
        onNoticeRequested: key => ToastUtils.show(S.message(key, [], S.localeName))
    }
    // An album or artist page; one that changed the library closes with true and
    // the shelves are read again. Home comes back where the user left it.
    function openDetail(route, properties) {
        const offset = scroller.contentY - scroller.originY
        const page = AppNavigator.push(home, route, { bottomBarBehavior: BottomBarBehavior.HideOnScroll, properties: properties })
        if (page) page.finished.connect(result => controller.returnedFromDetail(result === true, offset))
        return page
    }
    Connections {
        target: controller
        function onScrollRestoreRequested(offset) {
            // After the next frame, once the reloaded sections have their heights.
            Qt.callLater(() => {
                const target = controller.scrollRestoreTarget(offset, scroller.contentY - scroller.originY,
                                                              scroller.contentHeight - scroller.height)
                if (target >= 0) scroller.contentY = scroller.originY + target
            })
        }
    }
    function openFavorites() {
        AppNavigator.push(home, "UnifiedFavoritesScreen", { bottomBarBehavior: BottomBarBehavior.Fixed })
    }
    function openRecentList() {
        AppNavigator.push(home, "RecentPlayedListScreen", { bottomBarBehavior: BottomBarBehavior.HideOnScroll })
    }

    Rectangle {
        anchors.fill: parent
        color: ThemeProvider.pageBackgroundColor
        gradient: Gradient {
            GradientStop { position: 0; color: home.isLight ? "#DCE8F7" : "#17324A" }
            GradientStop { position: 0.45; color: ThemeProvider.pageBackgroundColor }
        }
    }

    Flickable {
        id: scroller
        objectName: "home-scroll"
        anchors.fill: parent
        contentWidth: width
        // Room below the last section for the floating mini player and tab bar.
        contentHeight: content.implicitHeight + 12 + ShellServices.bottomChromeScopeOf(scroller, scroller.parent).listEndRoom
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar { }

        Column {
            id: content
            x: home.layout.leftPadding
            y: 12
            width: scroller.width - home.layout.leftPadding - home.layout.rightPadding
            spacing: 20
            // What of the floating volume button's lane the trailing column's headers must leave free.
            readonly property real lane: Math.max(0, ShellServices.bottomChromeScopeOf(scroller, scroller.parent).trailingLane
                                                 - (home.LayoutMirroring.enabled ? home.layout.leftPadding : home.layout.rightPadding))

            CommonAppBar {
                width: parent.width
                height: 40
                onEdit: AppNavigator.push(home, "HomeSectionEditorScreen", { bottomBarBehavior: BottomBarBehavior.Fixed })
            }
            HomeAudioSignalStrip {
                width: parent.width
                onOpenRequested: audioIoSheet.show()
            }

            // Narrow: one section under the other. Wide: pairs side by side.
            Repeater {
                model: home.layout.wide ? Math.ceil(home.sections.length / 2) : home.sections.length
                Item {
                    id: slotRow
                    required property int index
                    readonly property real cellWidth: home.layout.wide ? controller.wideSectionWidth(content.width) : content.width
                    width: content.width
                    height: Math.max(first.height, second.shows ? second.height : 0)
                    // Both columns by anchors, so a right-to-left layout mirrors the pair as one.
                    Loader {
                        id: first
                        readonly property real sectionLane: home.layout.wide ? 0 : content.lane
                        anchors.left: parent.left
                        width: slotRow.cellWidth
                        sourceComponent: home.sectionComponent(home.layout.wide ? home.sections[slotRow.index * 2]
                                                                           : home.sections[slotRow.index])
                    }
                    Loader {
                        id: second
                        readonly property real sectionLane: content.lane
                        anchors.right: parent.right
                        width: slotRow.cellWidth
                        // Its own slot, not whether Home is seen: a page over Home keeps the column built.
                        readonly property bool shows: home.layout.wide && slotRow.index * 2 + 1 < home.sections.length
                        visible: shows
                        active: shows
                        sourceComponent: shows ? home.sectionComponent(home.sections[slotRow.index * 2 + 1]) : null
                    }
                }
            }
        }
    }
    PullToRefresh {
        target: scroller
        refreshing: controller.isRefreshing
        accent: Qt.color("#3478F6")
        onRefreshRequested: controller.refresh(false)
    }

    AudioIoSettingsSheet { id: audioIoSheet }
    // The now-playing page's display sheet: its controller owns the display choices.
    PlayerDisplaySheet { id: displaySheet }
    ArtLyricsStylePicker { id: artLyricsPicker }
    HomePlayerDisplayController {
        id: display
        objectName: "home-player-display-controller"
        screenWidth: home.Window.width
        devicePixelRatio: Screen.devicePixelRatio
        services: HomeScreenServices
        playerDisplay: DevicePlayerDisplay
        homeOnTop: !home.tabNavigator || home.tabNavigator.depth <= 1
        onToastRequested: (key, argumentKey) => ToastUtils.show(argumentKey !== ""
            ? S.message(key, [S.message(argumentKey, [], S.localeName)], S.localeName) : S.message(key, [], S.localeName))
        onSnackRequested: key => ToastUtils.show(S.message(key, [], S.localeName))
        onPlaybackStylesRequested: home.showSheet(playbackStyles)
        onVuStylesRequested: home.showSheet(vuStyles)
    }
    // The style sheets are made on their first request, not with Home, and kept afterwards.
    function showSheet(loader) {
        loader.active = true
        loader.item.show()
    }
    Loader {
        id: playbackStyles
        active: false
        sourceComponent: HomeDisplayStyleSheet {
            objectName: "home-playback-styles-sheet"
            kind: "playback"
            onFinished: display.playbackStylesClosed()
        }
    }
    Loader {
        id: vuStyles
        active: false
        sourceComponent: HomeDisplayStyleSheet {
            objectName: "home-vu-styles-sheet"
            kind: "vu"
            onFinished: openOlderPage => display.vuStylesClosed(openOlderPage)
        }
    }
    // Decodes the VU previews into the image cache, one a frame, exactly as the VU sheet
    // asks for them, so the sheet opens with its pictures at once.
    Image {
        id: vuWarmer
        visible: false
        cache: true
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        source: display.warmingPreviewSource
        sourceSize.width: display.vuPreviewDecodeWidth
        readonly property bool decoded: display.isWarmingVuPreviews && source != ""
                                        && (status === Image.Ready || status === Image.Error)
        onDecodedChanged: if (decoded && home.Window.window) home.Window.window.update()
    }
    // Unreferenced pictures soon leave the image cache: hold the decoded ones.
    Repeater {
        model: display.warmedPreviewSources
        delegate: Image {
            required property string modelData
            visible: false
            cache: true
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            source: modelData
            sourceSize.width: display.vuPreviewDecodeWidth
        }
    }
    property bool vuWarmUpStarted: false
    Connections {
        target: home.Window.window
        enabled: !home.vuWarmUpStarted || vuWarmer.decoded
        function onFrameSwapped() {
            if (!home.vuWarmUpStarted) {
                home.vuWarmUpStarted = true
                display.warmVuPreviews()
                return
            }
            display.vuPreviewDecoded(String(vuWarmer.source), vuWarmer.status === Image.Ready,
                                     vuWarmer.status === Image.Error ? "cannot decode " + vuWarmer.source : "")
            // A picture already in the cache is ready at once: ask for the frame that moves on.
            if (vuWarmer.decoded && home.Window.window) home.Window.window.update()
        }
    }
    function selectPlayerDisplay(mode) {
        if (mode === "artLyrics") return artLyricsPicker.open()
        display.select(mode)
    }

    function sectionComponent(id) {
        return id === "library" ? librarySection : id === "recent" ? recentSection
              : id === "shortcuts" ? shortcutsSection : id === "apps" ? appsSection
             : id === "albums" ? albumsSection : id === "artists" ? artistsSection : null
    }

    Component {
        id: librarySection
        Item {
            objectName: "home-section-library"
            implicitHeight: rail.height + 12 + card.implicitHeight
            height: implicitHeight
            // Across the page's whole width in a low window it would lie in the volume button's band
            // at rest: the rail keeps that lane free as the trailing column's headers do.
            readonly property real lane: parent && parent.sectionLane !== undefined ? parent.sectionLane : 0
            HomePlayerDisplayRail {
                id: rail
                objectName: "home-player-display-rail"
                x: LayoutMirroring.enabled ? parent.lane : 0
                width: parent.width - parent.lane
                onSelected: mode => home.selectPlayerDisplay(mode)
            }
            HomeMusicLibraryCard {
                id: card
                objectName: "home_music_library_card"
                y: rail.height + 12
                width: parent.width
                hasCover: controller.hasLibrarySongs
                coverTitle: controller.libraryCoverTitle
                coverSource: controller.libraryCoverUrl
                busy: controller.isPlayingAllLibrary
                onOpen: home.openLibrary(0)
                onPrimaryAction: hasCover ? controller.playAllLibrary() : home.openLibrary(5)
            }
        }
    }

    Component {
        id: shortcutsSection
        Column {
            id: features
            objectName: "home-section-shortcuts"
            readonly property var grid: controller.featureGridFor(width)
            spacing: 14
            Item {
                width: parent.width
                height: Math.max(24, customize.implicitHeight)
                Label {
                    anchors.left: parent.left
                    anchors.right: customize.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: S.homeFunctionEntry
                    elide: Text.ElideRight
                    font.pixelSize: 20
                    font.bold: true
                    color: home.isLight ? "black" : "white"
                }
                Button {
                    id: customize
                    objectName: "home-shortcut-customize"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    flat: true
                    text: S.homeCustomize
                    font.pixelSize: 14
                    font.capitalization: Font.MixedCase
                    palette.buttonText: "#8D8E91"
                    onClicked: AppNavigator.push(home, "HomeShortcutEditorScreen", { bottomBarBehavior: BottomBarBehavior.Fixed })
                }
            }
            Flow {
                width: parent.width
                spacing: 12
                Repeater {
                    model: HomeShortcutsProvider.visibleIds
                    ItemDelegate {
                        id: tile
                        required property string modelData
                        objectName: "home-feature-" + modelData
                        width: features.grid.tileWidth
                        height: 68
                        focusPolicy: Qt.TabFocus
                        padding: 4
                        Accessible.name: home.shortcutLabel(modelData)
                        ToolTip.text: home.shortcutLabel(modelData)
                        ToolTip.visible: hovered && tileLabel.truncated
                        background: Rectangle { radius: 14; color: Qt.rgba(1, 1, 1, tile.down ? 0.16 : tile.hovered ? 0.12 : 0.08) }
                        contentItem: Column {
                            spacing: 5
                            topPadding: 6
                            Image {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 32
                                height: 32
                                sourceSize: Qt.size(64, 64)
                                source: "qrc:/Vessany/assets/images/svg/" + (home.shortcutIcons[tile.modelData] || "")
                            }
                            Label {
                                id: tileLabel
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: home.shortcutLabel(tile.modelData)
                                elide: Text.ElideRight
                                font.pixelSize: 12
                                color: home.isLight ? "black" : "white"
                            }
                        }
                        FocusRing { }
                        onClicked: home.openShortcut(modelData)
                    }
                }
            }
        }
    }

    Component {
        id: appsSection
        Column {
            id: appsColumn
            objectName: "home-section-apps"
            spacing: 14
            readonly property var picked: QuickAppsProvider.visibleSelectedApps
            Label {
                width: parent.width
                text: S.homeQuickAppsTitle
                elide: Text.ElideRight
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: home.isLight ? "black" : "white"
            }
            Flow {
                width: parent.width
                spacing: 12
                Repeater {
                    model: appsColumn.picked
                    AbstractButton {
                        id: appTile
                        required property var modelData
                        required property int index
                        objectName: "home-quick-app-" + index
                        width: 72
                        height: 72
                        Accessible.role: Accessible.Button
                        Accessible.name: QuickAppsProvider.displayName(modelData.id, S.localeName)
                        ToolTip.text: Accessible.name
                        ToolTip.visible: hovered
                        contentItem: QuickAppIcon { asset: appTile.modelData.icon; size: 72 }
                        FocusRing { }
                        onClicked: quickApps.open(modelData.id)
                    }
                }
                AbstractButton {
                    objectName: "home-quick-app-" + appsColumn.picked.length
                    width: 72
                    height: 72
                    Accessible.role: Accessible.Button
                    Accessible.name: S.add
                    ToolTip.text: S.add
                    ToolTip.visible: hovered
                    contentItem: Image {
                        source: "qrc:/Vessany/assets/images/svg/icon_home_quick_app_add.svg"
                        sourceSize: Qt.size(144, 144)
                    }
                    FocusRing { }
                    onClicked: AppNavigator.push(home, "QuickAppsManagementScreen", { bottomBarBehavior: BottomBarBehavior.Fixed })
                }
            }
        }
    }

    Component {
        id: albumsSection
        HomeFavoriteShelf {
            objectName: "home-section-albums"
            trailingLane: parent && parent.sectionLane !== undefined ? parent.sectionLane : 0
            kind: "albums"
            title: S.homeSectionAlbums
            state_: controller.albumsState
            entries: controller.favoriteAlbums
            emptyMessage: S.homeEmptyAlbumsDescription
            unavailableMessage: S.homeFavoritesUnreadable
            emptyIcon: "qrc:/Vessany/assets/images/svg/home_empty_album.svg"
            bleed: home.layout.wide ? 10 : home.layout.leftPadding
            onViewAll: home.openFavorites()
            onOpenEntry: entry => {
                if (entry.album === "") return
                home.openDetail("AlbumSongsScreen", { albumName: entry.album, artistName: entry.artist,
                                                        songCount: entry.songCount, coverArt: entry.coverArt,
                                                        dataSource: "collectApi" })
            }
        }
    }
    Component {
        id: artistsSection
        HomeFavoriteShelf {
            objectName: "home-section-artists"
            trailingLane: parent && parent.sectionLane !== undefined ? parent.sectionLane : 0
            kind: "artists"
            title: S.homeSectionArtists
            state_: controller.artistsState
            entries: controller.favoriteArtists
            emptyMessage: S.homeEmptyArtistsDescription
            unavailableMessage: S.homeFavoritesUnreadable
            emptyIcon: "qrc:/Vessany/assets/images/svg/home_empty_artist.svg"
            bleed: home.layout.wide ? 10 : home.layout.leftPadding
            onViewAll: home.openFavorites()
            onOpenEntry: entry => {
                if (entry.artist.trim() === "") return
                // A favourite artist: the page opens followed.
                home.openDetail("ArtistDetailScreen", { artistName: entry.artist, singerPhoto: entry.photo,
                                                        dataSource: ArtistDetailController.ArtistApi,
                                                        isFavoriteArtist: true })
            }
        }
    }

    Component {
        id: recentSection
        Column {
            objectName: "home-section-recent"
            readonly property string recentState: controller.recentState
            readonly property real sectionLane: parent && parent.sectionLane !== undefined ? parent.sectionLane : 0
            spacing: recentState === "entries" ? 20 : recentState === "empty" ? 16 : 13
            HomeSectionHeader {
                objectName: "home-recent-header"
                // The whole row ends short of the floating volume button's lane: it is pressed in full.
                x: LayoutMirroring.enabled ? parent.sectionLane : 0
                width: parent.width - parent.sectionLane
                title: S.recentPlayed
                tappable: parent.recentState === "entries"
                onClicked: home.openRecentList()
            }
            Rectangle {
                objectName: "home-recent-error"
                visible: parent.recentState === "error"
                width: parent.width
                // From the state, not `visible`: a covered page reads hidden, and its view would lose its place.
                height: parent.recentState === "error" ? 114 : 0
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.1)
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 40
                    spacing: 6
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: S.message("loadRecentPlayedFailed", [controller.recentError], S.localeName)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: home.isLight ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
                    }
                    Button {
                        objectName: "home-recent-retry"
                        anchors.horizontalCenter: parent.horizontalCenter
                        flat: true
                        text: S.retry
                        palette.buttonText: "#52C8FF"
                        onClicked: controller.refresh(false)
                    }
                }
            }
            Item {
                objectName: "home-recent-loading"
                visible: parent.recentState === "loading"
                width: parent.width
                height: parent.recentState === "loading" ? 190 : 0
                AccentSpinner { anchors.centerIn: parent; running: visible; accent: "#3478F6" }
            }
            HomeRecentMusicShelf {
                visible: parent.recentState === "entries"
                width: parent.width
                height: parent.recentState === "entries" ? controller.recentShelfHeight : 0
                columns: controller.recentColumns
                shelfHeight: controller.recentShelfHeight
                onRowTapped: key => controller.playRecent(key)
            }
            HomeEmptyMusicShelf {
                visible: parent.recentState === "empty"
                width: parent.width
                height: parent.recentState === "empty" ? implicitHeight : 0
                message: S.homeEmptyRecentDescription
                iconAsset: "qrc:/Vessany/assets/images/svg/home_empty_recent.svg"
            }
        }
    }
}
