import QtQuick
import QtQuick.Controls
import Vessany

// A page's song sheet, playlist picker and outcome bar over one song actions controller.
Item {
    id: host
    required property AppleMusicSongActionsController controller
    anchors.fill: parent

    AppleMusicSongActionSheet { controller: host.controller }
    AppleMusicPlaylistPickerSheet { controller: host.controller }
    AppleMusicOutcomeBar {
        id: bar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16; bottomMargin: 84 }
    }
    Connections {
        target: host.controller
        function onSnackChanged() { bar.show(host.controller.snackText, host.controller.snackSuccess) }
    }
    function show(text, success) { bar.show(text, success) }
}
