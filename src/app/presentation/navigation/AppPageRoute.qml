import QtQuick
// Of the first page: the style's own module (AppContent.qml says why).
import QtQuick.Controls.Material
import Vessany

// One pushed page: its motion, what it asks of the bottom chrome, its
// background and, on player routes, the drag-down-to-close state.
Item {
    id: route

    readonly property bool isAppPageRoute: true
    // The streaming service this page belongs to, when it says so.
    property var streamingEntry
    property int chrome: AppRouteChrome.Standard
    property int motion: AppRouteMotion.Standard
    property int bottomBarBehavior: BottomBarBehavior.Fixed
    property bool opaque: true
    property bool wrapsBackground: true
    property int forwardMs: 0
    property int reverseMs: 0
    property string routeName
    property var routeArguments
    property var pageProperties: ({})
    property url pageSource
    property Component pageComponent
    property Item navigator
    // The control that held the keyboard as this page opened, and whether it showed its ring.
    property Item opener: null
    property bool openerRinged: false

    readonly property Item page: pageLoader.item
    readonly property alias gesture: dismissGesture
    readonly property real playerDismissProgress: dismissGesture.playerDismissProgress
    readonly property bool isCurrent: navigator !== null && navigator.currentItem === route && !closing
    property bool closing: false
    property bool opening: false
    property var result
    // A route that only holds a place (the player stepped aside) lets clicks reach the pages below.
    property bool pointerPassthrough: false

    signal finished(var result)

    function beginPlayerDismissGesture() { return dismissGesture.beginPlayerDismissGesture(isCurrent) }
    function updatePlayerDismissGesture(delta) { dismissGesture.updatePlayerDismissGesture(delta) }
    function endPlayerDismissGesture(dismiss) { dismissGesture.endPlayerDismissGesture(dismiss, isCurrent) }
    function setPlayerPointerPassthrough(enabled) { dismissGesture.pointerPassthrough = enabled }

    // Linear animation value: 0 off screen, 1 in place.
    readonly property real value: dismissGesture.value
    readonly property bool following: dismissGesture.active || (navigator && navigator.userGestureInProgress)
    readonly property real slide: {
        if (following) return value
        if (motion === AppRouteMotion.Player && closing) return value * value * value
        return 1 - Math.pow(1 - value, 3)
    }
    readonly property real beginX: motion === AppRouteMotion.Standard ? 0.045 : 0
    readonly property real beginY: motion === AppRouteMotion.Modal || motion === AppRouteMotion.Fullscreen ? 0.08
                                  : motion === AppRouteMotion.Player ? 1 : 0

    readonly property real _shownOpacity: motion === AppRouteMotion.Player || motion === AppRouteMotion.None ? 1 : value
    opacity: _shownOpacity
    transform: Translate {
        id: routeShift
        // A new page comes in from the trailing side: the left one in right-to-left languages.
        x: (1 - route.slide) * route.beginX * route.width * (route.LayoutMirroring.enabled ? -1 : 1)
        y: (1 - route.slide) * route.beginY * route.height
    }

    // A counted user gesture lets other routes on this navigator follow the finger.
    PlayerDismissGesture {
        id: dismissGesture
        playerRoute: route.motion === AppRouteMotion.Player
        opening: route.opening
        onStopAnimationRequested: motionAnimation.stop()
        onUserGestureChanged: inProgress => { if (route.navigator) route.navigator.userGestureInProgress = inProgress }
        onSettleRequested: (target, durationMs) => {
            if (target === 0 && route.navigator) {
                route.navigator.popTopWithin(durationMs)
            } else {
                route.runMotion(1, durationMs, Easing.OutCubic)
            }
        }
    }

    NumberAnimation {
        id: motionAnimation
        target: dismissGesture
        property: "value"
        onStopped: route._motionStopped()
    }

    property Item _below
    // A player page at rest over the whole window hides the pages below it: the
    // scene graph would draw them under it on every frame. They show again as
    // soon as it moves, closes or steps aside for the page under it.
    readonly property bool coversBelow: motion === AppRouteMotion.Player && !opening && !closing && !following
                                        && value >= 1 && !pointerPassthrough && !dismissGesture.pointerPassthrough
                                        && page !== null && page.coversWindow === true
    property bool _hidBelow: false
    onCoversBelowChanged: _followCover()
    function _followCover() {
        if (coversBelow && _below && _below.visible) {
            _below.visible = false
            _hidBelow = true
        } else if (!coversBelow && _hidBelow) {
            _hidBelow = false
            if (_below) _below.visible = true
        }
    }
    function runMotion(to, durationMs, curve) {
        motionAnimation.stop()
        motionAnimation.to = to
        motionAnimation.duration = durationMs
        motionAnimation.easing.type = curve
        motionAnimation.start()
    }

    // The stack's immediate push still leaves the page it covers where the
    // style's slide ends (Material: half a width aside and faded out): one
    // seen through this route is put back in place.
    function _putInPlace() {
        x = 0
        opacity = Qt.binding(() => route._shownOpacity)
    }
    function _showBelowInPlace(below) {
        if (below.isAppPageRoute === true) below._putInPlace()
        else { below.x = 0; below.opacity = 1 }
        below.visible = true
    }

    function enter(below) {
        _below = below
        if (below && !opaque) _showBelowInPlace(below)
        if (forwardMs <= 0) return
        dismissGesture.value = 0
        if (below) below.visible = true  // seen under the page while it comes in
        opening = true
        runMotion(1, forwardMs, Easing.Linear)
    }

    // durationMs < 0: the motion's own reverse duration.
    function leave(popResult, below, durationMs) {
        closing = true
        result = popResult
        _below = below
        if (below) below.visible = true
        const ms = durationMs >= 0 ? durationMs : reverseMs
        if (ms <= 0) { _leaveDone(); return }
        runMotion(0, ms, durationMs >= 0 ? Easing.OutCubic : Easing.Linear)
    }

    function _motionStopped() {
        if (closing) { if (dismissGesture.value <= 0) _leaveDone(); return }
        if (opening) {
            opening = false
            if (_below && opaque && navigator && navigator.currentItem === route) _below.visible = false
        }
        if (dismissGesture.active && !motionAnimation.running) dismissGesture.finishSettle()
    }

    function _leaveDone() {
        dismissGesture.finishSettle()
        if (navigator) navigator._finishLeave(route)
    }

    // Taken out from below other routes: no motion.
    function discard(popResult) {
        _showBelowAgain()
        closing = true
        result = popResult
        finished(result)
        route.destroy()
    }

    function _showBelowAgain() {
        if (_hidBelow && _below) _below.visible = true
        _hidBelow = false
    }
    StackView.onRemoved: {
        if (navigator && navigator._reshuffling) return
        _showBelowAgain()
        if (!closing) { closing = true }
        dismissGesture.finishSettle()
        finished(result)
        route.destroy()
    }

    Rectangle {
        anchors.fill: parent
        visible: route.wrapsBackground
        color: ThemeProvider.pageBackgroundColor
    }

    // Read by the corner mask while a player page opens from below.
    readonly property real roundedCornersRadius: surface.radiusNow
    readonly property bool roundsBottomCorners: false

    Item {
        id: surface
        objectName: radiusNow > 0 ? "player-route-opening-surface" : ""
        readonly property real radiusNow: route.following ? 0 : dismissGesture.openingRadius
        anchors.fill: parent
        layer.enabled: radiusNow > 0
        layer.effect: RoundedCornersMask {}

        Loader {
            id: pageLoader
            anchors.fill: parent
            focus: true
        }
    }

    // What the page built goes back to the system once it and the pages above it have closed.
    PageMemoryRelease {}

    // A player route with pass-through lets clicks reach the pages below. Held in place while
    // the route slides, so the strip of the covered page its motion uncovers takes no press.
    MouseArea {
        anchors.fill: parent
        z: -1
        enabled: !dismissGesture.pointerPassthrough && !route.pointerPassthrough
        hoverEnabled: enabled && route.opening
        transform: Translate { x: -routeShift.x; y: -routeShift.y }
    }

    Component.onCompleted: {
        if (pageComponent) {
            pageLoader.sourceComponent = pageComponent
            for (const key in pageProperties) pageLoader.item[key] = pageProperties[key]
        } else if (pageSource.toString() !== "") {
            // A screen not built yet stands in with its name only; what its opener
            // handed it stays in pageProperties.
            const placeholder = pageSource.toString().endsWith("/ScreenPlaceholderPage.qml")
            pageLoader.setSource(pageSource, placeholder ? { screenName: pageProperties.screenName || "" } : pageProperties)
        }
    }
}
