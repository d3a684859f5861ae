import QtQuick
import Vessany

// Put inside a scrollable page of a tab: reports its scrolling to the
// shell so the tab bar follows the finger, and tells it when the content
// cannot scroll at all.
Item {
    id: tracker
    required property Flickable flickable
    readonly property QtObject scope: ShellServices.bottomChromeScopeOf(flickable, flickable ? flickable.parent : null)
    readonly property int page: {
        for (let it = flickable; it; it = it.parent)
            if (it.isAppNavigator === true && it.tabIndex >= 0) return it.tabIndex
        return -1
    }
    property real _lastY: 0

    function _canScroll() { return flickable.contentHeight > flickable.height }
    function _reportMetrics() { if (scope.reportScrollMetrics) scope.reportScrollMetrics(page, _canScroll()) }

    Connections {
        target: tracker.flickable
        function onMovementStarted() {
            tracker._lastY = tracker.flickable.contentY
            if (tracker.scope.reportUserScroll) tracker.scope.reportUserScroll(tracker.page, 0)
        }
        function onContentYChanged() {
            const f = tracker.flickable
            if (!f.moving) { tracker._lastY = f.contentY; return }
            const delta = f.contentY - tracker._lastY
            tracker._lastY = f.contentY
            const outOfRange = f.contentY < f.originY || f.contentY > f.originY + f.contentHeight - f.height
            if (tracker.scope.reportUserScroll) tracker.scope.reportUserScroll(tracker.page, delta > 0 ? 2 : 1)
            if (tracker.scope.reportScrollUpdate) tracker.scope.reportScrollUpdate(tracker.page, delta, outOfRange)
        }
        function onMovementEnded() { if (tracker.scope.reportScrollEnd) tracker.scope.reportScrollEnd(tracker.page) }
        function onContentHeightChanged() { tracker._reportMetrics() }
        function onHeightChanged() { tracker._reportMetrics() }
    }
    Component.onCompleted: _reportMetrics()
}
