import QtQuick

// A source's badge, drawn for this app. `icon` is either a service's app
// picture (an asset path, "assets/images/….svg") or "<colour> <glyph>": a
// rounded square in the source's colour with its glyph (as the library and
// the services without a picture hand it out); anything else draws grey "?".
Rectangle {
    id: badge
    property string icon
    property real size: 24
    readonly property bool picture: icon.startsWith("assets/")
    readonly property int split: icon.indexOf(" ")
    readonly property bool known: !picture && split > 0 && split < icon.length - 1
    width: size
    height: size
    radius: size * 0.28
    color: picture ? "transparent" : known ? icon.substring(0, split) : "#888888"
    Text {
        anchors.centerIn: parent
        visible: !badge.picture
        text: badge.known ? badge.icon.substring(badge.split + 1) : "?"
        color: "white"
        font.pixelSize: badge.size * 0.58
        font.weight: Font.Bold
    }
    Image {
        objectName: "sourceBadgePicture"
        anchors.fill: parent
        visible: badge.picture
        source: badge.picture ? "qrc:/Vessany/" + badge.icon : ""
        sourceSize: Qt.size(Math.ceil(badge.size * 2), Math.ceil(badge.size * 2))
        fillMode: Image.PreserveAspectFit
        asynchronous: false
    }
}
