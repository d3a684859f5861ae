import QtQuick
import Vessany

// The page's own now-playing bar for when it stands outside the tab shell;
// inside it the shell's bar shows and this one renders nothing.
MiniPlayer {
    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
    anchors { leftMargin: 12; rightMargin: 12; bottomMargin: 12 }
    isPlaying: MusicProvider.isPlaying
}
