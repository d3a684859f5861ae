import QtQuick
import QtQuick.Window
import Vessany

// A NetEase cover with its placeholder (a plain box with a note). The one
// cover of the section's cards, so the cover road changes in one place; the
// picture comes with its corners already cut, no layer per cover.
Item {
    id: cover
    property string url
    property real radius: 12
    property bool round: false
    property color placeholderColor: "#1C1C1E"
    property real iconSize: 22
    readonly property real cornerRadius: round ? Math.min(width, height) / 2 : radius
    readonly property real scale: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    readonly property bool ready: picture.status === Image.Ready

    Rectangle {
        anchors.fill: parent
        radius: cover.cornerRadius
        color: cover.placeholderColor
        visible: !cover.ready
        Text {
            anchors.centerIn: parent
            text: "\u266A"
            color: "#E5484D"
            font.pixelSize: cover.iconSize
        }
    }
    Image {
        id: picture
        anchors.fill: parent
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize: Qt.size(Math.max(1, Math.round(cover.width * cover.scale)), Math.max(1, Math.round(cover.height * cover.scale)))
        // A reply's address is drawn only where the service allows it (never this machine or the LAN).
        source: cover.url.length > 0 && !cover.url.startsWith("assets/") && cover.width > 0
                && NetEaseSheetScreens.showsCover(cover.url)
                ? RoundedCoverImages.source(cover.url, cover.cornerRadius, cover.width) : ""
    }
}
