import QtQuick
import QtQuick.Controls
import Vessany

// An empty home shelf: what will appear here, and a picture of it.
Rectangle {
    id: shelf
    objectName: "home-empty-music-shelf"
    property string message
    property string iconAsset

    implicitHeight: 114
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.1)
    Label {
        objectName: "home-empty-music-shelf-message"
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        width: 160
        text: shelf.message
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.pixelSize: 16
        color: "grey"
    }
    Image {
        objectName: "home-empty-music-shelf-icon"
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        width: 58
        height: 58
        sourceSize: Qt.size(58, 58)
        source: shelf.iconAsset
    }
}
