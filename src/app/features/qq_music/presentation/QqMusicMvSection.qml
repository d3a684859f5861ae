import QtQuick
import Vessany

// Video cards in a sideways row; they take no press.
QqMusicSectionShell {
    id: section
    required property var row
    sectionId: row.sectionId
    title: row.title
    contentHeight: row.height * section.sc

    ListView {
        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: 20 * section.sc
        spacing: 12 * section.sc
        clip: true
        model: section.row.items
        delegate: Column {
            required property var record
            width: 172 * section.sc
            spacing: 8
            QqMusicCover { width: parent.width; height: 100 * section.sc; source: record.cover }
            Text { width: parent.width; text: record.title; elide: Text.ElideRight; color: "white"; font.pixelSize: 14 }
            Text {
                width: parent.width; visible: text !== ""; text: record.secondary
                elide: Text.ElideRight; color: "#8D8E91"; font.pixelSize: 14
            }
        }
    }
}
