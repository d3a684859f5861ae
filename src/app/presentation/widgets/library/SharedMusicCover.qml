import QtQuick
import QtQuick.Window
import Qt5Compat.GraphicalEffects
import Vessany

// The square, rounded cover of one track: the given picture, else the
// track's default picture, else a white note on grey.
Item {
    id: cover
    property real size: 60
    property real cornerRadius: 8
    property string title
    // The picture the caller resolved (device cover, local file, service artwork).
    property string source
    readonly property string defaultSource: "qrc:/Vessany/" + LocalDefaultArtwork.songPath(title)
    readonly property int decodeSize: Math.round(size * (Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1))
    property bool _failed: false
    onSourceChanged: _failed = false

    width: size
    height: size

    Rectangle {
        id: box
        anchors.fill: parent
        radius: cover.cornerRadius
        color: Qt.color("#424242")
        layer.enabled: cover.cornerRadius > 0
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: box.width; height: box.height; radius: cover.cornerRadius }
        }
        Image {
            id: picture
            objectName: "shared-music-cover-image"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize: Qt.size(cover.decodeSize, cover.decodeSize)
            source: cover.source !== "" && !cover._failed ? cover.source : cover.defaultSource
            onStatusChanged: if (status === Image.Error && cover.source !== "" && !cover._failed) cover._failed = true
        }
        Text {
            anchors.centerIn: parent
            visible: picture.status === Image.Error
            text: "\u266A"
            color: "white"
            font.pixelSize: 30
        }
    }
}
