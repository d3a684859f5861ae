import QtQuick
import Vessany

// The now-playing page's snack bar: errors on red (0xFFE53935), information
// on the theme's popup colour, each shown 2 s. Sections report through the
// page, which calls showError or showInfo.
Rectangle {
    id: root
    objectName: "player-snack-bar"
    property color infoColor: "#2A2D33"
    property string message: ""
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.margins: 12
    height: label.implicitHeight + 28
    radius: 6
    visible: message !== ""

    function showError(text) { show(text, "#E53935") }
    function showInfo(text) { show(text, infoColor) }
    function show(text, background) {
        color = background
        message = text
        hideTimer.restart()
    }

    Text {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left; anchors.right: parent.right; anchors.margins: 16
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "white"
        font.pixelSize: 14
    }
    Timer { id: hideTimer; interval: 2000; onTriggered: root.message = "" }
}
