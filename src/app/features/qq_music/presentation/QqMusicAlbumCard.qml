import QtQuick
import Vessany

// An album of a grid: the square cover with a vinyl disc showing beside it,
// the title and, when asked, the artist (else the subtitle) line. Anchored, so
// in a right-to-left window the cover and its lines start at the right and the
// disc shows on the left.
QqMusicInteractiveItem {
    id: card
    property var album: ({})   // an item row
    property real sc: 1
    property bool showsSecondLine: true
    readonly property string secondLine: album.secondary || ""
    Column {
        width: card.width
        spacing: 6 * card.sc
        Item {
            width: parent.width
            height: cover.height
            Image {
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                height: cover.height * 0.94
                width: height
                source: "qrc:/Vessany/assets/images/2.0x/bg__neatese_vinyl.svg"
                sourceSize: Qt.size(width, height)
            }
            QqMusicCover {
                id: cover
                objectName: "qq-album-card-cover"
                anchors.left: parent.left
                width: parent.width * 0.86
                height: width
                radius: 6 * card.sc
                source: card.album.cover || ""
            }
        }
        Text {
            objectName: "qq-album-card-title"
            width: parent.width
            horizontalAlignment: Text.AlignLeft  // set, so the mirrored card turns it to the right
            elide: Text.ElideRight
            text: card.album.title || ""
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 14 * card.sc
        }
        Text {
            visible: card.showsSecondLine && card.secondLine !== ""
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            text: card.secondLine
            textFormat: Text.PlainText
            color: "#8D8E91"
            font.pixelSize: 12 * card.sc
        }
    }
}
