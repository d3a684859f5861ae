import QtQuick
import QtQuick.Controls
import Vessany

// One card of a row: artwork (or its gradient), the player's mark, the type
// badge, title and subtitle. Dimmed and inert when it cannot be played.
Item {
    id: card
    // The card's row: title, subtitle, cover and record {badge, gradientFrom, gradientTo, songId, unplayable}.
    required property string title
    required property string subtitle
    required property string cover
    required property var record
    required property AppleMusicSectionController controller
    property string row
    property int index: 0
    property real cardWidth: 120
    property real artHeight: 120
    property bool circular: false
    // The player's mark of the tile's song: "preparing", "playing" or "idle".
    required property string mark
    readonly property string visual: controller.tileRevision >= 0
                                     ? controller.tileVisual(card.record.songId, card.record.unplayable, mark) : mark
    readonly property real corner: circular ? cardWidth / 2 : 14
    objectName: "am-card-" + row + "-" + index
    width: cardWidth
    height: artHeight + 64
    opacity: visual === "unplayable" ? controller.unplayableOpacity : 1

    Item {
        id: art
        width: card.cardWidth
        height: card.artHeight
        AppleMusicGradientTile {
            anchors.fill: parent
            radius: card.corner
            from: card.record.gradientFrom
            to: card.record.gradientTo
            visible: coverImage.status !== Image.Ready
        }
        AppleMusicGlyph {
            anchors.centerIn: parent
            width: 34; height: 34
            kind: "note"
            tint: Qt.rgba(1, 1, 1, 0.85)
            visible: coverImage.status !== Image.Ready
        }
        Image {
            id: coverImage
            anchors.fill: parent
            source: card.cover ? RoundedCoverImages.source(card.cover, card.corner, card.cardWidth) : ""
            sourceSize: Qt.size(card.cardWidth * 2, card.artHeight * 2)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        AppleMusicPlaybackMark {
            visual: card.visual
            cornerRadius: card.corner
            accent: card.controller.accent
        }
        Rectangle {
            objectName: "am-badge"
            visible: card.record.badge !== ""
            anchors { top: parent.top; right: parent.right; topMargin: 6; rightMargin: 6 }
            width: badgeText.implicitWidth + 10
            height: badgeText.implicitHeight + 4
            radius: 6
            color: "#B3000000"
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: ShellServices.uiText(card.record.badge, S.localeName)
                color: "white"
                font.pixelSize: 10
            }
        }
    }
    Text {
        id: title
        horizontalAlignment: Text.AlignLeft
        anchors { top: art.bottom; topMargin: 8; left: parent.left; right: parent.right }
        text: ShellServices.uiText(card.title, S.localeName)
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 13
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Text {
        horizontalAlignment: Text.AlignLeft
        anchors { top: title.bottom; topMargin: 2; left: parent.left; right: parent.right }
        visible: card.subtitle !== ""
        text: ShellServices.uiText(card.subtitle, S.localeName)
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.55)
        font.pixelSize: 11
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    PressArea {
        objectName: card.objectName + "-press"
        anchors.fill: parent
        enabled: card.visual !== "unplayable"
        cursorShape: Qt.PointingHandCursor
        onClicked: card.controller.tapItem(card.row, card.index)
    }
}
