import QtQuick
import Qt5Compat.GraphicalEffects

// The favourite heart: filled (its own colours, drawn a little larger) or an
// outline that takes `color` when one is given.
Item {
    id: icon
    property bool isFavorite: false
    property real size: 20
    property color color: "transparent"
    width: size
    height: size
    Image {
        id: heart
        anchors.centerIn: parent
        width: parent.width * (icon.isFavorite ? 1.08 : 1)
        height: parent.height * (icon.isFavorite ? 1.08 : 1)
        sourceSize: Qt.size(width * 2, height * 2)
        source: icon.isFavorite ? "qrc:/Vessany/assets/images/svg/icon_player_heart_filled.svg"
                                : "qrc:/Vessany/assets/images/svg/icon_player_heart.svg"
        visible: icon.isFavorite || icon.color.a === 0
    }
    // Only a tinted outline needs the overlay; rows leave it unbuilt.
    Loader {
        anchors.fill: heart
        active: !icon.isFavorite && icon.color.a > 0
        sourceComponent: ColorOverlay { source: heart; color: icon.color }
    }
}
