import QtQuick
import Vessany

// One hit: the cover (round for singers) with the playing mark, the title,
// tags and the artist or subtitle; a song that cannot be played is greyed
// and takes no press. Songs carry the more button.
Item {
    id: tile
    property var hit: ({})
    property int tab: 0
    property real sc: 1
    property bool tappable: true
    property string playbackState: "idle"
    // Room left at the trailing end, so the more button stays out of the floating buttons' lane.
    property real trailingLane: 0
    readonly property bool isSong: tab === 1
    signal pressed_()
    signal morePressed()
    height: 64 * sc
    opacity: isSong && hit.playable !== true ? 0.4 : 1

    PressArea { enabled: tile.tappable; onClicked: tile.pressed_() }
    QqMusicCover {
        id: cover
        objectName: "qq-search-hit-cover"
        width: 50 * tile.sc
        height: width
        // Anchored at the leading edge: an x stays at the left in a mirrored tile.
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        round: tile.tab === 2
        radius: 6 * tile.sc
        source: tile.hit.cover || ""
        placeholder: tile.tab === 2 ? "qrc:/Vessany/assets/images/svg/qq_music_default_artist_cover.svg"
                                    : "qrc:/Vessany/assets/images/svg/qq_music_default_cover.svg"
        QqMusicArtworkPlaybackOverlay { visualState: tile.playbackState; radius_: 6 * tile.sc; markSize: 18 * tile.sc }
    }
    Column {
        anchors { left: cover.right; leftMargin: 12 * tile.sc; right: more.visible ? more.left : parent.right; verticalCenter: parent.verticalCenter }
        spacing: 4 * tile.sc
        StreamingRowText {
            objectName: "qq-search-hit-title"
            width: parent.width
            text: tile.hit.title || ""
            color: tile.playbackState !== "idle" ? "#00F285" : "white"
            font.pixelSize: 15 * tile.sc
        }
        Row {
            width: parent.width
            spacing: 4
            QqMusicSongTag { id: vipTag; anchors.verticalCenter: parent.verticalCenter; scale_: tile.sc; text: tile.hit.vip ? "VIP" : "" }
            QqMusicSongTag { id: qualityTag; anchors.verticalCenter: parent.verticalCenter; scale_: tile.sc; text: tile.hit.qualityTag || ""; tint: "#E7C27D" }
            StreamingRowText {
                // From the tags' widths, not from x: a mirrored row places it from its width.
                width: Math.max(0, parent.width - vipTag.width - qualityTag.width
                                   - parent.spacing * ((vipTag.visible ? 1 : 0) + (qualityTag.visible ? 1 : 0)))
                text: tile.hit.secondary || ""
                color: "#8D8E91"
                font.pixelSize: 12 * tile.sc
            }
        }
    }
    QqMusicMoreIcon {
        id: more
        objectName: "qq-search-hit-more"
        visible: tile.isSong
        anchors { right: parent.right; rightMargin: tile.trailingLane; verticalCenter: parent.verticalCenter }
        onClicked: tile.morePressed()
    }
}
