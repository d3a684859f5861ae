import QtQuick
import QtQuick.Controls
import Vessany

// A press over a face that others draw (a card, a row, a tab, a link's text): a click
// acts as it always did and leaves the keyboard's focus where it was; Tab reaches it,
// the ring drawn round the face, and Space or Enter presses it.
AbstractButton {
    id: area
    property int cursorShape: Qt.ArrowCursor
    // The face's corners, which the ring follows.
    property real radius: 6
    focusPolicy: Qt.TabFocus
    padding: 0
    Accessible.role: Accessible.Button
    background: Rectangle { color: "transparent"; radius: area.radius }
    HoverHandler { enabled: area.cursorShape !== Qt.ArrowCursor; cursorShape: area.cursorShape }
    FocusRing { }
}
