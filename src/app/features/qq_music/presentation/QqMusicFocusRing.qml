import QtQuick
import Vessany

// The keyboard ring of a QQ Music tile, kept clear of the floating mini
// player at the bottom as its rows scroll it into view.
FocusRing {
    objectName: "qq-tile-focus-ring"
    // Inside the tile: the rows clip at the tiles' own edges.
    inset: 1
    endRoom: 170
}
