import QtQuick
import QtQuick.Controls.impl

// A white single-colour drawing shown in the card's content colour. Tinted
// by the icon image itself: no shader effect, so it draws on every backend.
Item {
    id: icon
    property url source
    property color tint: "white"
    property bool mirror: false
    implicitWidth: 24; implicitHeight: 24
    IconImage {
        anchors.fill: parent
        source: icon.source
        color: icon.tint
        sourceSize: Qt.size(icon.width * 2, icon.height * 2)
        fillMode: Image.PreserveAspectFit
        mirror: icon.mirror
    }
}
