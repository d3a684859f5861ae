import QtQuick
import Vessany

// The keyboard ring of a QQ Music tile. Tab can land on a tile scrolled out of
// sight, so the rows around it scroll until it stands whole in view, clear of
// the floating mini player at the bottom.
FocusRing {
    objectName: "qq-tile-focus-ring"
    // Inside the tile: the rows clip at the tiles' own edges.
    inset: 1
    property real endRoom: 170
    onShownChanged: if (shown) reveal()

    function reveal() {
        for (let list = control.parent; list; list = list.parent) {
            if (list.flickableDirection === undefined) continue  // not a Flickable
            const at = control.mapToItem(list, 0, 0)
            if (list.contentWidth > list.width) {
                const shift = at.x < 0 ? at.x - 8 : Math.max(0, at.x + control.width + 8 - list.width)
                list.contentX = Math.max(list.originX - list.leftMargin,
                                         Math.min(list.originX + list.contentWidth + list.rightMargin - list.width,
                                                  list.contentX + shift))
            }
            if (list.contentHeight > list.height) {
                const room = Math.max(0, list.height - endRoom)
                const shift = at.y < 0 ? at.y - 8 : Math.max(0, at.y + control.height + 8 - room)
                list.contentY = Math.max(list.originY - list.topMargin,
                                         Math.min(list.originY + list.contentHeight + list.bottomMargin - list.height,
                                                  list.contentY + shift))
            }
        }
    }
}
