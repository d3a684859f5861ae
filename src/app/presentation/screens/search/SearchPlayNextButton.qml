import QtQuick
import QtQuick.Controls
import Vessany

// The play-next button at the end of a song hit's row; a song its service
// cannot play now keeps it greyed.
ToolButton {
    id: button
    property color tint: "white"
    width: 30
    height: 44
    padding: 0
    ToolTip.visible: hovered
    ToolTip.text: S.playNextAction
    Accessible.name: S.playNextAction
    DacTintedIcon {
        anchors.centerIn: parent
        width: 20; height: 20
        source: "qrc:/Vessany/assets/images/svg/icon_library_play_next.svg"
        tint: button.tint
        opacity: button.enabled ? 1 : 0.4
    }
}
