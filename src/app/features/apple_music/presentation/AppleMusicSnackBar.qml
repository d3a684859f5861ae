import QtQuick
import QtQuick.Controls
import Vessany

// An Apple Music outcome: green for success and information, red for a
// failure; a new one replaces the one shown.
Rectangle {
    id: bar
    objectName: "apple-music-snack-bar"
    required property AppleMusicSongActionsController controller
    property string shown
    parent: Overlay.overlay
    z: 1001
    visible: shown !== ""
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 24
    width: parent ? Math.min(560, parent.width - 32) : 560
    height: label.implicitHeight + 28
    radius: 8
    color: controller.snackSuccess ? "#1F7A45" : "#B3261E"

    Connections {
        target: bar.controller
        function onSnackChanged() {
            bar.shown = ShellServices.uiText(bar.controller.snackText, S.localeName)
            hide.restart()
        }
    }
    Timer { id: hide; interval: 4000; onTriggered: bar.shown = "" }

    Label {
        id: label
        objectName: "apple-music-snack-text"
        anchors.fill: parent
        anchors.margins: 14
        text: bar.shown
        textFormat: Text.PlainText
        color: "white"
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }
}
