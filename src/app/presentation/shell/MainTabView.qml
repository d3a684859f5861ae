import QtQuick
import QtQuick.Controls
import Vessany
import VessanyWindow

// The five-tab shell: one navigator per tab, built on first visit and kept,
// under the floating bottom chrome. Tabs: 0 Home, 1 Discover, 2 Device,
// 3 Search, 4 Settings.
FocusScope {
    id: shell
    objectName: "mainTabView"
    property int initialIndex: 0
    // Set when the shell was built ahead and handed to the navigator as an
    // item: the navigator does not destroy items it did not create.
    property bool destroyOnRemoval: false
    StackView.onRemoved: if (destroyOnRemoval) destroy()
    readonly property alias controller: controller
    readonly property alias pull: pull
    focus: true

    readonly property var tabData: [
        { page: 0, icon: "qrc:/Vessany/assets/images/tabs/tab_home.svg", label: S.tabHome, screen: "HomeScreen" },
        { page: 1, icon: "qrc:/Vessany/assets/images/tabs/tab_discover.svg", label: S.tabDiscover, screen: "DiscoverScreen" },
        { page: 2, icon: "qrc:/Vessany/assets/images/tabs/tab_device.svg", label: S.tabDevice, screen: "DeviceScreen" },
        { page: 3, icon: "qrc:/Vessany/assets/images/tabs/tab_search.svg", label: S.search, screen: "SearchScreen" },
        { page: 4, icon: "qrc:/Vessany/assets/images/tabs/tab_settings.svg", label: S.tabSettings, screen: "SettingsScreen" }
    ]
    readonly property var visibleTabData: controller.visibleTabs.map(page => tabData[page])

    // The tab navigator of `page`, or null while the tab was never built.
    function navigatorAt(page) {
        const slot = tabRepeater.itemAt(page)
        return slot && slot.item ? slot.item : null
    }

    // The shell's route in the root navigator, or null outside one.
    function rootRouteHolder() {
        const root = AppNavigator.rootNavigator
        if (!root) return null
        let holder = shell
        while (holder && holder.parent !== root && holder.parent) holder = holder.parent
        return holder
    }
    // Whether pages of the root navigator cover the shell.
    function rootOverlaysShown() {
        const root = AppNavigator.rootNavigator
        const holder = rootRouteHolder()
        const index = holder && root.routeIndex ? root.routeIndex(holder) : -1
        return index >= 0 && root.depth - 1 > index
    }

    // Pops the root navigator until the shell is on top again.
    function closeRootOverlays() {
        if (rootOverlaysShown()) AppNavigator.rootNavigator.pop(rootRouteHolder(), StackView.Immediate)
    }

    function openPlayer() {
        if (controller.dacOnly) {
            PlayerNavigator.openDacPlayer(shell)
            return
        }
        const route = PlayerNavigator.openNowPlaying(shell, controller.tabStreamingEntry(controller.currentIndex))
        if (route && route.page) route.page.onOpenStreamingEntry = shell.openStreamingEntryFromPlayer
    }

    // The player hands over to a streaming service: its page shows in Discover
    // (an open one is reused and told to start over) while the player steps
    // aside under a pass-through route; popping that route brings the player
    // back. `done` runs once the hand-over has ended.
    function openStreamingEntryFromPlayer(entry, routeName, revealStreamingPage, done) {
        const finish = () => { if (typeof done === "function") done() }
        if (!controller.visitedTabs[1]) {
            controller.ensureVisited(1)
            Qt.callLater(() => shell.showStreamingEntryInDiscover(entry, routeName, revealStreamingPage, finish))
        } else {
            showStreamingEntryInDiscover(entry, routeName, revealStreamingPage, finish)
        }
    }

    function showStreamingEntryInDiscover(entry, routeName, revealStreamingPage, finish) {
        const nav = navigatorAt(1)
        if (!nav) { finish(); return }
        const existing = controller.existingStreamingHome(entry)
        const target = existing ? existing : nav.routeObserver.firstRoute()
        if (target) nav.popUntil(target)
        if (existing) controller.bumpStreamingHomeReset(entry)
        else AppNavigator.push(nav, routeName, { bottomBarBehavior: BottomBarBehavior.HideOnScroll,
                                                 motion: AppRouteMotion.None, settings: { arguments: entry } })
        Qt.callLater(() => {
            controller.showExistingTab(1)
            controller.notePlayerStreamingOverlayEntry(nav)
            controller.playerStreamingOverlayActive = true
            if (typeof revealStreamingPage === "function") revealStreamingPage()
            const root = AppNavigator.rootNavigator
            const route = root ? root.pushRoute({ chrome: AppRouteChrome.Modal, motion: AppRouteMotion.None,
                                                  bottomBarBehavior: BottomBarBehavior.HideOnScroll, opaque: false,
                                                  wrapsBackground: false, forwardMs: 0, reverseMs: 0,
                                                  component: passthroughPage }) : null
            if (!route) {
                controller.playerStreamingOverlayActive = false
                finish()
                return
            }
            route.objectName = "playerStreamingPassthrough"
            route.pointerPassthrough = true
            route.finished.connect(() => {
                controller.playerStreamingOverlayActive = false
                finish()
            })
        })
    }
    // Touches go through to the shell below. Escape and the mouse's back
    // button reach this route first: they go to the service's page on top,
    // which pops inside the service and ends the hand-over only from its entry page.
    Component {
        id: passthroughPage
        Item {
            enabled: false
            function handleBack() {
                const nav = shell.navigatorAt(1)
                const top = nav ? nav.currentItem : null
                const page = top && top.isAppPageRoute === true ? top.page : top
                if (page && typeof page.handleBack === "function") page.handleBack()
                else if (page) scope.closePlayerStreamingOverlayOrPop(page)
                else controller.closePlayerStreamingOverlay()
            }
        }
    }

    MainTabController {
        id: controller
        initialIndex: shell.initialIndex
        session: MdnsDeviceProvider
        dacConnected: DacDeviceProvider.connected
        rootPopupCount: RootPopupRouteProvider.count
        landscape: shell.width > shell.height
        lightTheme: ThemeProvider.isLight
        onChromeDriveRequested: (target, durationMs) => {
            chromeAnimation.stop()
            chromeAnimation.to = target
            chromeAnimation.duration = durationMs
            chromeAnimation.start()
        }
        onChromeAnimationStopRequested: chromeAnimation.stop()
        onPopTabToRootRequested: page => { const nav = shell.navigatorAt(page); if (nav) nav.popToRoot() }
        onPopAllTabsToRootRequested: {
            for (let page = 0; page < 5; ++page) {
                const nav = shell.navigatorAt(page)
                if (nav) nav.popToRoot()
            }
        }
        onCloseRootOverlaysRequested: shell.closeRootOverlays()
        onHomeBecameVisible: console.debug("[MainTabView] Home visible")
        onClosePlayerStreamingOverlayRequested: {
            const root = AppNavigator.rootNavigator
            if (root && root.depth > 1) root.popTop()
        }
    }

    NumberAnimation {
        id: chromeAnimation
        target: controller
        property: "chromeValue"
        easing.type: Easing.OutCubic
    }

    BottomPlayerPull {
        id: pull
        onOpenPlayerRequested: shell.openPlayer()
        onStopRequested: pullAnimation.stop()
        onResetRequested: durationMs => {
            pullAnimation.stop()
            pullAnimation.duration = durationMs
            pullAnimation.start()
        }
    }
    NumberAnimation {
        id: pullAnimation
        target: pull
        property: "stretch"
        to: 0
        easing.type: Easing.OutCubic
    }

    // Background: the theme's page colour with a soft accent glow from the top.
    Rectangle {
        anchors.fill: parent
        color: ThemeProvider.pageBackgroundColor
        EllipticalGlow {
            anchors.fill: parent
            centerX: width * 0.28
            centerY: 0
            radiusX: Math.max(width, height) * 0.75
            radiusY: Math.max(width, height) * 0.6
            gradient: Gradient {
                GradientStop { position: 0; color: ThemeProvider.isLight ? "#3352C8FF" : "#2A52C8FF" }
                GradientStop { position: 0.55; color: ThemeProvider.isLight ? "#0852C8FF" : "#0A2A6F8F" }
                GradientStop { position: 1; color: "#00000000" }
            }
        }
    }

    BottomChromeScope {
        id: scope
        suppressInlineMiniPlayers: controller.suppressesInlineMiniPlayers
        tabs: controller
        showsBottomNavigation: controller.tabBarMounted
        contentBottomInset: controller.contentBottomInset
        onRevealRequested: controller.revealBottomChrome()
        onUserScrolled: (page, direction) => controller.userScroll(page, direction)
        onScrollUpdated: (page, delta, outOfRange) => controller.scrollUpdate(page, delta, outOfRange)
        onScrollEnded: page => controller.scrollEnd(page)
        onScrollMetricsChanged: (page, canScroll) => controller.scrollMetrics(page, canScroll)
    }

    Item {
        id: tabStack
        objectName: "tabStack"
        anchors.fill: parent
        anchors.bottomMargin: controller.contentPadding
        property QtObject bottomChromeScope: scope

        Repeater {
            id: tabRepeater
            model: 5
            delegate: Loader {
                id: slot
                required property int index
                objectName: "tabSlot" + index
                anchors.fill: parent
                active: controller.visitedTabs[index] === true
                visible: controller.currentIndex === index
                focus: visible
                sourceComponent: AppStackView {
                    objectName: "tabNavigator" + slot.index
                    tabIndex: slot.index
                    initialItem: TabRootPage {
                        screen: shell.tabData[slot.index].screen
                        title: shell.tabData[slot.index].label
                        dacOnly: controller.dacOnly
                    }
                    readonly property TabRouteDepthObserver routeObserver: observer
                    TabRouteDepthObserver {
                        id: observer
                        Component.onCompleted: controller.setTabObserver(slot.index, observer)
                        onRouteDepthChanged: change => controller.tabRouteDepthChanged(slot.index, change)
                        onPopupDepthChanged: change => controller.tabPopupDepthChanged(slot.index, change)
                        onBottomBarBehaviorChanged: behavior => controller.tabBottomBarBehaviorChanged(slot.index, behavior)
                        onPagePopped: landedOnFirst => controller.tabPagePopped(slot.index, landedOnFirst)
                    }
                    onRoutePushed: (route, previous) => observer.didPush(route, previous)
                    onRoutePopped: (route, previous) => observer.didPop(route, previous)
                    onRouteRemoved: (route, previous) => observer.didRemove(route, previous)
                }
            }
        }
    }

    // A dialog that ends above the chrome veils it instead of taking it away.
    Binding {
        target: RootPopupRouteProvider
        property: "bottomChromeReach"
        value: controller.bottomInset + controller.collapsedHeight + controller.tabBarHeight
               + (controller.homeVolumeOverlayHeight > 0 ? controller.homeVolumeOverlayHeight + 6 : 0)
    }

    BottomChrome {
        objectName: "bottomChrome"
        visible: controller.chromeMounted
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        controller: controller
        pull: pull
        tabs: shell.visibleTabData
        animating: chromeAnimation.running
    }

    // A service's own code opens one of its pages: in the asking item's navigator, else the shown one's
    // (a root page over the shell, or the current tab).
    Connections {
        target: StreamingPageRoad
        function onPageRequested(context, route, properties) {
            const asking = context instanceof Item && AppNavigator.nearestNavigator(context) ? context : null
            const shown = shell.rootOverlaysShown() ? AppNavigator.rootNavigator : shell.navigatorAt(controller.currentIndex)
            AppNavigator.push(asking || shown, route, { properties: properties })
        }
    }

    // A page no browser could open (the user manual): said so, with its
    // address to copy. Built the first time one fails.
    Loader {
        id: linkFailure
        property string address
        active: false
        sourceComponent: AppConfirmationDialog {
            objectName: "linkOpenFailedDialog"
            confirmationKind: AppConfirmationDialog.Plain
            title: S.pageOpenFailedTitle
            message: linkFailure.address
            confirmLabel: S.copyPageAddress
            cancelLabel: S.closeLabel
            onAnswered: confirmed => {
                if (confirmed && ShellServices.copyText(linkFailure.address)) ToastUtils.show(S.pageAddressCopied)
            }
        }
        onLoaded: item.open()
    }
    Connections {
        target: ShellServices
        function onLinkOpenFailed(address) {
            linkFailure.address = address
            if (linkFailure.item) linkFailure.item.open()
            else linkFailure.active = true
        }
    }

    // The streaming services' window-wide sheets (a song sheet that any screen opens).
    Repeater {
        model: AppNavigator.windowLayerUrls()
        Loader { required property string modelData; source: modelData }
    }

    // The back key: the current tab pops first; the app never closes from it.
    Keys.onBackPressed: event => { event.accepted = true; shell.handleBack() }
    Keys.onEscapePressed: event => { event.accepted = true; shell.handleBack() }
    // The tab's own navigator goes back as the root one does: its top page
    // may take the back itself (a browser climbs a folder first).
    function handleBack() {
        const navigator = navigatorAt(controller.currentIndex)
        controller.systemBack(navigator ? navigator.goBack() : false)
    }

    // The controls' one shared tooltip goes with its control: a button hidden
    // under a page pushed over it keeps its hover while the pointer rests, and
    // its tip, shown then or once its delay runs out, would stay over that page
    // and take the presses meant for it. Closed in a later turn: not inside the
    // tip's own opening.
    readonly property ToolTip sharedToolTip: ToolTip.toolTip
    function closeOrphanedToolTip() {
        const tip = shell.sharedToolTip
        if (tip.visible && tip.parent && !tip.parent.visible) tip.close()
    }
    Connections {
        target: shell.sharedToolTip
        function onVisibleChanged() { Qt.callLater(shell.closeOrphanedToolTip) }
        function onParentChanged() { Qt.callLater(shell.closeOrphanedToolTip) }
    }
    Connections {
        target: shell.sharedToolTip.parent
        function onVisibleChanged() { Qt.callLater(shell.closeOrphanedToolTip) }
    }
    // Gone the moment it closes: the style's tip fades out for half a second, and
    // a fading popup still takes the presses on it, so a press on the row under a
    // tip that had just closed did nothing.
    Binding { target: shell.sharedToolTip; property: "exit"; value: null }
}
