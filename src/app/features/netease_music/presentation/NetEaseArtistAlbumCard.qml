import QtQuick
import QtQuick.Controls
import Vessany

// An album of the artist page's grid: the cover over its vinyl disc, the
// title and the subtitle (the artist's name where the album has none); one
// tap target. `album` is a row of the page's album list.
Item {
    id: card
    property var album: ({})
    signal tapped()
    readonly property real disc: width * 15 / 17
    implicitHeight: disc + 8 + 20 + 4 + 16
    height: implicitHeight

    NetEaseVinylDisc {
        anchors { right: parent.right; top: parent.top }
        width: card.disc; height: card.disc
    }
    NetEaseCardCover {
        width: card.disc; height: card.disc
        radius: 12
        iconSize: 26
        url: card.album.coverUrl || ""
    }
    Label {
        id: title
        y: card.disc + 8
        width: parent.width
        text: card.album.title || ""
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 14
        font.weight: Font.Medium
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Label {
        anchors { top: title.bottom; topMargin: 4 }
        width: parent.width
        text: card.album.subtitle || ""
        textFormat: Text.PlainText
        color: "#8E8E93"
        font.pixelSize: 12
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    PressArea {
        objectName: "netease-artist-album-tap"
        anchors.fill: parent
        Accessible.name: card.album.title || ""
        onClicked: card.tapped()
    }
}
