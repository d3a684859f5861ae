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
    // A page wholly beside the view is disabled, so Tab walks the shown tab's controls alone: the
    // view only culls the pages it does not draw, and a culled page's controls still take Tab.
    // Every page the view shows, sliding or at rest, stays enabled: none is ever drawn dimmed.
    Instantiator {
        model: pages.count
        delegate: Binding {
            required property int index
            target: pages.itemAt(index)
            property: "enabled"
            value: index === pages.currentIndex
                   || Math.abs(view.contentX - view.originX - index * (view.width + view.spacing)) < view.width - 1
        }
    }
    contentItem: ListView {
        id: view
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
