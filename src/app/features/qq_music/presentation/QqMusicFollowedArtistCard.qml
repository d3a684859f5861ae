import QtQuick
import Vessany

// A followed singer: the round portrait (the singer placeholder without one) and the name under it.
QqMusicInteractiveItem {
    id: card
    property var artist: ({})  // {name, cover}
    property real sc: 1
    width: 96 * sc
    height: column.implicitHeight + 8 * sc
    Column {
        id: column
        width: parent.width
        spacing: 8 * card.sc
        QqMusicCover {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 80 * card.sc
            height: width
            round: true
            source: card.artist.cover || ""
            placeholder: "qrc:/Vessany/assets/images/svg/qq_music_default_artist_cover.svg"
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: card.artist.name || ""
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 13 * card.sc
        }
    }
}
