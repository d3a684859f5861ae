import QtQuick
import QtQuick.Controls
import Vessany

// The snack bar of the scan pages: green for what worked, red for what
// failed, two seconds each, above the shell's mini player and tab bar.
Rectangle {
    id: snack
    property bool error: false
    property string text
    property string textName
    function show(message, isError) {
        text = message
        error = isError
        hide.restart()
    }
    parent: Overlay.overlay
    z: 1000
    visible: hide.running
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 150
    width: parent ? Math.min(560, parent.width - 32) : 560
    height: snackText.implicitHeight + 28
    radius: 8
    color: error ? "#D32F2F" : "#2E7D32"
    Label {
        id: snackText
        objectName: snack.textName
        anchors.fill: parent
        anchors.margins: 14
        text: snack.text
        textFormat: Text.PlainText
        color: "white"
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }
    Timer { id: hide; interval: 2000 }
}
