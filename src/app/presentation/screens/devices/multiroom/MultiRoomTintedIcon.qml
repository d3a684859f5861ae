import QtQuick
import Qt5Compat.GraphicalEffects

// A white-drawn icon shown in the given colour.
Item {
    id: icon
    property url source
    property color tint: "white"
    implicitWidth: 24; implicitHeight: 24
    Image {
        id: picture
        anchors.fill: parent
        source: icon.source
        sourceSize: Qt.size(icon.width * 2, icon.height * 2)
        visible: false
    }
    ColorOverlay { anchors.fill: parent; source: picture; color: icon.tint }
}
