import QtQuick
import Vessany

// The cover overlay of one NetEase song (known by its id): nothing, the dimmed ring in red
// while its play request waits, or the dimmed bars while the player plays it.
// A list whose rows carry their mark sets `playback` instead of the song.
Item {
    id: mark
    property string songId: ""
    property string playback: markState.playback
    NetEasePlaybackMark {
        id: markState
        screens: NetEaseSheetScreens
        songId: mark.songId
    }
    property real size: 20
    property real cornerRadius: 0
    Loader {
        anchors.fill: parent
        active: mark.playback === "playing"
        sourceComponent: NetEasePlayingCoverOverlay { size: mark.size; cornerRadius: mark.cornerRadius }
    }
    Loader {
        anchors.fill: parent
        active: mark.playback === "preparing"
        sourceComponent: Rectangle {
            objectName: "netease-preparing-cover-overlay"
            color: "#B2000000"
            radius: mark.cornerRadius
            NetEasePreparingIndicator { anchors.centerIn: parent; size: mark.size; color: "#E5484D" }
        }
    }
}
