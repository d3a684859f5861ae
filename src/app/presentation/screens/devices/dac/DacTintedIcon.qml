import QtQuick
import Qt5Compat.GraphicalEffects

// A white single-colour drawing shown in the card's content colour.
Item {
    id: icon
    property url source
    property color tint: "white"
    implicitWidth: 24; implicitHeight: 24
    Image {
        id: glyph
        anchors.fill: parent
        source: icon.source
        sourceSize: Qt.size(icon.width * 2, icon.height * 2)
        fillMode: Image.PreserveAspectFit
        visible: false
    }
    ColorOverlay { anchors.fill: glyph; source: glyph; color: icon.tint }
}
