import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// One song of a library list or a singer's songs: the cover with the playing
// mark (numbered: the place, a spinner or the bars instead), the title green
// while the song prepares, plays or pauses, the VIP and quality tags and the
// artist line, and the more button. A song that cannot be played is grey at
// 60 % and takes no press; its more button still opens the sheet.
Item {
    id: tile
    required property var song
    property int index: 0
    property real sc: 1
    property bool numbered: false
    property string playbackState: "idle"
    // Room left at the trailing end, so the more button stays out of the floating buttons' lane.
    property real trailingLane: 0
    readonly property bool available: song.available === true
    readonly property bool marked: playbackState !== "idle"
    readonly property string secondary: song.secondary || ""
    readonly property bool secondLine: secondary !== "" || song.vip === true || (song.qualityTag || "") !== ""
    signal pressed_()
    signal morePressed()
    height: 56 * sc

    PressArea {
        objectName: "qq-song-press"
        enabled: tile.available
        Accessible.name: tile.song.title || ""
        onClicked: tile.pressed_()
        ring.objectName: "qq-tile-focus-ring"
        // Inside the tile, clear of the floating mini player, as the section's tiles draw it.
        ring.inset: 1
        ring.endRoom: 170
    }
    Item {
        id: body
        anchors { left: parent.left; right: more.left; top: parent.top; bottom: parent.bottom }
        opacity: tile.available ? 1 : 0.6
        Item {
            id: lead
            // Anchored at the leading edge: an x stays at the left in a mirrored row.
            anchors.left: parent.left
            width: tile.numbered ? 32 * tile.sc : 56 * tile.sc
            height: parent.height
            Text {
                anchors.centerIn: parent
                visible: tile.numbered && !tile.marked
                text: tile.index + 1
                color: "#8D8E91"
                font.pixelSize: 15 * tile.sc
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: tile.numbered && tile.playbackState === "preparing"
                running: visible
                width: 20 * tile.sc; height: width
                Material.accent: "#00F285"
            }
            QqMusicEqualizerIndicator {
                anchors.centerIn: parent
                visible: tile.numbered && (tile.playbackState === "playing" || tile.playbackState === "paused")
                playing: tile.playbackState === "playing"
                size: 16 * tile.sc
            }
            QqMusicCover {
                visible: !tile.numbered
                anchors.verticalCenter: parent.verticalCenter
                width: 56 * tile.sc
                height: width
                source: tile.song.cover || ""
                greyed: !tile.available
                QqMusicArtworkPlaybackOverlay {
                    visualState: tile.playbackState
                    radius_: 4
                    markSize: 20 * tile.sc
                }
            }
        }
        Column {
            anchors { left: lead.right; leftMargin: 12 * tile.sc; right: parent.right; verticalCenter: parent.verticalCenter }
            spacing: 4 * tile.sc
            StreamingRowText {
                objectName: "qq-row-title"
                width: parent.width
                text: tile.song.title || ""
                color: tile.marked ? "#00F285" : tile.available ? "white" : "#8D8E91"
                font.pixelSize: 15 * tile.sc
            }
            Row {
                visible: tile.secondLine
                width: parent.width
                spacing: 4
                QqMusicSongTag {
                    id: vipTag
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile.song.vip === true ? "VIP" : ""
                    tint: tile.available ? "#1ED47B" : "#A6A6A6"
                }
                QqMusicSongTag {
                    id: qualityTag
                    anchors.verticalCenter: parent.verticalCenter
                    text: ShellServices.uiText(tile.song.qualityTag || "", S.localeName)
                    tint: tile.available ? "#E7C27D" : "#C4C4C4"
                }
                StreamingRowText {
                    // From the tags' widths, not from x: a mirrored row places it from its width.
                    width: Math.max(0, parent.width - vipTag.width - qualityTag.width
                                       - parent.spacing * ((vipTag.visible ? 1 : 0) + (qualityTag.visible ? 1 : 0)))
                    text: tile.secondary
                    color: "#8D8E91"
                    font.pixelSize: 12 * tile.sc
                }
            }
        }
    }
    QqMusicMoreIcon {
        id: more
        objectName: "qq-row-more"
        anchors { right: parent.right; rightMargin: tile.trailingLane; verticalCenter: parent.verticalCenter }
        onClicked: tile.morePressed()
    }
}
