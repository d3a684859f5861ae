import QtQuick

// Gives `target` the keyboard as its page arrives: from the moment it is
// current, so the first keystrokes land there while it still slides in, and
// again once its motion ends if the keys are off the page by then. Taken any
// earlier (as the page is built) it is lost: the navigator moves the focus
// while it pushes the route. Never from the user: a control of the page Tab
// moved the keys to keeps them, and a page shown in front again once covered
// gets its opener back from the navigator instead.
QtObject {
    required property Item page
    required property Item target
    // Tab's reason rings a button that takes the keys; a field needs no ring to show its caret.
    property int reason: Qt.OtherFocusReason
    property Item _route: null
    property bool _covered: false
    readonly property bool shownInFront: _route ? _route.isCurrent && !_route.opening : page.visible
    // Its route is known once built: a change before then is the binding settling.
    property bool _built: false
    onShownInFrontChanged: {
        if (!_built) return
        if (shownInFront) _give()
        else if (_given && _route && !_route.isCurrent) _covered = true
    }
    property bool _given: false
    function _onPage(item) {
        for (let at = item; at; at = at.parent)
            if (at === page) return true
        return false
    }
    function _give() {
        if (_covered) return
        const focused = page.Window.activeFocusItem
        // A control of its own page that Tab moved the keys to keeps them; one of the page it
        // covers (Tab as it still slid in) is hidden now, and the keys would be nowhere.
        if (_given && focused && focused !== target && _onPage(focused)
                && (focused.focusReason === Qt.TabFocusReason || focused.focusReason === Qt.BacktabFocusReason)) return
        _given = true
        target.forceActiveFocus(reason)
    }
    Component.onCompleted: {
        for (let at = page.parent; at; at = at.parent)
            if (at.isAppPageRoute === true) { _route = at; break }
        _built = true
        if (shownInFront) _give()
    }
}
