import QtQuick
import Vessany

// The favourite heart: filled (its own colours, drawn a little larger) or an
// outline that takes `color` when one is given.
Item {
    id: icon
    property bool isFavorite: false
    property real size: 20
    property color color: "transparent"
    width: size
    height: size
    TintedIcon {
        id: heart
        anchors.centerIn: parent
        width: parent.width * (icon.isFavorite ? 1.08 : 1)
        height: parent.height * (icon.isFavorite ? 1.08 : 1)
        iconSource: icon.isFavorite ? "qrc:/Vessany/assets/images/svg/icon_player_heart_filled.svg"
                                    : "qrc:/Vessany/assets/images/svg/icon_player_heart.svg"
        tint: icon.isFavorite ? "transparent" : icon.color
    }
}
