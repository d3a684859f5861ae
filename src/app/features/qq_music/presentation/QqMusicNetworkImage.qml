import QtQuick
import QtQuick.Window
import Vessany

// A QQ Music picture from the network at its box's size, its corners cut
// once when decoded; a drawn placeholder while the address is empty or the
// picture fails. `round` draws a singer's circle.
Item {
    id: image
    property string url
    property real radius: 6
    property bool round: false
    property bool bordered: false
    // "cover" (a note) or "artist" (a person).
    property string placeholder: "cover"
    readonly property real cornerRadius: round ? Math.min(width, height) / 2 : radius
    readonly property bool showsPicture: picture.status === Image.Ready
    property bool _failed: false
    onUrlChanged: _failed = false

    Rectangle {
        anchors.fill: parent
        radius: image.cornerRadius
        color: "#2E3036"
        visible: !image.showsPicture
        QqMusicActionIcon {
            anchors.centerIn: parent
            size: Math.min(parent.width, parent.height) * 0.45
            name: image.placeholder === "artist" ? "singer" : "note"
            color: "#8A8D94"
        }
    }
    Image {
        id: picture
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        readonly property int side: Math.max(1, Math.round(Math.max(image.width, image.height)
                                                            * (Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1)))
        sourceSize: Qt.size(side, side)
        source: image.url.trim() !== "" && !image._failed
                ? RoundedCoverImages.source(image.url.trim(), image.cornerRadius, Math.max(image.width, image.height)) : ""
        onStatusChanged: if (status === Image.Error) image._failed = true
    }
    Rectangle {
        anchors.fill: parent
        visible: image.bordered
        radius: image.cornerRadius
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.15)
    }
}
