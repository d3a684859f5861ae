import QtQuick
import QtQuick.Controls
import Vessany

// The body of a page whose parts do not scroll of themselves. It stands at the
// page's foot and ends the shell's foot room above it, so the floating mini
// player, tabs and volume button lie over none of the parts; a room lower than
// the parts scrolls, the parts keeping their size. Outside the shell the room
// is 0 and the body is its whole area.
Item {
    id: body
    // The height the parts take; the item they lie in is at least that high.
    property real contentHeight: 0
    default property alias content: holder.data
    // The height left above the chrome, for a part that gives way when it is low.
    readonly property real roomHeight: view.height
    // What it leaves free at its foot; 0 for a body that ends above the page's
    // foot, inside a page's own scrolling column that keeps clear of the chrome.
    property real footRoom: ShellServices.bottomChromeScopeOf(body, body.parent).footRoom

    Flickable {
        id: view
        anchors { fill: parent; bottomMargin: Math.min(body.footRoom, body.height) }
        contentWidth: width
        contentHeight: holder.height
        interactive: contentHeight > height + 1
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { visible: view.interactive }
        Item {
            id: holder
            width: view.width
            height: Math.max(view.height, body.contentHeight)
        }
    }
}
