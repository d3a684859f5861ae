import QtQuick
import QtQuick.Controls
import Vessany

// One song of a favourites list: cover, title over subtitle, and its more button.
ItemDelegate {
    id: tile
    property var item: ({})
    property real artworkSize: 44
    property color textColor
    property color secondaryColor
    readonly property string playbackState: item.state || "idle"
    // The accent of the service a recent play came from marks the song the player plays.
    readonly property color accent: item.accent || "#4CB1FF"
    // A song the player plays carries its service's own mark when the service has one.
    readonly property string playingOverlay: item.playingOverlay || ""
    readonly property bool ownMark: playingOverlay.length > 0 && playbackState === "selected"
    property bool hasActions: false
    signal moreRequested()
    padding: 0
    // A row leads on to the song: a Tab stop, though a delegate takes no focus of its own.
    focusPolicy: Qt.TabFocus
    Accessible.name: item.title || ""
    background: Item {}
    FocusRing { }
    contentItem: Item {
        SharedMusicCover {
            id: cover
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            size: tile.artworkSize
            cornerRadius: 6
            title: tile.item.title || ""
            source: tile.item.artwork || ""
        }
        Rectangle {
            objectName: "favorites-song-preparing"
            anchors.fill: cover
            radius: 6
            visible: tile.playbackState !== "idle" && !tile.ownMark
            color: "#B2000000"
            CoverPreparingSpinner {
                objectName: "favorites-song-preparing-ring"
                anchors.centerIn: parent
                size: Math.max(18, Math.min(24, cover.width * 0.4))
                visible: tile.playbackState === "preparing"
                color: tile.accent
            }
            // The song the player plays: its service's bars, standing still while paused.
            CoverPlayingBars {
                objectName: "favorites-song-playing-bars"
                anchors.centerIn: parent
                size: Math.max(18, Math.min(24, cover.width * 0.4))
                visible: tile.playbackState === "selected"
                color: tile.accent
                isPlaying: MusicProvider.isPlaying
            }
        }
        Loader {
            objectName: "favorites-song-playing-mark"
            anchors.fill: cover
            active: tile.ownMark
            source: tile.playingOverlay
            onLoaded: {
                item.radius = 6
                item.size = Qt.binding(() => Math.max(18, Math.min(28, cover.width * 0.4)))
            }
        }
        Image {
            // The service a recent play came from.
            anchors { left: cover.left; bottom: cover.bottom; leftMargin: 1; bottomMargin: 1 }
            width: 16; height: 16
            objectName: "favorites-song-badge"
            visible: status === Image.Ready
            source: tile.item.badge ? "qrc:/Vessany/" + tile.item.badge : ""
            // A service's logo, drawn at twice the badge's size for sharp edges on any screen.
            sourceSize: Qt.size(32, 32)
            fillMode: Image.PreserveAspectFit
        }
        Column {
            anchors { left: cover.right; leftMargin: 12; right: more.left; rightMargin: 4; verticalCenter: parent.verticalCenter }
            spacing: 2
            Label {
                objectName: "favorites-song-title"
                width: parent.width
                text: tile.item.title || ""
                textFormat: Text.PlainText
                // Beside the cover, whatever the script: the right edge in a mirrored layout.
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                color: tile.playbackState === "selected" ? tile.accent : tile.textColor
                font.pixelSize: 15
            }
            Label {
                width: parent.width
                text: tile.item.subtitle || ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                color: tile.secondaryColor
                font.pixelSize: 12
            }
        }
        ToolButton {
            id: more
            objectName: "favorites-song-more"
            // The song actions come with their sheet; until then no button that does nothing.
            visible: tile.hasActions
            width: visible ? 36 : 0
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            height: 36
            Accessible.name: S.more
            ToolTip.visible: hovered
            ToolTip.text: S.more
            onClicked: tile.moreRequested()
            Label { anchors.centerIn: parent; text: "\u22EE"; color: tile.secondaryColor; font.pixelSize: 20 }
        }
    }
}
