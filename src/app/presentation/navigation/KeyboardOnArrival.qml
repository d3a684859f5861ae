import QtQuick

// Gives `target` the keyboard once its page has come in and stands in front,
// so the first keystrokes land there. Taken any earlier (as the page is
// built) it is lost: the navigator moves the focus while it pushes the route.
QtObject {
    required property Item page
    required property Item target
    // Tab's reason rings a button that takes the keys; a field needs no ring to show its caret.
    property int reason: Qt.OtherFocusReason
    property Item _route: null
    readonly property bool shownInFront: _route ? _route.isCurrent && !_route.opening : page.visible
    onShownInFrontChanged: if (shownInFront) target.forceActiveFocus(reason)
    Component.onCompleted: {
        for (let at = page.parent; at; at = at.parent)
            if (at.isAppPageRoute === true) { _route = at; break }
        if (shownInFront) target.forceActiveFocus(reason)
    }
}
