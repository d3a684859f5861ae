import QtQuick
import QtQuick.Controls
import Vessany

// One song of a detail list. With the cover (playlists, daily, personal and
// rank lists) the cover carries the playing mark; numbered (album and singer
// songs) the place number gives way to a spinner or the bars. The title turns
// green while the song prepares, plays or pauses; a song that cannot be
// played is grey and takes no press, its more button still opens the sheet.
Item {
    id: row
    required property var song
    property int position: 0
    property real sc: 1
    property bool numbered: false
    // Playable here (an audiobook page also plays songs named by an id alone).
    property bool available: song.available === true
    property string playbackState: "idle"
    // Room left at the trailing end, so the more button stays out of the floating buttons' lane.
    property real trailingLane: 0
    signal pressed_()
    signal morePressed()
    height: 56 * sc

    PressArea {
        objectName: "qq-song-press"
        enabled: row.available
        Accessible.name: row.song.title || ""
        onClicked: row.pressed_()
        ring.objectName: "qq-tile-focus-ring"
        // Inside the tile, clear of the floating mini player, as the section's tiles draw it.
        ring.inset: 1
        ring.endRoom: 170
    }
    Item {
        id: lead
        objectName: "qq-row-lead"
        width: row.numbered ? 32 * row.sc : 52 * row.sc
        height: row.numbered ? row.height : width
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        opacity: row.available ? 1 : 0.45
        QqMusicCover {
            visible: !row.numbered
            anchors.fill: parent
            source: row.song.cover || ""
            radius: 6 * row.sc
            QqMusicArtworkPlaybackOverlay {
                objectName: "qq-row-mark"
                visualState: row.playbackState
                radius_: 6 * row.sc
                markSize: 18 * row.sc
            }
        }
        Text {
            visible: row.numbered && row.playbackState === "idle"
            anchors.centerIn: parent
            text: row.position + 1
            color: "#8D8E91"
            font.pixelSize: 15 * row.sc
        }
        StreamingPreparingMark {
            visible: row.numbered && row.playbackState === "preparing"
            anchors.centerIn: parent
            size: 22 * row.sc
            color: "#1ED47B"
        }
        QqMusicEqualizerIndicator {
            visible: row.numbered && (row.playbackState === "playing" || row.playbackState === "paused")
            anchors.centerIn: parent
            playing: row.playbackState === "playing"
            size: 16 * row.sc
        }
    }
    Column {
        anchors { left: lead.right; leftMargin: 12 * row.sc; right: more.left; rightMargin: 4; verticalCenter: parent.verticalCenter }
        spacing: 4 * row.sc
        StreamingRowText {
            objectName: "qq-row-title"
            width: parent.width
            text: row.song.title || ""
            color: row.playbackState !== "idle" ? "#00F285" : row.available ? "#E6E6E6" : "#6B6D72"
            font.pixelSize: 16 * row.sc
        }
        Row {
            width: parent.width
            spacing: 4
            QqMusicSongTag { id: vipTag; anchors.verticalCenter: parent.verticalCenter; scale_: row.sc; text: row.song.vip ? "VIP" : "" }
            QqMusicSongTag {
                id: qualityTag
                anchors.verticalCenter: parent.verticalCenter
                scale_: row.sc
                text: row.song.qualityTag || ""
                tint: "#E7C27D"
            }
            StreamingRowText {
                // From the tags' widths, not from x: a mirrored row places it from its width.
                width: Math.max(0, parent.width - vipTag.width - qualityTag.width
                                   - parent.spacing * ((vipTag.visible ? 1 : 0) + (qualityTag.visible ? 1 : 0)))
                text: row.song.secondary || ""
                color: "#8D8E91"
                font.pixelSize: 12 * row.sc
            }
        }
    }
    QqMusicMoreIcon {
        id: more
        objectName: "qq-row-more"
        anchors { right: parent.right; rightMargin: row.trailingLane; verticalCenter: parent.verticalCenter }
        onClicked: row.morePressed()
    }
}
