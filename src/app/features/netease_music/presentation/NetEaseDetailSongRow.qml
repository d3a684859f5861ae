import QtQuick
import QtQuick.Controls
import Vessany

// One song of a detail page. `song` is a row's record (a NetEaseSongRecord: id,
// name, artist, coverUrl, heart, tags, rank, rankHighlighted), `playback` its mark from the
// page's rows ("idle", "preparing", "playing"), `liked` its favourite state
// from the page's rows (a like in its sheet shows at once); `kind` is
// "album", "artist", "playlist" or "toplist". Album, artist and toplist rows
// lead with the rank (the preparing ring or the playing bars instead), the
// toplist's then its cover; playlist rows lead with the cover and its mark.
// A tap outside the more icon plays (`tapped`); the icon asks for the sheet.
// `trailingLane` keeps the icon clear of the shell's floating button.
Item {
    id: songRow
    property var song: ({})
    property string kind: "album"
    // An artist row's second line where the song names no artist.
    property string fallbackArtist: ""
    property real trailingLane: 0
    signal tapped()
    signal more()
    property string playback: "idle"
    // Playlist rows alone show the heart.
    property bool liked: song.heart === true
    readonly property bool active: playback !== "idle"
    readonly property bool showsCover: kind === "playlist" || kind === "toplist"
    height: kind === "playlist" ? 50 : 52
    PressArea {
        objectName: "netease-detail-song-tap"
        anchors.fill: parent
        Accessible.name: songRow.song.name || ""
        onClicked: songRow.tapped()
    }

    Item {
        anchors.fill: parent
        // Anchored from the leading edge, so a right-to-left window mirrors the row.
        Item {
            id: rankSlot
            anchors.left: parent.left
            visible: songRow.kind !== "playlist"
            width: visible ? 22 : 0
            height: parent.height
            Label {
                objectName: "netease-detail-rank"
                visible: songRow.playback === "idle"
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                text: songRow.song.rank || ""
                color: songRow.song.rankHighlighted === true ? "#FF3A3A" : "#8D8E91"
                font.pixelSize: 13
                font.weight: Font.Medium
            }
            NetEasePreparingIndicator {
                visible: songRow.playback === "preparing"
                anchors.verticalCenter: parent.verticalCenter
                width: 18; height: 18
            }
            NetEasePlayingEqIndicator {
                visible: songRow.playback === "playing"
                anchors.verticalCenter: parent.verticalCenter
                width: 18; height: 18
            }
        }
        Item {
            id: coverSlot
            objectName: "netease-detail-song-cover"
            visible: songRow.showsCover
            anchors { left: rankSlot.right; leftMargin: songRow.kind === "toplist" ? 8 : 0; verticalCenter: parent.verticalCenter }
            width: visible ? 50 : 0
            height: 50
            NetEaseCardCover {
                anchors.fill: parent
                url: songRow.song.coverUrl || ""
                radius: songRow.kind === "playlist" ? 12 : 10
                placeholderColor: "#242424"
                iconSize: 18
            }
            NetEasePlaybackCoverOverlay {
                visible: songRow.kind === "playlist"
                anchors.fill: parent
                playback: songRow.playback
                size: 20
                cornerRadius: 12
            }
        }
        Column {
            anchors {
                left: coverSlot.right
                leftMargin: songRow.kind === "toplist" ? 14 : 16
                right: moreIcon.left
                rightMargin: 8
                verticalCenter: parent.verticalCenter
            }
            spacing: 4
            StreamingRowText {
                objectName: "netease-detail-song-title"
                width: parent.width
                text: songRow.song.name || ""
                color: songRow.active ? "#FF3A3A" : "#F2F2F2"
                font.pixelSize: songRow.kind === "artist" ? 15 : 16
                font.weight: songRow.kind === "artist" ? Font.Medium : Font.Normal
            }
            Item {
                // Anchored, not one Row: a width taken from the Row's own x never settles when the window mirrors.
                id: secondLine
                width: parent.width
                height: Math.max(leading.height, artistLine.implicitHeight)
                Row {
                    id: leading
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    spacing: 6
                    Image {
                        objectName: "netease-detail-song-heart"
                        visible: songRow.kind === "playlist" && songRow.liked
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14; height: 14
                        sourceSize: Qt.size(28, 28)
                        source: visible ? "qrc:/Vessany/assets/images/netease/icon_heart_save.svg" : ""
                    }
                    Repeater {
                        model: songRow.kind === "artist" ? [] : (songRow.song.tags || [])
                        delegate: NetEaseSongTag {
                            required property string modelData
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData
                        }
                    }
                }
                StreamingRowText {
                    id: artistLine
                    objectName: "netease-detail-song-artist"
                    anchors {
                        left: leading.width > 0 ? leading.right : parent.left
                        leftMargin: leading.width > 0 ? 6 : 0
                        right: parent.right
                        verticalCenter: parent.verticalCenter
                    }
                    text: songRow.kind === "artist" && (songRow.song.artist || "") === "" ? songRow.fallbackArtist
                                                                                          : (songRow.song.artist || "")
                    color: "#8D8E91"
                    font.pixelSize: songRow.kind === "artist" ? 12 : 14
                }
            }
        }
        NetEaseMoreIcon {
            id: moreIcon
            anchors { right: parent.right; rightMargin: songRow.trailingLane; verticalCenter: parent.verticalCenter }
            size: songRow.kind === "artist" ? 20 : 24
            assetPath: "qrc:/Vessany/assets/images/netease/icon_more.svg"
            // The slot takes the taps, clear of the row's own.
            width: size + 12; height: size + 12
            PressArea {
                objectName: "netease-detail-song-more"
                anchors.fill: parent
                Accessible.name: S.more
                onClicked: songRow.more()
            }
        }
    }
}
