import QtQuick
import QtQuick.Controls
import Vessany

// One song or audiobook of a song row: cover with the playing mark, title,
// tags and the artist line. Unavailable songs are greyed and take no press.
// A button, so Tab reaches it and Enter or Space plays it as a press does.
AbstractButton {
    id: tile
    required property Item page
    required property string sectionId
    required property int itemIndex
    required property var song
    readonly property real sc: page.sc
    // The row model's mark: "idle", "preparing", "playing" or "paused".
    property string playbackState: "idle"
    objectName: "qq-tile-" + sectionId + "-" + itemIndex
    // Unavailable: drawn in grey at 60 %; the tags take their grey too.
    opacity: song.available ? 1 : 0.6
    readonly property color vipTint: song.available ? "#1ED47B" : "#A6A6A6"
    readonly property color qualityTint: song.available ? "#E7C27D" : "#C4C4C4"

    focusPolicy: song.available ? Qt.TabFocus : Qt.NoFocus
    Accessible.name: song.title
    onClicked: if (tile.song.available) tile.page.controller.activate(tile.sectionId, tile.itemIndex)
    QqMusicFocusRing {}
    QqMusicCover {
        id: cover
        objectName: "qq-tile-cover-" + tile.sectionId + "-" + tile.itemIndex
        width: 54 * tile.sc
        height: width
        // Anchored at the leading edge: an x stays at the left in a mirrored tile.
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        source: tile.song.cover
        greyed: !tile.song.available
        QqMusicArtworkPlaybackOverlay {
            objectName: "qq-tile-mark-" + tile.sectionId + "-" + tile.itemIndex
            visualState: tile.playbackState
            radius_: 4
            markSize: 20 * tile.sc
        }
    }
    Column {
        anchors { left: cover.right; leftMargin: 10 * tile.sc; right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 4 * tile.sc
        StreamingRowText {
            width: parent.width
            text: tile.song.title
            color: tile.playbackState === "idle" ? "#E6E6E6" : "#00F285"
            font.pixelSize: 15 * tile.sc
        }
        Row {
            id: secondLine
            width: parent.width
            spacing: 4
            Image {
                id: bookMark
                visible: tile.song.audiobook
                source: "qrc:/Vessany/assets/images/svg/qq_audiobook_play.svg"
                sourceSize: Qt.size(14, 14)
            }
            QqMusicSongTag {
                id: vipTag
                anchors.verticalCenter: parent.verticalCenter
                text: !tile.song.audiobook && tile.song.vip ? "VIP" : ""
                tint: tile.vipTint
            }
            QqMusicSongTag {
                id: qualityTag
                anchors.verticalCenter: parent.verticalCenter
                text: tile.song.audiobook ? "" : tile.song.qualityTag
                tint: tile.qualityTint
            }
            StreamingRowText {
                // From the marks' widths, not from x: a mirrored row places it from its width.
                width: Math.max(0, secondLine.width - (bookMark.visible ? bookMark.width : 0) - vipTag.width - qualityTag.width
                                   - secondLine.spacing * ((bookMark.visible ? 1 : 0) + (vipTag.visible ? 1 : 0)
                                                           + (qualityTag.visible ? 1 : 0)))
                text: tile.song.audiobook ? tile.song.audiobookLine : tile.song.secondary
                color: "#8D8E91"
                font.pixelSize: 12 * tile.sc
            }
        }
    }
}
