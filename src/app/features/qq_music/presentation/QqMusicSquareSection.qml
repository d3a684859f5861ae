import QtQuick
import Vessany

// Square cover tiles in a sideways row, as high as its tallest tile. A tile's
// press and the heading go to `tileActivated` / `headingPressed`; the
// section page's rows hand them to its controller.
QqMusicSectionShell {
    id: section
    required property var row
    signal tileActivated(int index)
    sectionId: row.sectionId
    title: row.title
    more: row.more === true
    contentHeight: row.height

    ListView {
        // Short of the volume button's lane, on its side (the anchors mirror with the window).
        anchors { fill: parent; rightMargin: section.trailingLane }
        orientation: ListView.Horizontal
        leftMargin: 20 * section.sc
        rightMargin: 20 * section.sc
        spacing: 12 * section.sc
        clip: true
        model: section.row.items
        delegate: QqMusicSquareTile {
            required property int index
            required property var record
            page: section.page
            sectionId: section.row.sectionId
            itemIndex: index
            tileItem: record
            titleLines: section.row.titleLines
            onActivated: section.tileActivated(index)
        }
    }
}
