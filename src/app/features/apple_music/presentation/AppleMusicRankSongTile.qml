import QtQuick
import QtQuick.Controls
import Vessany

// One song of the rank pager: cover with the player's mark, title, artist
// line and its more button; dimmed and inert when it cannot be played.
Rectangle {
    id: tile
    // The tile's row: title, cover and its typed record {index, detail (the line), letter, songId, unplayable}.
    required property string title
    required property string cover
    required property var record
    required property AppleMusicSectionController controller
    // The player's mark of the tile's song: "preparing", "playing" or "idle".
    required property string mark
    readonly property string visual: controller.tileRevision >= 0 ? controller.tileVisual(record.songId, record.unplayable, mark)
                                                                  : mark
    objectName: "am-rank-tile-" + record.index
    height: 58
    radius: 10
    color: Qt.rgba(1, 1, 1, 0.06)
    opacity: visual === "unplayable" ? controller.unplayableOpacity : 1

    Item {
        id: body
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: more.left }
        Item {
            id: cover
            anchors { left: parent.left; leftMargin: 2; verticalCenter: parent.verticalCenter }
            width: 54; height: 54
            Rectangle {
                anchors.fill: parent
                radius: 6
                color: "#3A3A3C"
                visible: image.status !== Image.Ready
                Text {
                    anchors.centerIn: parent
                    text: tile.record.letter
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 13
                    font.bold: true
                }
            }
            Image {
                id: image
                anchors.fill: parent
                source: tile.cover ? RoundedCoverImages.source(tile.cover, 6, 54) : ""
                sourceSize: Qt.size(108, 108)
                asynchronous: true
            }
            AppleMusicPlaybackMark {
                visual: tile.visual
                cornerRadius: 6
                spinner: 18
                bars: 22
                accent: tile.controller.accent
            }
        }
        Column {
            anchors { left: cover.right; leftMargin: 10; right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
            spacing: 3
            StreamingRowText {
                width: parent.width
                text: ShellServices.uiText(tile.title, S.localeName)
                color: "white"
                font.pixelSize: 14
            }
            StreamingRowText {
                width: parent.width
                text: ShellServices.uiText(tile.record.detail, S.localeName)
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 12
            }
        }
        PressArea {
            anchors.fill: parent
            enabled: tile.visual !== "unplayable"
            onClicked: tile.controller.tapItem("rank_songs", tile.record.index)
        }
    }
    ToolButton {
        id: more
        objectName: "am-rank-more-" + tile.record.index
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        width: 40; height: 40
        enabled: tile.visual !== "unplayable"
        contentItem: AppleMusicGlyph { kind: "more"; tint: Qt.rgba(1, 1, 1, 0.55); width: 18; height: 18 }
        onClicked: tile.controller.songMore(tile.record.index)
    }
}
