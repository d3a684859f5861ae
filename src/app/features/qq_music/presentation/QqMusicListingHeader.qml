import QtQuick
import QtQuick.Controls
import Vessany

// A listing page's header: back at the left and its title centred
// (the caller passes the text as it should stand).
Item {
    id: header
    property real sc: 1
    property string title
    signal backPressed()
    height: 54 * sc

    QqMusicBackButton {
        objectName: "qq-listing-back"
        onClicked: header.backPressed()
    }
    Text {
        objectName: "qq-listing-title"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, header.width - 120)
        elide: Text.ElideRight
        text: header.title
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 18 * header.sc
        font.weight: Font.DemiBold
    }
}
