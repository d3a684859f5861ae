import QtQuick
import QtQuick.Controls
import Vessany

// A popup over the root: counted so the shell hides its bottom chrome while
// it is open, unless it keeps the chrome.
Popup {
    id: popup
    // The marker that keeps the bottom chrome visible.
    property bool keepsBottomChrome: false
    property string routeName

    parent: Overlay.overlay
    // A modal one darkens the page with the app's one veil.
    Overlay.modal: ModalVeil {}
    // Followed: counted for the chrome, and the first to close on Escape or back.
    Component.onCompleted: RootPopupRouteProvider.follow(popup)
}
