import QtQuick
import Vessany

// A small outlined tag of a song row ("VIP", a quality word); nothing for a blank text.
Rectangle {
    id: tag
    property string text
    property color tint: "#1ED47B"
    property real scale_: 1
    readonly property string shown: QqMusicDisplay.songTag(text)
    visible: shown !== ""
    width: shown !== "" ? label.implicitWidth + 6 * scale_ : 0
    height: shown !== "" ? 14 * scale_ : 0
    radius: 3 * scale_
    color: "transparent"
    border.width: 1
    border.color: tint
    Text {
        id: label
        anchors.centerIn: parent
        text: tag.shown
        textFormat: Text.PlainText
        color: tag.tint
        // Not enlarged by the system's text scale.
        font.pixelSize: 9 * tag.scale_
        wrapMode: Text.NoWrap
    }
}
