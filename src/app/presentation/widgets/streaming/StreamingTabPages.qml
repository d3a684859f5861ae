import QtQuick
import QtQuick.Controls

// A service section's tab pages. The pager runs left to right in every
// language while each page keeps the window's direction: Qt's ListView
// mirrored with a strictly enforced range left the shown tab partly beside
// the next one (or blank) after a tab change or a resize in Arabic.
SwipeView {
    id: pages
    // Not a stop of its own (the style's pager is one): Tab goes from the tabs to the shown page's controls.
    focusPolicy: Qt.NoFocus
    activeFocusOnTab: false
    contentItem: ListView {
        model: pages.contentModel
        interactive: pages.interactive
        currentIndex: pages.currentIndex
        focus: pages.focus
        spacing: pages.spacing
        orientation: pages.orientation
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: 0
        preferredHighlightEnd: 0
        highlightMoveDuration: 250
        maximumFlickVelocity: 4 * (pages.orientation === Qt.Horizontal ? width : height)
        // The pager alone is not mirrored; its pages still are (they inherit from above).
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: false
        layoutDirection: Qt.LeftToRight
    }
}
