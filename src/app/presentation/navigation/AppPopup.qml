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
    property bool _counted: false

    parent: Overlay.overlay
    onOpened: { if (!_counted) { _counted = true; RootPopupRouteProvider.didPush(popup) } }
    onClosed: { if (_counted) { _counted = false; RootPopupRouteProvider.didPop(popup) } }
    Component.onDestruction: if (_counted) RootPopupRouteProvider.didRemove(popup)
}
