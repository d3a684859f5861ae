import QtQuick
import Vessany

// An album, programme or playlist of a grid: the square cover and the title,
// with, when asked and not blank, the artist (else the subtitle) under it.
QqMusicInteractiveItem {
    id: card
    property var album: ({})
    property real sc: 1
    property bool showsSecondLine: true
    property bool round: false
    readonly property string secondLine: album.secondary || ""
    Column {
        width: card.width
        spacing: 8 * card.sc
        QqMusicCover {
            width: parent.width
            height: width
            radius: card.round ? 0 : 6 * card.sc
            round: card.round
            source: card.album.cover || ""
            placeholder: card.round ? "qrc:/Vessany/assets/images/svg/qq_music_default_artist_cover.svg"
                                    : "qrc:/Vessany/assets/images/svg/qq_music_default_cover.svg"
        }
        Text {
            width: parent.width
            horizontalAlignment: card.round ? Text.AlignHCenter : Text.AlignLeft
            text: card.album.title || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 14 * card.sc
        }
        Text {
            width: parent.width
            visible: card.showsSecondLine && card.secondLine !== ""
            text: card.secondLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "#8D8E91"
            font.pixelSize: 12 * card.sc
        }
    }
}
