import QtQuick
import Vessany

// A device playlist's cover: its songs' covers, one or in a 2 x 2 grid, or
// the playlist's default picture.
Item {
    id: cover
    property var coverUrls: []
    property string playlistName
    property string baseUrl
    property real size: 48
    property real cornerRadius: 8
    readonly property string defaultSource: "qrc:/Vessany/" + LocalDefaultArtwork.path(LocalDefaultArtwork.Playlist, playlistName)
    readonly property var cells: PlaylistCoverRules.cellSources(coverUrls || [], baseUrl)
    width: size
    height: size

    SharedMusicCover {
        visible: cover.cells.length <= 1
        size: cover.size
        cornerRadius: cover.cornerRadius
        title: cover.playlistName
        source: cover.cells.length === 1 ? cover.cells[0] : cover.defaultSource
    }
    Rectangle {
        visible: cover.cells.length === 4
        anchors.fill: parent
        radius: cover.cornerRadius
        color: "#212121"
        clip: true
        Grid {
            columns: 2
            spacing: 1
            Repeater {
                model: cover.cells.length === 4 ? cover.cells : []
                SharedMusicCover {
                    size: (cover.size - 1) / 2
                    cornerRadius: 0
                    source: modelData !== "" ? modelData : cover.defaultSource
                }
            }
        }
    }
}
