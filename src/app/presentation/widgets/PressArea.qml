import QtQuick
import QtQuick.Controls

// The press of a drawn control that is no button of its own: it fills its
// parent, and is a Tab stop whose Space/Enter press as a click does. A click
// leaves the keyboard's focus where it was.
AbstractButton {
    id: area
    // The ring follows the drawn control's corners.
    property real radius: parent && parent.radius !== undefined ? parent.radius : 8
    anchors.fill: parent
    focusPolicy: Qt.TabFocus
    padding: 0
    Accessible.role: Accessible.Button
    background: Rectangle { radius: area.radius; color: "transparent" }
}
