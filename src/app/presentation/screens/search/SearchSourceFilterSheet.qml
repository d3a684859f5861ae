import QtQuick
import QtQuick.Controls
import Vessany

// The source filter as a bottom sheet over the root: `chosen(sources)` only
// on Confirm; Cancel, Escape or a tap outside close it with nothing.
AppPopup {
    id: sheet
    objectName: "searchSourceFilterSheet"
    routeName: "SearchSourceFilterSheet"
    property var initialSources: []
    property var sources: []
    signal chosen(var sources)

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    width: parent ? Math.min(parent.width, 640) : 640
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    background: null
    // Every opening starts from the given set.
    onAboutToShow: content.controller.initialSources = sheet.initialSources
    contentItem: SearchSourceFilterContent {
        id: content
        initialSources: sheet.initialSources
        sources: sheet.sources
        bottomInset: 20
        onCancelled: sheet.close()
        onConfirmed: sources => { sheet.chosen(sources); sheet.close() }
    }
    // Shown and closed at once: the shared sheet host brings the slide.
    enter: Transition {}
    exit: Transition {}
}
