import QtQuick
import Vessany

// A white-drawn icon shown in the given colour.
Item {
    id: icon
    property url source
    property color tint: "white"
    implicitWidth: 24; implicitHeight: 24
    TintedIcon { anchors.fill: parent; iconSource: icon.source; tint: icon.tint }
}
