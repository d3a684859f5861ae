import QtQuick
import Vessany

// A network cover clipped to its corners; the placeholder while there is no
// picture or it fails.
Item {
    id: cover
    property string source
    property real radius: 4
    property url placeholder: "qrc:/Vessany/assets/images/svg/qq_music_default_cover.svg"
    property bool bordered: true
    property bool round: false
    // Drawn in grey (a song that cannot be played); the provider makes it once.
    property bool greyed: false
    readonly property real cornerRadius: round ? width / 2 : radius
    Rectangle {
        anchors.fill: parent
        radius: cover.cornerRadius
        color: cover.round ? "transparent" : "#2A2C30"
        clip: true
        Image {
            id: fallback
            anchors.fill: parent
            source: cover.placeholder
            sourceSize: Qt.size(Math.max(1, width), Math.max(1, height))
            visible: picture.status !== Image.Ready
        }
        Image {
            id: picture
            anchors.fill: parent
            // A round picture is cut by the artwork provider, once.
            readonly property string grey: cover.greyed && cover.source.startsWith("image://artwork/") ? "grey/" : ""
            source: cover.round && cover.source.startsWith("image://artwork/")
                    ? "image://artwork/" + grey + "rounded/" + Math.round(width / 2) + "/" + Math.round(width) + "/" + cover.source.substring(16)
                    : grey !== "" ? "image://artwork/grey/" + cover.source.substring(16) : cover.source
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize: Qt.size(Math.max(1, width * 2), Math.max(1, height * 2))
            visible: status === Image.Ready
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: cover.cornerRadius
        color: "transparent"
        border.color: Qt.rgba(1, 1, 1, 0.15)
        border.width: cover.bordered ? 1 : 0
    }
}
