import QtQuick
import QtQuick.Controls
import Vessany

// How a page moves on wherever it sits: straight in a navigator (the
// first-run road from the splash) or wrapped in a route that AppNavigator
// pushed, where the page has no StackView attached view of its own.
QtObject {
    id: navigation
    required property Item page

    // The route wrapping the page, or null; a page shown inside another
    // route's page (a sheet, a pane) has none of its own.
    function route() {
        for (let p = page ? page.parent : null; p; p = p.parent)
            if (p.isAppPageRoute === true) return p.page === page ? p : null
        return null
    }

    // Whether back() has somewhere to go.
    function canGoBack() {
        const r = route()
        if (r) return r.navigator !== null && r.navigator.depth > 1
        const view = page ? page.StackView.view : null
        return view !== null && view.depth > 1
    }

    // Closes this page, handing `result` to whoever opened it; false when it is the only page of its navigator.
    function back(result) {
        const r = route()
        if (r) return r.navigator !== null && r.navigator.depth > 1 && AppNavigator.dismissRouteExactly(r.navigator, r, result)
        const view = page ? page.StackView.view : null
        if (!view || view.depth <= 1) return false
        view.pop()
        return true
    }

    // `target` is a route name of the route table, on either road.
    function push(target, properties) {
        if (route()) return AppNavigator.push(page, target, { properties: properties || {} }) !== null
        const view = page ? page.StackView.view : null
        if (!view) return false
        view.push(AppNavigator.pageUrlFor(target), properties || {})
        return true
    }

    // Puts `target` in this page's place.
    function replace(target, properties) {
        const r = route()
        if (r) {
            if (AppNavigator.push(page, target, { properties: properties || {} }) === null) return false
            AppNavigator.dismissRouteExactly(r.navigator, r)
            return true
        }
        const view = page ? page.StackView.view : null
        if (!view) return false
        view.replace(page, AppNavigator.pageUrlFor(target), properties || {})
        return true
    }

    // After a connect: the tab shell on Home. On the first-run road the
    // shell replaces the whole stack; over the shell the pages above it close.
    function home(homeComponent) {
        const r = route()
        if (r && r.navigator) {
            const shell = r.navigator.get(0, StackView.DontLoad)
            r.navigator.popToRoot()
            if (shell && shell.controller && typeof shell.controller.showExistingTab === "function")
                shell.controller.showExistingTab(0)
            return true
        }
        const view = page ? page.StackView.view : null
        if (!view || !homeComponent) return false
        view.replace(null, homeComponent, { initialIndex: 0 }, StackView.Immediate)
        return true
    }
}
