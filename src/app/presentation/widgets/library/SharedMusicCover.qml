import QtQuick
import QtQuick.Window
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
    // A kind of its own (an album's) gives its own fallback.
    property string defaultSource: "qrc:/Vessany/" + LocalDefaultArtwork.songPath(title)
    readonly property int decodeSize: Math.round(size * (Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1))
    property bool _failed: false
    onSourceChanged: _failed = false

    width: size
    height: size

    // The picture arrives with its corners already cut (RoundedCoverImages):
    // no layer or mask per cover, which a list of hundreds could not afford.
    Rectangle {
        id: box
        anchors.fill: parent
        radius: cover.cornerRadius
        color: Qt.color("#424242")
        visible: picture.status !== Image.Ready
        Text {
            anchors.centerIn: parent
            visible: picture.status === Image.Error
            text: "\u266A"
            color: "white"
            font.pixelSize: 30
        }
    }
    Image {
        id: picture
        objectName: "shared-music-cover-image"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize: Qt.size(cover.decodeSize, cover.decodeSize)
        source: RoundedCoverImages.source(cover.source !== "" && !cover._failed ? cover.source : cover.defaultSource,
                                          cover.cornerRadius, cover.size)
        onStatusChanged: if (status === Image.Error && cover.source !== "" && !cover._failed) cover._failed = true
    }
}
