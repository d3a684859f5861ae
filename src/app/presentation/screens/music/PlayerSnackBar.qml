import QtQuick
import Vessany

// The now-playing page's snack bar: errors on red (0xFFE53935), information
// on the theme's popup colour, each shown 2 s. Sections report through the
// page, which calls showError or showInfo.
Rectangle {
    id: root
    objectName: "player-snack-bar"
    property real bottomInset: 0
    property bool error: false
    property string message: ""
    readonly property bool lightPopup: !error && ThemeProvider.theme === ThemeProvider.White
    z: 10
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 24 + bottomInset
    width: parent ? Math.min(parent.width - 32, 560) : 0
    height: label.implicitHeight + 28
    radius: 8
    visible: message !== ""
    color: error ? "#E53935" : ThemeProvider.theme === ThemeProvider.Dark ? "#17181A"
           : ThemeProvider.theme === ThemeProvider.White ? "#F4F6FA" : "#15313D"

    function showError(text) { show(text, true) }
    function showInfo(text) { show(text, false) }
    function show(text, isError) {
        error = isError
        message = text
        hideTimer.restart()
    }

    Text {
        id: label
        anchors.fill: parent
        anchors.margins: 14
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: root.lightPopup ? "#1A1A1A" : "white"
        font.pixelSize: 14
    }
    Timer { id: hideTimer; interval: 2000; onTriggered: root.message = "" }
}
