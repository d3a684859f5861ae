import QtQuick
import QtQuick.Controls
import Vessany

// The one modal bottom sheet of the library screens: themed, counted over the
// root, at most 85 % of the window with its content scrolling. It closes with
// a value (`resolveWith`) or by a dismissal, which hands back nothing; a value
// that waits for the closing animation is dropped when the caller goes first.
Drawer {
    id: sheet
    property bool keepsBottomChrome: false
    property string routeName
    readonly property int theme: ThemeProvider.theme
    readonly property color surfaceColor: LibrarySheetRules.sheetColor(theme)
    readonly property color textColor: LibrarySheetRules.sheetTextColor(theme, false)
    readonly property color secondaryTextColor: LibrarySheetRules.sheetTextColor(theme, true)
    readonly property real bottomSpace: 16
    default property alias sheetContent: body.data
    readonly property SheetResolution resolution: SheetResolution {
        onResolved: (value) => sheet.resolved(value)
    }
    // Its entries ringed in turn by Tab and the arrows, whatever they are built from.
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }

    // The chosen value, after the sheet has closed (and waited `delayMs`).
    signal resolved(var value)

    function resolveWith(value, delayMs) {
        sheet.resolution.choose(value, delayMs === undefined ? 0 : delayMs)
        close()
    }

    edge: Qt.BottomEdge
    modal: true
    dim: true
    Overlay.modal: ModalVeil {}
    // Escape closes only a popup with the focus.
    focus: true
    interactive: true
    parent: Overlay.overlay
    width: parent ? parent.width : 400
    height: Math.min(body.implicitHeight + bottomSpace + topPadding,
                     LibrarySheetRules.sheetMaxHeight(parent ? parent.height : 800))
    topPadding: 8
    padding: 0
    background: Rectangle {
        color: sheet.surfaceColor
        radius: 16
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
    }
    contentItem: Flickable {
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight + sheet.bottomSpace
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Column { id: body; width: parent.width }
    }

    onAboutToShow: sheet.resolution.opened()
    onClosed: sheet.resolution.closed()
    // Followed: counted for the chrome, and the first to close on Escape or back.
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    Component.onDestruction: sheet.resolution.abandon()
}
