import QtQuick

// A source's badge, drawn for this app: a rounded square in the source's
// colour with its glyph. `icon` is the source's badge, "<colour> <glyph>"
// (as its service or the library hands it out); anything else draws grey "?".
Rectangle {
    id: badge
    property string icon
    property real size: 24
    readonly property int split: icon.indexOf(" ")
    readonly property bool known: split > 0 && split < icon.length - 1
    width: size
    height: size
    radius: size * 0.28
    color: known ? icon.substring(0, split) : "#888888"
    Text {
        anchors.centerIn: parent
        text: badge.known ? badge.icon.substring(badge.split + 1) : "?"
        color: "white"
        font.pixelSize: badge.size * 0.58
        font.weight: Font.Bold
    }
}
