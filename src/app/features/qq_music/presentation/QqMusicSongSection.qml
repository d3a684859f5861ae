import QtQuick
import Vessany

// Songs in columns of three, scrolling sideways; a song plays within its
// section, an audiobook opens.
QqMusicSectionShell {
    id: section
    required property var row
    sectionId: row.sectionId
    title: row.title
    more: row.more === true
    contentHeight: row.height
    readonly property real gap: 12 * sc
    onHeadingPressed: page.controller.openSectionMore(row.sectionId)

    // Columns of three, top to bottom; a cell carries the gap to the next column.
    GridView {
        id: songColumns
        objectName: "qq-song-columns-" + section.row.sectionId
        // Every column is built, so Tab reads each line of songs across all of them from the leading edge.
        cacheBuffer: 2 * width
        FocusReadingOrder { scope: songColumns; mirrored: songColumns.LayoutMirroring.enabled }
        // Short of the volume button's lane, on its side (the anchors mirror with the window).
        anchors { fill: parent; rightMargin: section.trailingLane }
        flow: GridView.FlowTopToBottom
        leftMargin: 20 * section.sc
        rightMargin: 20 * section.sc - section.gap
        cellWidth: section.row.columnWidth + section.gap
        cellHeight: section.row.height / 3
        model: section.row.items
        clip: true
        delegate: QqMusicSongTile {
            required property int index
            required property var record
            required property string mark
            page: section.page
            sectionId: section.row.sectionId
            itemIndex: index
            song: record
            playbackState: mark
            width: section.row.columnWidth
            height: section.row.height / 3
        }
    }
}
