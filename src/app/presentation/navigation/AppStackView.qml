import QtQuick
// Of the first page: the style's own module (AppContent.qml says why).
import QtQuick.Controls.Material
import Vessany

// A navigator: a StackView whose pages are AppPageRoutes. Routes run their
// own motions, so the view itself pushes and pops at once.
StackView {
    id: navigator

    readonly property bool isAppNavigator: true
    // The root navigator, above the tab shell.
    property bool isRoot: false
    // A player drag in progress: other motions follow it linearly.
    property bool userGestureInProgress: false
    // The route on top that is not on its way out.
    readonly property Item currentRoute: currentItem
    // The item that takes keys and presses: the top one, or the one it uncovers as it slides
    // away. The others stay drawn while a page slides over them but are out of the user's reach.
    readonly property Item frontItem: depth > 1 && currentItem && currentItem.closing === true
                                      ? get(depth - 2, StackView.DontLoad) : currentItem

    // The shell's tab this navigator belongs to, -1 elsewhere.
    property int tabIndex: -1

    // Navigator events, for the observers of this navigator.
    signal routePushed(var route, var previousRoute)
    signal routePopped(var route, var previousRoute)
    signal routeRemoved(var route, var previousRoute)

    // Set while routes are lifted off and put back to remove one below them.
    property bool _reshuffling: false

    focus: true
    Component.onCompleted: {
        if (isRoot) AppNavigator.rootNavigator = navigator
        if (currentItem) routePushed(currentItem, null)
    }
    Component.onDestruction: if (isRoot && AppNavigator.rootNavigator === navigator) AppNavigator.rootNavigator = null

    // The desktop back: Escape, the back key and the mouse's back button
    // (AppNavigator watches the root's window for them) close the top popup,
    // else the top page; the app itself never closes from it.

    // True when something closed or the top page took the back itself.
    function goBack() {
        const popup = RootPopupRouteProvider.topPopup()
        if (popup) {
            // A popup that decides itself is asked; one that wants an answer keeps it.
            if (typeof popup.handleBack === "function") popup.handleBack()
            else if (popup.closePolicy & Popup.CloseOnEscape) popup.close()
            return true
        }
        const top = currentItem
        if (!top) return false
        if (top.closing) return true  // a back already under way
        const page = top.isAppPageRoute === true ? top.page : top
        if (page && typeof page.handleBack === "function") {
            page.handleBack()
            return true
        }
        if (depth <= 1) return false
        if (top.isAppPageRoute === true) return AppNavigator.maybePopNestedNavigator(navigator)
        pop()
        return true
    }

    Component {
        id: routeComponent
        AppPageRoute {}
    }

    function pushRoute(request, unused) {
        const route = routeComponent.createObject(navigator, {
            chrome: request.chrome,
            motion: request.motion,
            bottomBarBehavior: request.bottomBarBehavior,
            opaque: request.opaque,
            wrapsBackground: request.wrapsBackground,
            forwardMs: request.forwardMs,
            reverseMs: request.reverseMs,
            routeName: request.routeName || "",
            routeArguments: request.arguments,
            // A streaming service's pages carry the service's entry (its package) as their arguments.
            streamingEntry: typeof request.arguments === "string" ? request.arguments : undefined,
            pageProperties: request.properties || {},
            pageSource: request.source || "",
            pageComponent: request.component || null,
            navigator: navigator,
            opener: request.opener || null,
            openerRinged: request.openerRinged === true
        })
        if (!route) {
            console.warn("[AppNavigator] route could not be built")
            return null
        }
        // A page still sliding away is gone once another opens: left under the new one,
        // its motion's end would find it no longer on top and it would stay for good.
        while (depth > 1 && currentItem && currentItem.closing === true) {
            const leaving = currentItem
            pop(StackView.Immediate)
            routePopped(leaving, currentItem)
        }
        const below = currentItem
        push(route, {}, StackView.Immediate)
        route.enter(below)
        // Keys the new page's own rule did not take leave the page it covers all the same.
        if (below && AppNavigator.holdsKeyboard(below)) route.forceActiveFocus()
        routePushed(route, below)
        return route
    }

    function routeIndex(route, unused) {
        for (let i = 0; i < depth; ++i) {
            const item = get(i, StackView.DontLoad)
            if (item === route) return item.closing ? -1 : i
        }
        return -1
    }

    // StackView has no veto: a page whose mayPop() answers false is asked to
    // leave by itself (handleBack) and pops once it is ready.
    function _pageVetoesPop(route) {
        const page = route.isAppPageRoute === true ? route.page : route
        if (!page || typeof page.mayPop !== "function" || page.mayPop()) return false
        if (typeof page.handleBack === "function") page.handleBack()
        return true
    }

    function popTop(result, unused) {
        const top = currentItem
        if (!top || depth <= 1 || top.closing) return null
        if (_pageVetoesPop(top)) return null
        const below = get(depth - 2, StackView.DontLoad)
        top.leave(result, below, -1)
        return top
    }

    // Closes the top route with a reverse motion of `durationMs`.
    function popTopWithin(durationMs) {
        const top = currentItem
        if (!top || depth <= 1 || top.closing) return
        top.leave(undefined, get(depth - 2, StackView.DontLoad), durationMs)
    }

    // Takes `route` out of the middle of the stack, leaving the routes above.
    function removeRoute(route, result) {
        const index = routeIndex(route)
        if (index < 0) return false
        const above = []
        for (let i = index + 1; i < depth; ++i) above.push(get(i, StackView.DontLoad))
        _reshuffling = true
        if (index === 0) clear(StackView.Immediate)
        else pop(get(index - 1, StackView.DontLoad), StackView.Immediate)
        if (above.length > 0) push(above, StackView.Immediate)
        _reshuffling = false
        routeRemoved(route, index > 0 ? get(index - 1, StackView.DontLoad) : null)
        route.discard(result)
        return true
    }

    // Called by a route whose closing motion has finished.
    function _finishLeave(route) {
        if (currentItem !== route) return
        // The stack hands the keyboard to the page below as a whole; the control that opened this
        // page takes it back, so the next Tab goes on from there.
        const hadKeyboard = AppNavigator.holdsKeyboard(route)
        pop(StackView.Immediate)
        routePopped(route, currentItem)
        if (hadKeyboard) AppNavigator.handFocusBack(route.opener, route.openerRinged)
    }

    // Pops at once until `route` is on top; false when it is not in this navigator.
    function popUntil(route) {
        if (routeIndex(route) < 0) return false
        while (depth > 1 && currentItem !== route) {
            const top = currentItem
            top.closing = true
            pop(StackView.Immediate)
            routePopped(top, currentItem)
        }
        return true
    }

    // Pops at once until the first route is on top.
    function popToRoot() {
        return depth > 1 && popUntil(get(0, StackView.DontLoad))
    }

    // The app again from its first page (after a factory reset): the splash
    // alone, and the tab shell it hands over to made here, since a component
    // made by a page this replaces dies with that page.
    function restartAtSplash() {
        const shell = Qt.createComponent("qrc:/Vessany/presentation/shell/MainTabView.qml")
        replace(null, AppNavigator.pageUrlFor("SplashPage"), { homeComponent: shell }, StackView.Immediate)
    }
}
