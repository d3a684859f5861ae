import QtQuick
import QtQuick.Window
import Vessany

// The window's one Apple Music song sheet, its playlist picker and the snack
// bar of their outcomes, opened from any screen (the recent list, search
// results, the hub).
Item {
    id: appleLayer
    readonly property AppleMusicSongActionsController controller: AppleMusicScreens.songSheet
    anchors.fill: parent

    Loader {
        active: appleLayer.controller !== null
        sourceComponent: Item {
            AppleMusicSongActionSheet { controller: appleLayer.controller }
            AppleMusicPlaylistPickerSheet { controller: appleLayer.controller }
            // The window's overlay is not known yet when the window loads this layer.
            AppleMusicSnackBar {
                controller: appleLayer.controller
                parent: appleLayer.Window.window ? appleLayer.Window.window.contentItem : appleLayer
            }
        }
    }
}
