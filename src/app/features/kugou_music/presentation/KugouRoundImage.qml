import QtQuick
import Vessany

// A picture with round corners (a circle when `radius` is half the side);
// a picture that fails to load shows `fallback`.
Item {
    id: round
    property url source
    property url fallback
    property real radius: width / 2
    property color fill: "#2A2A2A"
    readonly property real roundedCornersRadius: radius
    Rectangle { anchors.fill: parent; radius: round.radius; color: round.fill }
    Image {
        id: picture
        anchors.fill: parent
        source: round.source
        sourceSize: Qt.size(Math.max(64, round.width * 2), Math.max(64, round.height * 2))
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        layer.enabled: status === Image.Ready
        layer.effect: RoundedCornersMask {}
        onStatusChanged: if (status === Image.Error && round.fallback.toString() !== "" && source !== round.fallback) source = round.fallback
    }
}
