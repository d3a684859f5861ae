import QtQuick
import QtQuick.Controls
import Vessany

// The now-playing page: source entry, drag handle and actions on top, then the
// cover, the song information and the playback sections, on the player's
// background. Pulled down, it closes.
Item {
    id: screen
    objectName: "music-screen"

    // The streaming page that lies under the player, if any.
    property var returnToStreamingEntry
    // The tab shell's way to show a streaming page under the player:
    // function(entry, routeName, reveal, done); none outside the shell.
    property var onOpenStreamingEntry
    property bool showLyrics: false
    property bool dismissDragging: false
    readonly property bool lyricsScrollAtTop: lyricsLoader.item !== null && lyricsLoader.item.scrollAtTop

    readonly property var m: controller.layout
    // The shared visual state's artwork while it has a track (the default cover
    // until it commits one); the page's own fallback chain otherwise.
    readonly property string coverSource: NowPlayingVisualProvider.hasTrack ? NowPlayingVisualProvider.artworkSource
                                                                            : controller.coverSource
    readonly property Item route: {
        for (let p = screen.parent; p; p = p.parent)
            if (p.isAppPageRoute === true) return p
        return null
    }
    readonly property bool playerRoute: route !== null && route.motion === AppRouteMotion.Player

    // Section slots filled by the playback sections.
    property Component backgroundComponent
    // The page's own backdrop is opaque over the whole window while its content shows.
    readonly property bool coversWindow: content.visible && !backgroundComponent
    property Component progressComponent: progressRow
    property Component controlButtonsComponent: transportRow
    property Component volumeComponent: volumeRow
    property Component audioIoComponent: audioRouteRow

    signal favoriteRequested()
    signal moreRequested()
    onFavoriteRequested: songActions.toggleFavorite()
    onMoreRequested: songActions.showOptions()

    // The heart, the song options and the background reads of the song information.
    PlayerSongActions {
        id: songActions
        screenController: controller
        onFeedback: (kind, text) => screen.showFeedback(kind, text)
        onPlaceholderRequested: (name) => screen.openPlaceholderSheet(name)
    }
    property alias songActions: songActions

    MusicScreenController {
        id: controller
        music: MusicProvider
        actions: DevicePlayerSongActions
        link: DeviceCurrentPlayerLink
        locale: LocaleProvider
        visual: NowPlayingVisualProvider
        viewWidth: screen.width
        viewHeight: screen.height
    }
    property alias controller: controller

    Connections {
        target: screen.route
        ignoreUnknownSignals: true
        function onIsCurrentChanged() { controller.playerRouteCurrentChanged(screen.route.isCurrent) }
    }

    function closePlayerPage() {
        const nav = AppNavigator.nearestNavigator(screen)
        if (nav && nav.depth > 1) nav.pop()
    }
    function toggleLyrics() { showLyrics = !showLyrics }
    // The desktop back (Escape, the back key, the mouse's back button) leaves the lyrics first.
    function handleBack() {
        if (showLyrics) showLyrics = false
        else closePlayerPage()
    }

    function beginDismiss() {
        if (!controller.canBeginDismiss(dismissDragging) || !playerRoute) return
        if (route.beginPlayerDismissGesture()) dismissDragging = true
    }
    function updateDismiss(deltaY) {
        if (dismissDragging && route) route.updatePlayerDismissGesture(deltaY / Math.max(1, screen.height))
    }
    function endDismiss(velocityY) {
        if (!dismissDragging) return
        dismissDragging = false
        if (route) route.endPlayerDismissGesture(controller.shouldDismiss(route.playerDismissProgress, velocityY, showLyrics))
    }
    function cancelDismiss() {
        if (!dismissDragging) return
        dismissDragging = false
        if (route) route.endPlayerDismissGesture(false)
    }

    function openStreamingSource() {
        const routeName = controller.sourceEntryRoute
        if (routeName === "") return
        if (typeof onOpenStreamingEntry === "function") {
            if (!controller.beginStreamingOverlay()) return
            onOpenStreamingEntry(controller.sourceEntry, routeName,
                                 () => { controller.revealStreamingPage(); if (route) route.setPlayerPointerPassthrough(true) },
                                 () => {
                                     controller.finishStreamingOverlay(route !== null && route.isCurrent)
                                     if (route && !controller.streamingPageRevealed) route.setPlayerPointerPassthrough(false)
                                 })
        } else if (returnToStreamingEntry !== undefined && returnToStreamingEntry === controller.sourceEntry) {
            closePlayerPage()
        } else {
            AppNavigator.push(screen, routeName, { rootNavigator: true, bottomBarBehavior: BottomBarBehavior.HideOnScroll })
        }
    }
    Connections {
        target: controller
        function onOverlayChanged() {
            if (screen.route && !controller.streamingPageRevealed) screen.route.setPlayerPointerPassthrough(false)
        }
    }

    // Later parts of the page open these as placeholders for now.
    function openPlaceholderSheet(name) { placeholderSheet.screenName = name; placeholderSheet.open() }

    Item {
        id: content
        anchors.fill: parent
        visible: !controller.streamingPageRevealed
        enabled: visible

        // Background: the playback sections' blurred artwork, else the grey fallback.
        Loader {
            id: backgroundSlot
            objectName: "player-background"
            anchors.fill: parent
            sourceComponent: screen.backgroundComponent ? screen.backgroundComponent : blurBackground
        }
        Component {
            id: blurBackground
            // Palette colours only while the visual state has a track; the grey
            // triple until its first commit.
            MusicBlurGradientBackground {
                blurSigma: 52
                music: MusicProvider
                artworkKey: NowPlayingVisualProvider.hasTrack ? NowPlayingVisualProvider.artworkKey : "fallback"
                artwork: NowPlayingVisualProvider.hasTrack ? NowPlayingVisualProvider.blurredArtworkSource : ""
                colors: !NowPlayingVisualProvider.hasTrack ? []
                        : NowPlayingVisualProvider.hasVisualState ? NowPlayingVisualProvider.colors
                        : ["#2E2E2E", "#3A3A3A", "#121212"]
                isFallback: !NowPlayingVisualProvider.hasTrack || NowPlayingVisualProvider.isFallback
                revision: NowPlayingVisualProvider.revision
            }
        }

        DragHandler {
            id: pageDrag
            target: null
            // Over the lyrics only while their list is at its top.
            enabled: !screen.showLyrics || screen.lyricsScrollAtTop
            xAxis.enabled: false
            property real lastY: 0
            onActiveChanged: {
                if (active) { lastY = centroid.position.y; screen.beginDismiss() }
                else screen.endDismiss(centroid.velocity.y)
            }
            onCentroidChanged: {
                if (!active) return
                screen.updateDismiss(centroid.position.y - lastY)
                lastY = centroid.position.y
            }
            onCanceled: screen.cancelDismiss()
        }

        // Top bar.
        Item {
            id: topBar
            objectName: "player-top-bar"
            width: parent.width
            height: 56
            y: controller.topInset
            z: 2

            Item {
                id: sourceLeading
                anchors { left: parent.left; leftMargin: screen.m.topBarInset }
                width: 52
                height: parent.height
                Item {
                    objectName: "player-source-icon"
                    width: 28; height: 28
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.role: Accessible.Graphic
                    Accessible.name: controller.sourceLabel
                    // The entry button over it names the service itself.
                    HoverHandler { id: sourceHover; enabled: controller.sourceEntryKey === "" }
                    ToolTip.visible: sourceHover.hovered && controller.sourceLabel !== ""
                    ToolTip.text: controller.sourceLabel
                    ToolTip.delay: 500
                    Image {
                        id: sourceIcon
                        anchors.fill: parent
                        source: controller.sourceIconUrl
                        sourceSize: Qt.size(56, 56)
                        fillMode: Image.PreserveAspectFit
                        scale: controller.sourceIconAsset.indexOf("airplay") >= 0 ? 6 / 7 : 1
                        onStatusChanged: if (status === Image.Error) source = "qrc:/Vessany/assets/images/icon_player_source_local.svg"
                    }
                }
                AbstractButton {
                    objectName: controller.sourceEntryKey
                    visible: controller.sourceEntryKey !== ""
                    width: 48; height: 48
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.name: controller.sourceEntryLabel
                    ToolTip.visible: hovered && controller.sourceEntryLabel !== ""
                    ToolTip.text: controller.sourceEntryLabel
                    ToolTip.delay: 500
                    background: Rectangle { radius: 24; color: "white"; opacity: parent.pressed ? 0.12 : 0 }
                    onClicked: screen.openStreamingSource()
                }
            }

            // A press closes the page, as Space and Enter do; a drag pulls it down.
            AbstractButton {
                objectName: "player-drag-handle-control"
                width: 72; height: 28
                focusPolicy: Qt.StrongFocus
                Accessible.name: S.closeLabel
                background: null
                anchors.horizontalCenter: parent.horizontalCenter
                y: (parent.height - height) / 2 - 16 + 8
                Rectangle {
                    objectName: "player-drag-handle"
                    anchors.centerIn: parent
                    width: 36; height: 4; radius: 2
                    color: Qt.rgba(1, 1, 1, 0.3)
                }
                onClicked: screen.closePlayerPage()
                DragHandler {
                    target: null
                    xAxis.enabled: false
                    property real lastY: 0
                    onActiveChanged: {
                        if (active) { lastY = centroid.scenePosition.y; screen.beginDismiss() }
                        else screen.endDismiss(centroid.velocity.y)
                    }
                    onCentroidChanged: {
                        if (!active) return
                        screen.updateDismiss(centroid.scenePosition.y - lastY)
                        lastY = centroid.scenePosition.y
                    }
                    onCanceled: screen.cancelDismiss()
                }
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: screen.m.topBarInset
                anchors.verticalCenter: parent.verticalCenter
                AbstractButton {
                    id: lyricsButton
                    objectName: "player-lyrics-button"
                    width: 28; height: 48
                    Accessible.role: Accessible.Button
                    Accessible.name: S.lyricsOnDevice
                    FocusRing {}
                    // The page's name, capitalised: `lyrics` is the word a sentence takes. Beside the
                    // button, towards the window's middle: under it the lyrics page has its own buttons.
                    ToolTip {
                        objectName: "player-lyrics-tooltip"
                        text: S.lyricsOnDevice
                        visible: lyricsButton.hovered || lyricsButton.visualFocus
                        delay: 600
                        y: (lyricsButton.height - height) / 2
                        x: lyricsButton.mirrored ? lyricsButton.width + 6 : -width - 6
                    }
                    onClicked: screen.toggleLyrics()
                    contentItem: Image {
                        source: "qrc:/Vessany/assets/images/svg/icon_player_lyrics.svg"
                        sourceSize: Qt.size(56, 56)
                        width: 28; height: 28
                        anchors.centerIn: parent
                    }
                }
                Item { objectName: "player-top-actions-spacing"; width: 20; height: 1 }
                AbstractButton {
                    objectName: "player-display-controls-button"
                    width: 28; height: 48
                    ToolTip.text: S.playbackInfo
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.delay: 600
                    Accessible.name: S.playbackInfo
                    FocusRing {}
                    onClicked: playerDisplaySheet.show()
                    contentItem: Image {
                        source: "qrc:/Vessany/assets/images/svg/icon_player_display_controls.svg"
                        sourceSize: Qt.size(56, 56)
                        width: 28; height: 28
                        anchors.centerIn: parent
                    }
                }
            }
        }

        // Lyrics mode: the lyrics page replaces the player content.
        Loader {
            id: lyricsLoader
            objectName: "player-lyrics-page"
            active: screen.showLyrics
            anchors.fill: parent
            anchors.topMargin: controller.topInset + 56
            // By its file, not its type: the page's faded edges use the
            // compatibility effects, which the player itself should not load.
            source: "../../widgets/lyrics/LyricsPage.qml"
            onLoaded: {
                item.screenController = Qt.binding(() => screen.controller)  // the page's own `controller` is the lyrics one
                item.coverSource = Qt.binding(() => screen.coverSource)
                item.landscape = Qt.binding(() => screen.m.landscape)
                item.coverRect = Qt.binding(() => {
                    const p = portraitCover.mapToItem(lyricsLoader, 0, 0)
                    return Qt.rect(p.x, Math.max(0, p.y), portraitCover.width, portraitCover.height)
                })
                item.closeRequested.connect(() => screen.showLyrics = false)
                item.favoriteRequested.connect(screen.favoriteRequested)
                item.moreRequested.connect(screen.moreRequested)
            }
        }

        // Portrait column.
        Flickable {
            id: portrait
            objectName: screen.m.scrolls ? "player-vertical-scroll-view" : "player-portrait-column"
            visible: !screen.showLyrics && !screen.m.landscape
            x: screen.m.horizontalPadding
            y: screen.m.playerTopPadding
            width: parent.width - 2 * screen.m.horizontalPadding
            height: parent.height - y
            contentHeight: column.implicitHeight
            interactive: screen.m.scrolls
            boundsBehavior: Flickable.StopAtBounds
            clip: screen.m.scrolls

            Column {
                id: column
                width: portrait.width
                Item { width: 1; height: screen.m.topSpace }
                PlayerAlbumCover {
                    id: portraitCover
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: screen.m.coverSize
                    radius: screen.m.coverRadius
                    source: screen.coverSource
                    onTapped: screen.toggleLyrics()
                }
                Item { width: 1; height: screen.m.coverToTitle }
                PlayerSongInfo {
                    controller: controller
                    x: screen.m.sectionSideInset
                    width: parent.width - 2 * screen.m.sectionSideInset
                    height: screen.m.songInfoHeight
                    onFavoriteRequested: screen.favoriteRequested()
                    onMoreRequested: screen.moreRequested()
                    onUpsamplingInfoRequested: pcmInfoSheet.open()
                    onQualitySheetRequested: (service) => songActions.openQualitySheet(service)
                }
                Item { width: 1; height: screen.m.audioToProgress }
                Loader {
                    objectName: "player-progress-section"
                    LayoutMirroring.enabled: false  // a seek bar runs left to right in every language
                    LayoutMirroring.childrenInherit: true
                    x: screen.m.sectionSideInset
                    width: parent.width - 2 * screen.m.sectionSideInset
                    height: screen.m.progressHeight
                    sourceComponent: screen.m.landscape ? null : screen.progressComponent  // the landscape panel has its own
                }
                Item { width: 1; height: screen.m.progressToControls }
                Loader {
                    objectName: "player-control-buttons-section"
                    LayoutMirroring.enabled: false  // transport keys keep their order in every language
                    LayoutMirroring.childrenInherit: true
                    x: screen.m.controlRowPadding
                    width: parent.width - 2 * screen.m.controlRowPadding
                    height: screen.m.playButtonSize
                    sourceComponent: screen.m.landscape ? null : screen.controlButtonsComponent  // the landscape panel has its own
                }
                Item { width: 1; height: screen.m.controlsToVolume }
                Loader {
                    objectName: "player-volume-section"
                    x: screen.m.sectionSideInset
                    width: parent.width - 2 * screen.m.sectionSideInset
                    height: screen.m.volumeHeight
                    sourceComponent: screen.m.landscape ? null : screen.volumeComponent  // the landscape panel has its own
                }
                Item { width: 1; height: screen.m.volumeToAudioIo }
                Loader {
                    objectName: "player-audio-io-section"
                    x: screen.m.sectionSideInset
                    width: parent.width - 2 * screen.m.sectionSideInset
                    height: screen.m.audioIoHeight
                    sourceComponent: screen.m.landscape ? null : screen.audioIoComponent  // the landscape panel has its own
                }
                Item { width: 1; height: screen.m.slack + screen.m.bottomSpace }
            }
        }

        // Landscape row: the cover on the left, the sections on the right.
        Item {
            id: landscape
            visible: !screen.showLyrics && screen.m.landscape
            x: 40
            y: screen.m.playerTopPadding
            width: parent.width - 80
            height: parent.height - y - screen.m.landscapeBottom

            Item {
                anchors.left: parent.left  // the cover changes sides in right-to-left languages
                width: screen.m.landscapeLeftWidth
                height: parent.height
                PlayerAlbumCover {
                    anchors.centerIn: parent
                    size: screen.m.coverSize
                    radius: screen.m.coverRadius
                    source: screen.coverSource
                    onTapped: screen.toggleLyrics()
                }
            }
            Flickable {
                objectName: screen.m.landscapeScrolls ? "player-landscape-controls-scroll" : "player-landscape-controls"
                anchors { left: parent.left; leftMargin: screen.m.landscapeLeftWidth + 48; right: parent.right }
                height: parent.height
                contentHeight: rightColumn.implicitHeight + rightColumn.y
                interactive: screen.m.landscapeScrolls
                clip: screen.m.landscapeScrolls
                Column {
                    id: rightColumn
                    y: screen.m.landscapeScrolls ? 0 : screen.m.landscapeControlsTop
                    width: parent.width
                    spacing: screen.m.landscapeSpacing
                    PlayerSongInfo {
                        controller: controller
                        width: parent.width
                        height: screen.m.songInfoHeight
                        onFavoriteRequested: screen.favoriteRequested()
                        onMoreRequested: screen.moreRequested()
                        onUpsamplingInfoRequested: pcmInfoSheet.open()
                        onQualitySheetRequested: (service) => songActions.openQualitySheet(service)
                    }
                    // Three lyric lines, where the window is tall enough for them.
                    Loader {
                        objectName: "player-landscape-lyric-preview-slot"
                        active: screen.m.landscape && screen.m.landscapeShowsPreview && !screen.showLyrics
                        visible: active
                        width: parent.width
                        height: 108 * screen.m.unit
                        sourceComponent: LandscapeLyricPreview { unit: screen.m.unit }
                    }
                    Loader {
                        objectName: "player-progress-section"
                        LayoutMirroring.enabled: false
                        LayoutMirroring.childrenInherit: true
                        width: parent.width
                        height: screen.m.progressHeight
                        sourceComponent: screen.m.landscape ? screen.progressComponent : null
                    }
                    Loader {
                        objectName: "player-control-buttons-section"
                        LayoutMirroring.enabled: false
                        LayoutMirroring.childrenInherit: true
                        width: parent.width
                        height: screen.m.playButtonSize
                        sourceComponent: screen.m.landscape ? screen.controlButtonsComponent : null
                    }
                    Loader {
                        objectName: "player-volume-section"
                        width: parent.width
                        height: screen.m.volumeHeight
                        sourceComponent: screen.m.landscape ? screen.volumeComponent : null
                    }
                    Loader {
                        objectName: "player-audio-io-section"
                        width: parent.width
                        height: screen.m.audioIoHeight
                        sourceComponent: screen.m.landscape ? screen.audioIoComponent : null
                    }
                }
            }
        }
    }

    Component {
        id: transportRow
        PlayerTransportRow {
            playButtonSize: screen.m.playButtonSize
            slotSize: screen.m.controlSlotSize
            iconSize: screen.m.controlButtonSize
            onQueueRequested: { screen.showLyrics = false; playQueueSheet.show() }
            onFeedbackRequested: (kind, text) => screen.showFeedback(kind, text)
        }
    }
    Component {
        id: volumeRow
        PlayerVolumeRow {
            source: DevicePlayerVolume
            unit: screen.m.landscape ? screen.m.unit : screen.m.sectionScale
            // `controller` here would be the row's own volume controller.
            onDraggingChanged: screen.controller.volumeSliderInteracting = dragging
        }
    }

    Component {
        id: progressRow
        PlayerProgressRow {
            viewWidth: screen.width
            viewHeight: screen.height
            topInset: controller.topInset
        }
    }
    SoundOptimizationEntry {
        id: soundEntry
        sound: SoundProcessingProvider
        onOpenRequested: AppNavigator.push(screen, "SoundOptimizationScreen", { bottomBarBehavior: BottomBarBehavior.Hidden })
        onNoticeRequested: key => ToastUtils.show(S.message(key))
    }
    Component {
        id: audioRouteRow
        PlayerAudioRouteRow {
            viewWidth: screen.width
            viewHeight: screen.height
            topInset: controller.topInset
            onSoundProcessingRequested: soundEntry.openIfSupported()
            onOutputPortRequested: audioIoSheet.show()
            onAiEncyclopediaRequested: screen.openAiEncyclopedia()
        }
    }
    // The encyclopedia opens over the player, which stays below it.
    function openAiEncyclopedia() {
        const args = controller.aiEncyclopediaArguments()
        args.baseColor = NowPlayingVisualProvider.baseColor
        AppNavigator.push(screen, "MusicAiEncyclopediaScreen",
                          { settings: { name: "MusicAiEncyclopediaScreen", arguments: args }, properties: args })
    }

    // Command feedback: red snack bar for errors, popup-coloured for information, else a toast.
    function showFeedback(kind, text) {
        if (kind === 2) { ToastUtils.show(text); return }  // errorSnackBar 0, infoSnackBar 1, toast 2
        if (kind === 0) snackBar.showError(text)
        else snackBar.showInfo(text)
    }
    PlayerSnackBar {
        id: snackBar
        bottomInset: controller.bottomInset
    }

    // The device's play queue.
    PlayQueueSheet {
        id: playQueueSheet
        uiText: (text) => controller.uiText(text)
    }
    property alias playQueueSheet: playQueueSheet
    AudioIoSettingsSheet { id: audioIoSheet }
    property alias audioIoSheet: audioIoSheet
    PlayerDisplaySheet { id: playerDisplaySheet }
    property alias playerDisplaySheet: playerDisplaySheet
    PcmUpsamplingInfoSheet {
        id: pcmInfoSheet
        onOpenSettingsRequested: AppNavigator.push(screen, "PcmUpsamplingSettingsScreen")
    }

    // Sheets that later parts of the page bring.
    Drawer {
        id: placeholderSheet
        readonly property SheetKeys keyboard: SheetKeys { popup: placeholderSheet }
        objectName: "player-placeholder-sheet"
        Component.onCompleted: RootPopupRouteProvider.follow(placeholderSheet)
        property string screenName
        edge: Qt.BottomEdge
        width: screen.width
        // A built sheet tells its own height and colour; the placeholder takes half the page.
        readonly property Item content: sheetLoader.item
        height: content && content.sheetHeight !== undefined ? Math.min(screen.height * 0.9, content.sheetHeight)
                                                             : Math.min(screen.height * 0.5, 360)
        parent: Overlay.overlay
        background: Rectangle {
            color: placeholderSheet.content && placeholderSheet.content.sheetColor !== undefined
                   ? placeholderSheet.content.sheetColor : ThemeProvider.pageBackgroundColor
            radius: 16
        }
        Loader {
            id: sheetLoader
            anchors.fill: parent
            // Built again at every opening: a sheet reads its state when it opens.
            active: placeholderSheet.visible && placeholderSheet.screenName !== ""
            source: active ? AppNavigator.pageUrlFor(placeholderSheet.screenName) : ""
            onLoaded: {
                item.screenName = placeholderSheet.screenName
                if (item.closeRequested !== undefined) item.closeRequested.connect(placeholderSheet.close)
            }
        }
        onClosed: songActions.placeholderClosed(screenName)
    }
}
