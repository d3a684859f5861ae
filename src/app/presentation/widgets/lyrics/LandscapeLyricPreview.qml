import QtQuick
import Vessany

// Three lyric lines beside the cover of the landscape player: the column
// slides up one row as the current line grows and the former one shrinks.
Item {
    id: preview
    property real unit: 1
    readonly property alias controller: lines
    readonly property real rowHeight: 36 * unit

    height: 3 * rowHeight
    clip: true

    LandscapeLyricPreviewController {
        id: lines
        music: MusicProvider
        lyrics: DeviceLyricSource
        onCurrentIndexChanged: if (currentIndex >= 0) { shift.restart(); grow.restart(); shrink.restart() }
    }
    Component.onCompleted: Qt.callLater(lines.start)

    Column {
        id: column
        objectName: "player-landscape-lyrics-preview"
        visible: lines.shown
        width: parent.width
        property real shiftT: 0
        y: preview.rowHeight * shiftT
        NumberAnimation { id: shift; target: column; property: "shiftT"; from: 1; to: 0; duration: 320; easing.type: Easing.InOutCubic }

        Text {
            id: previousRow
            objectName: "landscape-lyric-previous"
            width: parent.width
            // From the reading edge, under the title, whatever the script of the line.
            horizontalAlignment: Text.AlignLeft
            height: preview.rowHeight
            verticalAlignment: Text.AlignVCenter
            text: lines.previousText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.48)
            font.pixelSize: 18 * preview.unit
            transformOrigin: LayoutMirroring.enabled ? Item.Right : Item.Left
            NumberAnimation on scale { id: shrink; from: 23 / 18; to: 1; duration: 320; easing.type: Easing.InOutCubic }
        }
        Text {
            objectName: "landscape-lyric-current"
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            height: preview.rowHeight
            verticalAlignment: Text.AlignVCenter
            text: lines.currentText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.95)
            font.pixelSize: 23 * preview.unit
            font.weight: Font.DemiBold
            transformOrigin: LayoutMirroring.enabled ? Item.Right : Item.Left
            NumberAnimation on scale { id: grow; from: 18 / 23; to: 1; duration: 320; easing.type: Easing.InOutCubic }
        }
        Text {
            objectName: "landscape-lyric-next"
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            height: preview.rowHeight
            verticalAlignment: Text.AlignVCenter
            text: lines.nextText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.48)
            font.pixelSize: 18 * preview.unit
        }
    }
}
