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
            AppleMusicSongActionSheet {
                id: sheet
                controller: appleLayer.controller
                Component.onCompleted: RootPopupRouteProvider.follow(sheet)
            }
            AppleMusicPlaylistPickerSheet {
                id: picker
                controller: appleLayer.controller
                Component.onCompleted: RootPopupRouteProvider.follow(picker)
            }
            // The window's overlay is not known yet when the window loads this layer.
            AppleMusicSnackBar {
                controller: appleLayer.controller
                parent: appleLayer.Window.window ? appleLayer.Window.window.contentItem : appleLayer
            }
        }
    }
}
