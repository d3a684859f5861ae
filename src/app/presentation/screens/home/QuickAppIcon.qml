import QtQuick
import QtQuick.Controls
import Vessany

// An app's picture on a rounded tile; a picture that does not load leaves a
// dark tile with a generic apps mark.
Rectangle {
    id: tile
    property string asset
    property real size: 72
    property bool darkTile: false
    // Discover's rows draw the same tile smaller, on a lighter grey.
    property color fallbackColor: "#222326"
    readonly property bool loaded: picture.status === Image.Ready
    width: size
    height: size
    radius: 18
    color: darkTile ? "#222326" : loaded ? "transparent" : fallbackColor
    border.width: darkTile ? 1 : 0
    border.color: "#3A3B3F"
    Image {
        id: picture
        anchors.fill: parent
        anchors.margins: tile.darkTile ? tile.size * 0.12 : 0
        source: tile.asset ? "qrc:/Vessany/" + tile.asset : ""
        sourceSize: Qt.size(tile.size * 2, tile.size * 2)
        fillMode: tile.asset.toLowerCase().endsWith(".svg") ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        smooth: true
    }
    Grid {
        anchors.centerIn: parent
        visible: picture.status !== Image.Ready
        columns: 2
        spacing: tile.size * 0.06
        opacity: 0.54
        Repeater {
            model: 4
            Rectangle { width: tile.size * 0.16; height: width; radius: width * 0.3; color: "white" }
        }
    }
}
