import QtQuick

// The reload mark that turns once every 800 ms while it is shown.
MultiRoomTintedIcon {
    objectName: "multi_room_reload_svg"
    width: 18; height: 18
    source: "qrc:/Vessany/assets/images/multiroom_prototype/reload.svg"
    RotationAnimator on rotation {
        from: 0; to: 360; duration: 800
        loops: Animation.Infinite
        running: visible
    }
}
