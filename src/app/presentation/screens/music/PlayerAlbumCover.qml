import QtQuick
import QtQuick.Controls
import Vessany

// The rounded cover; the default cover while there is no artwork or it fails.
// A button: Tab reaches it and Space or Enter presses it as a tap does.
AbstractButton {
    id: cover
    objectName: "player-album-cover"
    property real size: 0
    property real radius: 4
    property string source
    readonly property bool showsArtwork: artwork.status === Image.Ready && source !== ""
    signal tapped()
    focusPolicy: Qt.TabFocus
    background: Item { }
    onClicked: cover.tapped()

    width: size
    height: size

    // Drawn round from the picture's own texture: no offscreen layer, so
    // nothing is redrawn into one while the rest of the page moves.
    readonly property bool rounded: radius > 0
    Image {
        id: fallback
        anchors.fill: parent
        source: "qrc:/Vessany/assets/images/icon_music_cover.svg"
        sourceSize: Qt.size(512, 512)
        visible: !cover.showsArtwork && !cover.rounded
    }
    Image {
        id: artwork
        objectName: "player-album-cover-image"
        anchors.fill: parent
        source: cover.source
        // The shared visual state's images are read on the GUI thread only.
        asynchronous: !cover.source.startsWith("image://nowplaying/")
        fillMode: Image.PreserveAspectCrop
        // Decoded at the pixels it covers: a texture twice the cover's size would be
        // sampled down again on every frame, which software rendering pays in full.
        readonly property real pixels: Math.max(1, Math.ceil(cover.size * Math.max(1, Screen.devicePixelRatio)))
        sourceSize: Qt.size(pixels, pixels)
        visible: cover.showsArtwork && !cover.rounded
    }
    RoundedLayerMask {
        anchors.fill: parent
        visible: cover.rounded
        source: cover.showsArtwork ? artwork : fallback
        radius: cover.radius
        cropsToFill: cover.showsArtwork
        opaqueSource: !cover.showsArtwork  // the default cover fills its square
    }
    FocusRing { }
}
