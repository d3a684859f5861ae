import QtQuick
import Vessany

// Songs in columns of three, scrolling sideways; a song plays within its
// section, an audiobook opens.
QqMusicSectionShell {
    id: section
    required property var row
    sectionId: row.id
    title: row.title
    more: row.more === true
    contentHeight: row.height
    onHeadingPressed: page.controller.openSectionMore(row.id)

    ListView {
        objectName: "qq-song-columns-" + section.row.id
        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: 20 * section.sc
        rightMargin: 20 * section.sc
        spacing: 12 * section.sc
        model: section.row.columns
        clip: true
        delegate: Column {
            id: column
            required property int modelData
            width: section.row.columnWidth
            Repeater {
                model: Math.min(3, section.row.items.length - column.modelData)
                QqMusicSongTile {
                    required property int index
                    page: section.page
                    sectionId: section.row.id
                    itemIndex: column.modelData + index
                    song: section.row.items[column.modelData + index]
                    width: column.width
                    height: section.row.height / 3
                }
            }
        }
    }
}
