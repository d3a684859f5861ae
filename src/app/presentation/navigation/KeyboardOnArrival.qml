import QtQuick

// Gives `target` the keyboard once, as its page has come in and stands in
// front, so the first keystrokes land there. Taken any earlier (as the page is
// built, or between the push and its motion) it is lost: the navigator moves
// the focus while it pushes the route. Never again afterwards: a user who moved
// the keys on keeps them where they put them, and a page shown in front again
// gets its opener back from the navigator.
QtObject {
    required property Item page
    required property Item target
    // Tab's reason rings a button that takes the keys; a field needs no ring to show its caret.
    property int reason: Qt.OtherFocusReason
    property Item _route: null
    property bool _given: false
    readonly property bool shownInFront: _route ? _route.isCurrent && !_route.opening : page.visible
    // After the push's own steps: its motion may start in the same turn that made the route current.
    onShownInFrontChanged: if (shownInFront && !_given) Qt.callLater(_give)
    function _give() {
        if (_given || !shownInFront) return
        _given = true
        target.forceActiveFocus(reason)
    }
    Component.onCompleted: {
        for (let at = page.parent; at; at = at.parent)
            if (at.isAppPageRoute === true) { _route = at; break }
        if (shownInFront) Qt.callLater(_give)
    }
}
