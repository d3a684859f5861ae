import QtQuick
import Vessany

// A singer's round picture; the default avatar while it loads, when it fails
// and for any address that is not a network one.
Item {
    id: avatar
    property string imageUrl
    readonly property string networkSource: {
        const url = (imageUrl || "").trim()
        return url.startsWith("http://") || url.startsWith("https://") ? url : ""
    }
    readonly property real roundedCornersRadius: width / 2
    Rectangle {
        objectName: "kugou-singer-default-avatar"
        anchors.fill: parent
        radius: width / 2
        color: "#4A4F57"
        visible: picture.status !== Image.Ready
        Text {
            anchors.centerIn: parent
            text: "\u266B"
            color: "#222222"
            font.pixelSize: parent.width * 0.42
        }
    }
    Image {
        id: picture
        anchors.fill: parent
        source: avatar.networkSource
        visible: status === Image.Ready
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize: Qt.size(Math.max(64, avatar.width * 2), Math.max(64, avatar.height * 2))
        layer.enabled: visible
        layer.effect: RoundedCornersMask {}
    }
}
