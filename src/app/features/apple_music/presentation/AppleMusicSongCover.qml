import QtQuick
import Vessany

// A sheet header's or playlist row's cover: the picture, else a dark square
// with the title's first character (or the glyph given).
Rectangle {
    id: cover
    property string url
    property string letter
    property string glyph
    width: 50; height: 50
    radius: 6
    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop { position: 0; color: "#3a3b40" }
        GradientStop { position: 1; color: "#111114" }
    }
    Text {
        anchors.centerIn: parent
        visible: image.status !== Image.Ready && cover.glyph === ""
        text: cover.letter
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: Math.max(14, Math.min(28, cover.width * 0.4))
        font.bold: true
    }
    AppleMusicGlyph {
        anchors.centerIn: parent
        visible: image.status !== Image.Ready && cover.glyph !== ""
        kind: cover.glyph
        width: 24; height: 24
    }
    Image {
        id: image
        anchors.fill: parent
        source: cover.url ? RoundedCoverImages.source(cover.url, cover.radius, cover.width) : ""
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: status === Image.Ready
    }
}
