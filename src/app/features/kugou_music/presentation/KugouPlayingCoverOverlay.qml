import QtQuick
import Vessany

// The playing song's cover: darkened, the moving bars centred on it.
Rectangle {
    id: overlay
    objectName: "kugou-playing-cover-overlay"
    property real size: 20
    property color scrimColor: "#B2000000"
    color: scrimColor
    KugouPlayingEqIndicator {
        anchors.centerIn: parent
        size: overlay.size
    }
}
