import QtQuick
import QtQuick.Controls
import Vessany

// The press of a face that others draw (a card, a row, a tab, a link's text), where a bare
// MouseArea or TapHandler would reach no keyboard: it fills its parent unless anchored
// elsewhere, a click acts as it always did and leaves the keyboard's focus where it was,
// Tab reaches it with the ring drawn round the face, and Space or Enter presses it.
AbstractButton {
    id: area
    property int cursorShape: Qt.ArrowCursor
    // Its ring, for a face whose ring stands elsewhere (inside it, clear of a floating bar).
    property alias ring: ownRing
    // The face's corners, which the ring follows.
    property real radius: parent && parent.radius !== undefined ? parent.radius : 6
    anchors.fill: parent
    focusPolicy: Qt.TabFocus
    padding: 0
    Accessible.role: Accessible.Button
    background: Rectangle { color: "transparent"; radius: area.radius }
    HoverHandler { enabled: area.cursorShape !== Qt.ArrowCursor; cursorShape: area.cursorShape }
    FocusRing { id: ownRing }
}
