import QtQuick
import Vessany

// Orders the feature shortcuts and hides some; one always stays.
HomeLayoutEditor {
    objectName: "home-shortcut-editor"
    property string screenName
    pageTitle: S.homeShortcutEditorTitle
    hint: S.homeShortcutEditorHint
    provider: HomeShortcutsProvider
    keyPrefix: "home-shortcut"
    keysByPosition: true
    labelFor: function (id) {
        return ({ favorite: S.homeShortcutFavorite, playlist: S.homeShortcutPlaylist, files: S.homeShortcutFiles,
                  screenMirroring: S.homeShortcutScreenMirroring, roomCalibration: S.homeShortcutRoomCalibration,
                  playbackDisplay: S.homeShortcutPlaybackDisplay, remote: S.homeShortcutRemote })[id] || id
    }
    onRefused: ToastUtils.show(S.homeShortcutAtLeastOne, 2000)
}
