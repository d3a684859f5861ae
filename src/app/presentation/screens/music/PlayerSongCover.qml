import QtQuick

// The small cover of the song sheets; the default cover without artwork.
Rectangle {
    id: cover
    property real size: 48
    property string source
    width: size
    height: size
    radius: 6
    color: "#2E2E2E"
    clip: true
    Image {
        anchors.fill: parent
        source: "qrc:/Vessany/assets/images/icon_music_cover.svg"
        sourceSize: Qt.size(cover.size * 2, cover.size * 2)
        visible: artwork.status !== Image.Ready
    }
    Image {
        id: artwork
        anchors.fill: parent
        source: cover.source
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize: Qt.size(cover.size * 2, cover.size * 2)
    }
}
