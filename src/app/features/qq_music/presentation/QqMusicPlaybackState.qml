import QtQuick
import Vessany

// How a QQ Music song map shows against what the player plays: "idle",
// "preparing", "playing" or "paused", read again whenever playback or the
// preparing mark changes.
QtObject {
    property var item
    readonly property string visualState: {
        QqMusicScreens.playbackRevision
        MusicProvider.isPlaying
        return item ? QqMusicScreens.visualState(item) : "idle"
    }
}
