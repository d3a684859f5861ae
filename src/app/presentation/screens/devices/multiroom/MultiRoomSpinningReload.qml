import QtQuick
import Vessany

// The reload mark that turns once every 800 ms while it is shown.
MultiRoomTintedIcon {
    id: icon
    objectName: "multi_room_reload_svg"
    width: 18; height: 18
    source: "qrc:/Vessany/assets/images/multiroom_prototype/reload.svg"
    RotationAnimator on rotation {
        from: 0; to: 360; duration: 800
        loops: Animation.Infinite
        // Still while nobody can see it (hidden, minimised or unmapped window, covered page).
        running: icon.visible && icon.WindowExposure.exposed
    }
}
